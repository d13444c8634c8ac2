#pragma once
// A watcher of the late-bound calls a program makes on its controls by name (the Get, Put and
// Call of forms::Control), for tests that check a screen's puts and methods in the order they are
// made. The watcher hears of each call just before it runs, so a call that another call causes
// (an event handler run from inside a put, say) is heard after the call that caused it.
//
// Interface thread only.

#include "platform/com/variant.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace forms {

class Control;

enum class CallKind : uint8_t { Get, Put, Method };

class CallObserver {
public:
    virtual ~CallObserver() = default;
    // `arguments` are the call's indexes, and for a put the value last; they and `member` live
    // for the duration of this call only. The watcher may itself call the control.
    virtual void BeforeCall(Control& control, CallKind kind, std::string_view member,
                            std::span<const com::Variant> arguments) = 0;
};

} // namespace forms
