#pragma once
// The attract screen, the first screen after start-up: it plays the music clip of the first
// AudioWAVClips row and, as the music passes each Attract row's ShowTime, brings in that row's
// picture with the row's own transition. At the clip's end, at a click anywhere or at a key that
// gives a character, it stops the music and gives way to the main menu, which unloads it. While
// it starts, its window shows its own design picture and takes no input.
//
// Interface thread only.

#include "app/act_movie.h"
#include "app/program_state.h"
#include "platform/base/global_memory.h"
#include "platform/forms/application.h"
#include "platform/forms/form.h"

#include <cstdint>
#include <span>
#include <string>

namespace app {

class frmAttract : public forms::Form {
public:
    // state and movie must outlive the form; the music plays in the movie module's current
    // slot (0 at this time).
    frmAttract(forms::Application& application, ProgramState& state, ActMovie& movie);

    const forms::FormDesign& Design() const override;
    std::span<const forms::EventRoute> EventRoutes() const override;
    base::GlobalBlock DesignPicture() const override;

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Click() override;
    void Form_KeyPress(int16_t& KeyAscii) override;
    void kbaBackdrop_Click();
    void kimImage_Click();
    void tmrAttractTimer_Timer();

private:
    void StartAttract();
    void OpenAttractAudio(const std::string& FileName);
    // Shows every row due at Position (seconds of the music); at the clip's end stops the music.
    void StepAttract(double Position);
    void ShowAttractGraphic();
    void LeaveAttract();
    // Input to the window and its controls, which is off while the screen starts.
    void EnableInput(bool enabled);
    void SetTimer(bool enabled);

    ProgramState& m_state;
    ActMovie& m_movie;
};

} // namespace app
