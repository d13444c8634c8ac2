/*
 * Keeps a list of pictures, texts and raw objects in memory and turns it into a library file on
 * request. Standard() fills the list for the fixture lessons, and a test can add or remove entries
 * before WriteTo() runs. Nothing is encoded until then: WriteTo() sorts the entries into groups,
 * makes each one's bytes according to its kind and hands the result to the library writer.
 */
#include "tests/support/lesson/lesson_library.h"

#include "tests/support/bundle/bundle_bytes.h"
#include "tests/support/codec/picture_writers.h"
#include "tests/support/codec/test_image.h"
#include "tests/support/screens/screen_library.h"
#include "tools/library/library_writer.h"
#include "tools/library/lzw_encoder.h"

#include <algorithm>
#include <map>

namespace lessonfixtures {

namespace {

// Adds three pictures named by code and frame letter: "GRL" gives GRLU, GRLO and GRLD.
void AddButton(LessonLibrary& library, const std::string& group, const std::string& code) {
    for (const char* frame : {"U", "O", "D"})
        library.AddPicture(group, code + frame, 20, 20);
}

// The whole picture is one colour computed from group and name. LessonHarness::ColourOf() uses the
// same function, and PNG is lossless, so a test can recognise an object by a pixel.
std::vector<uint8_t> PictureBytes(const std::string& group, const std::string& name, int width, int height) {
    const base::ColorRef colour = screenfixtures::PictureColour(group, name);
    const codec::RgbQuad quad{base::BlueOf(colour), base::GreenOf(colour), base::RedOf(colour), 0};
    return codec::fixtures::WritePng(codec::fixtures::FromColours(width, height, {quad}));
}

// The run and the paragraph cover all the words and end at the index of the last character, not
// one past it: "Common words" has 12 characters, so `last` is 11. `words` must not be empty, as
// `last` would then be -1.
std::vector<uint8_t> TextBundle(const std::string& words) {
    const int32_t last = static_cast<int32_t>(words.size()) - 1;
    return bundle_support::BundleBytes()
        .Text(words)
        .Font(bundle_support::FixtureFont{"Arial", 10})
        .Run(bundle_support::FixtureRun{0, last, 0})
        .Paragraph(bundle_support::FixtureParagraph{0, last})
        .Build();
}

} // namespace

LessonLibrary LessonLibrary::Standard() {
    LessonLibrary library;
    // The lesson-menu button and the segments' backgrounds come from the common menu art.
    for (const char* frame : {"LEUP", "LEOV", "LEDO"})
        library.AddPicture("MCOM", frame, 20, 20);
    library.AddPicture("MCOM", "LBAK", 640, 480);
    library.AddPicture("MCOM", "LBK2", 640, 480);

    library.AddPicture("LCOM", "GFRA", 55, 45);
    library.AddPicture("LCOM", "VFRA", 55, 45);
    library.AddPicture("LCOM", "SEGT", 30, 15);
    library.AddPicture("LCOM", "LEST", 30, 15);
    for (const char* code : {"GRL", "GRR", "RCL", "RCR", "PAU", "RUN", "MOR", "TER"})
        AddButton(library, "LCOM", code);
    // The bars: rulers the size the form gives them, and their thumbs.
    library.AddPicture("LCOM", "VBAR", 242, 26);
    // Each thumb is as high as its ruler: 26 for this pair, 38 for the next.
    library.AddPicture("LCOM", "VTHM", 12, 26);
    library.AddPicture("LCOM", "RBAR", 334, 38);
    library.AddPicture("LCOM", "RTHM", 14, 38);
    // A graphic, an overlay and a text kept with the lesson-common art, and the overlay shown
    // while the next lesson loads.
    library.AddPicture("LCOM", "G112", 255, 237);
    // OV23, like G112 and T002, is in LCOM and in none of the lesson groups below, so it can only
    // be found through the common group.
    library.AddPicture("LCOM", "OV23", 20, 20);
    library.AddPicture("LCOM", "NXTL", 40, 30);
    library.AddText("LCOM", "T002", "Common words");

    // The four groups hold the same ten names each, so an object is identified by group and name
    // together.
    for (const char* group : {"L02", "L03", "L05", "L99"}) {
        library.AddPicture(group, "HEAD", 57, 49);
        for (const char* graphic : {"G001", "G010", "G110", "G111"})
            library.AddPicture(group, graphic, 255, 237);
        for (const char* overlay : {"OV20", "OV21", "OV22"})
            library.AddPicture(group, overlay, 20, 20);
        library.AddText(group, "T001", std::string("The words of ") + group);
        library.AddText(group, "H001", "Press to pause");
    }
    return library;
}

// Appends without looking for an entry of the same group and name; to replace an object, call
// Remove() first.
void LessonLibrary::AddPicture(std::string group, std::string name, int width, int height) {
    m_entries.push_back(Entry{Kind::Picture, std::move(group), std::move(name), width, height, {}, {}});
}

void LessonLibrary::AddText(std::string group, std::string name, std::string words) {
    m_entries.push_back(Entry{Kind::Text, std::move(group), std::move(name), 0, 0, std::move(words), {}});
}

void LessonLibrary::AddRaw(std::string group, std::string name, std::vector<uint8_t> bytes) {
    m_entries.push_back(Entry{Kind::Raw, std::move(group), std::move(name), 0, 0, {}, std::move(bytes)});
}

// Removes every entry that matches both names exactly, and does nothing when there is none. A
// group whose last entry goes is not written at all, since groups come only from entries.
void LessonLibrary::Remove(std::string_view group, std::string_view name) {
    std::erase_if(m_entries, [&](const Entry& entry) { return entry.group == group && entry.name == name; });
}

// Groups are written in the order they first appear and objects in the order they were added.
// Returns an empty string on success.
std::string LessonLibrary::WriteTo(const std::string& path) const {
    std::vector<tools::LibraryGroupSource> groups;
    std::map<std::string, size_t> groupIndex;
    for (const Entry& entry : m_entries) {
        // The group's would-be index is offered; a known group keeps its old one. With MCOM at 0
        // and LCOM at 1, a later LCOM entry finds 1 and adds nothing. Indexes are stored because
        // growing the vector can move its elements.
        auto [found, added] = groupIndex.try_emplace(entry.group, groups.size());
        if (added)
            groups.push_back(tools::LibraryGroupSource{entry.group, {}});
        tools::LibraryObjectSource object{entry.name, "", {}};
        switch (entry.kind) {
        case Kind::Picture:
            object.type = "PNG";
            object.stored = PictureBytes(entry.group, entry.name, entry.width, entry.height);
            break;
        case Kind::Text:
            object.type = "MM1";
            // Only texts are compressed here; pictures go in as PNG bytes and raw objects exactly
            // as given.
            object.stored = tools::MakeCompressedObject(TextBundle(entry.words));
            break;
        case Kind::Raw:
            object.type = "DATA";
            object.stored = entry.bytes;
            break;
        }
        groups[found->second].objects.push_back(std::move(object));
    }
    // Built in full before the file is touched, so a build error leaves whatever is at `path` as
    // it was.
    tools::WrittenLibrary written = tools::BuildLibrary(groups);
    if (!written.Ok())
        return written.error;
    if (!tools::WriteFileBytes(path, written.bytes))
        return "cannot write " + path;
    return {};
}

} // namespace lessonfixtures
