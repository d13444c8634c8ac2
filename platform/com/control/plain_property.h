#pragma once
// Plain properties: a property whose get answers a field of the control and whose put converts the
// value, checks its range, stores it and runs the property's on-change step. Such a property is
// declared by a descriptor next to the member table, and the framework answers both halves; only
// properties with behaviour of their own keep hand-written handlers.
//
//   const com::InterfaceInfo& Widget::DispatchTable() {
//       using com::VariantType;
//       static constexpr auto kWidth =
//           com::Field(&Widget::m_width)
//               .Range([](const Widget&, int16_t width) { return width >= 0; }, kErrIndexOutOfRange)
//               .OnChange([](Widget& self) { self.m_face.SetWidth(self.m_width); })
//               .Effects(com::kPutNotifiesChanged);
//       static constexpr auto kMembers = com::MemberTable(
//           com::PlainProperty<Widget>("Width", kDispIdWidth, VariantType::I2, kWidth),
//           com::Method("Clear", kDispIdClear, {}, VariantType::Empty,
//                       com::Bind<Widget, &Widget::Clear>()));
//       static constexpr com::InterfaceInfo kInterface{kIidWidget, "IWidget",
//                                                      com::InterfaceKind::Dual, kMembers};
//       return kInterface;
//   }
//
// A put runs, in this order: the range check (a failure that counts is reported through the
// control's ReportPropertyError and nothing is stored), OnRequestEdit when asked for (a refusal
// answers S_FALSE and stores nothing), the store, the on-change step, then marking the control
// dirty and OnChanged when asked for. Values are stored as the caller gives them: a boolean keeps
// its raw value, any non-zero value counting as true.
//
// The member table gives the variant type the property is carried in (I2, I4, String, or Bool for
// a raw boolean in an integer field), as for any member. The descriptor names the class that
// holds the field (Owner, a control or one of its bases); the member table names the class that
// dispatches (Object, the control). Interface thread only.

#include "platform/com/control/control_base.h"
#include "platform/com/dispatch.h"

#include <array>
#include <cstddef>
#include <string>
#include <type_traits>

namespace com {

// What a put does after the store and the on-change step, as bits.
enum PutEffect : uint8_t {
    kPutRequestsEdit = 1,    // asks OnRequestEdit before storing
    kPutMarksDirty = 2,      // the control's state changed for saving
    kPutNotifiesChanged = 4, // OnChanged with the property's DISPID
};

template <class Owner, class T> struct FieldProperty {
    T Owner::*field = nullptr;
    bool (*inRange)(const Owner&, T) = nullptr;
    HRESULT rangeError = 0;
    RangeRule rule = RangeRule::RunModeOnly;
    void (*changed)(Owner&) = nullptr;
    uint8_t effects = 0;

    constexpr FieldProperty Range(bool (*check)(const Owner&, T), HRESULT error,
                                  RangeRule rangeRule = RangeRule::RunModeOnly) const {
        FieldProperty copy = *this;
        copy.inRange = check;
        copy.rangeError = error;
        copy.rule = rangeRule;
        return copy;
    }
    constexpr FieldProperty OnChange(void (*step)(Owner&)) const {
        FieldProperty copy = *this;
        copy.changed = step;
        return copy;
    }
    constexpr FieldProperty Effects(uint8_t bits) const {
        FieldProperty copy = *this;
        copy.effects = bits;
        return copy;
    }
};

// A plain property of `field`.
template <class Owner, class T> constexpr FieldProperty<Owner, T> Field(T Owner::*field) {
    static_assert(std::is_integral_v<T> || std::is_same_v<T, std::string>,
                  "plain fields are numbers or text");
    return FieldProperty<Owner, T>{field};
}

namespace detail {

template <class T> Variant FieldToVariant(const T& value, VariantType type) {
    if constexpr (std::is_same_v<T, std::string>) {
        return Variant::FromString(value);
    } else {
        switch (type) {
        case VariantType::Bool:
            return Variant::FromBoolValue(static_cast<int16_t>(value));
        case VariantType::I2:
            return Variant::FromI2(static_cast<int16_t>(value));
        default:
            return Variant::FromI4(static_cast<int32_t>(value));
        }
    }
}

template <class T> T FieldFromVariant(const Variant& value, VariantType type) {
    if constexpr (std::is_same_v<T, std::string>) {
        return value.AsString();
    } else {
        switch (type) {
        case VariantType::Bool:
            return static_cast<T>(value.AsBoolValue());
        case VariantType::I2:
            return static_cast<T>(value.AsI2());
        default:
            return static_cast<T>(value.AsI4());
        }
    }
}

} // namespace detail

// The framework's get and put of a plain property; reached through the member table only.
template <class Object, class Owner, class T> struct FieldInvoker {
    static_assert(std::is_base_of_v<ControlBase, Owner> && std::is_base_of_v<Owner, Object>);

    static const FieldProperty<Owner, T>& Descriptor(const DispatchCall& call) {
        return *static_cast<const FieldProperty<Owner, T>*>(call.Member().detail);
    }

    static HRESULT Get(void* object, DispatchCall& call) {
        const Owner& owner = *static_cast<Object*>(object);
        const FieldProperty<Owner, T>& property = Descriptor(call);
        call.SetResult(detail::FieldToVariant(owner.*property.field, call.Member().result));
        return base::S_OK;
    }

    static HRESULT Put(void* object, DispatchCall& call) {
        Owner& owner = *static_cast<Object*>(object);
        ControlBase& control = owner;
        const FieldProperty<Owner, T>& property = Descriptor(call);
        T value = detail::FieldFromVariant<T>(call.Value(), call.Member().Arguments().back().type);
        if (property.inRange) {
            PutCheck check = control.CheckPutRange(property.inRange(owner, value), property.rule, [&] {
                return control.ReportPropertyError(property.rangeError);
            });
            if (!check.apply)
                return check.result;
        }
        DispId dispid = call.Member().dispid;
        if ((property.effects & kPutRequestsEdit) && control.RequestEdit(dispid) == base::S_FALSE)
            return base::S_FALSE;
        owner.*property.field = std::move(value);
        if (property.changed)
            property.changed(owner);
        if (property.effects & kPutMarksDirty)
            control.SetDirty(true);
        if (property.effects & kPutNotifiesChanged)
            control.NotifyChanged(dispid);
        return base::S_OK;
    }
};

// The get and the put of a plain property, for a member table.
template <class Object, class Owner, class T>
constexpr std::array<MemberInfo, 2> PlainProperty(std::string_view name, DispId dispid, VariantType type,
                                                  const FieldProperty<Owner, T>& property) {
    MemberInfo get = PropertyGet(name, dispid, type, &FieldInvoker<Object, Owner, T>::Get);
    MemberInfo put = PropertyPut(name, dispid, type, &FieldInvoker<Object, Owner, T>::Put);
    get.detail = &property;
    put.detail = &property;
    return {get, put};
}

// The get alone of a plain property (a read-only field).
template <class Object, class Owner, class T>
constexpr MemberInfo PlainGet(std::string_view name, DispId dispid, VariantType type,
                              const FieldProperty<Owner, T>& property) {
    MemberInfo get = PropertyGet(name, dispid, type, &FieldInvoker<Object, Owner, T>::Get);
    get.detail = &property;
    return get;
}

} // namespace com
