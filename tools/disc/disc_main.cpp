// tavelin-disc: builds the sample disc folder from the content folder.
//
//   tavelin-disc --content DIR --out DIR [--binaries DIR] [--media-cache DIR] [--leave-out-texts]
//   tavelin-disc --content DIR --check
//   tavelin-disc --content DIR --picture RECIPE CODE --out FILE
//
// --binaries names the folder the program and its libraries were built into; --media-cache
// where made media files are kept between builds (default: beside the disc folder);
// --leave-out-texts builds a disc without its texts, for tests while the text engine cannot
// make bundles; --check checks the content and writes nothing. A refused build prints every
// problem, one a line, and leaves the old disc as it was. --picture draws one picture of a
// recipe file of the content folder into FILE as a packed DIB (header, colour table, rows), for
// pictures the program carries itself.

#include "tools/disc/build/content_picture.h"
#include "tools/disc/build/disc_build.h"

#include "tools/library/library_writer.h"

#include <cstdio>
#include <string>

namespace {

int Usage() {
    std::fprintf(stderr, "usage: tavelin-disc --content DIR --out DIR [--binaries DIR] [--media-cache DIR] "
                         "[--leave-out-texts]\n"
                         "       tavelin-disc --content DIR --check\n"
                         "       tavelin-disc --content DIR --picture RECIPE CODE --out FILE\n");
    return 2;
}

} // namespace

int DrawPicture(const disc::DiscOptions& options, const std::string& recipe, const std::string& code) {
    std::string why;
    base::Result<std::vector<uint8_t>> bytes =
        disc::DrawContentPicture(options.contentFolder, recipe, code, why);
    if (!bytes) {
        std::fprintf(stderr, "tavelin-disc: %s\n", why.c_str());
        return 1;
    }
    if (!tools::WriteFileBytes(options.outFolder, *bytes)) {
        std::fprintf(stderr, "tavelin-disc: cannot write %s\n", options.outFolder.c_str());
        return 1;
    }
    return 0;
}

int main(int argc, char** argv) {
    disc::DiscOptions options;
    std::string pictureRecipe;
    std::string pictureCode;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        const bool hasValue = i + 1 < argc;
        if (argument == "--content" && hasValue)
            options.contentFolder = argv[++i];
        else if (argument == "--out" && hasValue)
            options.outFolder = argv[++i];
        else if (argument == "--binaries" && hasValue)
            options.binariesFolder = argv[++i];
        else if (argument == "--media-cache" && hasValue)
            options.mediaCacheFolder = argv[++i];
        else if (argument == "--leave-out-texts")
            options.texts = disc::Texts::LeftOut;
        else if (argument == "--check")
            options.checkOnly = true;
        else if (argument == "--picture" && i + 2 < argc) {
            pictureRecipe = argv[++i];
            pictureCode = argv[++i];
        } else
            return Usage();
    }
    if (options.contentFolder.empty() || (options.outFolder.empty() && !options.checkOnly))
        return Usage();
    if (!pictureRecipe.empty())
        return options.checkOnly ? Usage() : DrawPicture(options, pictureRecipe, pictureCode);

    disc::DiscReport report;
    base::Result<void> built = disc::BuildDisc(options, report);
    for (const std::string& note : report.notes)
        std::printf("tavelin-disc: %s\n", note.c_str());
    if (!built) {
        for (const std::string& problem : report.problems)
            std::fprintf(stderr, "tavelin-disc: %s\n", problem.c_str());
        std::fprintf(stderr, "tavelin-disc: %s\n",
                     options.checkOnly ? "the content does not pass its check"
                                       : "no disc was built; the disc folder is as it was");
        return 1;
    }
    std::printf("tavelin-disc: %s\n", options.checkOnly ? "the content passes its check"
                                                        : ("the disc is in " + options.outFolder).c_str());
    return 0;
}
