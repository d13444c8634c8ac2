#pragma once
// A recorder of the late-bound calls a form makes on its controls (forms::CallObserver): every
// put and method call on a control of the watched form, and on the library controls it is told
// of, in the order they are made, as text:
//
//   kimOverlay(3).Visible = False
//   kbaBackdrop.UpdateChanges()
//   kimGraphic.LoadFrameHandle(L02/G110)      a handle shows as the object it came as
//   LibLCom.ObjectName = "GFRA"
//
// Each presentation of the form's backdrop (UpdateScreen, UpdateChanges) takes a snapshot of the
// form's children: Visible, ZLevel, Tag, the frame shown and the picture in it. Gets are recorded
// apart from puts and methods. The recorder's own reads of the controls are not recorded.
//
// Interface thread only. The recorder joins the application on construction and leaves it on
// destruction; it must not outlive the forms it watches, nor the hand-over log.

#include "platform/forms/application.h"
#include "platform/forms/call_observer.h"
#include "tests/support/screens/recording_library_control.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace lessonfixtures {

struct ChildSnapshot {
    std::string control; // "kimOverlay(3)"
    bool visible = false;
    int32_t zLevel = 0;
    std::string tag;
    int16_t frame = -1;  // CurrentFrame, -1 for controls without frames
    std::string picture; // "GROUP/NAME" of the picture in that frame, "" when none is known
};

struct Presentation {
    std::string method; // "UpdateScreen" or "UpdateChanges"
    // Index into Calls() of the presentation's own call.
    size_t callIndex = 0;
    std::vector<ChildSnapshot> children;
    const ChildSnapshot* Child(const std::string& control) const;
};

class CallRecorder final : public forms::CallObserver {
public:
    // Watches the controls of the form registered as `formName`; `handOvers` names the handles.
    CallRecorder(forms::Application& application, std::string formName,
                 const screenfixtures::HandOverLog& handOvers);
    ~CallRecorder() override;
    CallRecorder(const CallRecorder&) = delete;
    CallRecorder& operator=(const CallRecorder&) = delete;

    // Records the puts and methods on a library control under `alias` ("LibLCom").
    void WatchLibrary(const forms::Control& library, std::string alias);
    // Runs at each presentation, once its snapshot is taken (to mark where other logs stand).
    void OnPresentation(std::function<void(const Presentation&)> hook) { m_onPresentation = std::move(hook); }

    const std::vector<std::string>& Calls() const { return m_calls; }
    const std::vector<std::string>& Gets() const { return m_gets; }
    // The calls whose text starts with `prefix` ("kimOverlay(1).", "kbaBackdrop.Update").
    std::vector<std::string> CallsStartingWith(const std::string& prefix) const;
    const std::vector<Presentation>& Presentations() const { return m_presentations; }
    // Every picture handed to a control, in order: "kimButton(0)[2] MCOM/LEDO" ([frame], or no
    // frame for the backdrop and the text controls).
    const std::vector<std::string>& PictureLoads() const { return m_pictureLoads; }
    // What the control shows in `frame` now, by the loads recorded.
    std::string PictureOf(const std::string& control, int16_t frame) const;
    void Clear();

    void BeforeCall(forms::Control& control, forms::CallKind kind, std::string_view member,
                    std::span<const com::Variant> arguments) override;

    static std::string ControlName(const forms::Control& control);

private:
    std::string Describe(const com::Variant& value) const;
    std::string ObjectOfHandle(uint32_t handle) const;
    void NotePicture(forms::Control& control, std::string_view member,
                     std::span<const com::Variant> arguments);
    Presentation Snapshot(const std::string& method);

    forms::Application& m_application;
    std::string m_formName;
    const screenfixtures::HandOverLog& m_handOvers;
    std::map<const forms::Control*, std::string> m_libraries;
    std::vector<std::string> m_calls;
    std::vector<std::string> m_gets;
    std::vector<Presentation> m_presentations;
    std::vector<std::string> m_pictureLoads;
    std::map<std::pair<std::string, int16_t>, std::string> m_pictures;
    std::function<void(const Presentation&)> m_onPresentation;
    bool m_reading = false;
};

} // namespace lessonfixtures
