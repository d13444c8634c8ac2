#pragma once
// An owner for frame-loader tests: answers IKavroTalk, records every notice (request 768) it gets
// with copies of the words, takes the block of each notice into its keeping, and answers a chosen
// code. A hook may talk back from inside a notice.

#include "controls/frame_loader/load_notice.h"
#include "controls/talk/talk_interfaces.h"
#include "platform/base/global_memory.h"

#include <functional>
#include <vector>

namespace loader_test {

struct RecordedNotice {
    uint32_t total = 0;
    uint32_t chunk = 0;
    bool hadData = false;
    base::HRESULT result = 0;
    std::string errorText;
    uint32_t done = 0;
    int32_t frameIndex = 0;
    controls::LoadKind kind = controls::LoadKind::Frame;
    uint32_t loadId = 0;
};

class NoticeRecorder final : public com::Object<controls::IKavroTalk> {
public:
    static com::ComPtr<NoticeRecorder> Create() { return com::MakeObject<NoticeRecorder>(); }

    base::HRESULT CallControl(uint32_t request, uintptr_t data) override {
        requests.push_back(request);
        if (request != controls::TalkLoadProgress)
            return base::S_OK;
        controls::LoadNotice* notice = controls::TalkRecord<controls::LoadNotice>(data);
        notices.push_back(RecordedNotice{notice->total, notice->chunk, notice->data != 0, notice->result,
                                         notice->errorText, notice->done, notice->frameIndex, notice->kind,
                                         notice->loadId});
        if (notice->data)
            blocks.emplace_back(notice->data);
        if (onNotice)
            onNotice(*notice);
        return answer;
    }

    // The bytes of the last block received.
    std::vector<uint8_t> LastBlockBytes() const {
        if (blocks.empty())
            return {};
        base::GlobalLockGuard lock(blocks.back().Get());
        if (!lock)
            return {};
        return std::vector<uint8_t>(lock.Bytes(), lock.Bytes() + lock.Size());
    }
    // The references held now (the test's own included).
    uint32_t References() {
        AddRef();
        return Release();
    }

    std::vector<uint32_t> requests;
    std::vector<RecordedNotice> notices;
    std::vector<base::GlobalBlock> blocks;
    std::function<void(controls::LoadNotice&)> onNotice;
    base::HRESULT answer = base::S_OK;
};

} // namespace loader_test
