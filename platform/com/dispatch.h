#pragma once
// Dispatch: calling an object's members by DISPID or by name.
//
// Each dispatch interface is described by a static member table: for every member its name,
// DISPID, kind (method, property get, property put, put by reference), argument types (with
// by-reference and optional flags) and result type, and the handler that carries it out. The
// same tables answer GetIDsOfNames, drive Invoke, describe the type library and let a host
// bind events by name.
//
//   HRESULT Widget::GetCaption(com::DispatchCall& call) { call.SetResult(...); ... }
//   constexpr com::MemberInfo kWidgetMembers[] = {
//       com::PropertyGet("Caption", -518, com::VariantType::String,
//                        com::Bind<Widget, &Widget::GetCaption>()),
//       ...};
//
// Arguments are positional, in declared order; a property put takes its value as the last
// argument.

#include "platform/com/dispids.h"
#include "platform/com/unknown.h"
#include "platform/com/variant.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace com {

// Bit flags: a call may ask for a method or a property get at once, as late-bound callers do.
enum class InvokeKind : uint8_t {
    Method = 1,
    PropertyGet = 2,
    PropertyPut = 4,
    PropertyPutRef = 8,
};
constexpr InvokeKind operator|(InvokeKind a, InvokeKind b) {
    return static_cast<InvokeKind>(static_cast<uint8_t>(a) | static_cast<uint8_t>(b));
}
constexpr bool HasAny(InvokeKind set, InvokeKind wanted) {
    return (static_cast<uint8_t>(set) & static_cast<uint8_t>(wanted)) != 0;
}

// An argument or result type that accepts any variant, passed on unconverted.
constexpr VariantType kAnyType = static_cast<VariantType>(12);

// The failure details a dispatch call hands back with DISP_E_EXCEPTION.
struct ExceptionInfo {
    HRESULT code = base::S_OK;
    std::string source;
    std::string description;
    std::string helpFile;
    uint32_t helpContext = 0;
};

struct InterfaceInfo;

class IDispatch : public IUnknown {
public:
    using Base = IUnknown;
    static constexpr Iid kIid{0x00020400, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

    // Names match without regard to case; names after the first are argument names, answered
    // with their positions. Unknown names get kDispIdUnknown and DISP_E_UNKNOWNNAME.
    virtual HRESULT GetIDsOfNames(std::span<const std::string_view> names, std::span<DispId> ids) = 0;
    // Calls member `member`. `arguments` are positional; by-reference ones are written back.
    // `result`, `exception` and `argumentError` may be null. A failing member that left error
    // info answers DISP_E_EXCEPTION with `exception` filled (when given).
    virtual HRESULT Invoke(DispId member, InvokeKind kind, std::span<Variant> arguments, Variant* result,
                           ExceptionInfo* exception, uint32_t* argumentError) = 0;
    // The table this object dispatches through, or null when it has none. The table is static
    // and lives as long as the module that holds it.
    virtual const InterfaceInfo* DispatchInfo() = 0;

protected:
    ~IDispatch() = default;
};

class DispatchCall;
using Invoker = HRESULT (*)(void* object, DispatchCall& call);

struct ArgumentInfo {
    std::string_view name;
    VariantType type = kAnyType;
    bool byRef = false;
    bool optional = false;
};

constexpr size_t kMaxArguments = 12;

// What a member's integer value means beyond its variant type, as the type information tells it.
enum class TypeAlias : uint8_t {
    None,
    OleColor, // an OLE colour (OLE_COLOR): the property pages offer colours for it
};

struct MemberInfo {
    std::string_view name;
    DispId dispid = kDispIdUnknown;
    InvokeKind kind = InvokeKind::Method;
    std::array<ArgumentInfo, kMaxArguments> argumentStore{};
    uint8_t argumentCount = 0;
    VariantType result = VariantType::Empty; // Empty: no result
    Invoker invoke = nullptr;                // null for event members
    std::string_view help;
    // What a generic handler needs to know of its member (a plain property's descriptor).
    const void* detail = nullptr;
    TypeAlias alias = TypeAlias::None;

    constexpr std::span<const ArgumentInfo> Arguments() const {
        return {argumentStore.data(), argumentCount};
    }
};

enum class InterfaceKind : uint8_t {
    Dual,     // dispatch interface whose members are also reached directly
    Dispatch, // dispatch only
    Events,   // outgoing: sinks implement it
    Custom,   // no dispatch table (talk interfaces and the like)
};

struct InterfaceInfo {
    Iid iid;
    std::string_view name;
    InterfaceKind kind = InterfaceKind::Dual;
    std::span<const MemberInfo> members;
    std::string_view help;
};

namespace detail {
// Not constexpr on purpose: a table with more than kMaxArguments arguments fails to compile.
[[noreturn]] void TooManyArguments();
} // namespace detail

// Table builders.
constexpr MemberInfo Method(std::string_view name, DispId dispid,
                            std::initializer_list<ArgumentInfo> arguments, VariantType result, Invoker invoke,
                            std::string_view help = {}) {
    MemberInfo member{name, dispid, InvokeKind::Method, {}, 0, result, invoke, help};
    if (arguments.size() > kMaxArguments)
        detail::TooManyArguments();
    for (const ArgumentInfo& argument : arguments)
        member.argumentStore[member.argumentCount++] = argument;
    return member;
}
constexpr MemberInfo PropertyGet(std::string_view name, DispId dispid, VariantType type, Invoker invoke,
                                 std::string_view help = {}) {
    return MemberInfo{name, dispid, InvokeKind::PropertyGet, {}, 0, type, invoke, help};
}
constexpr MemberInfo PropertyPut(std::string_view name, DispId dispid, VariantType type, Invoker invoke,
                                 std::string_view help = {}) {
    MemberInfo member{name, dispid, InvokeKind::PropertyPut, {}, 1, VariantType::Empty, invoke, help};
    member.argumentStore[0] = ArgumentInfo{"value", type, false, false};
    return member;
}
constexpr MemberInfo PropertyPutRef(std::string_view name, DispId dispid, Invoker invoke,
                                    std::string_view help = {}) {
    MemberInfo member{name, dispid, InvokeKind::PropertyPutRef, {}, 1, VariantType::Empty, invoke, help};
    member.argumentStore[0] = ArgumentInfo{"value", VariantType::Object, false, false};
    return member;
}
// An event of an outgoing interface (no handler: sinks implement it).
constexpr MemberInfo Event(std::string_view name, DispId dispid,
                           std::initializer_list<ArgumentInfo> arguments, std::string_view help = {}) {
    return Method(name, dispid, arguments, VariantType::Empty, nullptr, help);
}

namespace detail {
template <class Part> struct MemberCount;
template <> struct MemberCount<MemberInfo> { static constexpr size_t value = 1; };
template <size_t N> struct MemberCount<std::array<MemberInfo, N>> { static constexpr size_t value = N; };
template <size_t N>
constexpr void AppendMembers(std::array<MemberInfo, N>& table, size_t& next, const MemberInfo& member) {
    table[next++] = member;
}
template <size_t N, size_t M>
constexpr void AppendMembers(std::array<MemberInfo, N>& table, size_t& next,
                             const std::array<MemberInfo, M>& members) {
    for (const MemberInfo& member : members)
        table[next++] = member;
}
} // namespace detail

// A member table from single members and groups of them (a property's get and put), in order.
template <class... Parts> constexpr auto MemberTable(const Parts&... parts) {
    std::array<MemberInfo, (detail::MemberCount<Parts>::value + ...)> table{};
    size_t next = 0;
    (detail::AppendMembers(table, next, parts), ...);
    return table;
}

// What a handler sees: the arguments already converted to their declared types (a missing
// optional argument is Empty), and the result to fill. Writing to a by-reference argument
// (SetArgument) reaches the caller after the handler returns.
class DispatchCall {
public:
    DispatchCall(const MemberInfo& member, std::span<Variant> arguments, Variant* result)
        : m_member(member), m_arguments(arguments), m_result(result) {}

    const MemberInfo& Member() const { return m_member; }
    // The declared argument count (missing optional ones are Empty).
    size_t Count() const { return m_arguments.size(); }
    const Variant& Argument(size_t index) const { return m_arguments[index].Referenced(); }
    void SetArgument(size_t index, Variant value) { m_arguments[index].SetReferenced(value); }
    // The value of a property put.
    const Variant& Value() const { return m_arguments.back().Referenced(); }

    int16_t I2(size_t index) const { return Argument(index).AsI2(); }
    int32_t I4(size_t index) const { return Argument(index).AsI4(); }
    float R4(size_t index) const { return Argument(index).AsR4(); }
    double R8(size_t index) const { return Argument(index).AsR8(); }
    bool Bool(size_t index) const { return Argument(index).AsBool(); }
    const std::string& String(size_t index) const { return Argument(index).AsString(); }

    void SetResult(Variant value) {
        if (m_result)
            *m_result = std::move(value);
    }

private:
    const MemberInfo& m_member;
    std::span<Variant> m_arguments;
    Variant* m_result;
};

// A handler for member function `Handler` of `Self`; the object pointer given to Invoke must
// be a Self*.
template <class Self, auto Handler> constexpr Invoker Bind() {
    return [](void* object, DispatchCall& call) -> HRESULT {
        return (static_cast<Self*>(object)->*Handler)(call);
    };
}

// A property with hand-written handlers: the get and the put bound to member functions of Object.
template <class Object, auto Getter, auto Putter>
constexpr std::array<MemberInfo, 2> Property(std::string_view name, DispId dispid, VariantType type) {
    return {PropertyGet(name, dispid, type, Bind<Object, Getter>()),
            PropertyPut(name, dispid, type, Bind<Object, Putter>())};
}

// An object property (a font): get, put and put by reference, both puts taking the one handler.
template <class Object, auto Getter, auto Putter>
constexpr std::array<MemberInfo, 3> ObjectProperty(std::string_view name, DispId dispid) {
    return {PropertyGet(name, dispid, VariantType::Object, Bind<Object, Getter>()),
            PropertyPut(name, dispid, VariantType::Object, Bind<Object, Putter>()),
            PropertyPutRef(name, dispid, Bind<Object, Putter>())};
}

// A property whose value is an OLE colour: its members carry the OleColor alias.
template <size_t N> constexpr std::array<MemberInfo, N> OleColorProperty(std::array<MemberInfo, N> members) {
    for (MemberInfo& member : members)
        member.alias = TypeAlias::OleColor;
    return members;
}

// The member of `info` with this name (any case) and a kind among `kinds`, or null.
const MemberInfo* FindMember(const InterfaceInfo& info, std::string_view name,
                             InvokeKind kinds = InvokeKind::Method | InvokeKind::PropertyGet |
                                                InvokeKind::PropertyPut | InvokeKind::PropertyPutRef);
const MemberInfo* FindMember(const InterfaceInfo& info, DispId dispid, InvokeKind kinds);

// The table-driven halves of IDispatch, for objects that dispatch through `info`.
HRESULT TableGetIDsOfNames(const InterfaceInfo& info, std::span<const std::string_view> names,
                           std::span<DispId> ids);
// `object` is handed to the member's handler as it is.
HRESULT TableInvoke(const InterfaceInfo& info, void* object, DispId member, InvokeKind kind,
                    std::span<Variant> arguments, Variant* result, ExceptionInfo* exception,
                    uint32_t* argumentError);

// Implements IDispatch for `Interface` (an interface extending IDispatch) with Self's table
// `Self::DispatchTable()` (a static function returning const InterfaceInfo&).
template <class Interface, class Self> class DispatchOf : public Interface {
public:
    HRESULT GetIDsOfNames(std::span<const std::string_view> names, std::span<DispId> ids) override {
        return TableGetIDsOfNames(Self::DispatchTable(), names, ids);
    }
    HRESULT Invoke(DispId member, InvokeKind kind, std::span<Variant> arguments, Variant* result,
                   ExceptionInfo* exception, uint32_t* argumentError) override {
        return TableInvoke(Self::DispatchTable(), static_cast<Self*>(this), member, kind, arguments, result,
                           exception, argumentError);
    }
    const InterfaceInfo* DispatchInfo() override { return &Self::DispatchTable(); }

protected:
    ~DispatchOf() = default;
};

// Late-bound helpers for callers: by name or by DISPID. Error info left by the object stays
// on the thread for the caller to read.
base::Result<DispId> DispIdOf(IDispatch& object, std::string_view name);
base::Result<Variant> GetProperty(IDispatch& object, DispId dispid);
base::Result<Variant> GetProperty(IDispatch& object, std::string_view name);
base::Result<void> PutProperty(IDispatch& object, DispId dispid, const Variant& value);
base::Result<void> PutProperty(IDispatch& object, std::string_view name, const Variant& value);
// Arguments may be by reference; they are written back.
base::Result<Variant> CallMethod(IDispatch& object, DispId dispid, std::span<Variant> arguments);
base::Result<Variant> CallMethod(IDispatch& object, std::string_view name, std::span<Variant> arguments);

} // namespace com
