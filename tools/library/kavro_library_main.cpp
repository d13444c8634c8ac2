// kavro-library: builds a library file from a manifest of groups and objects.
//   kavro-library <manifest> <output file>
// The manifest's format is in library_manifest.h and README.md beside this file.

#include "tools/library/library_manifest.h"
#include "tools/library/library_writer.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: kavro-library <manifest> <output file>\n");
        return 2;
    }
    tools::Manifest manifest = tools::ReadManifestFile(argv[1]);
    if (!manifest.Ok()) {
        std::fprintf(stderr, "kavro-library: %s: %s\n", argv[1], manifest.error.c_str());
        return 1;
    }
    tools::WrittenLibrary library = tools::BuildLibrary(manifest.groups, manifest.options);
    if (!library.Ok()) {
        std::fprintf(stderr, "kavro-library: %s\n", library.error.c_str());
        return 1;
    }
    if (!tools::WriteFileBytes(argv[2], library.bytes)) {
        std::fprintf(stderr, "kavro-library: cannot write '%s'\n", argv[2]);
        return 1;
    }
    size_t objects = 0;
    for (const tools::LibraryGroupSource& group : manifest.groups)
        objects += group.objects.size();
    std::printf("kavro-library: %s: %zu groups, %zu objects, %u slots, %zu bytes\n", argv[2],
                manifest.groups.size(), objects, library.slotCount, library.bytes.size());
    return 0;
}
