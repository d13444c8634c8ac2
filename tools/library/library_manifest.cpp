/*
 * Turns manifest text into the groups and objects a library is built from, in two stages.
 * ParseManifest checks the statements without touching a file; ReadManifest then loads the bytes
 * for each object statement and compresses those of a compressed type. ReadManifestFile feeds both
 * from a file and takes its folder as the base for object paths. The first problem ends the work,
 * and the groups gathered so far are dropped, so a failed result holds no half-built list.
 */
#include "tools/library/library_manifest.h"

#include "tools/library/lzw_encoder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace tools {
namespace {

// An empty file is a success with no bytes; a file that cannot be opened gives false.
bool ReadWholeFile(const std::filesystem::path& path, std::vector<uint8_t>& bytes) {
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return !file.bad();
}

} // namespace

ManifestStatements ParseManifest(const std::string& text) {
    ManifestStatements manifest;
    std::istringstream lines(text);
    std::string line;
    int lineNumber = 0;
    // Captures by reference, so the message carries the number of the line being parsed when it is
    // called.
    auto fail = [&](const std::string& why) {
        manifest.groups.clear();
        manifest.error = "line " + std::to_string(lineNumber) + ": " + why;
        return manifest;
    };
    while (std::getline(lines, line)) {
        ++lineNumber;
        // The cut comes before the split into words, so '#' cannot be part of a name or path:
        // "object A#1 PAL a.pal" becomes "object A" and fails for its argument count.
        if (size_t comment = line.find('#'); comment != std::string::npos)
            line.resize(comment);
        std::istringstream words(line);
        std::string keyword;
        // Blank and comment-only lines are skipped after being counted, which keeps the reported
        // numbers true to the text.
        if (!(words >> keyword))
            continue;
        // Splits at white space, so a path with a space in it counts as two arguments and the
        // statement is refused.
        std::vector<std::string> arguments{std::istream_iterator<std::string>(words),
                                           std::istream_iterator<std::string>()};
        if (keyword == "slots") {
            if (arguments.size() != 1 || !manifest.groups.empty())
                return fail("'slots <count>' comes once, before the first group");
            char* end = nullptr;
            // "12x" stops at the x and is refused, "abc" gives 0, and an overflowing number comes
            // back as ULONG_MAX. Refusing 0 matters because 0 in the options means that the writer
            // chooses the count.
            unsigned long count = std::strtoul(arguments[0].c_str(), &end, 10);
            if (*end != '\0' || count == 0 || count > 0xFFFF)
                return fail("the slot count must be 1 to 65535");
            manifest.options.slotCount = static_cast<uint16_t>(count);
        } else if (keyword == "group") {
            if (arguments.size() != 1)
                return fail("'group <name>'");
            manifest.groups.push_back(ManifestGroupStatement{arguments[0], {}});
        } else if (keyword == "object") {
            if (arguments.size() != 3)
                return fail("'object <name> <type> <file>'");
            if (manifest.groups.empty())
                return fail("an object comes after its group");
            // The line number is kept so that ReadManifest can still name the line when the file
            // turns out to be unreadable.
            manifest.groups.back().objects.push_back(
                ManifestObjectStatement{arguments[0], arguments[1], arguments[2], lineNumber});
        } else {
            return fail("unknown statement '" + keyword + "'");
        }
    }
    return manifest;
}

Manifest ReadManifest(const std::string& text, const std::string& baseFolder) {
    Manifest manifest;
    ManifestStatements statements = ParseManifest(text);
    if (!statements.Ok()) {
        manifest.error = statements.error;
        return manifest;
    }
    manifest.options = statements.options;
    for (const ManifestGroupStatement& group : statements.groups) {
        manifest.groups.push_back(LibraryGroupSource{group.name, {}});
        for (const ManifestObjectStatement& statement : group.objects) {
            // With std::filesystem an absolute path on the right replaces baseFolder.
            std::filesystem::path file = std::filesystem::path(baseFolder) / statement.file;
            std::vector<uint8_t> bytes;
            if (!ReadWholeFile(file, bytes)) {
                manifest.groups.clear();
                manifest.error =
                    "line " + std::to_string(statement.line) + ": cannot read '" + file.string() + "'";
                return manifest;
            }
            LibraryObjectSource object{statement.name, statement.type, {}};
            // The bytes can be moved out because the vector is made afresh for each object.
            object.stored = IsCompressedType(object.type) ? MakeCompressedObject(bytes) : std::move(bytes);
            manifest.groups.back().objects.push_back(std::move(object));
        }
    }
    return manifest;
}

Manifest ReadManifestFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        Manifest manifest;
        manifest.error = "cannot read the manifest '" + path + "'";
        return manifest;
    }
    std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    // A bare file name has an empty parent path; "." then stands for the current folder.
    std::string folder = std::filesystem::path(path).parent_path().string();
    return ReadManifest(text, folder.empty() ? "." : folder);
}

// Compares the unpacked name, hence the two spellings. Words of a manifest hold no spaces, so the
// padded one can come only from another caller.
bool IsCompressedType(const std::string& type) {
    return type == "MM1" || type == "MM1 ";
}

} // namespace tools
