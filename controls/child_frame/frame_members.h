#pragma once
// The frame members the image, button and scroll controls list alike and in the same order, each
// under the DISPIDs of its own interface: the animation properties and the frame-loading methods.
// A control places each group where its interface lists it:
//
//   com::MemberTable(...,
//                    AnimationMembers<K>({.enabled = kButtonAnimEnabled, ...}),
//                    ...,
//                    FrameLoadMembers<K>({.clear = kButtonClear, ...}), ...);

#include "controls/child_frame/framed_child.h"
#include "platform/com/control/plain_property.h"
#include "platform/com/dispatch.h"

namespace controls {

struct AnimationIds {
    com::DispId enabled;
    com::DispId rate;
    com::DispId loop;
    com::DispId startFrame;
    com::DispId endFrame;
};

// AnimEnabled, AnimRate, AnimLoop, AnimStartFrame, AnimEndFrame.
template <class K> constexpr auto AnimationMembers(const AnimationIds& ids) {
    using com::VariantType;
    return com::MemberTable(
        com::Property<K, &K::GetAnimEnabled, &K::PutAnimEnabled>("AnimEnabled", ids.enabled,
                                                                 VariantType::Bool),
        com::PlainProperty<K>("AnimRate", ids.rate, VariantType::I4, FramedChild::kAnimRate),
        com::PlainProperty<K>("AnimLoop", ids.loop, VariantType::Bool, FramedChild::kAnimLoop),
        com::PlainProperty<K>("AnimStartFrame", ids.startFrame, VariantType::I2,
                              FramedChild::kAnimStartFrame),
        com::PlainProperty<K>("AnimEndFrame", ids.endFrame, VariantType::I2, FramedChild::kAnimEndFrame));
}

struct FrameLoadIds {
    com::DispId clear;
    com::DispId loadFrameHandle;
    com::DispId loadBlob;
    com::DispId abort;
    com::DispId abortFrame;
};

// Clear, LoadFrameHandle(hDibInfo), LoadBlob(pBlobData by reference, BlobSize), Abort,
// AbortFrame(Frame).
template <class K> constexpr auto FrameLoadMembers(const FrameLoadIds& ids) {
    using com::Bind;
    using com::VariantType;
    return com::MemberTable(
        com::Method("Clear", ids.clear, {}, VariantType::Empty, Bind<K, &K::Clear>()),
        com::Method("LoadFrameHandle", ids.loadFrameHandle, {{"hDibInfo", VariantType::I4}},
                    VariantType::Empty, Bind<K, &K::LoadFrameHandle>()),
        com::Method("LoadBlob", ids.loadBlob,
                    {{"pBlobData", VariantType::String, true}, {"BlobSize", VariantType::I4}},
                    VariantType::Empty, Bind<K, &K::LoadBlob>()),
        com::Method("Abort", ids.abort, {}, VariantType::Empty, Bind<K, &K::Abort>()),
        com::Method("AbortFrame", ids.abortFrame, {{"Frame", VariantType::I2}}, VariantType::Empty,
                    Bind<K, &K::AbortFrame>()));
}

// PixelColor(x, y, Color by reference).
template <class K> constexpr com::MemberInfo PixelColorMethod(com::DispId id) {
    using com::VariantType;
    return com::Method("PixelColor", id,
                       {{"x", VariantType::I2}, {"y", VariantType::I2}, {"Color", VariantType::I4, true}},
                       VariantType::Empty, com::Bind<K, &K::PixelColor>());
}

} // namespace controls
