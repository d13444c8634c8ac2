/*
 * Copies the files listed in kDiscBinaries from one folder to another, sorting their names into
 * copied and missing, and stops at the first copy that fails with the earlier copies left in
 * place.
 */
#include "tools/disc/build/disc_binaries.h"

#include "platform/base/hresult.h"

#include <filesystem>

namespace disc {

base::Result<CopiedBinaries> CopyDiscBinaries(const std::string& binariesFolder,
                                              const std::string& discFolder, std::string& diagnostic) {
    namespace fs = std::filesystem;
    CopiedBinaries result;
    for (const DiscBinary& binary : kDiscBinaries) {
        const fs::path source = fs::path(binariesFolder) / binary.file;
        std::error_code error;
        // A path that is absent, not a regular file or cannot be examined counts as missing, which
        // is not a failure.
        if (!fs::is_regular_file(source, error)) {
            result.missing.emplace_back(binary.file);
            continue;
        }
        // Copies keep the file's permissions, so the program stays executable.
        fs::copy_file(source, fs::path(discFolder) / binary.file, fs::copy_options::overwrite_existing,
                      error);
        if (error) {
            diagnostic = "cannot copy " + source.string() + ": " + error.message();
            return base::Failure{base::STG_E_WRITEFAULT};
        }
        result.copied.emplace_back(binary.file);
    }
    return result;
}

} // namespace disc
