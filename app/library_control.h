#pragma once
// The program's handle on a library control (KavroLib) hosted on a form: the start-up form owns
// the three library controls and the program-wide variables LibGeneral, LibMCom and LibLCom
// refer to them through this wrapper. Every member goes to the control by name and is a step of
// the error convention (procedure.h): a failing call is a failing step of the procedure it is
// called in (ErrorHappened set, "ErrorHappened" shown when LessonDebug is on), the procedure
// goes on, and the member answers an empty value. A wrapper bound to no control, or to a control
// whose form has unloaded, fails every step.
//
// Interface thread only.

#include "app/procedure.h"
#include "platform/base/global_memory.h"
#include "platform/forms/control.h"
#include "platform/gdi/gdi_types.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace app {

// What ObjectHandle hands over: the current object's handle, owned until it is handed on. A
// palette object of the library is a palette of the drawing layer; every other object (pictures,
// text bundles, raw data) a memory block. Whatever is still held when it goes is freed.
class LibraryObject {
public:
    LibraryObject() = default;
    static LibraryObject FromBlock(base::GlobalBlock block);
    static LibraryObject FromPalette(gdi::HPALETTE palette);
    LibraryObject(LibraryObject&& other) noexcept;
    LibraryObject& operator=(LibraryObject&& other) noexcept;
    LibraryObject(const LibraryObject&) = delete;
    LibraryObject& operator=(const LibraryObject&) = delete;
    ~LibraryObject() { Reset(); }

    explicit operator bool() const { return m_handle != 0; }
    bool IsPalette() const { return m_palette; }
    // The handle, still owned here.
    uint32_t Handle() const { return m_handle; }
    // Hands the handle on, as the argument of a control's LoadFrameHandle or LoadBundleHandle:
    // the receiver owns it.
    [[nodiscard]] uint32_t Release();
    void Reset();

private:
    uint32_t m_handle = 0;
    bool m_palette = false;
};

class LibraryControl {
public:
    LibraryControl() = default;
    explicit LibraryControl(forms::ControlRef control) : m_control(std::move(control)) {}
    void Bind(forms::ControlRef control) { m_control = std::move(control); }
    bool Bound() const { return static_cast<bool>(m_control); }

    // The library file (a path); "close" closes the file, "" closes the library as a whole.
    void SetLibraryFile(Procedure& procedure, std::string_view path);
    std::string LibraryFile(Procedure& procedure);
    // Reads every object of the file into memory when set.
    void SetPreload(Procedure& procedure, bool preload);
    bool Preload(Procedure& procedure);
    void SetGroupName(Procedure& procedure, std::string_view group);
    std::string GroupName(Procedure& procedure);
    // Only the first four characters of an object name count.
    void SetObjectName(Procedure& procedure, std::string_view object);
    std::string ObjectName(Procedure& procedure);
    // The current object's size in bytes (the expanded size of a compressed text).
    int32_t ObjectSize(Procedure& procedure);
    std::string ObjectType(Procedure& procedure);
    // The current object, handed over once: a second call for the same object answers an empty
    // object without failing, as the control does.
    LibraryObject ObjectHandle(Procedure& procedure);
    int32_t NumGroups(Procedure& procedure);
    int32_t NumObjects(Procedure& procedure);
    // As the control names them: Groups(index) is the name of the current group's object at
    // `index`, Objects(index) the name of the file's group at `index`.
    std::string Groups(Procedure& procedure, int32_t index);
    std::string Objects(Procedure& procedure, int32_t index);
    void CloseLibrary(Procedure& procedure);

private:
    // The value converted to `type`; Empty after a failed step.
    com::Variant Get(Procedure& procedure, std::string_view name, com::VariantType type,
                     const int32_t* index = nullptr);
    std::string Text(Procedure& procedure, std::string_view name, const int32_t* index = nullptr);
    int32_t Number(Procedure& procedure, std::string_view name);
    void Put(Procedure& procedure, std::string_view name, com::Variant value);

    forms::ControlRef m_control;
};

} // namespace app
