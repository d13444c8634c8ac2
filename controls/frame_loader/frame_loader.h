#pragma once
// FrameLoader: turns picture bytes into a frame (a packed DIB of 8 or 24 bits per pixel with its
// colour table, in a movable block) through the picture codecs. One loader serves one load:
// bytes already in memory (DecodeBlob, used for library objects), and later local files and
// downloads, decoded as the data arrives.
//
// A decoding runs in steps. The first step probes the data and chooses the decoding by the
// picture's format code (decode_operation.h); every step pushes the bytes that arrived since the
// last one to the decoder; the step that completes the picture puts it into the notice.
//
//   base::Result<std::unique_ptr<FrameLoader>> loader = FrameLoader::InitFrameLoader(0, LoadKind::Frame);
//   base::Result<base::GlobalBlock> frame = (*loader)->DecodeBlob(bytes);   // the loader is spent
//
// Failures are HRESULTs 0x80040000 + code: 1000 no memory, 1002 not a picture or a failed
// decoding, 1006 a picture of neither 8 nor 24 bits per pixel.
//
// Interface thread only.

#include "controls/frame_loader/load_notice.h"
#include "platform/base/global_memory.h"
#include "platform/base/hresult.h"
#include "platform/base/result.h"
#include "platform/codec/decoder.h"

#include <cstdint>
#include <memory>
#include <span>

namespace controls {

// HRESULTs of a load.
constexpr base::HRESULT kLoadOutOfMemory = base::Hr(0x800403E8);
constexpr base::HRESULT kLoadFileNotFound = base::Hr(0x800403E9);
constexpr base::HRESULT kLoadInvalidPicture = base::Hr(0x800403EA);
constexpr base::HRESULT kLoadUnsupportedDepth = base::Hr(0x800403EE);
constexpr base::HRESULT kLoadAsyncFailed = base::Hr(0x800403F5);

enum class LoaderState : int32_t {
    NotStarted = 0,
    // The decoding is set up and has not run yet.
    Ready = 10,
    Running = 15,
};

class FrameLoader {
public:
    // A new loader for the control's frame slot frameIndex. 0x800403E8 when no loader can be had.
    [[nodiscard]] static base::Result<std::unique_ptr<FrameLoader>> InitFrameLoader(int32_t frameIndex,
                                                                                    LoadKind kind);
    virtual ~FrameLoader();
    FrameLoader(const FrameLoader&) = delete;
    FrameLoader& operator=(const FrameLoader&) = delete;

    // Decodes bytes already in memory at once, in one step over all of them, and hands the frame
    // out: the caller owns the block, which comes unlocked. The bytes stay the caller's and are
    // not kept. The loader is spent afterwards (its data freed); delete it.
    [[nodiscard]] virtual base::Result<base::GlobalBlock> DecodeBlob(std::span<const uint8_t> bytes);
    // One decoding step over the data so far. Does nothing once the picture is decoded or a
    // started decoding has failed. The result is in LastResult(); the finished picture in the
    // notice's data, which the loader frees unless someone takes it (TakePicture).
    virtual void DecodeStep();
    // The thumbnail choice for the JPEG decodings; stored for the next decoding that starts.
    virtual void SetLoaderThumbnail(codec::Thumbnail thumbnail);

    // Forgets the data and frees the decoding and the picture nobody took. Also run by the
    // destructor.
    void DestroyFrameLoader();

    // The finished picture, handed over: the caller owns it. Empty until decoded.
    [[nodiscard]] base::GlobalBlock TakePicture();

    const LoadNotice& Notice() const { return m_notice; }
    codec::Thumbnail Thumbnail() const { return m_thumbnail; }
    base::HRESULT LastResult() const { return m_lastResult; }
    LoaderState State() const { return m_state; }
    // 256 for an 8-bit picture, 0 for 24 bits; known once a step has probed the data.
    int32_t Colours() const { return m_colours; }
    // How far the decoder has read into the data.
    size_t Consumed() const { return m_consumed; }
    bool Decoded() const { return m_decoded; }
    bool Progressive() const { return m_progressive; }

protected:
    FrameLoader(int32_t frameIndex, LoadKind kind);

    // The bytes received so far. A blob is decoded where it lies; loads from files and downloads
    // will keep their own growing block here.
    std::span<const uint8_t> DataBytes() const { return m_blob; }

private:
    [[nodiscard]] bool StartDecoding(std::span<const uint8_t> data);
    void RunDecoding(std::span<const uint8_t> data);
    void FailDecoding(base::HRESULT result);

    LoadNotice m_notice;
    // The decoding in progress, made by the first step; it stands where the imaging request of
    // the outside library stood.
    std::unique_ptr<codec::Decoder> m_decoder;
    codec::Thumbnail m_thumbnail = codec::Thumbnail::None;
    base::HRESULT m_lastResult = base::S_OK;
    // The bytes received so far (borrowed from the caller of DecodeBlob).
    std::span<const uint8_t> m_blob;
    // The finished picture, until it is taken.
    base::GlobalBlock m_picture;
    LoaderState m_state = LoaderState::NotStarted;
    int32_t m_colours = 0;
    size_t m_consumed = 0;
    bool m_decoded = false;
    // Decode while the data arrives (true) or deliver the bytes undecoded (false).
    bool m_progressive = false;
    // Whether every byte of the load is in the data: then a decoder never waits for more.
    bool m_dataComplete = false;
    // A started decoding failed; steps do nothing more.
    bool m_failed = false;
};

// Decodes one picture held in memory with a loader of its own: InitFrameLoader, DecodeBlob and
// deleting the loader. The caller owns the frame's block.
[[nodiscard]] base::Result<base::GlobalBlock> DecodePictureBlob(std::span<const uint8_t> bytes);

} // namespace controls
