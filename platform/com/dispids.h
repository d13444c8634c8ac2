#pragma once
// The standard member identifiers that controls and their hosts share: stock properties,
// stock methods, stock events and the ambient properties a site answers.

#include <cstdint>

namespace com {

using DispId = int32_t;

// Member identifiers with a fixed meaning.
constexpr DispId kDispIdUnknown = -1;
constexpr DispId kDispIdValue = 0;
constexpr DispId kDispIdPropertyPut = -3;

// Stock properties.
constexpr DispId kDispIdBackColor = -501;
constexpr DispId kDispIdFont = -512;
constexpr DispId kDispIdEnabled = -514;
constexpr DispId kDispIdHwnd = -515;
constexpr DispId kDispIdText = -517;
constexpr DispId kDispIdCaption = -518;
constexpr DispId kDispIdReadyState = -525;

// Stock methods.
constexpr DispId kDispIdRefresh = -550;
constexpr DispId kDispIdAboutBox = -552;

// Stock events.
constexpr DispId kDispIdClick = -600;
constexpr DispId kDispIdDblClick = -601;
constexpr DispId kDispIdKeyDown = -602;
constexpr DispId kDispIdKeyPress = -603;
constexpr DispId kDispIdKeyUp = -604;
constexpr DispId kDispIdMouseDown = -605;
constexpr DispId kDispIdMouseMove = -606;
constexpr DispId kDispIdMouseUp = -607;
constexpr DispId kDispIdError = -608;
constexpr DispId kDispIdReadyStateChange = -609;

// Ambient properties, read through the client site's dispatch interface.
constexpr DispId kDispIdAmbientBackColor = -701;
constexpr DispId kDispIdAmbientDisplayName = -702;
constexpr DispId kDispIdAmbientFont = -703;
constexpr DispId kDispIdAmbientForeColor = -704;
constexpr DispId kDispIdAmbientLocaleId = -705;
constexpr DispId kDispIdAmbientMessageReflect = -706;
constexpr DispId kDispIdAmbientScaleUnits = -707;
constexpr DispId kDispIdAmbientTextAlign = -708;
constexpr DispId kDispIdAmbientUserMode = -709;
constexpr DispId kDispIdAmbientUiDead = -710;
constexpr DispId kDispIdAmbientShowGrabHandles = -711;
constexpr DispId kDispIdAmbientShowHatching = -712;
constexpr DispId kDispIdAmbientDisplayAsDefault = -713;
constexpr DispId kDispIdAmbientSupportsMnemonics = -714;
constexpr DispId kDispIdAmbientAutoClip = -715;

// Ready states of controls that load asynchronously.
enum ReadyState : int32_t {
    kReadyStateUninitialized = 0,
    kReadyStateLoading = 1,
    kReadyStateLoaded = 2,
    kReadyStateInteractive = 3,
    kReadyStateComplete = 4,
};

} // namespace com
