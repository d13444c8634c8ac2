#include "tools/disc/recipes/palette_source.h"

#include "tools/dbwriter/text_lines.h"
#include "tools/disc/recipes/recipe_words.h"

#include "imaging/frames/global_ptr.h"
#include "imaging/frames/stock_palette.h"
#include "platform/base/hresult.h"

namespace disc {
namespace {

uint8_t Blend(uint8_t from, uint8_t to, int step, int steps) {
    if (steps == 0)
        return from;
    return static_cast<uint8_t>(from + (static_cast<int>(to) - from) * step / steps);
}

} // namespace

base::Result<ColourTable> StockColourTable(std::string& diagnostic) {
    base::Result<imaging::RgbQuad*> stock = imaging::StockPaletteTable();
    if (!stock) {
        diagnostic = "the stock palette cannot be read";
        return base::Failure{stock.Error()};
    }
    ColourTable table;
    for (size_t i = 0; i < table.size(); ++i) {
        const imaging::RgbQuad& entry = (*stock)[i];
        table[i] = gdi::RgbQuad{entry.rgbBlue, entry.rgbGreen, entry.rgbRed, 0};
    }
    imaging::FreeGlobalPtr(*stock);
    return table;
}

base::Result<ColourTable> ParsePalette(std::string_view text, std::string& diagnostic) {
    ColourTable table{};
    bool statementSeen = false;
    base::Code failure = 0;
    auto fail = [&](size_t lineNumber, const std::string& why) {
        diagnostic = dbwriter::AtLine(lineNumber, why);
        failure = base::E_INVALIDARG;
        return false;
    };
    dbwriter::ForEachLine(text, [&](size_t lineNumber, std::string_view line) {
        std::string why;
        base::Result<std::vector<Word>> words = SplitRecipeLine(line, why);
        if (!words)
            return fail(lineNumber, why);
        if (words->empty())
            return true;
        const std::string& keyword = (*words)[0].text;
        if (keyword == "base") {
            if (words->size() != 2 || (*words)[1].text != "stock")
                return fail(lineNumber, "'base stock'");
            if (statementSeen)
                return fail(lineNumber, "'base stock' comes before every colour");
            base::Result<ColourTable> stock = StockColourTable(why);
            if (!stock)
                return fail(lineNumber, why);
            table = *stock;
        } else if (keyword == "colour") {
            if (words->size() != 3)
                return fail(lineNumber, "'colour <index> <colour>'");
            base::Result<int32_t> index = ReadInteger((*words)[1], 0, 255, why);
            if (!index)
                return fail(lineNumber, why);
            base::Result<gdi::ColorRef> colour = ReadColour((*words)[2], why);
            if (!colour)
                return fail(lineNumber, why);
            table[static_cast<size_t>(*index)] = gdi::ToRgbQuad(*colour);
        } else if (keyword == "ramp") {
            if (words->size() != 5)
                return fail(lineNumber, "'ramp <first> <last> <from> <to>'");
            base::Result<int32_t> first = ReadInteger((*words)[1], 0, 255, why);
            if (!first)
                return fail(lineNumber, why);
            base::Result<int32_t> last = ReadInteger((*words)[2], *first, 255, why);
            if (!last)
                return fail(lineNumber, why);
            base::Result<gdi::ColorRef> from = ReadColour((*words)[3], why);
            if (!from)
                return fail(lineNumber, why);
            base::Result<gdi::ColorRef> to = ReadColour((*words)[4], why);
            if (!to)
                return fail(lineNumber, why);
            const int steps = *last - *first;
            for (int index = *first; index <= *last; ++index) {
                const int step = index - *first;
                table[static_cast<size_t>(index)] =
                    gdi::RgbQuad{Blend(base::BlueOf(*from), base::BlueOf(*to), step, steps),
                                 Blend(base::GreenOf(*from), base::GreenOf(*to), step, steps),
                                 Blend(base::RedOf(*from), base::RedOf(*to), step, steps), 0};
            }
        } else {
            return fail(lineNumber, "unknown statement '" + keyword + "'");
        }
        statementSeen = true;
        return true;
    });
    if (failure != 0)
        return base::Failure{failure};
    return table;
}

bool HoldsColour(const ColourTable& table, gdi::ColorRef colour) {
    const gdi::RgbQuad wanted = gdi::ToRgbQuad(colour);
    for (const gdi::RgbQuad& entry : table) {
        if (entry == wanted)
            return true;
    }
    return false;
}

} // namespace disc
