#pragma once
// A small control on the control framework, for the framework's tests: stock Enabled and
// Caption, a Level (0 to 10, checked in run mode only) and a Step (1 to 5, checked in both
// modes), AutoSize, a Resize method that sizes the control through its site, About; the mouse
// events MouseDown, Click, DblClick and MouseUp from the left button in run mode. It keeps a
// log of what the framework called on it.

#include "platform/com/control/control_base.h"

#include <string>
#include <vector>

namespace com::testing {

constexpr Clsid kSampleClsid{0x6B3E52A0, 0x1C44, 0x4F0D, {0x8E, 0x21, 0x5A, 0x90, 0x11, 0x02, 0x03, 0x01}};
constexpr Clsid kSamplePageClsid{
    0x6B3E52A1, 0x1C44, 0x4F0D, {0x8E, 0x21, 0x5A, 0x90, 0x11, 0x02, 0x03, 0x02}};
constexpr DispId kDispIdLevel = 1;
constexpr DispId kDispIdStep = 2;
constexpr DispId kDispIdAutoSize = 3;
constexpr DispId kDispIdResize = 4;
constexpr int kSampleErrorOutOfRange = 1005;
constexpr const char* kSampleWindowClass = "SampleControlWindow";

class ISampleControl : public IDispatch {
public:
    using Base = IDispatch;
    static constexpr Iid kIid{0x6B3E52A2, 0x1C44, 0x4F0D, {0x8E, 0x21, 0x5A, 0x90, 0x11, 0x02, 0x03, 0x03}};
};

class SampleControl final : public Control<DispatchOf<ISampleControl, SampleControl>> {
public:
    SampleControl();
    static ComPtr<SampleControl> Create() { return MakeObject<SampleControl>(); }
    static const InterfaceInfo& DispatchTable();
    static const ControlClass& ClassDescription();
    ~SampleControl() override;

    // Members.
    HRESULT GetEnabled(DispatchCall& call);
    HRESULT PutEnabled(DispatchCall& call);
    HRESULT GetCaption(DispatchCall& call);
    HRESULT PutCaption(DispatchCall& call);
    HRESULT GetLevel(DispatchCall& call);
    HRESULT PutLevel(DispatchCall& call);
    HRESULT GetStep(DispatchCall& call);
    HRESULT PutStep(DispatchCall& call);
    HRESULT GetAutoSizeProperty(DispatchCall& call);
    HRESULT PutAutoSizeProperty(DispatchCall& call);
    HRESULT GetWindowHandle(DispatchCall& call);
    HRESULT Resize(DispatchCall& call);
    HRESULT About(DispatchCall& call);

    // What the framework did to the control, in order: "site", "site removed", "put Level
    // (run)" or "put Level (design)", "create <rect>", "rects <old> -> <new>".
    const std::vector<std::string>& Log() const { return m_log; }
    int DrawCount() const { return m_drawCount; }
    // Set to true by the destructor.
    void WatchDestruction(bool* destroyed) { m_destroyed = destroyed; }

protected:
    void OnClientSiteChanged(IOleClientSite* site) override;
    void OnObjectRectsChanged(const Rect& previous) override;
    void OnDraw(user::HDC dc, const user::RECT& bounds) override;
    std::span<const MessageRoute> MessageRoutes() const override;

private:
    user::LRESULT OnCreate(user::UINT message, user::WPARAM wParam, user::LPARAM lParam, bool& handled);
    user::LRESULT OnPress(user::UINT message, user::WPARAM wParam, user::LPARAM lParam, bool& handled);
    user::LRESULT OnRelease(user::UINT message, user::WPARAM wParam, user::LPARAM lParam, bool& handled);
    user::LRESULT OnMove(user::UINT message, user::WPARAM wParam, user::LPARAM lParam, bool& handled);
    user::LRESULT OnCancelMode(user::UINT message, user::WPARAM wParam, user::LPARAM lParam, bool& handled);
    void FireMouse(DispId dispid, user::WPARAM keyFlags, user::LPARAM point);
    HRESULT OutOfRange() const;

    int16_t m_enabled = kVariantTrue;
    std::string m_caption = "Sample";
    int16_t m_level = 0;
    int16_t m_step = 1;
    bool m_captured = false;
    bool m_doubleClickMark = false;
    int m_drawCount = 0;
    bool* m_destroyed = nullptr;
    std::vector<std::string> m_log;
};

std::string Describe(const Rect& rect);

} // namespace com::testing
