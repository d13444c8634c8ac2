/*
 * Couples a scroll control to a text control through line numbers. BuildOutsideScrollBar sets the
 * bar up from the text as it stands and shows it; afterwards FollowThumb carries a thumb value
 * into the text and measures the page again. The build reports its failures to the procedure,
 * while FollowThumb drops them.
 */
#include "app/screens/outside_scroll_bar.h"

#include "app/screen_procedures.h"
#include "app/screens/control_steps.h"

#include <array>
#include <string_view>

namespace app {

namespace {

// Frames 0 and 1 are the pressed arrows, 2 the ruler, 3 the thumb.
constexpr std::array<std::string_view, 4> kScrollPictures = {"SCUP", "SCDO", "SCBA", "SCTH"};
constexpr int16_t kThumbFrame = 3;
constexpr int32_t kLeastPageStep = 10;

} // namespace

std::optional<int32_t> VisibleLineSpan(Procedure& procedure, forms::Control& text) {
    const std::optional<int32_t> bottom = GetLong(procedure, text, "BottomLine");
    const std::optional<int32_t> top = GetLong(procedure, text, "TopLine");
    if (!bottom || !top)
        return std::nullopt;
    return *bottom - *top;
}

void BuildOutsideScrollBar(Procedure& procedure, LibraryControl& art, forms::Control& scroller,
                           forms::Control& text) {
    ProgramState& state = procedure.State();
    CallStep(procedure, scroller, "Clear");
    if (const std::optional<int32_t> page = VisibleLineSpan(procedure, text))
        PutLong(procedure, scroller, "PageInc", *page);
    PutInteger(procedure, scroller, "MaxFrames", static_cast<int16_t>(kScrollPictures.size()));
    for (size_t frame = 0; frame < kScrollPictures.size(); ++frame) {
        // The frame is made current first because the picture loaded next goes into the current
        // frame.
        procedure.Check(PutCurrentFrame(scroller, static_cast<int16_t>(frame)));
        LoadLibraryPicture(procedure, art, kScrollPictures[frame], scroller);
        // Leaving here skips the call that makes the bar visible, so this build does not show a
        // bar with frames missing.
        if (state.ErrorHappened)
            return;
    }
    PutLong(procedure, scroller, "ThumbPosition", 0);
    PutInteger(procedure, scroller, "ThumbFrame", kThumbFrame);
    // Line numbers start at 0, so a text of 40 lines gets 39 as its highest value.
    if (const std::optional<int32_t> lines = GetLong(procedure, text, "NumLines"))
        PutLong(procedure, scroller, "MaxValue", *lines - 1);
    procedure.Check(scroller.SetVisible(true));
}

void FollowThumb(forms::Control& scroller, forms::Control& text, int32_t value) {
    // A thumb event follows no error convention: what fails here leaves the text where it was.
    (void)text.Put("TopLine", com::Variant::FromI4(value));
    // Both lines are read after TopLine is put, since the span has to describe the text's new
    // position.
    const std::optional<int32_t> bottom = LongValue(text, "BottomLine");
    const std::optional<int32_t> top = LongValue(text, "TopLine");
    if (!bottom || !top)
        return;
    (void)scroller.Put("PageInc", com::Variant::FromI4(*bottom - *top));
    // The step is read back from the control and raised when it is too small: a span of 6 near the
    // end of the text becomes 10.
    const std::optional<int32_t> page = LongValue(scroller, "PageInc");
    if (page && *page < kLeastPageStep)
        (void)scroller.Put("PageInc", com::Variant::FromI4(kLeastPageStep));
}

} // namespace app
