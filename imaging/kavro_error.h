#pragma once
// The bare error codes of the graphics engine and the graphics controls. Engine functions fail
// with them as base::Result failures; the controls turn them into HRESULTs (0x80040000 + code)
// with error information when they report them.

namespace imaging {

enum KavroError : int {
    ErrOutOfMemory = 1000,
    ErrFileNotFound = 1001,
    ErrInvalidDib = 1002,
    ErrUndefinedGroup = 1003,
    ErrUndefinedObject = 1004,
    ErrIndexOutOfRange = 1005,
    ErrUnsupportedColorDepth = 1006,
    ErrRtfParse = 1007,
    ErrNoObjectLibrary = 1008,
    ErrReadingFile = 1009,
    ErrCommunicating = 1010,
    ErrInvalidBundle = 1011,
    ErrInvalidFrame = 1012,
    ErrAsyncLoad = 1013,
    ErrInvalidUserId = 1014,
    ErrInvalidLinkType = 1015,
    ErrFindNextWithoutFirst = 1016,
    ErrBadParameter = 1017,
};

constexpr int kNoError = 0;

} // namespace imaging
