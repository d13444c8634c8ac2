#pragma once
// Failure codes of the codec layer: the imaging engine's bare codes, so callers pass them on
// (or wrap them as 0x80040000 + code) without translation.

#include "platform/base/result.h"

namespace codec {

// No memory for a frame or a work buffer.
constexpr base::Code kOutOfMemory = 1000;
// The data is not a picture we recognise, or decoding it failed.
constexpr base::Code kInvalidPicture = 1002;
// The image has a depth the operation cannot take.
constexpr base::Code kUnsupportedDepth = 1006;
// An argument of the call itself is wrong (sizes that do not match, a colour count out of range).
constexpr base::Code kBadParameter = 1017;

} // namespace codec
