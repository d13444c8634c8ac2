#pragma once
// The talk channel between the controls of a screen: one method, CallControl(request, data), on
// two interfaces of the same layout. IBackTalk is answered by the backdrop; IKavroTalk by every
// control (the backdrop included). The data word is either a number or the address of one of the
// records below. Records live in the caller's memory for the duration of the call only: a
// receiver that keeps one copies it by value.
//
// Who keeps whom alive. A child holds its backdrop by counted reference (a ComPtr<IBackTalk>) from
// the moment it finds it until it detaches; the backdrop keeps each registered child as a plain
// IKavroTalk* and never counts it, so a registration keeps the backdrop alive and never the
// child. The one break point is the child's detach: a child sends TalkDetach (516) before it
// leaves its site or dies, and the backdrop forgets it there. A backdrop that talks to its
// children holds each one by counted reference for the length of that walk only.
//
// Interface thread only, except request 1024 (the animation tick), which the timer sends.

#include "imaging/blits/rect_xywh.h"
#include "platform/com/class_ids.h"
#include "platform/com/unknown.h"
#include "platform/gdi/gdi_types.h"
#include "platform/user/types.h"

#include <cstdint>

namespace controls {

class IBackTalk : public com::IUnknown {
public:
    using Base = com::IUnknown;
    static constexpr com::Iid kIid = com::kIidBackTalk;
    virtual base::HRESULT CallControl(uint32_t request, uintptr_t data) = 0;

protected:
    ~IBackTalk() = default;
};

class IKavroTalk : public com::IUnknown {
public:
    using Base = com::IUnknown;
    static constexpr com::Iid kIid = com::kIidKavroTalk;
    virtual base::HRESULT CallControl(uint32_t request, uintptr_t data) = 0;

protected:
    ~IKavroTalk() = default;
};

// The request codes (TalkRequest).
enum TalkRequest : uint32_t {
    TalkSetSurface = 256,   // backdrop to child: SurfaceInfo*, or 0 to withdraw it
    TalkMouseLeft = 257,    // hook to hovered child: packed screen point, or kHoverTakenOver
    TalkPaint = 258,        // backdrop to child: RectXYWH*; the composite is clipped to it
    TalkUpdates = 259,      // backdrop to child: the updates flag
    TalkHoverBegin = 513,   // child to backdrop: HoverRecord*
    TalkHoverEnd = 514,     // child to backdrop: IKavroTalk*
    TalkAttach = 515,       // child to backdrop: ChildState* (child, rect, zLevel, visible)
    TalkDetach = 516,       // child to backdrop: IKavroTalk*
    TalkRestack = 517,      // backdrop to child, highest ZLevel first: 0
    TalkSetVisible = 518,   // ChildState* (child, visible)
    TalkMove = 519,         // ChildState* (child, rect)
    TalkSetZLevel = 520,    // ChildState* (child, zLevel)
    TalkRepaint = 521,      // RectXYWH*
    TalkGetWindow = 522,    // WindowQuery*
    TalkUpdate = 523,       // ChildState* (all fields)
    TalkFindBackdrop = 524, // wParam of WM_FINDBACKDROP
    TalkLoadProgress = 768, // frame loader to its control: LoadNotice*
    TalkLoadBegin = 769,    // 0
    TalkLoadEnd = 770,      // 0
    TalkAnimTick = 1024,    // animation timer to its control: 0
};

// The data of 257 when another child has taken the hover.
constexpr uintptr_t kHoverTakenOver = 0xFFFFFFFF;

// The private message a child sends to find the backdrop: wParam TalkFindBackdrop, lParam the
// address of an IBackTalk* that the backdrop fills with a new reference (the caller releases it).
constexpr user::UINT WM_FINDBACKDROP = 0x0E3D;

using imaging::RectXYWH;

// The entry of the composite in every surface set that holds it: the backdrop's own set, and each
// child's face, whose entry 0 is the view of the composite that 256 hands over.
constexpr int32_t kCompositeEntry = 0;

// Payload of 256: the backdrop composite, in this order.
struct SurfaceInfo {
    gdi::HDC dc;
    gdi::HPALETTE palette;
    const void* header = nullptr; // the composite's BITMAPINFO (imaging::PackedDib)
    uint8_t* bits = nullptr;
    gdi::HBITMAP bitmap;
};

// Payload of 513: the child and its window rectangle in screen coordinates.
struct HoverRecord {
    IKavroTalk* child = nullptr;
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

// Payload of 515, 518, 519, 520 and 523; which fields count depends on the request.
struct ChildState {
    IKavroTalk* child = nullptr;
    const RectXYWH* rect = nullptr;
    int32_t zLevel = 0;
    int32_t visible = 0;
    int32_t paintNow = 0;
    int32_t revealOld = 0;
};

// Payload of 522: area may be null; dc and window are filled in. The caller releases dc.
struct WindowQuery {
    const RectXYWH* area = nullptr;
    gdi::HDC dc;
    user::HWND window = 0;
};

// Packs a screen point for 257: x in the low and y in the high 16 bits.
constexpr uintptr_t PackTalkPoint(int32_t x, int32_t y) {
    return (static_cast<uint32_t>(x) & 0xFFFF) | ((static_cast<uint32_t>(y) & 0xFFFF) << 16);
}

template <class Record> uintptr_t TalkData(Record* record) {
    return reinterpret_cast<uintptr_t>(record);
}
template <class Record> Record* TalkRecord(uintptr_t data) {
    return reinterpret_cast<Record*>(data);
}

} // namespace controls
