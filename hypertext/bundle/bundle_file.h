#pragma once
// Bundles on disk. The file is written as a temporary file beside the target and renamed over it
// once every byte is written, so a save that fails part-way leaves the old file whole and the
// temporary one gone.

#include "hypertext/bundle/bundle_writer.h"
#include "platform/base/result.h"

#include <memory>
#include <string>

namespace hypertext {

class BundleFileSink final : public BundleSink {
public:
    // Creates the temporary file beside path (a path of this machine); kBundleNotWritten when it
    // cannot be created.
    [[nodiscard]] static base::Result<std::unique_ptr<BundleFileSink>> Create(const std::string& path);
    // Removes the temporary file unless it was committed.
    ~BundleFileSink() override;
    BundleFileSink(const BundleFileSink&) = delete;
    BundleFileSink& operator=(const BundleFileSink&) = delete;

    [[nodiscard]] base::Result<void> Write(std::span<const uint8_t> bytes) override;
    // Flushes the file to the disk and renames it over the target, which keeps its permissions.
    [[nodiscard]] base::Result<void> Commit() override;

private:
    BundleFileSink(std::string target, std::string temporary, int descriptor);

    std::string m_target;
    std::string m_temporary;
    int m_descriptor;
    bool m_committed = false;
};

// Writes the bundle to path (a path of this machine): 0, kBundleNotWritten when there is no text
// or the file cannot be created or replaced, kBundleWriteFault when a write fails or is short.
[[nodiscard]] base::Result<void> WriteBundleFile(const BundleDescription& bundle, const std::string& path);

} // namespace hypertext
