/*
 * Turns pictures, RTF texts and raw objects into one library file for the tests. The three kinds
 * are sorted into shared groups in memory, and the file is written only once the whole library has
 * been built, so an earlier error returns its text with nothing written to the path.
 */
#include "tests/app/reference_screens/reference_library.h"

#include "tests/support/codec/picture_writers.h"
#include "tests/support/codec/test_image.h"
#include "tools/disc/texts/text_bundle.h"
#include "tools/library/library_writer.h"
#include "tools/library/lzw_encoder.h"

#include <map>

namespace referencetest {

std::string RtfOfLines(const std::vector<std::string>& lines) {
    // Lines go in unescaped, so a backslash or brace in one acts as RTF. The break after \par ends
    // the control word and adds no text.
    std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\f0\\fs20 ";
    for (const std::string& line : lines)
        rtf += line + "\\par\n";
    return rtf + "}";
}

std::string WriteReferenceLibrary(const screenfixtures::ScreenLibrary& pictures,
                                  const std::vector<FixtureText>& texts,
                                  const std::vector<FixtureBytes>& others, const std::string& path) {
    std::vector<tools::LibraryGroupSource> groups;
    std::map<std::string, size_t> groupIndex;
    auto objectsOf = [&](const std::string& group) -> std::vector<tools::LibraryObjectSource>& {
        // A new group gets the next index, a known one its old index, so a text in PAME joins the
        // PAME pictures. The map holds indexes because growing the vector moves its elements; the
        // returned reference is for immediate use for the same reason.
        auto [found, added] = groupIndex.try_emplace(group, groups.size());
        if (added)
            groups.push_back(tools::LibraryGroupSource{group, {}});
        return groups[found->second].objects;
    };
    for (const screenfixtures::FixturePicture& picture : pictures.Pictures()) {
        const base::ColorRef colour = screenfixtures::PictureColour(picture.group, picture.name);
        // The quad takes blue first, then green and red.
        const codec::RgbQuad quad{base::BlueOf(colour), base::GreenOf(colour), base::RedOf(colour), 0};
        objectsOf(picture.group)
            .push_back(tools::LibraryObjectSource{picture.name, "PNG",
                                                  codec::fixtures::WritePng(codec::fixtures::FromColours(
                                                      picture.width, picture.height, {quad}))});
    }
    for (const FixtureText& text : texts) {
        std::string diagnostic;
        const disc::TextSource source{text.group + "/" + text.name,
                                      std::vector<uint8_t>(text.rtf.begin(), text.rtf.end()), text.links};
        base::Result<std::vector<uint8_t>> bundle = disc::MakeTextBundle(source, diagnostic);
        // The first text that fails ends the whole build.
        if (!bundle)
            return diagnostic;
        objectsOf(text.group)
            .push_back(tools::LibraryObjectSource{text.name, "MM1", tools::MakeCompressedObject(*bundle)});
    }
    for (const FixtureBytes& object : others)
        objectsOf(object.group)
            .push_back(object.png ? tools::LibraryObjectSource{object.name, "PNG", object.bytes}
                                  : tools::LibraryObjectSource{object.name, "MM1",
                                                               tools::MakeCompressedObject(object.bytes)});
    tools::WrittenLibrary written = tools::BuildLibrary(groups);
    if (!written.Ok())
        return written.error;
    if (!tools::WriteFileBytes(path, written.bytes))
        return "cannot write " + path;
    return {};
}

} // namespace referencetest
