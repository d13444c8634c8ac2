/*
 * Drives video and audio playback through three player slots, each holding one media graph by
 * several shared faces. A playback procedure takes the slot that MovieSlot names and runs its
 * graph calls as steps: a failure is recorded and the next step still runs. OpenMovie must have
 * filled the slot before placing, playing, seeking or polling can succeed, and CloseMovie empties
 * it again. Procedures call one another, and a nested one clears ErrorHappened on entry, so the
 * order of the calls decides which failures the caller still sees.
 */
#include "app/act_movie.h"

#include "app/procedure.h"

#include <cmath>
#include <utility>

namespace app {

namespace {

// A step on a face of the slot's graph: an empty face is a failing step like a failing call.
template <class Face, class Call>
void Step(Procedure& procedure, const std::shared_ptr<Face>& face, Call call) {
    if (!face) {
        procedure.Fail();
        return;
    }
    procedure.Check(call(*face));
}

// The screen's twips per pixel as whole-number division takes them (rounded to a whole number).
std::optional<int32_t> WholeTwipsPerPixel(double twipsPerPixel) {
    const double rounded = std::nearbyint(twipsPerPixel);
    // Written as a negated range so that NaN, which fails both comparisons, is refused along with
    // values that round below 1. The upper bound keeps the cast within int32_t. For example, 14.4
    // gives 14 and 0.4 gives nothing.
    if (!(rounded >= 1 && rounded <= 1e6))
        return std::nullopt;
    return static_cast<int32_t>(rounded);
}

} // namespace

std::string MissingPluginMessage(const std::vector<media::MissingPlugin>& missing,
                                 const std::string& fileName) {
    std::string text =
        "This video or sound cannot be played in full: a part of the media player is missing.\r\n\r\n";
    for (const media::MissingPlugin& plugin : missing)
        text += "Missing: " + plugin.description + " (usually in the Debian package " + plugin.debianPackage +
                ")\r\n";
    text += "File: " + fileName;
    return text;
}

ActMovie::ActMovie(ProgramState& state, media::GraphFactory& graphs, ScreenTwips twips,
                   std::ostream& diagnostics)
    : m_state(state), m_graphs(graphs), m_twips(twips), m_diagnostics(diagnostics) {}

ActMovie::PlayerSlot* ActMovie::CurrentSlotOrNull() {
    const int16_t slot = m_state.MovieSlot;
    // Tested before the cast: a negative slot turned into size_t would index far past the array.
    if (slot < 0 || slot >= kSlotCount)
        return nullptr;
    return &m_slots[static_cast<size_t>(slot)];
}

ActMovie::PlayerSlot* ActMovie::CurrentSlot(Procedure& procedure) {
    PlayerSlot* slot = CurrentSlotOrNull();
    if (!slot)
        procedure.Fail();
    return slot;
}

// Empties the slot without hiding the window or taking it from its owner; CloseMovie does that
// first. The name must go with the faces, because OpenMovie skips a file whose name the slot still
// holds.
void ActMovie::ReleaseSlot(PlayerSlot& slot) {
    // The graph goes with the last of its faces, which stops it.
    slot.MovieControl.reset();
    slot.MovieAudio.reset();
    slot.MovieVideo.reset();
    slot.MovieWindow.reset();
    slot.MoviePosition.reset();
    slot.MovieFileName.clear();
}

void ActMovie::CreateMovieGraph() {
    Procedure procedure(m_state);
    PlayerSlot* slot = CurrentSlot(procedure);
    if (!slot)
        return;
    // Only the control face is filled here; OpenMovie takes the other four from it after
    // rendering.
    if (std::optional<std::shared_ptr<media::FilterGraph>> graph = procedure.Check(m_graphs.CreateGraph()))
        slot->MovieControl = std::move(*graph);
}

// Called after a successful render too, since a file can play in part with a plugin missing. The
// render error is written only when there is a failure and no missing plugin to explain it.
void ActMovie::ReportUnplayable(const media::IMediaControl& control, const std::string& fileName,
                                base::Code failure) {
    const std::vector<media::MissingPlugin>& missing = control.MissingPlugins();
    for (const media::MissingPlugin& plugin : missing)
        m_diagnostics << "tavelin: " << fileName << ": missing " << plugin.description << " (usually in "
                      << plugin.debianPackage << ")\n";
    if (failure != 0 && missing.empty())
        m_diagnostics << "tavelin: " << fileName << " cannot be played: " << control.RenderError() << "\n";
    if (!missing.empty() && !m_missingPluginShown) {
        // Set before the message shows, so a call arriving while it is up cannot show a second
        // one.
        m_missingPluginShown = true;
        m_state.Messages->Show(MissingPluginMessage(missing, fileName));
    }
}

void ActMovie::OpenMovie(const std::string& FileName, bool KeepWindow) {
    Procedure procedure(m_state);
    PlayerSlot* slot = CurrentSlot(procedure);
    if (!slot)
        return;
    // The same name means the file is already open, and its graph and position stay as they are. A
    // closed slot's name is empty, so opening an empty name there does nothing.
    if (FileName == slot->MovieFileName)
        return;
    // Closes with false whatever KeepWindow says, so the old window is hidden and loses its owner.
    // The slot pointer stays good, because CloseMovie empties the slot in place.
    if (slot->MovieWindow)
        CloseMovie(false);
    CreateMovieGraph();
    if (!slot->MovieControl)
        return;
    base::Result<void> rendered = slot->MovieControl->RenderFile(FileName);
    ReportUnplayable(*slot->MovieControl, FileName, rendered.Error());
    if (!rendered.Ok()) {
        // A file that cannot play leaves the slot closed, so the next open of it tries again.
        procedure.Fail();
        ReleaseSlot(*slot);
        return;
    }
    // The five pointers share ownership of one graph object, which lives until the last of them is
    // reset. A face the graph lacks comes out of the cast as null; that is recorded below and the
    // open goes on.
    std::shared_ptr<media::IMediaControl> graph = slot->MovieControl;
    slot->MovieWindow = std::dynamic_pointer_cast<media::IVideoWindow>(graph);
    slot->MoviePosition = std::dynamic_pointer_cast<media::IMediaPosition>(graph);
    slot->MovieAudio = std::dynamic_pointer_cast<media::IBasicAudio>(graph);
    slot->MovieVideo = std::dynamic_pointer_cast<media::IBasicVideo>(graph);
    if (!slot->MovieWindow || !slot->MoviePosition || !slot->MovieAudio || !slot->MovieVideo)
        procedure.Fail();
    if (!KeepWindow) {
        Step(procedure, slot->MovieWindow,
             [](media::IVideoWindow& window) { return window.PutVisible(false); });
        Step(procedure, slot->MovieWindow,
             [](media::IVideoWindow& window) { return window.PutAutoShow(false); });
    }
    // The volume and balance steps ignore their failures, and those of the steps above stay told.
    const bool failedSoFar = m_state.ErrorHappened;
    // Both calls clear the flag on entry. If PutVisible failed above, the flag is true here, and
    // without the save and restore the open would look successful.
    SetMovieVolume(0);
    SetMovieBalance(0);
    m_state.ErrorHappened = failedSoFar;
    slot->MovieFileName = FileName;
}

// The slot is released even when the window steps fail; KeepWindow only skips those steps. On a
// closed slot without KeepWindow, both steps meet an empty face and set the flag.
void ActMovie::CloseMovie(bool KeepWindow) {
    Procedure procedure(m_state);
    PlayerSlot* slot = CurrentSlot(procedure);
    if (!slot)
        return;
    if (!KeepWindow) {
        // The window leaves its owner before the graph goes away.
        Step(procedure, slot->MovieWindow,
             [](media::IVideoWindow& window) { return window.PutVisible(false); });
        Step(procedure, slot->MovieWindow, [](media::IVideoWindow& window) { return window.PutOwner(0); });
    }
    ReleaseSlot(*slot);
}

void ActMovie::PlaceVideoWindow(int32_t X, int32_t Y, user::HWND Owner) {
    Procedure procedure(m_state);
    PlayerSlot* slot = CurrentSlot(procedure);
    if (!slot)
        return;
    const std::shared_ptr<media::IVideoWindow>& window = slot->MovieWindow;
    Step(procedure, window, [](media::IVideoWindow& face) { return face.PutWindowStyle(kVideoWindowStyle); });
    auto place = [&](double twipsPerPixel, int32_t twips, auto put) {
        std::optional<int32_t> whole = WholeTwipsPerPixel(twipsPerPixel);
        if (!whole) {
            procedure.Fail(); // a division by zero
            return;
        }
        // Whole-number division drops the fraction toward zero: at 15 twips per pixel, 1510 twips
        // give 100 pixels and -20 give -1.
        Step(procedure, window, [&](media::IVideoWindow& face) { return put(face, twips / *whole); });
    };
    place(m_twips.perPixelX, X,
          [](media::IVideoWindow& face, int32_t pixels) { return face.PutLeft(pixels); });
    place(m_twips.perPixelY, Y,
          [](media::IVideoWindow& face, int32_t pixels) { return face.PutTop(pixels); });
    // The window takes the video's native size; it is never scaled.
    auto size = [&](auto get, auto put) {
        if (!slot->MovieVideo) {
            procedure.Fail();
            return;
        }
        // A size that cannot be read skips only its own put, so a failed width does not hold back
        // the height.
        if (std::optional<int32_t> pixels = procedure.Check(get(*slot->MovieVideo)))
            Step(procedure, window, [&](media::IVideoWindow& face) { return put(face, *pixels); });
    };
    size([](media::IBasicVideo& video) { return video.VideoWidth(); },
         [](media::IVideoWindow& face, int32_t pixels) { return face.PutWidth(pixels); });
    size([](media::IBasicVideo& video) { return video.VideoHeight(); },
         [](media::IVideoWindow& face, int32_t pixels) { return face.PutHeight(pixels); });
    Step(procedure, window, [Owner](media::IVideoWindow& face) { return face.PutOwner(Owner); });
}

// Neither this nor HideButton tests m_lesson, so callers must do so first. Setting the frame
// before showing keeps a hidden button from appearing with its old picture.
void ActMovie::ShowButton(Procedure& procedure, LessonButton button, int16_t frame) {
    procedure.Check(m_lesson->SetButtonFrame(button, frame));
    procedure.Check(m_lesson->SetButtonVisible(button, true));
}

void ActMovie::HideButton(Procedure& procedure, LessonButton button, std::optional<int16_t> frame) {
    procedure.Check(m_lesson->SetButtonVisible(button, false));
    if (frame)
        procedure.Check(m_lesson->SetButtonFrame(button, *frame));
}

// The steps do not depend on one another: when Run fails, the buttons and flags still switch to
// playing, and only ErrorHappened tells the caller.
void ActMovie::PlayMovie(double StartTime) {
    Procedure procedure(m_state);
    PlayerSlot* slot = CurrentSlot(procedure);
    if (!slot)
        return;
    // The comparison is exact, so every value but -1 seeks, 0 included. The seek comes before Run
    // so that playback begins at the new place. SetMoviePosition clears the flag on entry, which
    // loses nothing because no step has run yet.
    if (StartTime != -1)
        SetMoviePosition(StartTime);
    Step(procedure, slot->MovieControl, [](media::IMediaControl& control) { return control.Run(); });
    Step(procedure, slot->MovieWindow, [](media::IVideoWindow& window) { return window.PutVisible(true); });
    // The tips screen plays its own video over the lesson: the lesson's buttons and flags stay.
    if (m_state.PopupShowing)
        return;
    if (m_lesson) {
        ShowButton(procedure, LessonButton::Pause, 0);
        HideButton(procedure, LessonButton::Run, 2);
    }
    m_state.Paused = false;
    m_state.Playing = true;
    if (m_lesson && m_lesson->FormVisible())
        procedure.Check(m_lesson->FocusBackdrop());
}

// Seeks and runs like PlayMovie, but leaves the window's visibility, the lesson's buttons, the
// focus and the Paused and Playing flags alone, so callers that need those must handle them.
void ActMovie::RunMovie(double StartTime) {
    Procedure procedure(m_state);
    PlayerSlot* slot = CurrentSlot(procedure);
    if (!slot)
        return;
    if (StartTime != -1)
        SetMoviePosition(StartTime);
    Step(procedure, slot->MovieControl, [](media::IMediaControl& control) { return control.Run(); });
}

void ActMovie::PauseMovie() {
    Procedure procedure(m_state);
    PlayerSlot* slot = CurrentSlot(procedure);
    if (!slot)
        return;
    Step(procedure, slot->MovieControl, [](media::IMediaControl& control) { return control.Pause(); });
    if (m_lesson) {
        // While the thumb is dragged, or the tips screen is open, neither button shows.
        if (m_state.VideoDragging || m_state.PopupShowing)
            HideButton(procedure, LessonButton::Run, std::nullopt);
        else
            ShowButton(procedure, LessonButton::Run, 0);
        HideButton(procedure, LessonButton::Pause, 2);
    }
    // Unlike in PlayMovie, an open tips screen does not end the procedure early, so the flags
    // change then too.
    m_state.Paused = true;
    m_state.Playing = false;
    if (m_lesson)
        procedure.Check(m_lesson->FocusBackdrop());
}

void ActMovie::StopMovie() {
    Procedure procedure(m_state);
    PlayerSlot* slot = CurrentSlot(procedure);
    if (!slot)
        return;
    Step(procedure, slot->MovieControl, [](media::IMediaControl& control) { return control.Stop(); });
}

double ActMovie::GetMoviePosition() {
    double position = -1;
    Procedure procedure(m_state);
    PlayerSlot* slot = CurrentSlot(procedure);
    if (!slot)
        return position;
    // Tested by hand because Step would drop the value that the call returns.
    if (!slot->MoviePosition) {
        procedure.Fail();
        return position;
    }
    if (std::optional<double> read = procedure.Check(slot->MoviePosition->CurrentPosition()))
        position = *read;
    return position;
}

int32_t ActMovie::GetMovieState() {
    int32_t state = -1;
    Procedure procedure(m_state);
    PlayerSlot* slot = CurrentSlot(procedure);
    if (!slot)
        return state;
    if (!slot->MovieControl) {
        procedure.Fail();
        return state;
    }
    // A time-out of 0 ms: the module never waits for the engine.
    if (std::optional<media::GraphState> read = procedure.Check(slot->MovieControl->GetState(0)))
        state = static_cast<int32_t>(*read);
    return state;
}

void ActMovie::SetMoviePosition(double t) {
    Procedure procedure(m_state);
    PlayerSlot* slot = CurrentSlot(procedure);
    if (!slot)
        return;
    Step(procedure, slot->MoviePosition,
         [t](media::IMediaPosition& position) { return position.PutCurrentPosition(t); });
}

void ActMovie::SetMovieStopTime(double t) {
    Procedure procedure(m_state);
    PlayerSlot* slot = CurrentSlot(procedure);
    if (!slot)
        return;
    Step(procedure, slot->MoviePosition,
         [t](media::IMediaPosition& position) { return position.PutStopTime(t); });
}

// A file without sound has nothing to set: every failure here is ignored.
void ActMovie::SetMovieVolume(int32_t Volume) {
    // This Procedure is here to clear the flag on entry. The slot comes from CurrentSlotOrNull
    // because CurrentSlot would record a slot out of range as a failure.
    Procedure procedure(m_state);
    PlayerSlot* slot = CurrentSlotOrNull();
    if (slot && slot->MovieAudio)
        (void)slot->MovieAudio->PutVolume(Volume);
}

void ActMovie::SetMovieBalance(int32_t Balance) {
    Procedure procedure(m_state);
    PlayerSlot* slot = CurrentSlotOrNull();
    if (slot && slot->MovieAudio)
        (void)slot->MovieAudio->PutBalance(Balance);
}

// Covers the slots whatever MovieSlot is, and opens no Procedure, so ErrorHappened keeps its
// value.
void ActMovie::CloseAllSlots() {
    for (PlayerSlot& slot : m_slots)
        ReleaseSlot(slot);
}

const std::string& ActMovie::MovieFileName(int16_t slot) const {
    // Static because the method returns a reference, which must outlive the call.
    static const std::string kClosed;
    if (slot < 0 || slot >= kSlotCount)
        return kClosed;
    return m_slots[static_cast<size_t>(slot)].MovieFileName;
}

// The raw pointer holds no share of the graph, so it must not be used after the slot is closed or
// another file is opened in it.
media::IVideoWindow* ActMovie::MovieWindow(int16_t slot) const {
    if (slot < 0 || slot >= kSlotCount)
        return nullptr;
    return m_slots[static_cast<size_t>(slot)].MovieWindow.get();
}

// Replaces the lesson attached before. The caller must keep the result, since dropping it detaches
// the lesson at once, and must destroy it before the module, which its destructor reaches through
// a pointer.
ActMovie::LessonAttachment ActMovie::AttachLesson(LessonPlayButtons& lesson) {
    m_lesson = &lesson;
    return LessonAttachment(this, &lesson);
}

ActMovie::LessonAttachment::LessonAttachment(LessonAttachment&& other) noexcept
    : m_movie(std::exchange(other.m_movie, nullptr)), m_lesson(std::exchange(other.m_lesson, nullptr)) {}

ActMovie::LessonAttachment& ActMovie::LessonAttachment::operator=(LessonAttachment&& other) noexcept {
    // The present hold moves into a temporary, whose destructor lets go of it at the end of the
    // block. Without the test, a self-move would empty the object and detach its lesson.
    if (this != &other) {
        LessonAttachment old(std::move(*this));
        m_movie = std::exchange(other.m_movie, nullptr);
        m_lesson = std::exchange(other.m_lesson, nullptr);
    }
    return *this;
}

ActMovie::LessonAttachment::~LessonAttachment() {
    // A later attachment (a fresh load of the lesson) is left in place.
    if (m_movie && m_movie->m_lesson == m_lesson)
        m_movie->m_lesson = nullptr;
}

} // namespace app
