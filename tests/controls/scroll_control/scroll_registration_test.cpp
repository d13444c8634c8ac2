// The scroll control's registration data and its type information.

#include "controls/scroll_control/scroll_control_class.h"
#include "platform/com/class_ids.h"

#include <gtest/gtest.h>

#include <string>

namespace scroll_test {
namespace {

// Returns the first direct child whose name matches exactly, case included, without descending
// further. The pointer refers into key.children, so it is usable only while the owning script
// lives and stays unmodified.
const com::ScriptKey* Child(const com::ScriptKey& key, std::string_view name) {
    for (const com::ScriptKey& child : key.children)
        if (child.name == name)
            return &child;
    return nullptr;
}

// The default value is the one with an empty name. A null key is accepted, so the result of Child
// can be passed straight in, and the two marker texts let a failed comparison tell an absent key
// from a key without a default.
std::string DefaultOf(const com::ScriptKey* key) {
    if (!key)
        return "<missing>";
    for (const com::ScriptValue& value : key->values)
        if (value.name.empty())
            return value.value;
    return "<no default>";
}

TEST(ScrollRegistration, ScriptNamesTheClassItsVersionAndToolboxBitmap) {
    // The script has to stay alive for the rest of the test, because the pointers found below
    // refer to keys inside it.
    com::RegistrationScript script = controls::KavroScrollScript();
    const com::ScriptKey* versionIndependent = nullptr;
    const com::ScriptKey* classKey = nullptr;
    for (const com::ScriptKey& key : script) {
        if (key.name == "KavroScroll.KavroScroll")
            versionIndependent = &key;
        if (key.name == "CLSID")
            classKey = Child(key, "{C707C742-F92F-11D0-9513-00C0D1572A91}");
    }
    ASSERT_NE(versionIndependent, nullptr);
    EXPECT_EQ(DefaultOf(versionIndependent), "KavroScroll Control V2.0");
    EXPECT_EQ(DefaultOf(Child(*versionIndependent, "CurVer")), "KavroScroll.KavroScroll.1");
    ASSERT_NE(classKey, nullptr);
    EXPECT_EQ(DefaultOf(Child(*classKey, "ToolboxBitmap32")), "%MODULE%, 5");
    EXPECT_EQ(DefaultOf(Child(*classKey, "TypeLib")), "{B21437A1-E243-11D0-A85B-00C0D1572A91}");
    EXPECT_EQ(DefaultOf(Child(*classKey, "Version")), "1.0");
    // MiscStatus is dereferenced to reach its own child, so a missing key has to end the test
    // here.
    const com::ScriptKey* misc = Child(*classKey, "MiscStatus");
    ASSERT_NE(misc, nullptr);
    EXPECT_EQ(DefaultOf(Child(*misc, "1")), "131473");
}

TEST(ScrollRegistration, EventsInInterfaceOrderWithoutClick) {
    const com::InterfaceInfo& events = controls::KavroScrollEventsInterface();
    std::vector<std::string> names;
    for (const com::MemberInfo& member : events.members)
        names.push_back(std::string(member.name));
    // Comparing whole vectors checks order as well as content, so an extra Click, a missing event
    // or two swapped events would each fail.
    EXPECT_EQ(names, (std::vector<std::string>{"ThumbChange", "ThumbTrack", "ThumbGrab", "ThumbRelease",
                                               "MouseEnter", "MouseLeave", "LineUp", "LineDown", "PageUp",
                                               "PageDown", "AsyncProgress", "MouseDown", "MouseMove",
                                               "MouseUp", "ReadyStateChange"}));
    EXPECT_EQ(controls::KavroScrollInterface().iid, com::kIidKavroScroll);
    EXPECT_EQ(events.iid, com::kIidKavroScrollEvents);
}

} // namespace
} // namespace scroll_test
