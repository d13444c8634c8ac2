/*
 * Fills a scratch folder beside the output folder and puts it in place in one step. Begin checks
 * that the target may be replaced, then makes the scratch folder and its marker; the caller fills
 * it and calls Commit. m_committed decides what the destructor does: while it is false, the
 * scratch folder is deleted. A DiscFolder dropped without a commit therefore leaves the old disc
 * alone.
 */
#include "tools/disc/build/disc_folder.h"

#include "platform/base/hresult.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace disc {
namespace {

namespace fs = std::filesystem;

bool MayReplace(const fs::path& out) {
    std::error_code error;
    if (!fs::exists(out, error))
        return true;
    if (!fs::is_directory(out, error))
        return false;
    return fs::is_empty(out, error) || fs::exists(out / kDiscMarkerFile, error);
}

} // namespace

base::Result<DiscFolder> DiscFolder::Begin(const std::string& out, std::string& diagnostic) {
    const fs::path target = fs::absolute(fs::path(out)).lexically_normal();
    // The scratch name is built from the last path component, so one must exist; "." normalizes to
    // a path ending in a slash and is refused.
    if (target.filename().empty() || target == target.root_path()) {
        diagnostic = "'" + out + "' cannot be a disc folder";
        return base::Failure{base::E_INVALIDARG};
    }
    if (!MayReplace(target)) {
        diagnostic = target.string() +
                     " exists and is not a disc folder this builder made; remove it or choose "
                     "another folder";
        return base::Failure{base::E_ACCESSDENIED};
    }
    std::error_code error;
    fs::create_directories(target.parent_path(), error);
    const fs::path scratch =
        target.parent_path() / (target.filename().string() + ".building-" + std::to_string(getpid()));
    fs::remove_all(scratch, error);
    // create_directory also returns false when the folder is still there, so a leftover that could
    // not be removed is not built upon.
    if (!fs::create_directory(scratch, error)) {
        diagnostic = "the scratch folder " + scratch.string() + " cannot be made: " + error.message();
        return base::Failure{base::STG_E_WRITEFAULT};
    }
    // The marker moves with the folder on Commit, and the next build's MayReplace looks for it.
    std::ofstream marker(scratch / kDiscMarkerFile);
    marker << "A sample disc folder made by tavelin-disc; the next build replaces it whole.\n";
    if (!marker) {
        fs::remove_all(scratch, error);
        diagnostic = "the scratch folder " + scratch.string() + " cannot be written";
        return base::Failure{base::STG_E_WRITEFAULT};
    }
    return DiscFolder(target.string(), scratch.string());
}

DiscFolder::DiscFolder(DiscFolder&& other) noexcept
    : m_out(std::move(other.m_out)), m_scratch(std::move(other.m_scratch)), m_committed(other.m_committed) {
    // The emptied object must not delete the folder that the new one now owns.
    other.m_committed = true;
}

DiscFolder::~DiscFolder() {
    if (m_committed || m_scratch.empty())
        return;
    std::error_code error;
    fs::remove_all(m_scratch, error);
}

base::Result<void> DiscFolder::Commit(std::string& diagnostic) {
    std::error_code error;
    if (fs::exists(m_out, error)) {
        // One rename swaps the two folders, so the disc is whole at every moment; the old one
        // then lies in the scratch folder's place and is removed.
        if (renameat2(AT_FDCWD, m_scratch.c_str(), AT_FDCWD, m_out.c_str(), RENAME_EXCHANGE) != 0) {
            diagnostic = "the new disc cannot take the place of " + m_out + ": " + std::strerror(errno);
            return base::Failure{base::STG_E_WRITEFAULT};
        }
        // After the swap m_scratch names the old disc. The new one already stands, so a failure to
        // delete the old is not reported.
        m_committed = true;
        fs::remove_all(m_scratch, error);
        return {};
    }
    fs::rename(m_scratch, m_out, error);
    if (error) {
        diagnostic = "the new disc cannot be renamed to " + m_out + ": " + error.message();
        return base::Failure{base::STG_E_WRITEFAULT};
    }
    m_committed = true;
    return {};
}

} // namespace disc
