// The lesson visuals that video events change: the graphic, the ten overlay slots, the text and
// the video window. Each takes its picture or bundle from a library control and hands it to a
// control of the form; none presents the screen (its caller batches the changes).
#include "lesson/lesson_form.h"

#include "app/field_reads.h"
#include "app/screen_procedures.h"
#include "lesson/control_steps.h"
#include "lesson/lesson_readers.h"

#include <string>

namespace lesson {

namespace {

// Past the backdrop's right edge (640 pixels), where the owner window clips the video away.
constexpr int32_t kVideoOutOfViewLeft = 700;

} // namespace

void frmLesson::LoadGraphicsRowPicture(app::Procedure& procedure, forms::Control& control) {
    app::LibraryControl* library =
        LibraryOfGroup(procedure, app::FieldString(procedure, m_state.rsGraphics, "KavroLibGroupName"));
    if (!library)
        return;
    if (std::optional<std::string> object =
            app::FieldString(procedure, m_state.rsGraphics, "KavroLibObjectName"))
        library->SetObjectName(procedure, *object);
    app::HandOnLibraryObject(procedure, *library, control, "LoadFrameHandle");
}

void frmLesson::ShowGraphic(int32_t GraphicLinkID) {
    app::Procedure procedure(m_state);
    // The found link stays the current row: the previous and next graphic walk from it.
    lesson::FindGraphicLink(m_state, GraphicLinkID);
    if (m_state.ErrorHappened)
        return;
    std::optional<int32_t> graphic = app::FieldI4(procedure, m_state.rsGraphicLinks, "GraphicID");
    if (!graphic)
        return;
    lesson::ReadGraphic(m_state, *graphic);
    if (m_state.ErrorHappened)
        return;
    forms::Control& image = Item("kimGraphic");
    LoadGraphicsRowPicture(procedure, image);
    // Shown with whatever the control holds when the picture could not be had.
    ShowControl(procedure, image, true);
}

void frmLesson::ShowOverlay(int32_t GraphicOverlayID) {
    app::Procedure procedure(m_state);
    lesson::ReadGraphicOverlay(m_state, GraphicOverlayID);
    if (m_state.ErrorHappened)
        return;
    std::optional<int32_t> graphic = app::FieldI4(procedure, m_state.rsGraphicOverlays, "GraphicID");
    if (!graphic)
        return;
    lesson::ReadGraphic(m_state, *graphic);
    if (m_state.ErrorHappened)
        return;
    // A new overlay goes above every overlay on show; only overlays are compared.
    int32_t top = 0;
    int16_t slot = 0;
    for (int16_t k = 1; k <= kOverlaySlots; ++k) {
        forms::Control& overlay = Overlay(k);
        if (GetBoolStep(procedure, overlay, "Visible").value_or(false))
            top = std::max(top, GetI4Step(procedure, overlay, "ZLevel").value_or(0));
    }
    for (int16_t k = 1; k <= kOverlaySlots && slot == 0; ++k) {
        if (TagNumber(GetTextStep(procedure, Overlay(k), "Tag").value_or("0")) == 0)
            slot = k;
    }
    if (slot == 0) {
        // All ten slots taken: nothing changes.
        procedure.Fail();
        return;
    }
    forms::Control& overlay = Overlay(slot);
    LoadGraphicsRowPicture(procedure, overlay);
    // x and y are pixels of the lesson screen.
    if (std::optional<int32_t> x = app::FieldI4(procedure, m_state.rsGraphicOverlays, "x"))
        PutStep(procedure, overlay, "Left", *x * TwipsPerPixelX());
    if (std::optional<int32_t> y = app::FieldI4(procedure, m_state.rsGraphicOverlays, "y"))
        PutStep(procedure, overlay, "Top", *y * TwipsPerPixelY());
    PutStep(procedure, overlay, "ZLevel", top + 1);
    if (std::optional<com::Variant> help =
            app::FieldValue(procedure, m_state.rsGraphicOverlays, "HelpContextID")) {
        // No help number: no hover help.
        if (help->IsNull())
            PutStep(procedure, overlay, "HelpContextID", int32_t{0});
        else if (std::optional<int32_t> number = procedure.Check(help->ToI4()))
            PutStep(procedure, overlay, "HelpContextID", *number);
    }
    PutStep(procedure, overlay, "Tag", std::to_string(GraphicOverlayID));
    ShowControl(procedure, overlay, true);
}

void frmLesson::HideOverlay(int32_t GraphicOverlayID) {
    app::Procedure procedure(m_state);
    for (int16_t k = 1; k <= kOverlaySlots; ++k) {
        forms::Control& overlay = Overlay(k);
        if (TagNumber(GetTextStep(procedure, overlay, "Tag").value_or("0")) != GraphicOverlayID)
            continue;
        FreeOverlaySlot(procedure, k);
        return;
    }
    // Said whatever LessonDebug says, and not an error of the procedure.
    m_state.Messages->Show(kHideOverlayNotShownMessage + std::to_string(GraphicOverlayID));
}

void frmLesson::ShowTextRTF(int32_t TextRTFID) {
    app::Procedure procedure(m_state);
    lesson::ReadTextRTF(m_state, TextRTFID);
    if (m_state.ErrorHappened)
        return;
    app::LibraryControl* library =
        LibraryOfGroup(procedure, app::FieldString(procedure, m_state.rsTextRTFs, "KavroLibGroupName"));
    forms::Control& text = Item("ktxRTFText");
    if (library) {
        if (std::optional<std::string> object =
                app::FieldString(procedure, m_state.rsTextRTFs, "KavroLibObjectName"))
            library->SetObjectName(procedure, *object);
        // The text control's UseBundleOptions stays as designed.
        LoadBundleInto(procedure, *library, text);
    }
    ShowControl(procedure, text, true);
}

void frmLesson::ShowVideoWindow() {
    app::Procedure procedure(m_state);
    // Whole pixels: both numbers rounded first, then a whole-number division.
    const std::optional<int32_t> left = RoundI4Step(procedure, Item("picVideo").Left());
    const std::optional<int32_t> twipsPerPixel = RoundI4Step(procedure, TwipsPerPixelX());
    if (!left || !twipsPerPixel)
        return;
    if (*twipsPerPixel == 0) {
        procedure.Fail(); // a division by zero
        return;
    }
    // Only Left moves; the rest stays as the video was placed when its file was opened.
    MoveVideoWindowTo(procedure, *left / *twipsPerPixel);
}

void frmLesson::HideVideoWindow() {
    app::Procedure procedure(m_state);
    MoveVideoWindowTo(procedure, kVideoOutOfViewLeft);
}

} // namespace lesson
