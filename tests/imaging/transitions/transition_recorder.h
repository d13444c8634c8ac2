#pragma once
// What the transition tests draw on: a recording device that also notes, for each copy and
// fill, the clip region in force and the clock's time, and a clock that moves one millisecond a
// read (so busy-waits end) plus whatever a slow copy costs.

#include "platform/base/clock.h"
#include "platform/gdi/gdi.h"
#include "support/gdi/recording_device.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace imaging::testing {

class StepClock final : public base::Clock {
public:
    explicit StepClock(uint64_t start) : m_now(start) {}
    uint64_t MonotonicMs() override {
        ++m_reads;
        uint64_t value = m_now;
        m_now += 1;
        return value;
    }
    void SleepMs(uint32_t milliseconds) override { m_now += milliseconds; }
    uint64_t Peek() const { return m_now; }
    void Advance(uint64_t milliseconds) { m_now += milliseconds; }
    uint64_t Reads() const { return m_reads; }

private:
    uint64_t m_now;
    uint64_t m_reads = 0;
};

struct DrawnStep {
    std::string line;      // the recording device's line
    gdi::Rect destination; // as the device got it
    gdi::Rect source;      // transfers only
    bool fill = false;     // a fill without a source (PatBlt) rather than a copy
    gdi::Region clip;      // what could be drawn
    bool clipped = false;  // a clip region other than the whole device was in force
    uint64_t time = 0;     // the clock when it was drawn
};

class TransitionRecorder final : public gdi::Device {
public:
    TransitionRecorder(int32_t width, int32_t height, StepClock& clock)
        : m_inner(std::make_shared<gdi_support::RecordingDevice>(width, height)), m_clock(clock),
          m_whole(gdi::Rect{0, 0, width, height}) {}

    // Each copy costs this many milliseconds of the clock (a slow display).
    void SetCopyCost(uint64_t milliseconds) { m_copyCost = milliseconds; }
    const std::vector<DrawnStep>& Steps() const { return m_steps; }

    gdi::DeviceCaps Caps() const override { return m_inner->Caps(); }
    gdi::Region DrawableArea() override { return m_inner->DrawableArea(); }
    void FillArea(const gdi::Region& area, const gdi::Paint& paint) override {
        m_inner->FillArea(area, paint);
        DrawnStep step;
        step.line = m_inner->Log().back();
        step.destination = area.Bounds();
        step.fill = true;
        step.clip = area;
        step.time = m_clock.Peek();
        m_steps.push_back(step);
    }
    void DrawGlyphs(const gdi::GlyphRun& run, const gdi::Region& clip) override {
        m_inner->DrawGlyphs(run, clip);
    }
    void Transfer(const gdi::ImageTransfer& transfer, const gdi::Region& clip) override {
        m_inner->Transfer(transfer, clip);
        DrawnStep step;
        step.line = m_inner->Log().back();
        step.destination = transfer.destination;
        step.source = transfer.source;
        step.fill = transfer.pixels == nullptr;
        step.clip = clip;
        step.clipped = !(clip == m_whole);
        step.time = m_clock.Peek();
        m_steps.push_back(step);
        m_clock.Advance(m_copyCost);
    }
    gdi::ColorRef SetPixel(gdi::Point point, gdi::ColorRef colour) override {
        return m_inner->SetPixel(point, colour);
    }
    gdi::ColorRef GetPixel(gdi::Point point) override { return m_inner->GetPixel(point); }

private:
    std::shared_ptr<gdi_support::RecordingDevice> m_inner;
    StepClock& m_clock;
    gdi::Region m_whole;
    uint64_t m_copyCost = 0;
    std::vector<DrawnStep> m_steps;
};

} // namespace imaging::testing
