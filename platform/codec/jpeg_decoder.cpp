// JPEG through libjpeg-turbo with a suspending data source: when the bytes run out before the
// picture is whole, the library stops where it can resume, and the next push goes on from there.
// Grey pictures become 8-bit frames with a grey table, colour ones 24-bit BGR, CMYK and YCCK
// 32-bit CMYK (for the text loader's own conversion). Thumbnails use the library's scaling.

#include "platform/codec/bytes.h"
#include "platform/codec/formats.h"

#include <cstdio>

#include <jerror.h>
#include <jpeglib.h>

#include <csetjmp>
#include <cstdio>

namespace codec {
namespace {

// A progressive picture with more scans than this is taken as hostile (each scan costs a pass
// over the whole coefficient buffer).
constexpr int kMaxScans = 500;
// 512 MiB, or 536,870,912 bytes, which still fits where long has 32 bits.
constexpr long kMaxLibraryMemory = 512L << 20;

// pub must stay the first member: the library hands back a pointer to it, and the callbacks cast
// that pointer to the whole struct to reach jump.
struct ErrorManager {
    jpeg_error_mgr pub;
    jmp_buf jump;
};

class JpegBackend;

// As with ErrorManager, pub must come first for the cast in Self; self leads the static callbacks
// back to their decoder.
struct SourceManager {
    jpeg_source_mgr pub;
    JpegBackend* self;
};

class JpegBackend final : public DecoderBackend {
public:
    // The error manager is attached before the library object exists, since creating that object
    // can itself report an error.
    explicit JpegBackend(const DecodeOptions& options) : m_options(options) {
        m_decompress.err = jpeg_std_error(&m_errors.pub);
        m_errors.pub.error_exit = OnError;
        m_errors.pub.emit_message = OnMessage;
        m_progress.progress_monitor = OnProgress;
    }
    ~JpegBackend() override {
        if (m_created)
            jpeg_destroy_decompress(&m_decompress);
    }

    // Each call passes the picture from its first byte, not just the new part, as m_position is an
    // offset into data. Bytes still owed to an earlier skip are dropped first: with 70 owed and 50
    // unread, the position moves on by 50 and 20 stay owed.
    DecodeStatus Decode(std::span<const uint8_t> data, DataComplete complete) override {
        m_complete = complete == DataComplete::Yes;
        uint64_t skip = std::min<uint64_t>(m_pendingSkip, data.size() - m_position);
        m_position += size_t(skip);
        m_pendingSkip -= skip;
        m_rowsChanged = false;
        DecodeStatus status = Run(data);
        return status;
    }

    bool Complete() const { return m_complete; }
    bool AllRowsDone() const { return m_stage == Stage::Finish; }
    void AddPendingSkip(uint64_t count) { m_pendingSkip += count; }

private:
    // Where the next call resumes. A stage advances only after its library call has succeeded, so
    // a suspended call is made again.
    enum class Stage { Create, Header, Start, Rows, Finish, Done };

    // libjpeg reports errors by a long jump back here; nothing with a destructor lives between
    // this frame and the library.
    DecodeStatus Run(std::span<const uint8_t> data) {
        // Set anew on each call, because a jump is valid only while the frame that called setjmp
        // is still running. It gives 0 here and 1 when a callback jumps back.
        if (setjmp(m_errors.jump)) {
            return Fail(m_error ? m_error : kInvalidPicture);
        }
        if (m_stage == Stage::Create) {
            // Creation clears the struct except for its error manager and client data, so the
            // memory limit, progress monitor and source must be set after it.
            jpeg_create_decompress(&m_decompress);
            m_created = true;
            m_decompress.mem->max_memory_to_use = kMaxLibraryMemory;
            m_decompress.progress = &m_progress;
            m_source.pub.init_source = [](j_decompress_ptr) {};
            m_source.pub.fill_input_buffer = OnFill;
            m_source.pub.skip_input_data = OnSkip;
            m_source.pub.resync_to_restart = jpeg_resync_to_restart;
            m_source.pub.term_source = [](j_decompress_ptr) {};
            m_source.self = this;
            m_decompress.src = &m_source.pub;
            m_stage = Stage::Header;
        }
        // The library holds a raw pointer into the input, but the caller's bytes may have moved
        // since the last call, so it is rebuilt from the saved offset.
        m_source.pub.next_input_byte = data.data() + m_position;
        // While a skip is still owed the buffer is shown as empty, so that the library asks for
        // more instead of reading bytes it meant to pass over.
        m_source.pub.bytes_in_buffer = m_pendingSkip ? 0 : data.size() - m_position;
        DecodeStatus status = Step();
        m_position = size_t(m_source.pub.next_input_byte - data.data());
        return status;
    }

    // The stages run on from one to the next, so a single call with the whole picture can go from
    // header to finish.
    DecodeStatus Step() {
        if (m_stage == Stage::Header) {
            int header = jpeg_read_header(&m_decompress, TRUE);
            if (header == JPEG_SUSPENDED)
                return Waiting();
            if (header != JPEG_HEADER_OK)
                return Fail();
            // Output settings must be chosen between reading the header and starting
            // decompression, which acts on them.
            if (!Configure())
                return Fail(m_error ? m_error : kInvalidPicture);
            m_stage = Stage::Start;
        }
        if (m_stage == Stage::Start) {
            // For a picture of several scans this reads them all before any row comes out, so it
            // may suspend many times.
            if (!jpeg_start_decompress(&m_decompress))
                return Waiting();
            // The library writes rows straight into the frame, so a size or depth other than the
            // one allocated would overrun it. Three components, for example, must meet a 24-bit
            // frame.
            if (m_decompress.output_width != JDIMENSION(m_frame.Width()) ||
                m_decompress.output_height != JDIMENSION(m_frame.Height()) ||
                m_decompress.output_components * 8 != m_frame.BitCount())
                return Fail();
            m_stage = Stage::Rows;
        }
        if (m_stage == Stage::Rows) {
            // output_scanline is kept by the library across suspensions, so the loop resumes at
            // the first row not yet written.
            while (m_decompress.output_scanline < m_decompress.output_height) {
                JSAMPROW row = m_frame.Row(int(m_decompress.output_scanline));
                if (jpeg_read_scanlines(&m_decompress, &row, 1) == 0)
                    return Waiting();
                m_rowsChanged = true;
            }
            m_stage = Stage::Finish;
        }
        // All rows are in the frame by now; what remains is reading up to the end marker. OnFill
        // relies on this stage being set before the call.
        if (m_stage == Stage::Finish) {
            if (!jpeg_finish_decompress(&m_decompress))
                return Waiting();
            m_stage = Stage::Done;
        }
        return DecodeStatus::Finished;
    }

    // Running out of input is a failure once the data is complete. Before that, the answer depends
    // on whether this very call wrote a row.
    DecodeStatus Waiting() {
        if (m_complete)
            return Fail();
        return m_rowsChanged ? DecodeStatus::RowsReady : DecodeStatus::NeedMoreData;
    }

    bool Configure() {
        // The limit applies to the full size even for a thumbnail. The product needs 64 bits:
        // 65,500 x 65,500 is 4,290,250,000.
        int64_t fullArea = int64_t(m_decompress.image_width) * int64_t(m_decompress.image_height);
        if (fullArea > m_options.maxArea)
            return false;
        int bitCount = 24;
        switch (m_decompress.jpeg_color_space) {
        case JCS_GRAYSCALE:
            m_decompress.out_color_space = JCS_GRAYSCALE;
            bitCount = 8;
            break;
        // The library turns YCCK into CMYK but offers no conversion from either to RGB.
        case JCS_CMYK:
        case JCS_YCCK:
            m_decompress.out_color_space = JCS_CMYK;
            bitCount = 32;
            break;
        default:
            m_decompress.out_color_space = JCS_EXT_BGR;
            break;
        }
        m_decompress.scale_num = 1;
        // The thumbnail names give the share of the area, the denominators the share of each side:
        // Sixteenth divides both sides by 4, so 4000 x 3000 becomes 1000 x 750.
        switch (m_options.thumbnail) {
        case Thumbnail::Quarter:
            m_decompress.scale_denom = 2;
            break;
        case Thumbnail::Sixteenth:
            m_decompress.scale_denom = 4;
            break;
        case Thumbnail::SixtyFourth:
            m_decompress.scale_denom = 8;
            break;
        default:
            m_decompress.scale_denom = 1;
            break;
        }
        // Gives the scaled size before decompression starts, so that the frame can be allocated.
        // Sides round up: 1001 at one eighth gives 126.
        jpeg_calc_output_dimensions(&m_decompress);
        if (!MakeFrame(int(m_decompress.output_width), int(m_decompress.output_height), bitCount,
                       m_options.maxArea))
            return false;
        // Entry i is the grey of level i, so the decoded samples serve as indices unchanged.
        if (bitCount == 8) {
            std::span<RgbQuad> table = m_frame.ColourTable();
            for (int i = 0; i < kColourTableEntries; ++i)
                table[size_t(i)] = RgbQuad{uint8_t(i), uint8_t(i), uint8_t(i), 0};
        }
        return true;
    }

    static JpegBackend* Self(j_decompress_ptr decompress) {
        return reinterpret_cast<SourceManager*>(decompress->src)->self;
    }

    // The library requires that this handler never return; its stock one ends the process.
    static void OnError(j_common_ptr common) {
        longjmp(reinterpret_cast<ErrorManager*>(common->err)->jump, 1);
    }

    // Warnings that mean the entropy-coded data is damaged end the decode as a failure; the
    // library would otherwise paint the rest grey and call it a success.
    static void OnMessage(j_common_ptr common, int level) {
        // Negative levels are warnings, the rest trace messages. Warnings other than the three
        // below are ignored and decoding goes on.
        if (level >= 0)
            return;
        int code = common->err->msg_code;
        if (code == JWRN_HIT_MARKER || code == JWRN_HUFF_BAD_CODE || code == JWRN_JPEG_EOF)
            longjmp(reinterpret_cast<ErrorManager*>(common->err)->jump, 1);
    }

    static void OnProgress(j_common_ptr common) {
        // The common struct also serves compressors, so the kind is checked before the cast. Scan
        // 501 is the first to be refused.
        if (common->is_decompressor &&
            reinterpret_cast<j_decompress_ptr>(common)->input_scan_number > kMaxScans)
            longjmp(reinterpret_cast<ErrorManager*>(common->err)->jump, 1);
    }

    // The bytes so far are used up. Suspend while more may come; once the data is complete a
    // missing end marker after the last row is supplied, anything else missing is an error.
    static boolean OnFill(j_decompress_ptr decompress) {
        static const JOCTET kEndOfImage[2] = {0xFF, JPEG_EOI};
        JpegBackend* self = Self(decompress);
        // FALSE tells the library to suspend; its current call then returns to Step, which reports
        // through Waiting.
        if (!self->Complete())
            return FALSE;
        if (self->AllRowsDone()) {
            decompress->src->next_input_byte = kEndOfImage;
            decompress->src->bytes_in_buffer = 2;
            return TRUE;
        }
        longjmp(reinterpret_cast<ErrorManager*>(decompress->err)->jump, 1);
    }

    // A skip cannot suspend, so whatever reaches past the buffer is noted for later calls.
    // Skipping 100 bytes with 30 left uses up the 30 and leaves 70 owed.
    static void OnSkip(j_decompress_ptr decompress, long count) {
        if (count <= 0)
            return;
        jpeg_source_mgr* source = decompress->src;
        if (size_t(count) <= source->bytes_in_buffer) {
            source->next_input_byte += count;
            source->bytes_in_buffer -= size_t(count);
            return;
        }
        Self(decompress)->AddPendingSkip(uint64_t(count) - source->bytes_in_buffer);
        source->next_input_byte += source->bytes_in_buffer;
        source->bytes_in_buffer = 0;
    }

    DecodeOptions m_options;
    // Holds pointers to the members below, and m_source points back to this object, so a decoder
    // must stay at one address once decoding has begun.
    jpeg_decompress_struct m_decompress{};
    ErrorManager m_errors{};
    SourceManager m_source{};
    jpeg_progress_mgr m_progress{};
    // Guards the destructor, as a backend may be dropped before Decode ever created the library
    // object.
    bool m_created = false;
    Stage m_stage = Stage::Create;
    // Offset of the first byte the library has not consumed.
    size_t m_position = 0;
    uint64_t m_pendingSkip = 0;
    bool m_complete = false;
    bool m_rowsChanged = false;
};

// C4, C8 and CC lie within the range but are not frame headers: they define Huffman tables, are
// reserved, and set arithmetic conditioning.
bool IsStartOfFrame(uint8_t marker) {
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

} // namespace

// Reads size, depth and kind from the marker segments alone, without the library. The third
// signature byte already belongs to the next marker, which is why the walk starts at position 2.
ProbeResult ProbeJpeg(std::span<const uint8_t> data, DataComplete complete) {
    static constexpr uint8_t kStartOfImage[3] = {0xFF, 0xD8, 0xFF};
    SignatureMatch match = MatchSignature(data, kStartOfImage, sizeof kStartOfImage);
    if (match == SignatureMatch::No)
        return NotRecognised();
    // Walk the marker segments up to the frame header; each step moves on by at least one byte.
    uint64_t position = 2;
    while (true) {
        if (!HasBytes(data, position, 2))
            return NeedMoreOrNot(complete);
        if (data[size_t(position)] != 0xFF)
            return NotRecognised();
        uint8_t marker = data[size_t(position) + 1];
        // Any number of FF fill bytes may precede a marker, so only one is passed and the next is
        // tried as the prefix.
        if (marker == 0xFF) {
            position += 1;
            continue;
        }
        // These markers stand alone, with no length after them.
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            position += 2;
            continue;
        }
        // A second start, an end, scan data or a stuffed zero before any frame header rules the
        // picture out.
        if (marker == 0xD8 || marker == 0xD9 || marker == 0xDA || marker == 0x00)
            return NotRecognised();
        if (!HasBytes(data, position + 2, 2))
            return NeedMoreOrNot(complete);
        // The length counts its own two bytes but not the marker, hence the minimum of 2 and the
        // extra 2 in the step: a segment at 2 with length 16 leads to 20.
        uint16_t length = LoadU16BE(data.data() + position + 2);
        if (length < 2)
            return NotRecognised();
        if (IsStartOfFrame(marker)) {
            if (!HasBytes(data, position + 4, 6))
                return NeedMoreOrNot(complete);
            // A precision byte, then height, width and component count: 08 01 E0 02 80 03 is 640 x
            // 480 with three components, so 24 bits.
            const uint8_t* frame = data.data() + position + 4;
            int height = LoadU16BE(frame + 1);
            int width = LoadU16BE(frame + 3);
            int components = frame[5];
            if (width == 0 || height == 0)
                return NotRecognised();
            int bitCount = components == 1 ? 8 : components == 3 ? 24 : components == 4 ? 32 : 0;
            if (bitCount == 0)
                return NotRecognised();
            // C0 is baseline, and C2, C6, CA and CE are the progressive kinds; every other frame
            // type is reported as extended.
            FormatCode format = kFormatJpegExtended;
            if (marker == 0xC0)
                format = kFormatJpeg;
            else if (marker == 0xC2 || marker == 0xC6 || marker == 0xCA || marker == 0xCE)
                format = kFormatJpegProgressive;
            return Recognised(width, height, true, bitCount, format);
        }
        position += 2 + uint64_t(length);
    }
}

// The probed information is not needed, as the backend reads the header again itself.
std::unique_ptr<DecoderBackend> MakeJpegBackend(const PictureInfo&, const DecodeOptions& options) {
    return std::make_unique<JpegBackend>(options);
}

} // namespace codec
