#pragma once
// The manifest the library builder reads: one statement a line, '#' starts a comment.
//   slots <count>                  optional, before the first group: the slot count to use
//   group <name>                   starts a group
//   object <name> <type> <file>    an object of the group above; the file's path is relative
//                                  to the manifest's folder. Type MM1 compresses the file's bytes;
//                                  every other type stores them as they are.
// Names and types are single words of up to four characters (longer ones are cut to four when
// packed).

#include "tools/library/library_writer.h"

#include <string>
#include <vector>

namespace tools {

// The statements of a manifest as written, before any file is read: what a builder that makes
// the objects' bytes itself (the sample disc's, from picture recipes and texts) starts from.
struct ManifestObjectStatement {
    std::string name;
    std::string type;
    // As written: relative to the manifest's folder.
    std::string file;
    int line = 0;
};

struct ManifestGroupStatement {
    std::string name;
    std::vector<ManifestObjectStatement> objects;
};

struct ManifestStatements {
    LibraryWriteOptions options;
    std::vector<ManifestGroupStatement> groups;
    // Empty on success; otherwise "line N: why".
    std::string error;

    bool Ok() const { return error.empty(); }
};

// Parses the manifest's text into its statements; reads no file.
ManifestStatements ParseManifest(const std::string& text);

struct Manifest {
    LibraryWriteOptions options;
    std::vector<LibraryGroupSource> groups;
    // Empty on success; otherwise "line N: why".
    std::string error;

    bool Ok() const { return error.empty(); }
};

// Parses the manifest's text and reads every object's file from baseFolder.
Manifest ReadManifest(const std::string& text, const std::string& baseFolder);

// Reads the manifest file at path (files relative to its folder).
Manifest ReadManifestFile(const std::string& path);

// True for the type names that the builder compresses ("MM1", "MM1 ").
bool IsCompressedType(const std::string& type);

} // namespace tools
