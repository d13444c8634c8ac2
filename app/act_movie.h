#pragma once
// ActMovie: the program-wide module through which every video and audio file plays, in three
// player slots. Each procedure works on the current slot, the program-wide MovieSlot (0 the
// lesson video and the attract music, 1 the tips video; 2 is never used). A slot holds one
// media graph through its five faces, all of which the module owns, and the name of the file it
// plays; a closed slot holds nothing and the name "".
//
// Every procedure follows the error-flag convention: it clears ErrorHappened on entry, and a
// failing step (a graph call that fails, an empty slot, MovieSlot outside 0..2) sets it, shows
// "ErrorHappened" when LessonDebug is on, and the procedure goes on with its next step. With
// MovieSlot outside 0..2 nothing else happens. SetMovieVolume and SetMovieBalance ignore every
// failure. GetMoviePosition and GetMovieState answer -1 when they fail.
//
// Nothing here waits for the media engine: callers find the end of a clip by polling the
// position and the state. PlayMovie and PauseMovie also switch the lesson's Pause and Run
// buttons (through the attached lesson only) and set the program-wide Paused and Playing flags.
//
// Interface thread only.

#include "app/lesson_play_buttons.h"
#include "app/program_state.h"
#include "platform/media/filter_graph.h"

#include <array>
#include <cstdint>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace app {

class Procedure;

// The screen's twips per pixel, as the form host reports them.
struct ScreenTwips {
    double perPixelX = 15;
    double perPixelY = 15;
};

// What PlaceVideoWindow gives the window: WS_CLIPCHILDREN with WS_CLIPSIBLINGS, no caption and
// no border.
inline constexpr uint32_t kVideoWindowStyle = 0x06000000;

class ActMovie {
public:
    static constexpr int kSlotCount = 3;

    // state, graphs and diagnostics must outlive the module; diagnostics takes the one-line
    // reports of files that cannot play.
    ActMovie(ProgramState& state, media::GraphFactory& graphs, ScreenTwips twips = {},
             std::ostream& diagnostics = std::cerr);
    ActMovie(const ActMovie&) = delete;
    ActMovie& operator=(const ActMovie&) = delete;

    void CreateMovieGraph();
    void OpenMovie(const std::string& FileName, bool KeepWindow = false);
    void CloseMovie(bool KeepWindow = false);
    // X and Y in twips of the owner's client area; Owner is the owner's window (a backdrop's).
    void PlaceVideoWindow(int32_t X, int32_t Y, user::HWND Owner);
    // StartTime -1 plays on from the current position.
    void PlayMovie(double StartTime);
    void RunMovie(double StartTime);
    void PauseMovie();
    void StopMovie();
    double GetMoviePosition();
    int32_t GetMovieState();
    void SetMoviePosition(double t);
    void SetMovieStopTime(double t);
    void SetMovieVolume(int32_t Volume);
    void SetMovieBalance(int32_t Balance);

    // Closes every slot, which stops its graph and ends the engine's work for it; for the end of
    // the program. Follows no error convention.
    void CloseAllSlots();

    // The file a slot plays ("" when closed or for a slot outside 0..2).
    const std::string& MovieFileName(int16_t slot) const;
    // A slot's video window (null when closed or for a slot outside 0..2); the lesson and the
    // tips screen move it by its Left. The slot keeps it; callers use it and let go.
    media::IVideoWindow* MovieWindow(int16_t slot) const;

    // The lesson form's attachment: while it lives, PlayMovie and PauseMovie switch that
    // lesson's buttons; destroying it detaches the lesson.
    class LessonAttachment {
    public:
        LessonAttachment() = default;
        LessonAttachment(LessonAttachment&& other) noexcept;
        LessonAttachment& operator=(LessonAttachment&& other) noexcept;
        ~LessonAttachment();

    private:
        friend class ActMovie;
        LessonAttachment(ActMovie* movie, LessonPlayButtons* lesson) : m_movie(movie), m_lesson(lesson) {}
        ActMovie* m_movie = nullptr;
        LessonPlayButtons* m_lesson = nullptr;
    };
    [[nodiscard]] LessonAttachment AttachLesson(LessonPlayButtons& lesson);

private:
    struct PlayerSlot {
        std::shared_ptr<media::IMediaControl> MovieControl;
        std::shared_ptr<media::IMediaPosition> MoviePosition;
        std::shared_ptr<media::IBasicAudio> MovieAudio;
        std::shared_ptr<media::IBasicVideo> MovieVideo;
        std::shared_ptr<media::IVideoWindow> MovieWindow;
        std::string MovieFileName;
    };

    // The current slot, or null (the failure recorded) when MovieSlot is outside 0..2.
    PlayerSlot* CurrentSlot(Procedure& procedure);
    PlayerSlot* CurrentSlotOrNull();
    static void ReleaseSlot(PlayerSlot& slot);
    // Shows a lesson button on a frame (the frame first), or hides it (then sets the frame).
    void ShowButton(Procedure& procedure, LessonButton button, int16_t frame);
    void HideButton(Procedure& procedure, LessonButton button, std::optional<int16_t> frame);
    void ReportUnplayable(const media::IMediaControl& control, const std::string& fileName,
                          base::Code failure);

    ProgramState& m_state;
    media::GraphFactory& m_graphs;
    ScreenTwips m_twips;
    std::ostream& m_diagnostics;
    std::array<PlayerSlot, kSlotCount> m_slots;
    LessonPlayButtons* m_lesson = nullptr;
    bool m_missingPluginShown = false;
};

// The message shown, once per run, when a file needs a piece of the media engine that is missing.
std::string MissingPluginMessage(const std::vector<media::MissingPlugin>& missing,
                                 const std::string& fileName);

} // namespace app
