/*
 * Turns the static description tables of a library into a readable listing and looks classes up in
 * them. DescribeLibrary prints the header and the class blocks first, then hands each distinct
 * interface to DescribeInterface, which prints one line per member. The lookups scan the class
 * table in order and return a pointer into it, or null, so the caller owns nothing.
 */
#include "platform/com/type_info.h"

#include "platform/com/names.h"

#include <cstdio>
#include <vector>

namespace com {
namespace {

std::string_view KindName(InvokeKind kind) {
    switch (kind) {
    case InvokeKind::Method:
        return "method";
    case InvokeKind::PropertyGet:
        return "get";
    case InvokeKind::PropertyPut:
        return "put";
    case InvokeKind::PropertyPutRef:
        return "putref";
    default:
        return "?";
    }
}

std::string_view InterfaceKindName(InterfaceKind kind) {
    switch (kind) {
    case InterfaceKind::Dual:
        return "dual";
    case InterfaceKind::Dispatch:
        return "dispinterface";
    case InterfaceKind::Events:
        return "events";
    case InterfaceKind::Custom:
        return "interface";
    }
    // Reached only by a value outside the enumeration.
    return "?";
}

// The type a member's value is shown as: its alias when it has one.
std::string_view MemberTypeName(const MemberInfo& member, VariantType type) {
    // The alias belongs to the member, not to one argument, and wins over whatever type is passed
    // in.
    if (member.alias == TypeAlias::OleColor)
        return "OLE_COLOR";
    return TypeNameForPrint(type);
}

} // namespace

// Handles two cases before falling back to VariantTypeName: the any-type marker, and Empty, which
// as a result type means that nothing is returned.
std::string_view TypeNameForPrint(VariantType type) {
    if (type == kAnyType)
        return "Variant";
    if (type == VariantType::Empty)
        return "void";
    return VariantTypeName(type);
}

// A method with DISPID 3, no result and two I4 arguments, the second optional, prints as "[3]
// method Move(I4 x, optional I4 y)", indented by two spaces.
std::string DescribeInterface(const InterfaceInfo& info) {
    std::string text;
    text += std::string(InterfaceKindName(info.kind)) + " " + std::string(info.name) + " " +
            info.iid.ToString() + "\n";
    if (!info.help.empty())
        text += "  help \"" + std::string(info.help) + "\"\n";
    for (const MemberInfo& member : info.members) {
        // Room for the 11 characters of the lowest 32-bit integer and the terminator.
        char dispid[16];
        std::snprintf(dispid, sizeof dispid, "%d", member.dispid);
        text += "  [" + std::string(dispid) + "] " + std::string(KindName(member.kind)) + " " +
                std::string(member.name) + "(";
        bool first = true;
        for (const ArgumentInfo& argument : member.Arguments()) {
            if (!first)
                text += ", ";
            first = false;
            if (argument.optional)
                text += "optional ";
            if (argument.byRef)
                text += "byref ";
            // A put receives the property's value as an argument, so the alias is applied here;
            // for a get it is applied to the result below. Other kinds show their arguments' plain
            // types.
            std::string_view type = member.kind == InvokeKind::PropertyPut
                                        ? MemberTypeName(member, argument.type)
                                        : TypeNameForPrint(argument.type);
            text += std::string(type) + " " + std::string(argument.name);
        }
        text += ")";
        // Empty stands for no result, so the "as" part is left out.
        if (member.result != VariantType::Empty)
            text += " as " + std::string(MemberTypeName(member, member.result));
        text += "\n";
    }
    return text;
}

std::string DescribeLibrary(const LibraryInfo& library) {
    std::string text;
    text += "library " + std::string(library.name) + " " + library.guid.ToString() + " version " +
            std::to_string(library.majorVersion) + "." + std::to_string(library.minorVersion) + "\n";
    if (!library.helpString.empty())
        text += "  help \"" + std::string(library.helpString) + "\"\n";
    // Optional facts are printed only when present, so a missing line means the table has no entry
    // for it.
    for (const CoclassInfo* coclass : library.classes) {
        text += "coclass " + std::string(coclass->name) + " " + coclass->clsid.ToString() + "\n";
        if (!coclass->description.empty())
            text += "  description \"" + std::string(coclass->description) + "\"\n";
        if (!coclass->progId.empty())
            text += "  progid " + std::string(coclass->progId) + "\n";
        if (!coclass->versionIndependentProgId.empty())
            text += "  version-independent progid " + std::string(coclass->versionIndependentProgId) + "\n";
        if (coclass->defaultInterface)
            text += "  default " + std::string(coclass->defaultInterface->name) + "\n";
        if (coclass->eventInterface)
            text += "  source " + std::string(coclass->eventInterface->name) + "\n";
        if (!coclass->creatable)
            text += "  noncreatable\n";
    }
    // Each interface once, in the order the classes name them, then the library's own list.
    std::vector<const InterfaceInfo*> seen;
    // Prints an interface on its first appearance and ignores null, which a class without a
    // default or event interface passes. Matching by IID as well as by address means two separate
    // descriptions of one interface are listed once, the first winning.
    auto add = [&](const InterfaceInfo* info) {
        if (!info)
            return;
        for (const InterfaceInfo* known : seen)
            if (known == info || known->iid == info->iid)
                return;
        seen.push_back(info);
        text += DescribeInterface(*info);
    };
    // Runs after the loop above has finished, so interface listings follow all the class blocks.
    for (const CoclassInfo* coclass : library.classes) {
        add(coclass->defaultInterface);
        add(coclass->eventInterface);
    }
    for (const InterfaceInfo* info : library.interfaces)
        add(info);
    return text;
}

// Tries every accepted form on one class before moving to the next, so an earlier class wins when
// a name fits two. For library "KAVRO200Lib", the class "KavroImage" also answers to
// "KAVRO200Lib.KavroImage" and "KAVRO200LibCtl.KavroImage".
const CoclassInfo* FindClassByName(const LibraryInfo& library, std::string_view name) {
    std::string libraryPrefix = std::string(library.name) + ".";
    std::string controlPrefix = std::string(library.name) + "Ctl.";
    for (const CoclassInfo* coclass : library.classes) {
        if (!coclass->creatable)
            continue;
        // Empty ProgIDs are left out of the comparison, so an empty name cannot match a class just
        // because it has none.
        if ((!coclass->progId.empty() && SameName(coclass->progId, name)) ||
            (!coclass->versionIndependentProgId.empty() &&
             SameName(coclass->versionIndependentProgId, name)) ||
            SameName(coclass->name, name) || SameName(libraryPrefix + std::string(coclass->name), name) ||
            SameName(controlPrefix + std::string(coclass->name), name))
            return coclass;
    }
    return nullptr;
}

// Unlike the lookup by name, this also finds classes marked as not creatable.
const CoclassInfo* FindClass(const LibraryInfo& library, const Clsid& clsid) {
    for (const CoclassInfo* coclass : library.classes)
        if (coclass->clsid == clsid)
            return coclass;
    return nullptr;
}

} // namespace com
