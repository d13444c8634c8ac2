#pragma once
// Four-character format codes: what the probe reports so that the frame loader can choose its
// decoding path. The four characters are kept in file order, as they sit in the compression
// field of the probe's header (first character in the lowest byte).

#include <cstdint>
#include <string>

namespace codec {

struct FormatCode {
    uint32_t value = 0;

    static constexpr FormatCode From(const char (&text)[5]) {
        return FormatCode{uint32_t(uint8_t(text[0])) | (uint32_t(uint8_t(text[1])) << 8) |
                          (uint32_t(uint8_t(text[2])) << 16) | (uint32_t(uint8_t(text[3])) << 24)};
    }
    std::string Text() const {
        std::string text(4, ' ');
        for (int i = 0; i < 4; ++i)
            text[i] = char((value >> (8 * i)) & 0xFF);
        return text;
    }
    friend constexpr bool operator==(FormatCode, FormatCode) = default;
};

// JPEG: baseline sequential, extended sequential (12-bit, arithmetic, ...), progressive.
constexpr FormatCode kFormatJpeg = FormatCode::From("JPEG");
constexpr FormatCode kFormatJpegExtended = FormatCode::From("JPGE");
constexpr FormatCode kFormatJpegProgressive = FormatCode::From("PJPG");
// GIF: first image not interlaced, interlaced, or not yet reached by the data probed.
constexpr FormatCode kFormatGif = FormatCode::From("GIFN");
constexpr FormatCode kFormatGifInterlaced = FormatCode::From("GIFI");
constexpr FormatCode kFormatGifUndetermined = FormatCode::From("GIFu");
// TIFF: LZW-compressed, JPEG-compressed, anything else (none, PackBits, Deflate, fax, ...).
constexpr FormatCode kFormatTiffLzw = FormatCode::From("TIFL");
constexpr FormatCode kFormatTiffJpeg = FormatCode::From("TIFJ");
constexpr FormatCode kFormatTiff = FormatCode::From("TIFF");
constexpr FormatCode kFormatPng = FormatCode::From("PNGN");
constexpr FormatCode kFormatPngInterlaced = FormatCode::From("PNGI");
// TGA: uncompressed or run-length encoded.
constexpr FormatCode kFormatTga = FormatCode::From("TGAU");
constexpr FormatCode kFormatTgaRle = FormatCode::From("TGAR");
constexpr FormatCode kFormatPcx = FormatCode::From("PCXR");
// PC Paint / Pictor: packed in run-length blocks or stored plain.
constexpr FormatCode kFormatPic = FormatCode::From("PICR");
constexpr FormatCode kFormatPicPlain = FormatCode::From("PICU");
constexpr FormatCode kFormatBmp = FormatCode::From("BMPF");

} // namespace codec
