#pragma once
// The fixture library file of the lesson's tests: a small picture of one colour under every
// group and object code the fixture lessons load (the colour follows from group and name, as
// screenfixtures::PictureColour gives it, so a pixel tells which picture stands where), and the
// text bundles their TextRTFs and Helps rows name. Written with the library writer of
// tools/library; pictures as PNG, texts compressed ("MM1 ") like the disc's.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lessonfixtures {

class LessonLibrary {
public:
    // Every object the rows of lesson_rows.h name: the lesson-common art ("LCOM"), the lesson-menu
    // button and backgrounds ("MCOM"), and the segments' groups ("L02", "L03", "L05", "L99").
    static LessonLibrary Standard();

    void AddPicture(std::string group, std::string name, int width, int height);
    // A one-paragraph bundle whose text is `words`.
    void AddText(std::string group, std::string name, std::string words);
    // Bytes stored as they are (type "DATA"), for a bundle the text control refuses.
    void AddRaw(std::string group, std::string name, std::vector<uint8_t> bytes);
    // Leaves the object out, as a library that lacks it.
    void Remove(std::string_view group, std::string_view name);

    // An error text, empty on success.
    std::string WriteTo(const std::string& path) const;

private:
    enum class Kind : uint8_t { Picture, Text, Raw };
    struct Entry {
        Kind kind;
        std::string group;
        std::string name;
        int width = 0;
        int height = 0;
        std::string words;
        std::vector<uint8_t> bytes;
    };
    std::vector<Entry> m_entries;
};

} // namespace lessonfixtures
