// The routes from events to handlers: arguments converted to the handler's types, by-reference
// parameters written back in the firer's own type, missing arguments empty, and an argument that
// does not convert dropping the event.

#include "tests/forms/forms_fixture.h"

namespace forms_test {
namespace {

const forms::EventRoute& RouteOf(const forms::Form& form, std::string_view control, std::string_view event) {
    for (const forms::EventRoute& route : form.EventRoutes()) {
        if (route.control == control && route.event == event)
            return route;
    }
    static const forms::EventRoute kNone{};
    ADD_FAILURE() << "no route for " << control << " " << event;
    return kNone;
}

TEST_F(FormsTest, ARouteWritesByReferenceArgumentsBackInTheFirersType) {
    AddForm("frmA", kPlainForm);
    auto& form = *static_cast<TestForm*>(App().Forms("frmA").Instance());
    hooks["frmA"].backdropKeyDown = [](TestForm&, int16_t& key, int16_t&) { key = 0; };
    const forms::EventRoute& keyDown = RouteOf(form, "kbaBackdrop", "KeyDown");

    // The firer's key code is a 32-bit value; it comes back as one.
    com::Variant keyCode = com::Variant::FromI4(32);
    std::vector<com::Variant> arguments{com::Variant::ByRef(keyCode), com::Variant::FromI2(1)};
    EXPECT_TRUE(keyDown.invoke(form, arguments));
    EXPECT_EQ(keyCode, com::Variant::FromI4(0));

    // Arguments the firer did not give arrive empty; one that does not fit drops the event.
    const forms::EventRoute& mouseDown = RouteOf(form, "kimButton", "MouseDown");
    std::vector<com::Variant> indexOnly{com::Variant::FromI2(3)};
    EXPECT_TRUE(mouseDown.invoke(form, indexOnly));
    std::vector<com::Variant> text{com::Variant::FromString("three")};
    EXPECT_FALSE(mouseDown.invoke(form, text));
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"frmA.kbaBackdrop_KeyDown(32)",
                                                   "frmA.kimButton_MouseDown(3,0,0,0,0)"}));
}

} // namespace
} // namespace forms_test
