#pragma once
// The disc tests' content: the real content folder, copied into a scratch folder so a test can
// break one line of it, and a media cache filled with stand-in files (under each recipe's key)
// so that building a disc makes no media.

#include <string>
#include <vector>

namespace disc_test {

std::string RealContentFolder();

// Copies the real content folder to folder.
void CopyContent(const std::string& folder);

// One line of the real content changed, and the problem the check or the load must report.
struct Breakage {
    const char* name;
    const char* file;
    const char* from;
    const char* to;
    const char* expected;
};

// Replaces the first occurrence of from in the file; false when the file does not hold it.
[[nodiscard]] bool ReplaceInFile(const std::string& file, const std::string& from, const std::string& to);

// Writes a small stand-in file for every media recipe of the content into the cache.
void SeedMediaCache(const std::string& contentFolder, const std::string& cacheFolder);

std::string ReadFileBytes(const std::string& path);

// Lines joined one a line, for messages of failed expectations.
std::string Joined(const std::vector<std::string>& lines);

} // namespace disc_test
