#pragma once
// The fixture of the form host's tests: a headless session whose controls come from the built
// libKavro200.so, and a test form whose design and handlers each test sets. Every handler of a
// test form writes "<form>.<handler>[(arguments)]" to the test's log and then runs the test's
// hook, if any; the hooks belong to the form's name, so they hold across reloads.

#include "platform/base/global_memory.h"
#include "platform/forms/application.h"
#include "platform/forms/event_route.h"
#include "tests/support/forms/headless_session.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace forms_test {

using forms::kNotInArray;

inline constexpr const char* kBackdrop = "KAVRO200LibCtl.KavroBackdrop";
inline constexpr const char* kImage = "KAVRO200LibCtl.KavroImage";
inline constexpr const char* kLibrary = "KAVRO200LibCtl.KavroLib";

// Designs that several tests share.
inline constexpr forms::FormDesign kPlainForm{"Plain", 3000, 2000, false, 0x8000000F, {}};
inline constexpr forms::ControlDeclaration kTimerEvery100[] = {
    {"Timer", "tmrTick", kNotInArray, {}, "Interval = I4 100"},
};
inline constexpr forms::FormDesign kTimerForm{"Timer", 3000, 2000, false, 0x8000000F, kTimerEvery100};
// A backdrop with one picture button on it.
inline constexpr forms::ControlDeclaration kButtonOnBackdrop[] = {
    {kBackdrop, "kbaBackdrop", kNotInArray, forms::DesignPixels(0, 0, 200, 150), ""},
    {kImage, "kimButton", 0, forms::DesignPixels(20, 30, 40, 20), ""},
};
inline constexpr forms::FormDesign kButtonForm{"Buttons", 3000, 2250, false, 0x8000000F, kButtonOnBackdrop};

class TestForm;

// Loads a 40 by 20 picture into kimButton(0), so that it takes clicks.
void GiveButtonPicture(TestForm& form);

// A 24-bit packed DIB of one colour (the caller owns the block).
base::HGLOBAL SolidFrame(int32_t width, int32_t height, base::ColorRef colour);

struct FormHooks {
    forms::FormDesign design;
    std::function<void(TestForm&)> load, activate, deactivate, click, unload, timer;
    std::function<void(TestForm&, int16_t&key)> keyPress, backdropKeyPress;
    std::function<void(TestForm&, int16_t&key, int16_t&shift)> keyDown, keyUp, backdropKeyDown;
    std::function<void(TestForm&, int16_t index)> buttonClick;
    std::function<base::GlobalBlock()> picture;
};

class TestForm final : public forms::Form {
public:
    TestForm(forms::Application& application, FormHooks& hooks, std::vector<std::string>& log)
        : Form(application), m_hooks(hooks), m_log(log) {}

    const forms::FormDesign& Design() const override { return m_hooks.design; }
    std::span<const forms::EventRoute> EventRoutes() const override;
    base::GlobalBlock DesignPicture() const override {
        return m_hooks.picture ? m_hooks.picture() : base::GlobalBlock();
    }

    void Form_Load() override { Handle("Form_Load", m_hooks.load); }
    void Form_Activate() override { Handle("Form_Activate", m_hooks.activate); }
    void Form_Deactivate() override { Handle("Form_Deactivate", m_hooks.deactivate); }
    void Form_Click() override { Handle("Form_Click", m_hooks.click); }
    void Form_Unload() override { Handle("Form_Unload", m_hooks.unload); }
    void Form_KeyPress(int16_t& KeyAscii) override;
    void Form_KeyDown(int16_t& KeyCode, int16_t& Shift) override;
    void Form_KeyUp(int16_t& KeyCode, int16_t& Shift) override;

    void kimButton_Click(int16_t Index);
    void kimButton_MouseDown(int16_t Index, int16_t Button, int16_t Shift, int32_t x, int32_t y);
    void kbaBackdrop_KeyDown(int16_t& KeyCode, int16_t& Shift);
    void kbaBackdrop_KeyPress(int16_t& KeyAscii);
    void tmrTick_Timer() { Handle("tmrTick_Timer", m_hooks.timer); }

    // A value that a fresh form object starts without.
    int marker = 0;

private:
    void Handle(const std::string& handler, const std::function<void(TestForm&)>& hook) {
        m_log.push_back(Name() + "." + handler);
        if (hook)
            hook(*this);
    }

    FormHooks& m_hooks;
    std::vector<std::string>& m_log;
};

class FormsTest : public ::testing::Test {
protected:
    void SetUp() override {
        forms::testing::SessionOptions options;
        options.libraryFolder = std::filesystem::path(KAVRO200_LIBRARY_PATH).parent_path();
        options.clockStepPerReadMs = clockStepPerReadMs;
        session = std::make_unique<forms::testing::HeadlessSession>(options);
    }
    void TearDown() override {
        for (const std::string& failure : session->Failures())
            ADD_FAILURE() << failure;
        session.reset();
    }

    forms::Application& App() { return session->App(); }

    // Registers a test form under `name`; its hooks are hooks[name].
    forms::FormSlot& AddForm(const std::string& name, const forms::FormDesign& design) {
        hooks[name].design = design;
        FormHooks* formHooks = &hooks[name];
        return App().Register(name, [this, formHooks](forms::Application& application) {
            return std::make_unique<TestForm>(application, *formHooks, log);
        });
    }
    TestForm& Loaded(const std::string& name) {
        forms::Form* form = App().Forms(name).Loaded();
        EXPECT_NE(form, nullptr) << name << " is not loaded";
        return *static_cast<TestForm*>(form);
    }
    // The log since the last call.
    std::vector<std::string> TakeLog() { return std::exchange(log, {}); }

    // Tests of exact timings keep the clock still between the session's own moves.
    uint64_t clockStepPerReadMs = 1;
    std::unique_ptr<forms::testing::HeadlessSession> session;
    std::map<std::string, FormHooks> hooks;
    std::vector<std::string> log;
};

} // namespace forms_test
