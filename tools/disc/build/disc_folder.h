#pragma once
// The disc folder is built whole beside its final place and only then put there: a scratch
// folder "<out>.building-<pid>" is filled, and swapped with the old disc in one rename (or
// renamed to <out> when there is none). A failed build removes its scratch folder and leaves
// the old disc as it was. The builder replaces only a folder it made itself (it carries the
// marker file below) or an empty one, never any other folder it is pointed at.

#include "platform/base/result.h"

#include <string>

namespace disc {

inline constexpr const char* kDiscMarkerFile = ".tavelin-disc";

class DiscFolder {
public:
    // Fails when out exists but is not a disc folder this builder made, nor empty.
    [[nodiscard]] static base::Result<DiscFolder> Begin(const std::string& out, std::string& diagnostic);
    ~DiscFolder();
    DiscFolder(DiscFolder&& other) noexcept;
    DiscFolder(const DiscFolder&) = delete;
    DiscFolder& operator=(const DiscFolder&) = delete;
    DiscFolder& operator=(DiscFolder&&) = delete;

    // The scratch folder the build fills.
    const std::string& Scratch() const { return m_scratch; }
    // Puts the scratch folder in place of the old disc; afterwards the scratch folder is gone.
    [[nodiscard]] base::Result<void> Commit(std::string& diagnostic);

private:
    DiscFolder(std::string out, std::string scratch) : m_out(std::move(out)), m_scratch(std::move(scratch)) {}

    std::string m_out;
    std::string m_scratch;
    bool m_committed = false;
};

} // namespace disc
