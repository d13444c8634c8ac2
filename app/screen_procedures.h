#pragma once
// The procedures the screens share: loading a picture button's three frames, handing a library
// object to a control, setting a picture button's frame, the standard load's sizing and centring
// of a window, and opening the help file.
//
// A screen builds its page in one batch: the backdrop's Updates off, its pictures loaded from the
// library controls (LibGeneral, LibMCom, LibLCom), then one UpdateScreen. A picture taken from a
// library belongs to the control that accepts it; the image, button and scroll controls keep it
// as a frame, the backdrop and the text control copy what they need and free it.
//
// Interface thread only.

#include "app/library_control.h"
#include "app/procedure.h"
#include "app/program_state.h"
#include "platform/base/result.h"
#include "platform/forms/application.h"
#include "platform/forms/control.h"
#include "platform/forms/form.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace app {

// The frames of a picture button.
inline constexpr int16_t kFrameUp = 0;
inline constexpr int16_t kFrameOver = 1;
inline constexpr int16_t kFrameDown = 2;

// How LoadButtonFrames leaves the button once its pictures are in; by default shown, enabled
// and with an empty tag.
struct ButtonLoad {
    std::string_view Tag;
    bool Visible = true;
    bool Enabled = true;
};

// Start-up binds LibGeneral, LibMCom and LibLCom for the whole run. A step: false (the failure
// recorded) when one of them is unset, and the caller then builds nothing.
bool LibrariesBound(Procedure& procedure);

// Hides the button, then loads frame 2 from DownName, frame 1 from OverName and frame 0 from
// UpName out of Library's current group, and gives the button the state `load` says. Follows the
// error convention: at the first picture that cannot be had the button is left hidden, the later
// frames are not loaded and ErrorHappened is set. The library's group is the caller's to choose.
void LoadButtonFrames(ProgramState& state, forms::Control& Button, LibraryControl& Library,
                      std::string_view UpName, std::string_view OverName, std::string_view DownName,
                      const ButtonLoad& load = {});

// The art names a button's pictures by its code: a two-letter code gives code + "UP", "OV" and
// "DO", a three-letter code code + "U", "O" and "D".
struct ButtonPictures {
    std::string up;
    std::string over;
    std::string down;
};
ButtonPictures PicturesOfCode(std::string_view code);

// LoadButtonFrames with the pictures of `code`.
void LoadButtonCode(ProgramState& state, forms::Control& Button, LibraryControl& Library,
                    std::string_view code, const ButtonLoad& load = {});

// One element of a screen's kimButton array and the code of its pictures.
struct CodedButton {
    int16_t index;
    std::string_view code;
};
// Loads each button with LoadButtonCode in the order given; stops at the first that fails, with
// ErrorHappened set.
void LoadCodedButtons(ProgramState& state, forms::Form& form, LibraryControl& Library,
                      std::span<const CodedButton> buttons);

// Steps of a procedure: the library's object `objectName` into `receiver` through its
// LoadFrameHandle. The object goes to the receiver; when the call does not reach a control that
// takes it, it is freed here.
void LoadLibraryPicture(Procedure& procedure, LibraryControl& library, std::string_view objectName,
                        forms::Control& receiver);
// The library's current object into `receiver` through `method` (LoadFrameHandle, or
// LoadBundleHandle with the object's size as `following`), as one step: a failed fetch is not
// handed on. `following` are the method's arguments after the handle.
void HandOnLibraryObject(Procedure& procedure, LibraryControl& library, forms::Control& receiver,
                         std::string_view method, std::span<const com::Variant> following = {});

// A picture button's CurrentFrame.
[[nodiscard]] base::Result<void> PutCurrentFrame(forms::Control& button, int16_t frame);
// The backdrop's Updates (false while a page is put together).
[[nodiscard]] base::Result<void> PutUpdates(forms::Control& backdrop, bool updates);
// A method without arguments (UpdateScreen, UpdateChanges ...).
[[nodiscard]] base::Result<void> CallMethod(forms::Control& control, std::string_view method);

// The standard load's sizing: the window takes its backdrop's (kbaBackdrop) width and height.
void SizeToBackdrop(forms::Form& form);
// Centres the window on the screen: left = (screen width - window width) \ 2, top likewise, each
// difference rounded to whole twips first and the halving an integer division.
void CentreOnScreen(forms::Form& form);

// Opens the help file for the active window: the topic `Context` when it is above 0, else the
// help finder. What the help engine makes of it is not reported.
void OpenHelpFile(forms::Application& application, std::string_view File, int32_t Context);

} // namespace app
