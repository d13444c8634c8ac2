/*
 * Reads the scheme of a URL and rewrites the URL into the form libcurl is given. TransferUrl asks
 * UrlScheme first; anything but a file URL only has its unsuitable bytes encoded. A file URL is
 * stripped to its path and decoded, and a Windows-style path is then resolved on this machine and
 * encoded again as a new file URL.
 */
#include "platform/net/url_text.h"

#include <algorithm>

#include "platform/base/ascii.h"
#include "platform/base/path_resolver.h"
#include "platform/net/net_result.h"

namespace net {

namespace {

bool IsAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    c = base::LowerAscii(c);
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Percent-encodes what libcurl refuses or a server would misread; everything else is kept, so an
// already encoded URL passes unchanged.
std::string EncodeForTransfer(std::string_view text, bool encodePercent) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // With encodePercent the text is a plain file name, where '%', '#' and '?' are ordinary
        // characters: "A#1.GIF" becomes "A%231.GIF". In a URL they already have a meaning and are
        // kept.
        if (byte == ' ' || byte >= 0x80 || (encodePercent && (byte == '%' || byte == '#' || byte == '?'))) {
            out.push_back('%');
            out.push_back(kHex[byte >> 4]);
            out.push_back(kHex[byte & 0x0F]);
        } else {
            out.push_back(c);
        }
    }
    return out;
}

std::string PercentDecode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // A '%' without two hex digits after it stays as it is, so "100%" is unchanged; "%41"
        // gives 4 * 16 + 1 = 65, 'A'.
        if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
            HexValue(text[i + 2]) >= 0) {
            out.push_back(static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2])));
            i += 2;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

bool StartsWithDrive(std::string_view path) {
    return path.size() >= 2 && IsAsciiLetter(path[0]) && path[1] == ':';
}

} // namespace

std::optional<std::string> UrlScheme(std::string_view url) {
    if (url.empty() || !IsAsciiLetter(url[0]))
        return std::nullopt;
    size_t end = 1;
    while (end < url.size() && (IsAsciiLetter(url[end]) || (url[end] >= '0' && url[end] <= '9') ||
                                url[end] == '+' || url[end] == '-' || url[end] == '.'))
        ++end;
    // For "C:" the scan stops with end at 1, so a drive letter is turned away here.
    if (end < 2 || end >= url.size() || url[end] != ':')
        return std::nullopt;
    std::string scheme;
    for (size_t i = 0; i < end; ++i)
        scheme.push_back(base::LowerAscii(url[i]));
    return scheme;
}

base::Result<std::string> TransferUrl(std::string_view url) {
    std::optional<std::string> scheme = UrlScheme(url);
    if (!scheme || *scheme != "file")
        return EncodeForTransfer(url, false);

    // "file:" then "//" and an optional "localhost" host; what follows is the path.
    std::string_view rest = url.substr(5);
    if (rest.substr(0, 2) == "//") {
        rest.remove_prefix(2);
        constexpr std::string_view kLocalHost = "localhost";
        if (rest.size() >= kLocalHost.size() &&
            std::equal(kLocalHost.begin(), kLocalHost.end(), rest.begin(),
                       [](char a, char b) { return a == base::LowerAscii(b); }) &&
            (rest.size() == kLocalHost.size() || rest[kLocalHost.size()] == '/'))
            rest.remove_prefix(kLocalHost.size());
    }
    std::string path = PercentDecode(rest);
    std::string_view windowsPath = path;
    if (windowsPath.size() >= 3 && windowsPath[0] == '/' && StartsWithDrive(windowsPath.substr(1)))
        windowsPath.remove_prefix(1);
    // With neither drive nor backslash the path is native already, and the original URL is used
    // rather than the decoded path, so its escapes survive.
    if (!StartsWithDrive(windowsPath) && path.find('\\') == std::string::npos)
        return EncodeForTransfer(url, false);

    base::Result<std::string> resolved = base::ResolvePath(windowsPath);
    if (!resolved)
        return base::Failure{INET_E_RESOURCE_NOT_FOUND};
    std::string local = *resolved;
    if (local.empty() || local[0] != '/')
        return base::Failure{INET_E_RESOURCE_NOT_FOUND};
    return "file://" + EncodeForTransfer(local, true);
}

} // namespace net
