#pragma once
// FrameLoader: turns picture bytes into a frame (a packed DIB of 8 or 24 bits per pixel with its
// colour table, in a movable block) through the picture codecs. One loader serves one load: bytes
// already in memory (DecodeBlob, used for library objects and LoadBlob), a local file read whole,
// or a URL downloaded in the background and decoded as the data arrives. A load can also deliver
// its bytes undecoded (the backdrop's palette files).
//
// Bytes in memory, no owner:
//
//   base::Result<std::unique_ptr<FrameLoader>> loader = FrameLoader::InitFrameLoader(0, LoadKind::Frame);
//   base::Result<base::GlobalBlock> frame = (*loader)->DecodeBlob(bytes); // the loader is spent
//
// A file or URL for a control (the owner), which keeps only the load's id:
//
//   base::Result<std::unique_ptr<FrameLoader>> made =
//       FrameLoader::InitFrameLoader(talk, frameIndex, LoadKind::Frame);
//   uint32_t loadId = (*made)->LoadId(); // matches the notices; AbortRunningLoad(loadId) aborts
//   (*made)->SetLoaderThumbnail(thumbnail);
//   base::Result<LoadStart> start =
//       FrameLoader::LoadFrameSource(std::move(*made), path, Decoding::Progressive);
//
// The owner contract:
// - The owner (an IKavroTalk) is held with one reference from InitFrameLoader until the loader is
//   deleted. It gets every notice of the load as request TalkLoadProgress with a LoadNotice*;
//   the notice carries the loader's LoadId, so a notice can be matched to the load it belongs to.
// - A load that starts ends with exactly one last notice: one with done = 1 (success, or a failed
//   decoding: 0x800403EA, also for a picture that the data left incomplete; 0x800403EE; 0x800403E8),
//   or, for a download that fails or is aborted, one with done = 0 and 0x800403F5. Notices before
//   it have done = 0 and a successful result. No notice follows the last one.
// - The loader deletes itself right after the owner's CallControl for the last notice returns.
//   Owners therefore keep no pointer to a loader: they keep its LoadId and reach a running load
//   through the table of live loads (live_loads.h). (An owner may abort from inside any notice
//   handler; the abort answers S_FALSE there once the last notice is on its way.)
// - The data of the last notice (a picture, or the undecoded bytes) passes to the owner with the
//   call, unlocked, whether the owner uses it or not. Without an owner the loader frees it.
// - LoadFrameSource either fails (nothing started: no notice was sent or will be, and the loader is
//   already deleted) or succeeds with LoadStart::ended = true (a local file: the whole load, its
//   last notice included, ran inside the call) or ended = false (a download: the notices come from
//   the message loop).
//
// Failures are HRESULTs 0x80040000 + code: 1000 no memory, 1001 a local file that cannot be read,
// 1002 not a picture or a failed decoding, 1006 a picture of neither 8 nor 24 bits per pixel, 1013
// a download that cannot be started or that failed.
//
// Interface thread only: downloads report through the thread's message loop.

#include "controls/frame_loader/decode_operation.h"
#include "controls/frame_loader/live_loads.h"
#include "controls/frame_loader/load_notice.h"
#include "controls/talk/talk_interfaces.h"
#include "platform/base/global_memory.h"
#include "platform/base/hresult.h"
#include "platform/base/result.h"
#include "platform/codec/decoder.h"
#include "platform/com/unknown.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace com {
class Module;
}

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

// What a file or URL load does with its bytes: decode them into a frame as they arrive, or
// deliver them as they are in the last notice.
enum class Decoding { Undecoded = 0, Progressive = 1 };

// How LoadFrameSource left a load that started.
struct LoadStart {
    // True when the load ran to its end inside the call (a local file): its last notice was
    // delivered and the loader is deleted. False while a download runs.
    bool ended = false;
    // Of an ended load: the owner's answer to the last notice, or without owner its result.
    base::HRESULT answer = base::S_OK;
};

class DownloadCallback;

class FrameLoader {
public:
    // A new loader without owner for the frame slot frameIndex. 0x800403E8 when no loader can be had.
    [[nodiscard]] static base::Result<std::unique_ptr<FrameLoader>> InitFrameLoader(int32_t frameIndex,
                                                                                    LoadKind kind);
    // A new loader reporting to owner (null for none), which it holds with one reference.
    [[nodiscard]] static base::Result<std::unique_ptr<FrameLoader>>
    InitFrameLoader(IKavroTalk* owner, int32_t frameIndex, LoadKind kind);
    virtual ~FrameLoader();
    FrameLoader(const FrameLoader&) = delete;
    FrameLoader& operator=(const FrameLoader&) = delete;

    // Starts the load of a local file or a URL (path is UTF-8; the rule that tells them apart is
    // in load_path.h). The loader passes to itself: see the owner contract above. A local file
    // that cannot be read fails with 0x800403E9 (0x800403E8 when memory ran out), a download that
    // cannot start with 0x800403F5; neither sends a notice.
    [[nodiscard]] static base::Result<LoadStart> LoadFrameSource(std::unique_ptr<FrameLoader> loader,
                                                                 std::string_view path, Decoding decoding);

    // Finishes a download with the binding's result (success, E_ABORT or a fetcher's failure):
    // the last decoding step or the undecoded bytes, the last notice, and the loader's end. Called
    // by the download callback; does nothing once the last notice went out.
    virtual void CompleteLoad(base::HRESULT bindingResult, std::string_view errorText);
    // Decodes bytes already in memory at once, in one step over all of them, and hands the frame
    // out: the caller owns the block, which comes unlocked. The bytes stay the caller's and are
    // not kept. The loader is spent afterwards (its data freed); delete it. Sends no notice.
    [[nodiscard]] virtual base::Result<base::GlobalBlock> DecodeBlob(std::span<const uint8_t> bytes);
    // One decoding step over the data so far. Does nothing once the picture is decoded or a
    // started decoding has failed. The result is in LastResult(); the finished picture in the
    // notice's data, which the loader frees unless someone takes it (TakePicture).
    virtual void DecodeStep();
    // Reads a local file (a path of this machine) whole into a new unlocked block; the caller owns
    // it. 0x800403E9 when the file cannot be opened or read, 0x800403E8 when no memory (or the
    // file is larger than a load can hold).
    [[nodiscard]] virtual base::Result<base::GlobalBlock> ReadWholeFile(const std::string& fileName);
    // Aborts a running download: its last notice (done = 0, 0x800403F5) reaches the owner before
    // this returns, and so does the loader's end (the pointer dangles afterwards). S_FALSE, with
    // nothing done, when no download is running.
    virtual base::HRESULT AbortLoad();
    // The thumbnail choice for the JPEG decodings; stored for the next decoding that starts.
    virtual void SetLoaderThumbnail(codec::Thumbnail thumbnail);

    // Keeps the server module loaded while a download of this loader runs (one lock on it).
    void KeepModuleWhileDownloading(com::Module* module) { m_module = module; }

    // Forgets the data and frees the decoding and the picture nobody took. Also run by the
    // destructor, which besides releases the owner and stops a download without notice.
    void DestroyFrameLoader();

    // The finished picture, handed over: the caller owns it. Empty until decoded.
    [[nodiscard]] base::GlobalBlock TakePicture();

    const LoadNotice& Notice() const { return m_notice; }
    // A number of this load, unique in the process; also the notices' loadId.
    uint32_t LoadId() const { return m_notice.loadId; }
    codec::Thumbnail Thumbnail() const { return m_thumbnail; }
    base::HRESULT LastResult() const { return m_lastResult; }
    LoaderState State() const { return m_state; }
    // 256 for an 8-bit picture, 0 for 24 bits; known once a step has probed the data.
    int32_t Colours() const { return m_colours; }
    // How far the decoder has read into the data.
    size_t Consumed() const { return m_consumed; }
    bool Decoded() const { return m_decoded; }
    bool Progressive() const { return m_progressive; }
    // Whether a download of this loader is running.
    bool Downloading() const { return m_download != nullptr; }
    // The picture as far as it is decoded (rows not decoded yet are zero), while a progressive
    // decoding runs and after its rows were reported ready (OnPartialRows); null otherwise. Valid
    // until the next step; an owner may draw it from an intermediate notice.
    const codec::Frame* PartialPicture() const;

protected:
    FrameLoader(IKavroTalk* owner, int32_t frameIndex, LoadKind kind);

    // Rows of the picture were decoded since the last step reported any (the decoder's RowsReady):
    // the partial picture is there for the owner to show. Overridden by loaders that draw it.
    virtual void OnPartialRows();
    // Whether a picture of this depth, decoded by this operation, becomes a frame: 8 or 24 bits.
    virtual bool AcceptsDepth(int bitCount, DecodeOperation operation) const;
    // The block a finished picture is handed over in: the frame as decoded. 0x800403E8 when no
    // memory.
    [[nodiscard]] virtual base::Result<base::GlobalBlock> FrameBlockOf(codec::Frame frame);

private:
    friend class DownloadCallback;
    class EntryGuard;

    [[nodiscard]] base::Result<LoadStart> LoadLocalFile(const std::string& path);
    [[nodiscard]] base::HRESULT StartDownload(const std::string& url);
    // A chunk of a download arrived: appended, decoded on, reported.
    void AppendLoaderData(std::span<const uint8_t> bytes);
    // The download stops before its binding does: the picture is complete or the decoding failed
    // (failure S_OK: the decoding's result), or no memory is left for the data (the failure).
    void EndDownloadEarly(base::HRESULT failure);
    // The result of a decoding load that has all its data (or whatever it got).
    void SettleDecodedResult();
    // Puts the undecoded bytes into the notice, sized exactly.
    void DeliverUndecodedData();
    // Sends the notice (to the owner, when there is one); answers the owner's answer or the result.
    base::HRESULT SendNotice();
    // Sends the last notice, hands its data over and marks the load ended.
    base::HRESULT SendLastNotice();

    [[nodiscard]] bool GrowData(size_t count);
    [[nodiscard]] bool StartDecoding(std::span<const uint8_t> data);
    void RunDecoding(std::span<const uint8_t> data);
    void FailDecoding(base::HRESULT result);

    // The download of a URL load while it runs.
    std::unique_ptr<DownloadCallback> m_download;
    LoadNotice m_notice;
    // The decoding in progress, made by the first step; it stands where the imaging request of
    // the outside library stood.
    std::unique_ptr<codec::Decoder> m_decoder;
    codec::Thumbnail m_thumbnail = codec::Thumbnail::None;
    // The decoding the picture in progress gets.
    DecodeOperation m_operation = DecodeOperation::General;
    base::HRESULT m_lastResult = base::S_OK;
    // The bytes received so far: borrowed from the caller of DecodeBlob, or held in m_data (its
    // first m_dataSize bytes; the block grows ahead of the data).
    std::span<const uint8_t> m_blob;
    base::GlobalBlock m_data;
    size_t m_dataSize = 0;
    // The block the last notice carries (the finished picture or the undecoded bytes) until it is
    // taken.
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
    // Rows were reported ready by the step that ran last.
    bool m_rowsReady = false;
    com::ComPtr<IKavroTalk> m_owner;
    com::Module* m_module = nullptr;

    // The last notice went out; nothing is sent any more.
    bool m_ended = false;
    // Calls from outside (callbacks, AbortLoad) in progress; the loader is deleted when the last
    // of them returns after the load ended.
    int m_entryDepth = 0;
    // The loader's ownership of itself while a download runs.
    std::unique_ptr<FrameLoader> m_self;
};

// Decodes one picture held in memory with a loader of its own: InitFrameLoader, DecodeBlob and
// deleting the loader. The caller owns the frame's block.
[[nodiscard]] base::Result<base::GlobalBlock> DecodePictureBlob(std::span<const uint8_t> bytes);

} // namespace controls
