/*
 * Serves a container's property calls by keeping the last names, size and type beside an object
 * reader that does the file work. A caller normally puts LibraryFile, then GroupName, then
 * ObjectName, and then reads ObjectHandle, each step working on the reader state that the one
 * before it left. Property gets pass CheckRunMode first and then answer from the stored members or
 * from the reader's tag lists. The puts that drive the reader store the new text first and pass a
 * failure to Report, which supplies the HRESULT. CloseEverything ends the cycle, reached through
 * CloseLibrary or an empty LibraryFile.
 */
#include "controls/library_control/library_control.h"

#include "controls/drawing/design_frame.h"
#include "controls/frame_loader/library_pictures.h"
#include "imaging/kavro_error.h"
#include "platform/com/hosting.h"

namespace controls {
namespace {

// Index is a caller's Long: below 0 or not below the count is out of range.
bool IndexInRange(int32_t index, size_t count) {
    // With a count of 3, indexes 0 to 2 pass and 3 does not. A count of 0 lets nothing pass, so an
    // empty list is reported as out of range.
    return index >= 0 && static_cast<uint64_t>(index) < count;
}

} // namespace

const com::ControlClass& KavroLib::ControlClassInfo() {
    // The static is built on the first call and then shared by every control, so the returned
    // reference stays valid after the call.
    static const com::ControlClass kClass{
        .coclass = &KavroLibClass(),
        .miscStatus = kKavroLibMiscStatus,
        .persisted = {},
        .propertyPages = {},
        .windowClassName = "KavroLibWindow",
        .propertiesVerb = 0,
        .answersPersistStream = false,
    };
    return kClass;
}

KavroLib::KavroLib(com::Module& module)
    : Control(ControlClassInfo()), m_counted(module),
      m_errors(KavroErrorCatalog(), std::string(kKavroLibProgId)), m_library(LibraryPictureDecoder()) {
    // The same 36 pixels are given twice because the units differ: the natural extent is kept in
    // HIMETRIC (0.01 mm), while SetControlSize takes pixels.
    SetNaturalExtent(com::SizeHimetric{com::PixelsToHimetric(kKavroLibNaturalSize),
                                       com::PixelsToHimetric(kKavroLibNaturalSize)});
    (void)SetControlSize(kKavroLibNaturalSize, kKavroLibNaturalSize);
}

base::HRESULT KavroLib::CheckRunMode() const {
    // The mode is asked of the client site on every call and not cached, so a switch between
    // design and run mode counts from the next get on.
    base::Result<com::Variant> userMode = com::GetAmbientProperty(ClientSite(), com::kDispIdAmbientUserMode);
    if (!userMode)
        return base::E_FAIL;
    // A UserMode value that does not convert to a boolean ends in the same E_FAIL as design mode.
    base::Result<bool> runMode = userMode->ToBool();
    if (!runMode || !*runMode)
        return base::E_FAIL;
    return base::S_OK;
}

base::HRESULT KavroLib::GetGroups(com::DispatchCall& call) {
    if (base::HRESULT mode = CheckRunMode(); mode != base::S_OK)
        return mode;
    // Groups answers the names of the current group's objects (and Objects the names of the
    // groups): callers rely on the two as they are.
    int32_t index = call.I4(0);
    const std::vector<imaging::NameTag>& objects = m_library.ObjectTags();
    // The bounds check and the subscript below use the same list with no reader call in between,
    // so the index cannot go stale.
    if (!IndexInRange(index, objects.size()))
        return Report(imaging::ErrIndexOutOfRange);
    call.SetResult(com::Variant::FromString(imaging::UnpackNameTag(objects[static_cast<size_t>(index)])));
    return base::S_OK;
}

base::HRESULT KavroLib::GetObjects(com::DispatchCall& call) {
    if (base::HRESULT mode = CheckRunMode(); mode != base::S_OK)
        return mode;
    int32_t index = call.I4(0);
    const std::vector<imaging::NameTag>& groups = m_library.GroupTags();
    if (!IndexInRange(index, groups.size()))
        return Report(imaging::ErrIndexOutOfRange);
    call.SetResult(com::Variant::FromString(imaging::UnpackNameTag(groups[static_cast<size_t>(index)])));
    return base::S_OK;
}

base::HRESULT KavroLib::GetGroupName(com::DispatchCall& call) {
    if (base::HRESULT mode = CheckRunMode(); mode != base::S_OK)
        return mode;
    call.SetResult(com::Variant::FromString(m_groupName));
    return base::S_OK;
}

base::HRESULT KavroLib::PutGroupName(com::DispatchCall& call) {
    // A failed put keeps the new name: the string is stored first.
    m_groupName = call.Value().AsString();
    // The stored number is tested against zero, so -1 (VARIANT_TRUE) and 1 both select
    // Preload::Yes.
    imaging::Preload preload = m_preload != 0 ? imaging::Preload::Yes : imaging::Preload::No;
    base::Result<void> selected = m_library.SetGroup(m_groupName, preload);
    if (!selected)
        return Report(selected.Error());
    return base::S_OK;
}

base::HRESULT KavroLib::GetLibraryFile(com::DispatchCall& call) {
    if (base::HRESULT mode = CheckRunMode(); mode != base::S_OK)
        return mode;
    call.SetResult(com::Variant::FromString(m_libraryFile));
    return base::S_OK;
}

base::HRESULT KavroLib::PutLibraryFile(com::DispatchCall& call) {
    std::string path = call.Value().AsString();
    // An empty path is a request to close, not a file to open. It answers S_OK and clears the
    // group and object names as well as the path.
    if (path.empty()) {
        CloseEverything();
        return base::S_OK;
    }
    // The path is stored before the open, so LibraryFile reads back the new path even when the
    // open fails. The move leaves the local string unspecified, which is why the member is passed
    // on.
    m_libraryFile = std::move(path);
    base::Result<void> opened = m_library.OpenLibrary(m_libraryFile);
    if (!opened)
        return Report(opened.Error());
    return base::S_OK;
}

base::HRESULT KavroLib::GetNumGroups(com::DispatchCall& call) {
    if (base::HRESULT mode = CheckRunMode(); mode != base::S_OK)
        return mode;
    // This is the length of the list that Objects(Index) reads: a result of 4 means that Objects
    // accepts 0 to 3.
    call.SetResult(com::Variant::FromI4(static_cast<int32_t>(m_library.GroupTags().size())));
    return base::S_OK;
}

base::HRESULT KavroLib::GetNumObjects(com::DispatchCall& call) {
    if (base::HRESULT mode = CheckRunMode(); mode != base::S_OK)
        return mode;
    // This is the length of the list that Groups(Index) reads, so it is the bound for Groups and
    // not for Objects.
    call.SetResult(com::Variant::FromI4(static_cast<int32_t>(m_library.ObjectTags().size())));
    return base::S_OK;
}

base::HRESULT KavroLib::GetObjectHandle(com::DispatchCall& call) {
    if (base::HRESULT mode = CheckRunMode(); mode != base::S_OK)
        return mode;
    // Reading the handle hands the object over: the caller owns it from here on.
    imaging::LibraryObject object = m_library.TakePendingObject();
    // Zero stays the answer when the reader gives neither a block nor a palette. The get still
    // returns S_OK, so callers have to test the handle itself.
    uint32_t handle = 0;
    // Release gives up the local owner's claim; without it the handle would be freed when object
    // goes out of scope at the end of this call.
    if (object.block)
        handle = object.block.Release();
    else if (object.palette)
        handle = object.palette.Release().value;
    // The 32 bits travel as a signed Long: 0x80000001 arrives as -2147483647, and casting it back
    // to unsigned restores the handle.
    call.SetResult(com::Variant::FromI4(static_cast<int32_t>(handle)));
    return base::S_OK;
}

base::HRESULT KavroLib::GetObjectName(com::DispatchCall& call) {
    if (base::HRESULT mode = CheckRunMode(); mode != base::S_OK)
        return mode;
    call.SetResult(com::Variant::FromString(m_objectName));
    return base::S_OK;
}

base::HRESULT KavroLib::PutObjectName(com::DispatchCall& call) {
    m_objectName = call.Value().AsString();
    // On failure the method returns before the two copies below, so ObjectName already holds the
    // new name while ObjectSize and ObjectType keep their earlier values.
    base::Result<void> fetched = m_library.GetObject(m_objectName);
    if (!fetched)
        return Report(fetched.Error());
    // Size and type are copied out of the reader here, so their gets still answer after
    // ObjectHandle has given the object away.
    m_objectSize = m_library.ObjectSize();
    m_objectType = imaging::UnpackNameTag(m_library.ObjectType());
    return base::S_OK;
}

base::HRESULT KavroLib::GetObjectSize(com::DispatchCall& call) {
    if (base::HRESULT mode = CheckRunMode(); mode != base::S_OK)
        return mode;
    call.SetResult(com::Variant::FromI4(m_objectSize));
    return base::S_OK;
}

base::HRESULT KavroLib::GetObjectType(com::DispatchCall& call) {
    if (base::HRESULT mode = CheckRunMode(); mode != base::S_OK)
        return mode;
    call.SetResult(com::Variant::FromString(m_objectType));
    return base::S_OK;
}

base::HRESULT KavroLib::GetPreload(com::DispatchCall& call) {
    if (base::HRESULT mode = CheckRunMode(); mode != base::S_OK)
        return mode;
    call.SetResult(com::Variant::FromBoolValue(m_preload));
    return base::S_OK;
}

base::HRESULT KavroLib::PutPreload(com::DispatchCall& call) {
    // Stored only: the next GroupName put preloads.
    m_preload = call.Value().AsBoolValue();
    return base::S_OK;
}

base::HRESULT KavroLib::CloseLibrary(com::DispatchCall&) {
    CloseEverything();
    return base::S_OK;
}

void KavroLib::CloseEverything() {
    // The reader frees the tables, the preloaded objects nobody took and the pending object; the
    // group and object lists stay for NumGroups and NumObjects.
    m_library.CloseLibrary();
    // The stored values return to those of a new control. m_preload is left alone, so the setting
    // carries over to the next library opened.
    m_libraryFile.clear();
    m_groupName.clear();
    m_objectName.clear();
    m_objectType.clear();
    m_objectSize = 0;
}

base::HRESULT KavroLib::About(com::DispatchCall&) {
    return ShowAbout();
}

void KavroLib::OnDraw(user::HDC dc, const user::RECT& bounds) {
    // Invisible at run time; at design time the control shows where it sits.
    if (UserMode())
        return;
    DrawButtonFrame(dc, gdi::Rect{bounds.left, bounds.top, bounds.right, bounds.bottom}, FrameStyle::Raised);
}

} // namespace controls
