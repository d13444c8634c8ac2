#pragma once
// How a form binds the events of its controls to its handlers: a table of routes, each naming a
// control (all elements of a control array share the name), an event of that control's event
// interface and the handler, a member function of the form:
//
//   constexpr forms::EventRoute kRoutes[] = {
//       forms::On<&frmMainMenu::kimButton_Click>("kimButton", "Click"),
//       forms::On<&frmMainMenu::kimButton_MouseDown>("kimButton", "MouseDown"),
//       forms::On<&frmAttract::tmrAttractTimer_Timer>("tmrAttractTimer", "Timer"),
//   };
//   void frmMainMenu::kimButton_MouseDown(int16_t Index, int16_t Button, int16_t Shift, ...);
//
// An element of a control array passes its index first (as Index, 16 bits), then the event's
// arguments in their declared order. A handler may take fewer arguments than the event has (the
// rest are dropped) and may take each as int16_t, int32_t, float, double, bool, std::string or
// com::Variant; a missing argument arrives as an empty value (0, "" or false). A non-const
// reference parameter is by reference: what the handler leaves in it goes back to the control
// that fired the event (a key code set to 0 swallows the key). An argument that does not
// convert to the handler's type drops the event.
//
// Names match without regard to case.

#include "platform/com/variant.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

namespace forms {

class Form;

// Calls a handler on `form` with `arguments` (the index first for an array element). Answers
// false when an argument did not convert and the handler was not called.
using EventInvoker = bool (*)(Form& form, std::span<com::Variant> arguments);

struct EventRoute {
    std::string_view control;
    std::string_view event;
    EventInvoker invoke = nullptr;
};

namespace detail {

template <class T> struct HandlerTraits;
template <class F, class... Parameters> struct HandlerTraits<void (F::*)(Parameters...)> {
    using FormType = F;
    using Tuple = std::tuple<std::remove_cvref_t<Parameters>...>;
    static constexpr size_t kCount = sizeof...(Parameters);
    template <size_t I> using Parameter = std::tuple_element_t<I, std::tuple<Parameters...>>;
};

// Converts an argument to a handler's parameter type; false when it does not convert.
bool ConvertArgument(const com::Variant& argument, int16_t& out);
bool ConvertArgument(const com::Variant& argument, int32_t& out);
bool ConvertArgument(const com::Variant& argument, float& out);
bool ConvertArgument(const com::Variant& argument, double& out);
bool ConvertArgument(const com::Variant& argument, bool& out);
bool ConvertArgument(const com::Variant& argument, std::string& out);
bool ConvertArgument(const com::Variant& argument, com::Variant& out);

// Writes a by-reference parameter back into the argument, in the argument's own type.
void WriteBack(com::Variant& argument, int16_t value);
void WriteBack(com::Variant& argument, int32_t value);
void WriteBack(com::Variant& argument, float value);
void WriteBack(com::Variant& argument, double value);
void WriteBack(com::Variant& argument, bool value);
void WriteBack(com::Variant& argument, const std::string& value);
void WriteBack(com::Variant& argument, const com::Variant& value);

template <class Parameter>
constexpr bool kByReference =
    std::is_lvalue_reference_v<Parameter> && !std::is_const_v<std::remove_reference_t<Parameter>>;

template <auto Handler, size_t... I>
bool InvokeHandler(Form& form, std::span<com::Variant> arguments, std::index_sequence<I...>) {
    using Traits = HandlerTraits<decltype(Handler)>;
    typename Traits::Tuple values;
    const com::Variant empty;
    bool converted = true;
    ((converted = converted && ConvertArgument(I < arguments.size() ? arguments[I].Referenced() : empty,
                                               std::get<I>(values))),
     ...);
    if (!converted)
        return false;
    auto& self = static_cast<typename Traits::FormType&>(form);
    (self.*Handler)(std::get<I>(values)...);
    (
        [&] {
            if constexpr (kByReference<typename Traits::template Parameter<I>>) {
                if (I < arguments.size())
                    WriteBack(arguments[I], std::get<I>(values));
            }
        }(),
        ...);
    return true;
}

} // namespace detail

template <auto Handler> constexpr EventRoute On(std::string_view control, std::string_view event) {
    using Traits = detail::HandlerTraits<decltype(Handler)>;
    static_assert(std::is_base_of_v<Form, typename Traits::FormType>, "a handler is a member of a form");
    return EventRoute{control, event, [](Form& form, std::span<com::Variant> arguments) {
                          return detail::InvokeHandler<Handler>(form, arguments,
                                                                std::make_index_sequence<Traits::kCount>{});
                      }};
}

} // namespace forms
