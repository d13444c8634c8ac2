#pragma once
// KavroLib: the invisible control that opens an asset library file, selects a group, fetches
// one object at a time by name and hands it to its caller as a handle: a frame (a packed DIB in
// a movable block) for pictures, a GDI palette for "PAL " objects, a plain movable block for
// everything else. The reader (imaging/library) does the file's work; picture objects are
// decoded by frame loaders.
//
// Ownership: the fetched object is pending, and the control's, until ObjectHandle is read; from
// then on it is the caller's (a block comes unlocked, a palette as the HPALETTE itself). A
// pending object nobody took is freed by the next fetch, by CloseLibrary and with the control.
//
// Every property get answers E_FAIL unless the container's ambient UserMode can be read and is
// true; puts and methods work in both modes. Failures are reported with the library's error
// texts (0x80040000 + code, source "KavroLib.KavroLib.1"). Nothing is persisted.
//
// Interface thread only.

#include "controls/error_reporting/report_error.h"
#include "controls/library_control/library_control_class.h"
#include "imaging/library/object_library.h"
#include "platform/com/control/control_base.h"

#include <string>

namespace controls {

class IKavroLib : public com::IDispatch {
public:
    using Base = com::IDispatch;
    static constexpr com::Iid kIid = kIidKavroLib;

protected:
    ~IKavroLib() = default;
};

class KavroLib final : public com::Control<com::DispatchOf<IKavroLib, KavroLib>> {
public:
    explicit KavroLib(com::Module& module);

    static const com::InterfaceInfo& DispatchTable() { return KavroLibInterface(); }
    static const com::ControlClass& ControlClassInfo();

    // IKavroLib, through the dispatch table.
    base::HRESULT GetGroups(com::DispatchCall& call);
    base::HRESULT GetGroupName(com::DispatchCall& call);
    base::HRESULT PutGroupName(com::DispatchCall& call);
    base::HRESULT GetLibraryFile(com::DispatchCall& call);
    base::HRESULT PutLibraryFile(com::DispatchCall& call);
    base::HRESULT GetNumGroups(com::DispatchCall& call);
    base::HRESULT GetNumObjects(com::DispatchCall& call);
    base::HRESULT GetObjectHandle(com::DispatchCall& call);
    base::HRESULT GetObjectName(com::DispatchCall& call);
    base::HRESULT PutObjectName(com::DispatchCall& call);
    base::HRESULT GetObjects(com::DispatchCall& call);
    base::HRESULT GetObjectSize(com::DispatchCall& call);
    base::HRESULT GetObjectType(com::DispatchCall& call);
    base::HRESULT GetPreload(com::DispatchCall& call);
    base::HRESULT PutPreload(com::DispatchCall& call);
    base::HRESULT CloseLibrary(com::DispatchCall& call);
    base::HRESULT About(com::DispatchCall& call);

protected:
    void OnDraw(user::HDC dc, const user::RECT& bounds) override;

private:
    // S_OK when the container is in run mode; E_FAIL in design mode or when it cannot say.
    base::HRESULT CheckRunMode() const;
    base::HRESULT Report(base::Code code) const { return m_errors.Report(code); }
    void CloseEverything();

    com::ModuleObject m_counted;
    ErrorReporter m_errors;
    imaging::ObjectLibrary m_library;
    std::string m_libraryFile;
    std::string m_groupName;
    std::string m_objectName;
    std::string m_objectType;
    int32_t m_objectSize = 0;
    // The caller's value as given; any non-zero value is on.
    int16_t m_preload = 0;
};

} // namespace controls
