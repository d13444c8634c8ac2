#include "hypertext/rtf/rtf_keywords.h"

#include <algorithm>
#include <array>

namespace hypertext::rtf {
namespace {

constexpr Keyword Skipped(std::string_view name) {
    return {name, 0, false, Destination::Skip};
}

constexpr Keyword kKeywords[] = {
    {"f", 0, false, Property::FontNumber},
    {"fprq", 0, false, Property::FontPitch},
    {"froman", 16, true, Property::FontFamily},
    {"fswiss", 32, true, Property::FontFamily},
    {"fmodern", 48, true, Property::FontFamily},
    {"fscript", 64, true, Property::FontFamily},
    {"fdecorative", 80, true, Property::FontFamily},
    {"fs", 0, false, Property::FontSize},
    {"b", 1, false, Property::Bold},
    {"i", 1, false, Property::Italic},
    {"u", 1, false, Property::Underline},
    {"ul", 1, false, Property::Underline},
    {"v", 1, false, Property::Hidden},
    {"strike", 1, false, Property::StrikeOut},
    {"cf", 1, false, Property::ColorIndex},
    {"li", 0, false, Property::LeftIndent},
    {"ri", 0, false, Property::RightIndent},
    {"fi", 0, false, Property::FirstLineIndent},
    {"sl", 0, false, Property::LineSpacing},
    {"sa", 0, false, Property::SpaceAfter},
    {"sb", 0, false, Property::SpaceBefore},
    {"ql", 0, true, Property::Alignment},
    {"qc", 1, true, Property::Alignment},
    {"qr", 2, true, Property::Alignment},
    {"qj", 3, true, Property::Alignment},
    {"tx", 0, false, Property::TabStop},
    {"tqr", 1, true, Property::TabKind},
    {"tqc", 3, true, Property::TabKind},
    {"deftab", 720, false, Property::DefaultTabWidth},
    {"red", 0, false, Property::Red},
    {"green", 0, false, Property::Green},
    {"blue", 0, false, Property::Blue},
    {"cols", 0, false, StoredValue::Columns},
    {"sbknone", 0, true, StoredValue::SectionBreak},
    {"sbkcol", 1, true, StoredValue::SectionBreak},
    {"sbkeven", 2, true, StoredValue::SectionBreak},
    {"sbkodd", 3, true, StoredValue::SectionBreak},
    {"sbkpage", 4, true, StoredValue::SectionBreak},
    {"pgnx", 0, false, StoredValue::PageNumberX},
    {"pgny", 0, false, StoredValue::PageNumberY},
    {"pgndec", 0, true, StoredValue::PageNumberFormat},
    {"pgnucrm", 1, true, StoredValue::PageNumberFormat},
    {"pgnlcrm", 2, true, StoredValue::PageNumberFormat},
    {"pgnucltr", 3, true, StoredValue::PageNumberFormat},
    {"pgnlcltr", 4, true, StoredValue::PageNumberFormat},
    {"paperw", 12240, false, StoredValue::PaperWidth},
    {"paperh", 15480, false, StoredValue::PaperHeight},
    {"margl", 1800, false, StoredValue::MarginLeft},
    {"margr", 1800, false, StoredValue::MarginRight},
    {"margt", 1440, false, StoredValue::MarginTop},
    {"margb", 1440, false, StoredValue::MarginBottom},
    {"pgnstart", 1, true, StoredValue::PageNumberStart},
    {"facingp", 1, true, StoredValue::FacingPages},
    {"landscape", 1, true, StoredValue::Landscape},
    {"pard", 0, false, Special::ResetParagraph},
    {"plain", 0, false, Special::Plain},
    {"pntext", 0, false, Special::ListText},
    {"par", 0, false, Special::Paragraph},
    {"line", 0, false, Special::Line},
    {"tab", 0, false, Special::Tab},
    {"deff", 0, false, Special::DefaultFont},
    {"widctlpar", 0, false, Special::WidowControl},
    {"'", 0, false, Special::Hex},
    {"bin", 0, false, Special::Binary},
    {"*", 0, false, Special::SkipIfUnknown},
    {"keepn", 0, false, KeepWithNext{}},
    {"ldblquote", 0, false, Character{'"'}},
    {"rdblquote", 0, false, Character{'"'}},
    {"lquote", 0, false, Character{'\''}},
    {"rquote", 0, false, Character{'\''}},
    {"{", 0, false, Character{'{'}},
    {"}", 0, false, Character{'}'}},
    {"\\", 0, false, Character{'\\'}},
    {"fonttbl", 0, false, Destination::FontTable},
    {"colortbl", 0, false, Destination::ColorTable},
    Skipped("author"),
    Skipped("buptim"),
    Skipped("comment"),
    Skipped("creatim"),
    Skipped("doccomm"),
    Skipped("footer"),
    Skipped("footerf"),
    Skipped("footerl"),
    Skipped("footerr"),
    Skipped("footnote"),
    Skipped("ftncn"),
    Skipped("ftnsep"),
    Skipped("ftnsepc"),
    Skipped("header"),
    Skipped("headerf"),
    Skipped("headerl"),
    Skipped("headerr"),
    Skipped("info"),
    Skipped("keywords"),
    Skipped("operator"),
    Skipped("pict"),
    Skipped("printim"),
    Skipped("private1"),
    Skipped("revtim"),
    Skipped("rxe"),
    Skipped("stylesheet"),
    Skipped("subject"),
    Skipped("tc"),
    Skipped("title"),
    Skipped("txe"),
    Skipped("xe"),
};

constexpr size_t kKeywordCount = std::size(kKeywords);

// Every name is there once, so finding the name by binary search gives the table's first match.
const std::array<const Keyword*, kKeywordCount>& KeywordsByName() {
    static const std::array<const Keyword*, kKeywordCount> sorted = [] {
        std::array<const Keyword*, kKeywordCount> entries{};
        for (size_t index = 0; index < kKeywordCount; ++index)
            entries[index] = &kKeywords[index];
        std::sort(entries.begin(), entries.end(),
                  [](const Keyword* left, const Keyword* right) { return left->name < right->name; });
        return entries;
    }();
    return sorted;
}

} // namespace

const Keyword* FindKeyword(std::string_view name) {
    const auto& sorted = KeywordsByName();
    auto found =
        std::lower_bound(sorted.begin(), sorted.end(), name,
                         [](const Keyword* entry, std::string_view wanted) { return entry->name < wanted; });
    if (found == sorted.end() || (*found)->name != name)
        return nullptr;
    return *found;
}

} // namespace hypertext::rtf
