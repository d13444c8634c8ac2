/*
 * Implements the parts of the test form that carry arguments, and builds the pictures its buttons
 * show. Events of controls reach the handlers through the route table, while the form's own events
 * arrive as virtual calls. A handler first logs what it was given and then runs the hook its test
 * has set, if there is one.
 */
#include "tests/forms/forms_fixture.h"

#include "platform/gdi/dib_header.h"

#include <cstring>

namespace forms_test {

namespace {

// A control array needs one route per event: kimButton(0) and kimButton(1) share a handler and are
// told apart by its Index argument. An event without a route here, such as the backdrop's KeyUp,
// leaves no log entry.
constexpr forms::EventRoute kRoutes[] = {
    forms::On<&TestForm::kimButton_Click>("kimButton", "Click"),
    forms::On<&TestForm::kimButton_MouseDown>("kimButton", "MouseDown"),
    forms::On<&TestForm::kbaBackdrop_KeyDown>("kbaBackdrop", "KeyDown"),
    forms::On<&TestForm::kbaBackdrop_KeyPress>("kbaBackdrop", "KeyPress"),
    forms::On<&TestForm::tmrTick_Timer>("tmrTick", "Timer"),
};

} // namespace

base::HGLOBAL SolidFrame(int32_t width, int32_t height, base::ColorRef colour) {
    // Rows of a DIB are padded to a multiple of four bytes: 30 pixels take 90 bytes and a stride
    // of 92. The zeroed block keeps the padding at 0.
    const int64_t stride = gdi::DibStride(width, 24);
    const size_t size = sizeof(gdi::BitmapInfoHeader) + static_cast<size_t>(stride * height);
    base::HGLOBAL block = base::GlobalAlloc(size, base::Fill::Zeroed);
    base::GlobalLockGuard lock(block);
    gdi::BitmapInfoHeader header;
    header.biWidth = width;
    header.biHeight = height;
    header.biBitCount = 24;
    header.biSizeImage = static_cast<uint32_t>(stride * height);
    std::memcpy(lock.Bytes(), &header, sizeof header);
    uint8_t* pixels = lock.Bytes() + sizeof header;
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            uint8_t* pixel = pixels + y * stride + x * 3;
            // A 24-bit DIB stores blue first, then green, then red.
            pixel[0] = base::BlueOf(colour);
            pixel[1] = base::GreenOf(colour);
            pixel[2] = base::RedOf(colour);
        }
    }
    // The guard unlocks the block on return, but the handle stays valid.
    return block;
}

// Has the signature of a load hook, so a test can assign it directly.
void GiveButtonPicture(TestForm& form) {
    com::Variant frame = com::Variant::FromI4(static_cast<int32_t>(SolidFrame(40, 20, 0x00FF00)));
    EXPECT_TRUE(form.Item("kimButton", 0).Call("LoadFrameHandle", std::span<com::Variant>(&frame, 1)));
}

std::span<const forms::EventRoute> TestForm::EventRoutes() const {
    // The table has static storage, so the span stays valid after the form is gone.
    return kRoutes;
}

// The key is logged before the hook runs, so the log shows the value as it arrived, while a change
// made by the hook goes back to the caller through the reference.
void TestForm::Form_KeyPress(int16_t& KeyAscii) {
    m_log.push_back(Name() + ".Form_KeyPress(" + std::to_string(KeyAscii) + ")");
    if (m_hooks.keyPress)
        m_hooks.keyPress(*this, KeyAscii);
}

void TestForm::Form_KeyDown(int16_t& KeyCode, int16_t& Shift) {
    m_log.push_back(Name() + ".Form_KeyDown(" + std::to_string(KeyCode) + ")");
    if (m_hooks.keyDown)
        m_hooks.keyDown(*this, KeyCode, Shift);
}

void TestForm::Form_KeyUp(int16_t& KeyCode, int16_t& Shift) {
    m_log.push_back(Name() + ".Form_KeyUp(" + std::to_string(KeyCode) + ")");
    if (m_hooks.keyUp)
        m_hooks.keyUp(*this, KeyCode, Shift);
}

void TestForm::kimButton_Click(int16_t Index) {
    m_log.push_back(Name() + ".kimButton_Click(" + std::to_string(Index) + ")");
    if (m_hooks.buttonClick)
        m_hooks.buttonClick(*this, Index);
}

// Only logs, as no hook exists for it; a press in the middle of button 1 gives "(1,1,0,20,10)".
void TestForm::kimButton_MouseDown(int16_t Index, int16_t Button, int16_t Shift, int32_t x, int32_t y) {
    m_log.push_back(Name() + ".kimButton_MouseDown(" + std::to_string(Index) + "," + std::to_string(Button) +
                    "," + std::to_string(Shift) + "," + std::to_string(x) + "," + std::to_string(y) + ")");
}

// A hook that sets the key to 0 still leaves the original code in the log, for example 32 for the
// space bar.
void TestForm::kbaBackdrop_KeyDown(int16_t& KeyCode, int16_t& Shift) {
    m_log.push_back(Name() + ".kbaBackdrop_KeyDown(" + std::to_string(KeyCode) + ")");
    if (m_hooks.backdropKeyDown)
        m_hooks.backdropKeyDown(*this, KeyCode, Shift);
}

void TestForm::kbaBackdrop_KeyPress(int16_t& KeyAscii) {
    m_log.push_back(Name() + ".kbaBackdrop_KeyPress(" + std::to_string(KeyAscii) + ")");
    if (m_hooks.backdropKeyPress)
        m_hooks.backdropKeyPress(*this, KeyAscii);
}

} // namespace forms_test
