#pragma once
// The help engine the program shows its help file through: a topic by its context number, or
// the finder with the file's contents. The shell layer provides the real engine; tests record.
//
// Interface thread only.

#include <cstdint>
#include <string_view>

namespace forms {

enum class HelpCommand : uint32_t {
    Context = 1, // the topic whose context number is the data
    Finder = 11, // the help finder
};

class HelpEngine {
public:
    virtual ~HelpEngine() = default;
    // `owner` is the window the help belongs to (0: none). What the engine reports of a missing
    // file is its own business; the caller goes on either way.
    virtual void ShowHelp(uint32_t owner, std::string_view file, HelpCommand command, uint32_t data) = 0;
};

} // namespace forms
