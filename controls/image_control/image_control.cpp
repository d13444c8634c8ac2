/*
 * Implements an image control whose pictures live in the surface set of its face, m_face. The
 * frame puts are checked by CheckPutRange first, then change the control's field and the face, and
 * may end by resizing the control or notifying the backdrop. Frames are numbered from 0 but frame
 * 0 is surface entry 1, so direct surface calls use the frame number plus one. Those calls act on
 * the entry selected last, which makes the order of SelectSurface and the operation after it
 * matter.
 */
#include "controls/image_control/image_control.h"

#include "controls/error_reporting/error_catalog.h"
#include "imaging/blits/surface_ops.h"
#include "imaging/kavro_error.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/text.h"

namespace controls {
namespace {

constexpr ChildEventIds kImageEvents{kImageEventClick,     kImageEventDblClick, kImageEventMouseDown,
                                     kImageEventMouseMove, kImageEventMouseUp,  kImageEventMouseEnter,
                                     kImageEventMouseLeave};
constexpr FrameEventIds kImageFrameEvents{kImageEventAsyncProgress, kImageEventReadyStateChange};

// Names and dispids of the properties saved with the control. FrameFile, CurrentFrame and the hot
// spot rectangles are not listed, although NumHotSpots is.
constexpr com::PersistEntry kPersisted[] = {
    {"Enabled", kImageEnabled},
    {"ZLevel", kImageZLevel},
    {"AutoStretch", kImageAutoStretch},
    {"MaxFrames", kImageMaxFrames},
    {"TransparentColor", kImageTransparentColor},
    {"ClickStyle", kImageClickStyle},
    {"BackStyle", kImageBackStyle},
    {"HiLite", kImageHiLite},
    {"HiLiteColor", kImageHiLiteColor},
    {"HiLiteWidth", kImageHiLiteWidth},
    {"NumHotSpots", kImageNumHotSpots},
    {"AutoSize", kImageAutoSize},
    {"Dither", kImageDither},
    {"AnimEnabled", kImageAnimEnabled},
    {"AnimRate", kImageAnimRate},
    {"AnimLoop", kImageAnimLoop},
    {"AnimStartFrame", kImageAnimStartFrame},
    {"AnimEndFrame", kImageAnimEndFrame},
    {"Updates", kImageUpdates},
    {"Thumbnail", kImageThumbnail},
    {"StretchMode", kImageStretchMode},
};

const com::Clsid kPages[] = {com::kClsidKavroImageProps, com::kStockColorPageClsid};

} // namespace

// Built on the first call and shared by all image controls. The propertiesVerb number is also the
// one KavroImageScript registers for the Properties verb, so the two change together.
const com::ControlClass& KavroImage::ControlClassInfo() {
    static const com::ControlClass kClass{
        .coclass = &KavroImageClass(),
        .miscStatus = kKavroImageMiscStatus,
        .persisted = kPersisted,
        .propertyPages = kPages,
        .windowClassName = "KavroImageWindow",
        .propertiesVerb = 1,
        .answersPersistStream = false,
    };
    return kClass;
}

// m_face is handed to the base class before it is constructed, so nothing may be called on it
// until the base constructor has finished.
KavroImage::KavroImage(com::Module* module)
    : ChildControl(ControlClassInfo(), m_face, kImageEvents, kImageFrameEvents,
                   ErrorReporter(KavroErrorCatalog(), std::string(kKavroImageProgId)), int16_t{1},
                   int16_t{0}) {
    if (module)
        m_counted = std::make_unique<com::ModuleObject>(*module);
}

// ---- Frames ----

base::HRESULT KavroImage::PutCurrentFrameValue(int16_t frame) {
    com::PutCheck check = CheckPutRange(frame >= 0 && frame < MaxFrames(), com::RangeRule::RunModeOnly,
                                        [&] { return Report(imaging::ErrInvalidFrame); });
    if (!check.apply)
        return check.result;
    // The field changes even when the face cannot select the frame, so a frame may be current
    // before it has a picture.
    SetCurrentFrameField(frame);
    (void)m_face.SelectFrame(frame); // a frame whose entry does not exist is not shown
    // With AutoSize on, a 64 by 48 picture in a 32 by 32 control resizes the control and sends
    // TalkUpdate; a control already 64 by 48 sends only TalkRepaint. A width or height of 0 skips
    // both.
    int32_t width = 0;
    int32_t height = 0;
    m_face.FrameSize(frame, width, height);
    if (width != 0 && height != 0 && AutoSize()) {
        if (ControlRect().width != width || ControlRect().height != height) {
            SizeControlToPicture(width, height);
            NotifyBackdrop(TalkUpdate);
        } else {
            NotifyBackdrop(TalkRepaint);
        }
    }
    return base::S_OK;
}

base::HRESULT KavroImage::GetMaxFrames(com::DispatchCall& call) {
    call.SetResult(com::Variant::FromI2(MaxFrames()));
    return base::S_OK;
}

base::HRESULT KavroImage::PutMaxFrames(com::DispatchCall& call) {
    int16_t count = call.Value().AsI2();
    com::PutCheck check = CheckPutRange(count > 0, com::RangeRule::RunModeOnly,
                                        [&] { return Report(imaging::ErrInvalidFrame); });
    if (!check.apply)
        return check.result;
    ResizeLoaderTable(count);
    // The field must hold the new count before the current frame is moved, because
    // PutCurrentFrameValue checks against MaxFrames().
    SetMaxFramesField(count);
    // A count the put lets through gives a table within the set's bounds; a refusal leaves the
    // old table, and frames beyond it are simply not shown.
    (void)m_face.SetFrameCount(count);
    // With frame 5 current and a new count of 3, frame 2 becomes current. The count is above 0, so
    // count - 1 is never negative.
    if (CurrentFrame() >= count)
        (void)PutCurrentFrameValue(static_cast<int16_t>(count - 1));
    return base::S_OK;
}

imaging::FrameHandover KavroImage::StoreFrameInFace(FramePtr frame, int32_t frameIndex) {
    return m_face.StoreFrame(std::move(frame), frameIndex);
}

bool KavroImage::VisiblePictureSize(int32_t& width, int32_t& height) const {
    m_face.FrameSize(CurrentFrame(), width, height);
    return width != 0 && height != 0;
}

base::Result<void> KavroImage::StretchFrameToControl(int32_t frameIndex) {
    imaging::SurfaceSet& set = m_face.Surfaces();
    // ResizeSurface is told only the set and the new size, so the entry to stretch must be
    // selected first; a missing entry fails here before anything is resized.
    if (!set.Entry(frameIndex + 1) || !set.SelectSurface(frameIndex + 1))
        return base::Failure{imaging::ErrIndexOutOfRange};
    base::Result<void> resized = imaging::ResizeSurface(set, ControlRect().width, ControlRect().height);
    // Runs after a failed resize as well, before the result is passed on.
    m_face.UpdateReadiness();
    return resized;
}

codec::Thumbnail KavroImage::LoaderThumbnail() const {
    // The property is stored without a range check, so the range is tested before the cast: 0 to 3
    // pass through, while 4 or -1 gives None.
    if (m_thumbnail < 0 || m_thumbnail > 3)
        return codec::Thumbnail::None;
    return static_cast<codec::Thumbnail>(m_thumbnail);
}

// ---- Hot spots ----

base::HRESULT KavroImage::HotSpotField(com::DispatchCall& call, int32_t RectXYWH::*field, bool put) {
    // All eight hot spot accessors end here: the field pointer picks left, top, width or height,
    // and put tells a write from a read. Both directions pass the same range check.
    int32_t index = call.I4(0);
    std::vector<RectXYWH>& spots = m_face.HotSpots();
    // After Clear the count stays while the table is gone: such an index is out of range too.
    bool valid =
        m_numHotSpots > 0 && index >= 0 && index < m_numHotSpots && static_cast<size_t>(index) < spots.size();
    com::PutCheck check = CheckPutRange(valid, com::RangeRule::RunModeOnly,
                                        [&] { return Report(imaging::ErrIndexOutOfRange); });
    if (!check.apply)
        return check.result;
    RectXYWH& spot = spots[static_cast<size_t>(index)];
    if (put)
        spot.*field = call.Value().AsI4();
    else
        call.SetResult(com::Variant::FromI4(spot.*field));
    return base::S_OK;
}

// ---- Other members ----

base::HRESULT KavroImage::GetFrameWidth(com::DispatchCall& call) {
    int32_t width = 0;
    int32_t height = 0;
    m_face.FrameSize(CurrentFrame(), width, height);
    call.SetResult(com::Variant::FromI4(width));
    return base::S_OK;
}

base::HRESULT KavroImage::GetFrameHeight(com::DispatchCall& call) {
    int32_t width = 0;
    int32_t height = 0;
    m_face.FrameSize(CurrentFrame(), width, height);
    call.SetResult(com::Variant::FromI4(height));
    return base::S_OK;
}

// The face is emptied before the backdrop is told, so the repaint comes after the change. The
// backdrop message depends on Updates, while the control's own redraw is requested either way.
base::HRESULT KavroImage::Clear(com::DispatchCall&) {
    m_face.FaceClear();
    if (Updates()) {
        RectXYWH rect = ControlRect();
        (void)SendToBackdrop(TalkRepaint, TalkData(&rect));
    }
    RequestRedraw();
    return base::S_OK;
}

// Moves the current frame's picture into another frame that already holds one and leaves the
// source frame empty. A 40 by 30 picture moved with width 20 and height 15 is first resampled to
// 20 by 15 in its own entry, then copied.
base::HRESULT KavroImage::MoveFrame(com::DispatchCall& call) {
    int16_t destination = call.I2(0);
    int16_t left = call.I2(1);
    int16_t top = call.I2(2);
    int16_t width = call.I2(3);
    int16_t height = call.I2(4);
    // Everything is checked before anything changes: the picture is never lost to a refusal.
    bool frameValid = destination >= 0 && destination < MaxFrames() && destination != CurrentFrame() &&
                      m_face.FrameHasPicture(CurrentFrame()) && m_face.FrameHasPicture(destination);
    com::PutCheck frameCheck = CheckPutRange(frameValid, com::RangeRule::RunModeOnly,
                                             [&] { return Report(imaging::ErrInvalidFrame); });
    if (!frameCheck.apply)
        return frameCheck.result;
    com::PutCheck sizeCheck = CheckPutRange(width > 0 && height > 0, com::RangeRule::RunModeOnly,
                                            [&] { return Report(imaging::ErrBadParameter); });
    if (!sizeCheck.apply)
        return sizeCheck.result;

    // Both entries exist: the checks above found a picture in each.
    imaging::SurfaceSet& set = m_face.Surfaces();
    int32_t source = CurrentFrame() + 1;
    int32_t target = destination + 1;
    int32_t sourceWidth = 0;
    int32_t sourceHeight = 0;
    (void)set.SelectSurface(source);
    set.GetSurfaceSize(&sourceWidth, &sourceHeight);
    if (sourceWidth != width || sourceHeight != height) {
        // A failed resampling leaves the picture as it was (nothing is released).
        if (base::Result<void> resized = imaging::ResizeSurface(set, width, height); !resized) {
            m_face.UpdateReadiness();
            return Report(resized.Error());
        }
    }
    (void)set.SelectSurface(target);
    set.SetSurfaceOrigin(left, top);
    (void)set.SelectSurface(source);
    // The source is selected again for its own origin and stays selected for the copy, whose
    // arguments name only the target.
    set.SetSurfaceOrigin(0, 0);
    if (base::Result<void> copied = imaging::CopySurface(set, target, width, height, imaging::kStyleOfEntry);
        !copied) {
        // This return comes before FreeSurface, so the source entry keeps its picture, possibly at
        // the new size.
        m_face.UpdateReadiness();
        return Report(copied.Error());
    }
    // The picture moved: the current frame's entry is released.
    (void)set.SelectSurface(source);
    set.FreeSurface();
    m_face.UpdateReadiness();
    return base::S_OK;
}

base::HRESULT KavroImage::PixelColor(com::DispatchCall& call) {
    return AnswerPixelColor(call, m_face.Surfaces(), CurrentFrame() + 1);
}

// ---- Events and look ----

void KavroImage::FireOwnActions(MouseActions actions, ButtonShift buttonShift, int32_t x, int32_t y) {
    // Evaluated again for each event, so a handler that changes the region affects the index sent
    // with the next event.
    auto region = [&] { return com::Variant::FromI2(static_cast<int16_t>(m_face.CurrentRegion())); };
    auto fireIndex = [&](com::DispId dispid) {
        com::Variant arguments[] = {region()};
        FireEvent(dispid, arguments);
    };
    auto fireMouse = [&](com::DispId dispid) {
        com::Variant arguments[] = {region(), com::Variant::FromI2(buttonShift.button),
                                    com::Variant::FromI2(buttonShift.shift), com::Variant::FromI4(x),
                                    com::Variant::FromI4(y)};
        FireEvent(dispid, arguments);
    };
    // The tests are independent: one mask can fire several events, in the order written here, for
    // example RegionEnter before RegionMove.
    if (actions & kActionRegionClick)
        fireIndex(kImageEventRegionClick);
    if (actions & kActionRegionDblClick)
        fireIndex(kImageEventRegionDblClick);
    if (actions & kActionRegionEnter)
        fireIndex(kImageEventRegionEnter);
    if (actions & kActionRegionLeave)
        fireIndex(kImageEventRegionLeave);
    if (actions & kActionRegionDown)
        fireMouse(kImageEventRegionDown);
    if (actions & kActionRegionUp)
        fireMouse(kImageEventRegionUp);
    if (actions & kActionRegionMove)
        fireMouse(kImageEventRegionMove);
}

// Centres the ambient display name in the bounds, or draws nothing when it is empty. DT_VCENTER
// takes effect only with DT_SINGLELINE, and the background mode is restored because the device
// context is the caller's.
void KavroImage::DrawDesignContent(user::HDC dc, const user::RECT& bounds) {
    std::string name = AmbientDisplayName();
    if (name.empty())
        return;
    gdi::Rect rect{bounds.left, bounds.top, bounds.right, bounds.bottom};
    int32_t previous = gdi::SetBkMode(dc, gdi::TRANSPARENT);
    (void)gdi::DrawText(dc, name, &rect, gdi::DT_CENTER | gdi::DT_VCENTER | gdi::DT_SINGLELINE);
    gdi::SetBkMode(dc, previous);
}

} // namespace controls
