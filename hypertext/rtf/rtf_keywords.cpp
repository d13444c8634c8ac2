/*
 * Maps a control word or symbol to its Keyword entry. The entries stand in a constant table; the
 * first lookup builds an index of pointers into it, which later lookups share unchanged. A lookup
 * hashes the name to a slot and steps on until it meets the name or an empty slot. The reader's
 * Translate then picks the parameter with the entry's help and dispatches on the type held in its
 * action.
 */
#include "hypertext/rtf/rtf_keywords.h"

#include <array>
#include <iterator>

namespace hypertext::rtf {
namespace {

// The reader's destination becomes Skip at such a word and stays so until the group closes, so the
// group's text goes nowhere.
constexpr Keyword Skipped(std::string_view name) {
    return {name, 0, false, Destination::Skip};
}

// Each row gives the name, the default parameter, whether the default overrides a given one, and
// the action. \b alone takes the default 1 and turns bold on, while \b0 passes 0 and turns it off;
// \qc has the override set, so \qc7 still means 1. Rows may stand in any order, but of two rows
// with the same name the lookup would find just the earlier one.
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

// Names are found through an open-addressing table of four times as many slots as keywords, so
// a control word costs one short hash and, nearly always, one comparison. Every name is there
// once, so the entry found is the table's only match.
constexpr size_t kSlotCount = 512;
// Masking with kSlotCount - 1 equals a modulo only for a power of two. There is room for 128
// keywords; one more stops the build until kSlotCount is doubled.
static_assert(kSlotCount >= 4 * std::size(kKeywords) && (kSlotCount & (kSlotCount - 1)) == 0);

// 32-bit FNV-1a cut to its low nine bits. For "b" those bits are 485, so its probe starts at slot
// 485. The arithmetic is unsigned and wraps by definition.
size_t SlotOf(std::string_view name) {
    uint32_t hash = 2166136261u;
    for (char character : name) {
        hash ^= static_cast<uint8_t>(character);
        hash *= 16777619u;
    }
    return hash & (kSlotCount - 1);
}

using KeywordSlots = std::array<const Keyword*, kSlotCount>;

// Built on the first call; C++ runs the initialisation of a local static once even when threads
// race to it. The slots point into kKeywords, which has static storage, so they stay valid.
const KeywordSlots& Slots() {
    static const KeywordSlots slots = [] {
        KeywordSlots filled{};
        for (const Keyword& keyword : kKeywords) {
            size_t slot = SlotOf(keyword.name);
            // A taken slot sends the entry to the next one, and slot 511 is followed by slot 0.
            while (filled[slot])
                slot = (slot + 1) & (kSlotCount - 1);
            filled[slot] = &keyword;
        }
        return filled;
    }();
    return slots;
}

} // namespace

// Probes in the same steps as the filling loop in Slots, so the two must change together. An empty
// slot proves the name unknown, since filling would have used that slot at the latest.
const Keyword* FindKeyword(std::string_view name) {
    const KeywordSlots& slots = Slots();
    // The table always has empty slots, so the probe ends.
    for (size_t slot = SlotOf(name);; slot = (slot + 1) & (kSlotCount - 1)) {
        const Keyword* entry = slots[slot];
        if (!entry || entry->name == name)
            return entry;
    }
}

} // namespace hypertext::rtf
