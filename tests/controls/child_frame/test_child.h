#pragma once
// A child control for the frame's tests: the shared frame over a scripted face that records
// each step it is asked for and answers the MouseActions the test sets. Its member table holds
// the shared members with the image control's DISPIDs; its events are those of the image.

#include "controls/child_frame/child_frame.h"
#include "controls/error_reporting/error_catalog.h"
#include "platform/com/dispatch.h"

#include <string>
#include <vector>

namespace child_frame_test {

using controls::MouseActions;

struct FaceStep {
    std::string name; // "press", "move", "release", "surface", "clear", "paint", "position", "visible"
    int32_t x = 0;
    int32_t y = 0;
};

class ScriptedFace final : public controls::ChildFace {
public:
    void FaceSetSurface(const controls::SurfaceInfo* surface) override {
        steps.push_back({surface ? "surface" : "no surface"});
        attached = surface != nullptr;
    }
    void FaceClear() override { steps.push_back({"clear"}); }
    void FacePaint(const controls::RectXYWH& area) override {
        steps.push_back({"paint", area.left, area.top});
    }
    MouseActions FacePress(int32_t x, int32_t y) override {
        steps.push_back({"press", x, y});
        return pressActions;
    }
    MouseActions FaceMove(int32_t x, int32_t y) override {
        steps.push_back({"move", x, y});
        return moveActions;
    }
    MouseActions FaceRelease(int32_t x, int32_t y) override {
        steps.push_back({"release", x, y});
        return releaseActions;
    }
    void FaceSetPosition(int32_t x, int32_t y) override { steps.push_back({"position", x, y}); }
    void FaceSetVisible(bool visible) override { steps.push_back({"visible", visible ? 1 : 0}); }
    uint32_t FaceState() const override {
        return (attached ? controls::kFaceCompositeAttached : 0u) | (ready ? controls::kFaceReady : 0u);
    }

    // The not-ready answers of the image face unless a test sets others.
    MouseActions pressActions = controls::kActionMouseDown;
    MouseActions moveActions = controls::kActionMouseMove;
    MouseActions releaseActions = controls::kActionClick | controls::kActionMouseUp;
    bool ready = false;
    bool attached = false;
    std::vector<FaceStep> steps;
};

class ITestChild : public com::IDispatch {
public:
    using Base = com::IDispatch;
    static constexpr com::Iid kIid{0x5A1D0C01, 0x0001, 0x4000, {0x80, 0, 0, 0, 0, 0, 0, 0x01}};

protected:
    ~ITestChild() = default;
};

class TestChild final : public controls::ChildControl<controls::ChildFrame, controls::IKavroTalk,
                                                      com::DispatchOf<ITestChild, TestChild>> {
public:
    static com::ComPtr<TestChild> Create() { return com::ComPtr<TestChild>(new TestChild()); }
    static const com::InterfaceInfo& DispatchTable();
    static const com::ControlClass& ControlClassInfo();

    base::HRESULT CallControl(uint32_t request, uintptr_t data) override {
        return ChildCallControl(request, data);
    }

    ScriptedFace face;
    using ChildFrame::NotifyBackdrop;

protected:
    controls::IKavroTalk* TalkSelf() override { return this; }

private:
    TestChild();
};

} // namespace child_frame_test
