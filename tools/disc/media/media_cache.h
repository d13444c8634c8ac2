#pragma once
// Media files kept between builds in a cache folder, each under the hash of its recipe's text
// (and of the maker's version), so a build makes only the files whose recipe changed:
//
//   <cache>/<16 hex digits>/<file name>
//
// A file is made in a scratch folder beside its entry and renamed into place when whole, so an
// interrupted build never leaves a partial file where a later build would take it.

#include "tools/disc/content/disc_content.h"

#include "platform/base/result.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace disc {

// Changes whenever the frames, sound or encoding the maker produces change, so cached files of
// an older maker are not reused.
constexpr std::string_view kMediaMakerVersion = "media maker 1";

uint64_t MediaKey(const MediaSource& source);

class MediaCache {
public:
    explicit MediaCache(std::string folder) : m_folder(std::move(folder)) {}

    // The path of the finished file for the source, made now when the cache lacks it; made says
    // which.
    [[nodiscard]] base::Result<std::string> Provide(const MediaSource& source, bool& made,
                                                    std::string& diagnostic);

private:
    std::string m_folder;
};

} // namespace disc
