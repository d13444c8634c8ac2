#pragma once
// Small text helpers for URLs: the scheme, and the form of a URL that libcurl is given.

#include <optional>
#include <string>
#include <string_view>

#include "platform/base/result.h"

namespace net {

// The scheme in lower case ("http" for "HTTP://host/"), or none when the text does not start
// with a scheme of two or more characters followed by ':' (a drive letter such as "C:" is no
// scheme).
std::optional<std::string> UrlScheme(std::string_view url);

// The URL as the transfer library takes it: spaces and bytes from 0x80 up are percent-encoded.
// A file URL whose path is a Windows-style path ("file:///C:/PICS/A.GIF", "file://D:\A.BMP") is
// resolved to the path of this machine first (drive mount points, names matched without regard
// to case); such a path that cannot be resolved fails with INET_E_RESOURCE_NOT_FOUND.
[[nodiscard]] base::Result<std::string> TransferUrl(std::string_view url);

} // namespace net
