#pragma once
// The program and libraries a disc folder carries beside its media, so the program runs from
// the folder as from its disc (it finds the control libraries beside itself). One table says
// which; each is copied from the build's binaries folder when it has been built.

#include "platform/base/result.h"

#include <string>
#include <string_view>
#include <vector>

namespace disc {

struct DiscBinary {
    std::string_view file;
    std::string_view role;
};

inline constexpr DiscBinary kDiscBinaries[] = {
    {"tavelin", "the tutorial program"},
    {"libkavrort.so", "the runtime every part of the program shares"},
    {"libKavro200.so", "the graphics controls"},
    {"libKavroTxt.so", "the text control"},
};

struct CopiedBinaries {
    std::vector<std::string> copied;
    // Not in the binaries folder: not built (yet).
    std::vector<std::string> missing;
};

[[nodiscard]] base::Result<CopiedBinaries>
CopyDiscBinaries(const std::string& binariesFolder, const std::string& discFolder, std::string& diagnostic);

} // namespace disc
