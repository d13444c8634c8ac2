/*
 * Carries out late-bound calls from static member tables, and offers helpers for calling any
 * IDispatch. TableGetIDsOfNames turns names into DISPIDs and argument positions; TableInvoke finds
 * the member by DISPID and kind, converts the arguments, runs the handler and copies by-reference
 * values back. The helpers that take a name resolve it through DispIdOf and pass on to their
 * DISPID versions. Error details travel beside the HRESULT in the thread's error info, which
 * TableInvoke clears before it runs a handler.
 */
#include "platform/com/dispatch.h"

#include "platform/base/error_info.h"
#include "platform/com/names.h"

#include <cstdlib>
#include <vector>

namespace com {
namespace {

using base::Failure;
using base::Result;

// Sets the lower bound of the argument count, with the declared count as the upper one. Three
// arguments of which the last is optional give 2: calls with 2 or 3 pass, those with 1 or 4 get
// DISP_E_BADPARAMCOUNT. Arguments are positional, so optional ones belong at the end.
size_t RequiredArguments(const MemberInfo& member) {
    size_t required = 0;
    for (const ArgumentInfo& argument : member.Arguments())
        if (!argument.optional)
            ++required;
    return required;
}

} // namespace

// Runs only when a table is built at run time; in a constant expression the call already stops
// compilation.
void detail::TooManyArguments() {
    std::abort();
}

const MemberInfo* FindMember(const InterfaceInfo& info, std::string_view name, InvokeKind kinds) {
    for (const MemberInfo& member : info.members)
        if (HasAny(member.kind, kinds) && SameName(member.name, name))
            return &member;
    return nullptr;
}

// A property's get and put share one DISPID, so `kinds` decides between them. If several entries
// fit, the first in table order wins.
const MemberInfo* FindMember(const InterfaceInfo& info, DispId dispid, InvokeKind kinds) {
    for (const MemberInfo& member : info.members)
        if (member.dispid == dispid && HasAny(member.kind, kinds))
            return &member;
    return nullptr;
}

HRESULT TableGetIDsOfNames(const InterfaceInfo& info, std::span<const std::string_view> names,
                           std::span<DispId> ids) {
    if (names.empty() || ids.size() < names.size())
        return base::E_INVALIDARG;
    // Set before any lookup, so that every early return and every unmatched name leaves
    // kDispIdUnknown behind.
    for (DispId& id : ids)
        id = kDispIdUnknown;
    const MemberInfo* member = FindMember(info, names[0]);
    if (!member)
        return base::DISP_E_UNKNOWNNAME;
    ids[0] = member->dispid;
    HRESULT hr = base::S_OK;
    // An unknown argument name does not end the loop; the others are still answered. For a
    // property whose get comes first in the table, its name and "value" give the DISPID and 0, the
    // position found in the put entry.
    for (size_t n = 1; n < names.size(); ++n) {
        // Argument names: look through every member of that name, since the put and the get
        // of a property are separate entries.
        bool found = false;
        for (const MemberInfo& candidate : info.members) {
            if (candidate.dispid != member->dispid)
                continue;
            auto arguments = candidate.Arguments();
            for (size_t a = 0; a < arguments.size() && !found; ++a)
                if (SameName(arguments[a].name, names[n])) {
                    ids[n] = static_cast<DispId>(a);
                    found = true;
                }
        }
        if (!found)
            hr = base::DISP_E_UNKNOWNNAME;
    }
    return hr;
}

HRESULT TableInvoke(const InterfaceInfo& info, void* object, DispId dispid, InvokeKind kind,
                    std::span<Variant> arguments, Variant* result, ExceptionInfo* exception,
                    uint32_t* argumentError) {
    const MemberInfo* member = FindMember(info, dispid, kind);
    // Event members have no handler and are answered as not found.
    if (!member || !member->invoke)
        return base::DISP_E_MEMBERNOTFOUND;
    auto declared = member->Arguments();
    if (arguments.size() < RequiredArguments(*member) || arguments.size() > declared.size())
        return base::DISP_E_BADPARAMCOUNT;

    // Convert each argument to its declared type. Arguments of any type pass through as they
    // are, so a handler may write back through a by-reference one itself.
    std::vector<Variant> converted(declared.size());
    for (size_t i = 0; i < declared.size(); ++i) {
        if (i >= arguments.size())
            continue; // a missing optional argument stays Empty
        if (declared[i].type == kAnyType) {
            // A by-reference variant is kept as one here, so the handler's write goes straight to
            // the caller and the copy-back below skips it.
            converted[i] = arguments[i].IsByRef() ? arguments[i] : arguments[i].Referenced();
            continue;
        }
        // Conversion works on copies: if a later argument fails, the handler has not run and the
        // caller's arguments are unchanged.
        auto value = arguments[i].Referenced().ConvertTo(declared[i].type);
        if (!value) {
            if (argumentError)
                *argumentError = static_cast<uint32_t>(i);
            return value.Error();
        }
        converted[i] = std::move(*value);
    }

    // Without this, error info left by an earlier call could be reported as the cause of a failure
    // in this one.
    base::ClearThreadErrorInfo();
    Variant ignored;
    DispatchCall call(*member, std::span<Variant>(converted), result ? result : &ignored);
    HRESULT hr = member->invoke(object, call);

    // By-reference arguments come back to the caller in the type the caller's variant had.
    for (size_t i = 0; i < arguments.size(); ++i) {
        if (!declared[i].byRef || !arguments[i].IsByRef() || declared[i].type == kAnyType)
            continue;
        // A caller that passed a String for an argument declared Bool gets a String back; if that
        // conversion fails, the value is stored in its declared type. This happens even when the
        // handler failed.
        VariantType callerType = arguments[i].Type();
        auto back = converted[i].ConvertTo(callerType);
        arguments[i].SetReferenced(back ? *back : converted[i]);
    }

    // Without an `exception` to fill, or without error info, the member's own HRESULT is returned
    // instead of DISP_E_EXCEPTION. The info is only peeked at, so it stays on the thread.
    if (base::Failed(hr) && exception) {
        const auto& info = base::PeekThreadErrorInfo();
        if (info) {
            exception->code = hr;
            exception->source = info->source;
            exception->description = info->description;
            exception->helpFile = info->helpFile;
            exception->helpContext = info->helpContext;
            return base::DISP_E_EXCEPTION;
        }
    }
    return hr;
}

Result<DispId> DispIdOf(IDispatch& object, std::string_view name) {
    DispId id = kDispIdUnknown;
    std::string_view names[] = {name};
    HRESULT hr = object.GetIDsOfNames(names, std::span<DispId>(&id, 1));
    if (base::Failed(hr))
        return Failure{hr};
    return id;
}

Result<Variant> GetProperty(IDispatch& object, DispId dispid) {
    Variant value;
    // Passing no ExceptionInfo makes a table-driven object return the member's own error code,
    // which then becomes the Failure.
    HRESULT hr = object.Invoke(dispid, InvokeKind::PropertyGet, {}, &value, nullptr, nullptr);
    if (base::Failed(hr))
        return Failure{hr};
    return value;
}

Result<Variant> GetProperty(IDispatch& object, std::string_view name) {
    auto id = DispIdOf(object, name);
    if (!id)
        return Failure{id.Error()};
    return GetProperty(object, *id);
}

Result<void> PutProperty(IDispatch& object, DispId dispid, const Variant& value) {
    // Invoke takes a mutable span, so the const value is copied into a variant it may work on.
    Variant argument = value;
    HRESULT hr = object.Invoke(dispid, InvokeKind::PropertyPut, std::span<Variant>(&argument, 1), nullptr,
                               nullptr, nullptr);
    if (base::Failed(hr))
        return Failure{hr};
    return {};
}

Result<void> PutProperty(IDispatch& object, std::string_view name, const Variant& value) {
    auto id = DispIdOf(object, name);
    if (!id)
        return Failure{id.Error()};
    return PutProperty(object, *id, value);
}

// Asks for the Method kind alone, so a table-driven object does not find a property under this
// DISPID. The caller's span is passed on directly, which lets by-reference results reach it.
Result<Variant> CallMethod(IDispatch& object, DispId dispid, std::span<Variant> arguments) {
    Variant value;
    HRESULT hr = object.Invoke(dispid, InvokeKind::Method, arguments, &value, nullptr, nullptr);
    if (base::Failed(hr))
        return Failure{hr};
    return value;
}

Result<Variant> CallMethod(IDispatch& object, std::string_view name, std::span<Variant> arguments) {
    auto id = DispIdOf(object, name);
    if (!id)
        return Failure{id.Error()};
    return CallMethod(object, *id, arguments);
}

} // namespace com
