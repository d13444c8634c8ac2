/*
 * Builds the constant tables that describe a small test control to the COM layer and hands them to
 * the control's base class. The member and event tables feed two interface descriptions, the
 * coclass points to both, and one ControlClass ties the coclass to the persisted properties. The
 * constructor passes that ControlClass on together with the scripted face. Names and DISPIDs are
 * repeated between the tables and must stay in step.
 */
#include "tests/controls/child_frame/test_child.h"

#include "controls/error_reporting/error_catalog.h"

namespace child_frame_test {
namespace {

using com::Bind;
using com::VariantType;
using controls::ChildFrame;

constexpr auto kMembers = com::MemberTable(
    com::Property<TestChild, &ChildFrame::GetEnabled, &ChildFrame::PutEnabled>("Enabled", -514,
                                                                               VariantType::Bool),
    com::PropertyGet("Window", -515, VariantType::I4, Bind<TestChild, &ChildFrame::GetWindowHandle>()),
    com::PlainProperty<TestChild>("ZLevel", 1, VariantType::I4, ChildFrame::kZLevel),
    com::Property<TestChild, &ChildFrame::GetAutoSize, &ChildFrame::PutAutoSize>("AutoSize", 17,
                                                                                 VariantType::Bool),
    com::Property<TestChild, &ChildFrame::GetUpdates, &ChildFrame::PutUpdates>("Updates", 24,
                                                                               VariantType::Bool));

constexpr com::ArgumentInfo kButton{"Button", VariantType::I2};
constexpr com::ArgumentInfo kShift{"Shift", VariantType::I2};
constexpr com::ArgumentInfo kX{"x", VariantType::I4};
constexpr com::ArgumentInfo kY{"y", VariantType::I4};

// DISPIDs need to be unique within one interface only, so MouseEnter can use 1 although ZLevel has
// it in kMembers.
constexpr com::MemberInfo kEvents[] = {
    com::Event("Click", -600, {}),
    com::Event("DblClick", -601, {}),
    com::Event("MouseDown", -605, {kButton, kShift, kX, kY}),
    com::Event("MouseMove", -606, {kButton, kShift, kX, kY}),
    com::Event("MouseUp", -607, {kButton, kShift, kX, kY}),
    com::Event("MouseEnter", 1, {}),
    com::Event("MouseLeave", 2, {}),
};

constexpr com::InterfaceInfo kInterface{ITestChild::kIid, "ITestChild", com::InterfaceKind::Dual, kMembers,
                                        ""};
constexpr com::InterfaceInfo kEventsInterface{{0x5A1D0C01, 0x0002, 0x4000, {0x80, 0, 0, 0, 0, 0, 0, 0x02}},
                                              "ITestChildEvents",
                                              com::InterfaceKind::Events,
                                              kEvents,
                                              ""};
constexpr com::CoclassInfo kClass{{0x5A1D0C01, 0x0003, 0x4000, {0x80, 0, 0, 0, 0, 0, 0, 0x03}},
                                  "TestChild",
                                  "TestChild.TestChild.1",
                                  "TestChild.TestChild",
                                  "Test child",
                                  &kInterface,
                                  &kEventsInterface,
                                  true};
// Repeats the name and DISPID of four rows of kMembers. Window is left out: it has a getter only,
// so a saved value could not be put back.
constexpr com::PersistEntry kPersisted[] = {
    {"Enabled", -514}, {"ZLevel", 1}, {"AutoSize", 17}, {"Updates", 24}};

} // namespace

const com::InterfaceInfo& TestChild::DispatchTable() {
    return kInterface;
}

const com::ControlClass& TestChild::ControlClassInfo() {
    // A function-local static, so each instance shares one object and the reference stays valid
    // after the call.
    static const com::ControlClass kControlClass{
        .coclass = &kClass,
        .miscStatus = com::kMiscSetClientSiteFirst,
        .persisted = kPersisted,
        .propertyPages = {},
        .windowClassName = "TestChildWindow",
        .propertiesVerb = 1,
        .answersPersistStream = false,
    };
    return kControlClass;
}

// The face is a member of this class and is constructed after the base, so the base constructor
// may keep the reference but must not call through it. The event ids are those of Click and
// DblClick in kEvents.
TestChild::TestChild()
    : ChildControl(ControlClassInfo(), face, controls::ChildEventIds{-600, -601},
                   controls::ErrorReporter(controls::KavroErrorCatalog(), "TestChild.TestChild.1")) {}

} // namespace child_frame_test
