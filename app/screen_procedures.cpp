/*
 * Loads pictures from a library control into form controls, and sizes and centres forms and opens
 * help for them. A button load runs from a code through PicturesOfCode and LoadButtonFrames to
 * LoadLibraryPicture, which names the object, and HandOnLibraryObject, which fetches its handle
 * and passes it to the receiving control. ErrorHappened carries the outcome, so LoadButtonFrames
 * tests it after each picture and LoadCodedButtons after each button, and both stop at a failure.
 */
#include "app/screen_procedures.h"

#include "platform/base/global_memory.h"
#include "platform/gdi/objects.h"

#include <cmath>
#include <utility>
#include <vector>

namespace app {

namespace {

constexpr std::string_view kBackdropName = "kbaBackdrop";

// Whether the object's handle still names a live block or palette: nobody took it.
bool StillHeld(const LibraryObject& object) {
    if (!object)
        return false;
    // A palette is a GDI object and not a global memory block, so it is looked up by type; a block
    // is tested with a lock that is undone at once.
    if (object.IsPalette())
        return gdi::GetObjectType(gdi::HPALETTE(object.Handle())) == gdi::OBJ_PAL;
    if (!base::GlobalLock(object.Handle()))
        return false;
    (void)base::GlobalUnlock(object.Handle());
    return true;
}

// Runs `step` and answers whether it failed, whatever the procedure's earlier steps left in the
// flag (which keeps saying so afterwards).
template <class Step> bool StepFails(Procedure& procedure, Step&& step) {
    ProgramState& state = procedure.State();
    // The flag is set aside so that an earlier failure is not taken for this step's. With earlier
    // true and a step that succeeds, the answer is false but the flag ends true again.
    const bool earlier = std::exchange(state.ErrorHappened, false);
    std::forward<Step>(step)();
    const bool failed = state.ErrorHappened;
    state.ErrorHappened = earlier || failed;
    return failed;
}

// Whole twips, halves to even, as the run time rounds.
int64_t WholeTwips(double twips) {
    return static_cast<int64_t>(std::nearbyint(twips));
}

} // namespace

bool LibrariesBound(Procedure& procedure) {
    const ProgramState& state = procedure.State();
    if (state.LibGeneral && state.LibMCom && state.LibLCom)
        return true;
    procedure.Fail();
    return false;
}

void LoadButtonFrames(ProgramState& state, forms::Control& Button, LibraryControl& Library,
                      std::string_view UpName, std::string_view OverName, std::string_view DownName,
                      const ButtonLoad& load) {
    Procedure procedure(state);
    procedure.Check(Button.SetVisible(false));
    struct FrameSource {
        int16_t frame;
        std::string_view objectName;
    };
    // The up frame goes last, so the button is shown with CurrentFrame at kFrameUp. A failure on
    // the way skips the steps that show, enable and tag the button.
    const FrameSource frames[] = {{kFrameDown, DownName}, {kFrameOver, OverName}, {kFrameUp, UpName}};
    for (const FrameSource& source : frames) {
        procedure.Check(PutCurrentFrame(Button, source.frame));
        LoadLibraryPicture(procedure, Library, source.objectName, Button);
        if (state.ErrorHappened)
            return;
    }
    procedure.Check(Button.SetVisible(load.Visible));
    procedure.Check(Button.SetEnabled(load.Enabled));
    Button.SetTag(std::string(load.Tag));
}

ButtonPictures PicturesOfCode(std::string_view code) {
    const std::string stem(code);
    // ABC gives ABCU, ABCO and ABCD. A code of any other length takes two letters more: AB gives
    // ABUP, ABOV and ABDO.
    if (code.size() == 3)
        return ButtonPictures{stem + "U", stem + "O", stem + "D"};
    return ButtonPictures{stem + "UP", stem + "OV", stem + "DO"};
}

void LoadButtonCode(ProgramState& state, forms::Control& Button, LibraryControl& Library,
                    std::string_view code, const ButtonLoad& load) {
    const ButtonPictures pictures = PicturesOfCode(code);
    LoadButtonFrames(state, Button, Library, pictures.up, pictures.over, pictures.down, load);
}

void LoadCodedButtons(ProgramState& state, forms::Form& form, LibraryControl& Library,
                      std::span<const CodedButton> buttons) {
    for (const CodedButton& button : buttons) {
        LoadButtonCode(state, form.Item("kimButton", button.index), Library, button.code);
        // Each LoadButtonCode clears the flag on entry, so without this test a later button would
        // wipe out an earlier failure.
        if (state.ErrorHappened)
            return;
    }
}

void LoadLibraryPicture(Procedure& procedure, LibraryControl& library, std::string_view objectName,
                        forms::Control& receiver) {
    library.SetObjectName(procedure, objectName);
    HandOnLibraryObject(procedure, library, receiver, "LoadFrameHandle");
}

void HandOnLibraryObject(Procedure& procedure, LibraryControl& library, forms::Control& receiver,
                         std::string_view method, std::span<const com::Variant> following) {
    LibraryObject object;
    if (StepFails(procedure, [&] { object = library.ObjectHandle(procedure); }))
        return;
    std::vector<com::Variant> arguments{com::Variant::FromI4(static_cast<int32_t>(object.Handle()))};
    arguments.insert(arguments.end(), following.begin(), following.end());
    const bool taken = procedure.Check(receiver.Call(method, arguments)).has_value();
    // A control that refuses a block frees it; a call that never reached one leaves it here, and
    // it goes with `object`.
    if (taken || !StillHeld(object))
        (void)object.Release();
}

base::Result<void> PutCurrentFrame(forms::Control& button, int16_t frame) {
    return button.Put("CurrentFrame", com::Variant::FromI2(frame));
}

base::Result<void> PutUpdates(forms::Control& backdrop, bool updates) {
    return backdrop.Put("Updates", com::Variant::FromBool(updates));
}

base::Result<void> CallMethod(forms::Control& control, std::string_view method) {
    // The method's return value is dropped, so that the void form of Check can take the result.
    base::Result<com::Variant> result = control.Call(method);
    if (!result)
        return base::Failure{result.Error()};
    return {};
}

void SizeToBackdrop(forms::Form& form) {
    forms::Control& backdrop = form.Item(kBackdropName);
    form.Move(form.Left(), form.Top(), backdrop.Width(), backdrop.Height());
}

void CentreOnScreen(forms::Form& form) {
    const forms::Screen& screen = form.App().Screen();
    // Rounded first, then halved toward zero: 5001 twips to spare give 2500. A form wider than the
    // screen can get a negative left. The form's current size counts, so a form that also needs
    // SizeToBackdrop must have it run first.
    const int64_t left = WholeTwips(screen.Width() - form.Width()) / 2;
    const int64_t top = WholeTwips(screen.Height() - form.Height()) / 2;
    form.Move(static_cast<double>(left), static_cast<double>(top), form.Width(), form.Height());
}

void OpenHelpFile(forms::Application& application, std::string_view File, int32_t Context) {
    const forms::Form* active = application.ActiveForm();
    const uint32_t owner = active ? active->hWnd() : 0;
    // Only a positive Context asks for a topic; 0 or less uses the Finder command. Without an
    // active form the owner window is 0.
    if (Context > 0)
        application.Help().ShowHelp(owner, File, forms::HelpCommand::Context, static_cast<uint32_t>(Context));
    else
        application.Help().ShowHelp(owner, File, forms::HelpCommand::Finder, static_cast<uint32_t>(Context));
}

} // namespace app
