/*
 * Keeps a list of one-colour pictures and turns it into a library file. Standard fills the list,
 * Add and Remove adjust it, and WriteTo sorts the entries into their groups, encodes each as a PNG
 * and passes them to the library writer. No colour is stored in the list: it is computed from the
 * names when the file is written, and a test gets the same value by calling PictureColour.
 */
#include "tests/support/screens/screen_library.h"

#include "tests/support/codec/picture_writers.h"
#include "tests/support/codec/test_image.h"
#include "tools/library/library_writer.h"

#include <algorithm>
#include <map>

namespace screenfixtures {

namespace {

constexpr base::ColorRef kButtonKey = base::Rgb(198, 109, 212);
constexpr base::ColorRef kMagenta = base::Rgb(255, 0, 255);

// A button is three pictures, one for each frame: code "PA" gives PAUP, PAOV and PADO.
void AddButton(ScreenLibrary& library, const std::string& group, const std::string& code, int width,
               int height) {
    for (const char* frame : {"UP", "OV", "DO"})
        library.Add(group, code + frame, width, height);
}

} // namespace

base::ColorRef PictureColour(std::string_view group, std::string_view name) {
    // FNV-1a over "group/name", folded into a colour.
    uint32_t hash = 2166136261u;
    auto mix = [&](std::string_view text) {
        for (char character : text) {
            hash ^= static_cast<uint8_t>(character);
            hash *= 16777619u;
        }
    };
    mix(group);
    // The separator is hashed too, so that "AB"/"C" and "A"/"BC" are different texts.
    mix("/");
    mix(name);
    base::ColorRef colour = hash & 0xFFFFFF;
    // Flips the lowest bit of green, which is enough to leave the key: magenta 255,0,255 becomes
    // 255,1,255 and the button key's green goes from 109 to 108.
    if (colour == kButtonKey || colour == kMagenta)
        colour ^= 0x000100;
    return colour;
}

ScreenLibrary ScreenLibrary::Standard() {
    ScreenLibrary library;
    library.Add("ATTR", "ATBL", 640, 480);
    for (const char* picture : {"AT01", "AT02", "AT03", "AT04"})
        library.Add("ATTR", picture, 640, 480);

    library.Add("MM", "BACK", 640, 480);
    library.Add("MM", "OVER", 30, 20);
    for (const char* code : {"PA", "SU", "OP", "LE"})
        AddButton(library, "MM", code, 100, 60);

    library.Add("MCOM", "BACK", 640, 480);
    for (const char* code : {"QU", "MM", "PA", "SU", "OP", "LE"}) {
        AddButton(library, "MCOM", code, 40, 30);
        library.Add("MCOM", std::string(code) + "IN", 40, 30);
    }

    library.Add("OPT", "HEAD", 57, 49);
    for (const char* code : {"GL", "IN", "FA", "SO", "HE"})
        AddButton(library, "OPT", code, 113, 33);
    library.Add("OPT", "WEBW", 320, 240);

    library.Add("END", "END", 200, 150);
    return library;
}

// Names are not checked for duplicates: adding one twice lists it twice, and Remove takes out
// both.
void ScreenLibrary::Add(std::string group, std::string name, int width, int height) {
    m_pictures.push_back(FixturePicture{std::move(group), std::move(name), width, height});
}

void ScreenLibrary::Remove(std::string_view group, std::string_view name) {
    std::erase_if(m_pictures, [&](const FixturePicture& picture) {
        return picture.group == group && picture.name == name;
    });
}

std::string ScreenLibrary::WriteTo(const std::string& path) const {
    std::vector<tools::LibraryGroupSource> groups;
    std::map<std::string, size_t> groupIndex;
    for (const FixturePicture& picture : m_pictures) {
        // A new group gets the index it is about to have in groups, so groups keep the order of
        // their first picture: ATTR 0, MM 1, MCOM 2 for the standard library. Indexes stay valid
        // while the vector grows.
        auto [found, added] = groupIndex.try_emplace(picture.group, groups.size());
        if (added)
            groups.push_back(tools::LibraryGroupSource{picture.group, {}});
        const base::ColorRef colour = PictureColour(picture.group, picture.name);
        const codec::RgbQuad quad{base::BlueOf(colour), base::GreenOf(colour), base::RedOf(colour), 0};
        codec::fixtures::TestImage image =
            codec::fixtures::FromColours(picture.width, picture.height, {quad});
        groups[found->second].objects.push_back(
            tools::LibraryObjectSource{picture.name, "PNG", codec::fixtures::WritePng(image)});
    }
    tools::WrittenLibrary written = tools::BuildLibrary(groups);
    // A library that cannot be built returns here, before the path is touched.
    if (!written.Ok())
        return written.error;
    if (!tools::WriteFileBytes(path, written.bytes))
        return "cannot write " + path;
    return {};
}

} // namespace screenfixtures
