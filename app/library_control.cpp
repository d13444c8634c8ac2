/*
 * Turns typed calls into by-name gets, puts and calls on a hosted control, and owns the raw
 * handles the control gives out. Reads go through Get, which looks the control up afresh, converts
 * the value and returns Empty after reporting a failure; Text, Number and Preload turn that Empty
 * into "", 0 or false. LibraryObject pairs a handle with a palette flag, since the two kinds are
 * freed by different calls.
 */
#include "app/library_control.h"

#include "platform/gdi/objects.h"

#include <utility>

namespace app {

// Release takes the handle out of block, so it has one owner and does not go when block is
// destroyed.
LibraryObject LibraryObject::FromBlock(base::GlobalBlock block) {
    LibraryObject object;
    object.m_handle = block.Release();
    return object;
}

LibraryObject LibraryObject::FromPalette(gdi::HPALETTE palette) {
    LibraryObject object;
    object.m_handle = palette.value;
    // A zero handle leaves the flag false, the same state as a default object.
    object.m_palette = object.m_handle != 0;
    return object;
}

// The source is left with handle 0, so its destructor frees nothing.
LibraryObject::LibraryObject(LibraryObject&& other) noexcept
    : m_handle(std::exchange(other.m_handle, 0)), m_palette(std::exchange(other.m_palette, false)) {}

LibraryObject& LibraryObject::operator=(LibraryObject&& other) noexcept {
    // Without this test a self-move would free the handle in Reset and then keep 0.
    if (this != &other) {
        Reset();
        m_handle = std::exchange(other.m_handle, 0);
        m_palette = std::exchange(other.m_palette, false);
    }
    return *this;
}

uint32_t LibraryObject::Release() {
    m_palette = false;
    return std::exchange(m_handle, 0);
}

void LibraryObject::Reset() {
    if (m_handle) {
        if (m_palette)
            gdi::DeleteObject(gdi::HPALETTE(m_handle));
        else
            base::GlobalFree(m_handle);
    }
    // With the handle at 0, a second Reset, or the destructor after this one, frees nothing.
    m_handle = 0;
    m_palette = false;
}

com::Variant LibraryControl::Get(Procedure& procedure, std::string_view name, com::VariantType type,
                                 const int32_t* index) {
    forms::Control* control = m_control.Get();
    if (!control) {
        procedure.Fail();
        return com::Variant();
    }
    com::Variant argument = index ? com::Variant::FromI4(*index) : com::Variant();
    // The span points at the local argument, which lives until the call returns; without an index
    // the control gets an empty span.
    base::Result<com::Variant> value =
        control->Get(name, index ? std::span<com::Variant>(&argument, 1) : std::span<com::Variant>());
    // A failed read is passed along unconverted, so the single check below covers both a failed
    // read and a failed conversion.
    base::Result<com::Variant> converted = value ? value->ConvertTo(type) : base::Result<com::Variant>(value);
    if (!converted) {
        procedure.Fail();
        return com::Variant();
    }
    return *converted;
}

std::string LibraryControl::Text(Procedure& procedure, std::string_view name, const int32_t* index) {
    com::Variant value = Get(procedure, name, com::VariantType::String, index);
    // A failed step and an empty string give the caller the same answer; the procedure's error
    // state tells them apart.
    return value.IsEmpty() ? std::string() : value.AsString();
}

int32_t LibraryControl::Number(Procedure& procedure, std::string_view name) {
    com::Variant value = Get(procedure, name, com::VariantType::I4);
    return value.IsEmpty() ? 0 : value.AsI4();
}

void LibraryControl::Put(Procedure& procedure, std::string_view name, com::Variant value) {
    forms::Control* control = m_control.Get();
    if (!control || !control->Put(name, value))
        procedure.Fail();
}

void LibraryControl::SetLibraryFile(Procedure& procedure, std::string_view path) {
    Put(procedure, "LibraryFile", com::Variant::FromString(std::string(path)));
}

std::string LibraryControl::LibraryFile(Procedure& procedure) {
    return Text(procedure, "LibraryFile");
}

void LibraryControl::SetPreload(Procedure& procedure, bool preload) {
    Put(procedure, "Preload", com::Variant::FromBool(preload));
}

bool LibraryControl::Preload(Procedure& procedure) {
    com::Variant value = Get(procedure, "Preload", com::VariantType::Bool);
    return !value.IsEmpty() && value.AsBool();
}

void LibraryControl::SetGroupName(Procedure& procedure, std::string_view group) {
    Put(procedure, "GroupName", com::Variant::FromString(std::string(group)));
}

std::string LibraryControl::GroupName(Procedure& procedure) {
    return Text(procedure, "GroupName");
}

void LibraryControl::SetObjectName(Procedure& procedure, std::string_view object) {
    Put(procedure, "ObjectName", com::Variant::FromString(std::string(object)));
}

std::string LibraryControl::ObjectName(Procedure& procedure) {
    return Text(procedure, "ObjectName");
}

int32_t LibraryControl::ObjectSize(Procedure& procedure) {
    return Number(procedure, "ObjectSize");
}

std::string LibraryControl::ObjectType(Procedure& procedure) {
    return Text(procedure, "ObjectType");
}

LibraryObject LibraryControl::ObjectHandle(Procedure& procedure) {
    // The cast keeps all 32 bits: handle 0x80000001 arrives as -2147483647 and becomes 0x80000001
    // again. Zero stands for a failed step as well as for no handle.
    const uint32_t handle = static_cast<uint32_t>(Number(procedure, "ObjectHandle"));
    if (!handle)
        return LibraryObject();
    // The handle says what it is: a palette of the drawing layer, or a memory block.
    if (gdi::GetObjectType(gdi::HPALETTE(handle)) == gdi::OBJ_PAL)
        return LibraryObject::FromPalette(gdi::HPALETTE(handle));
    return LibraryObject::FromBlock(base::GlobalBlock(handle));
}

int32_t LibraryControl::NumGroups(Procedure& procedure) {
    return Number(procedure, "NumGroups");
}

int32_t LibraryControl::NumObjects(Procedure& procedure) {
    return Number(procedure, "NumObjects");
}

std::string LibraryControl::Groups(Procedure& procedure, int32_t index) {
    return Text(procedure, "Groups", &index);
}

std::string LibraryControl::Objects(Procedure& procedure, int32_t index) {
    return Text(procedure, "Objects", &index);
}

void LibraryControl::CloseLibrary(Procedure& procedure) {
    forms::Control* control = m_control.Get();
    if (!control || !control->Call("CloseLibrary"))
        procedure.Fail();
}

} // namespace app
