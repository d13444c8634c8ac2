/*
 * Builds the 256-entry colour tables of 8-bit pictures, from the stock palette or from palette
 * text. ParsePalette applies each statement to one table as it is read, so order matters, and
 * hands the table out only when the whole text was accepted. HoldsColour searches a finished
 * table.
 */
#include "tools/disc/recipes/palette_source.h"

#include "tools/disc/recipes/recipe_words.h"

#include "imaging/frames/global_ptr.h"
#include "imaging/frames/stock_palette.h"
#include "platform/base/hresult.h"

namespace disc {
namespace {

uint8_t Blend(uint8_t from, uint8_t to, int step, int steps) {
    // A ramp over a single entry has no steps to divide by and takes the first colour.
    if (steps == 0)
        return from;
    // Worked in int and cut to a whole number: from 10 to 20 in 4 steps, step 1 gives 12.
    return static_cast<uint8_t>(from + (static_cast<int>(to) - from) * step / steps);
}

} // namespace

base::Result<ColourTable> StockColourTable(std::string& diagnostic) {
    base::Result<imaging::GlobalPtr<imaging::RgbQuad>> stock = imaging::StockPaletteTable();
    if (!stock) {
        diagnostic = "the stock palette cannot be read";
        return base::Failure{stock.Error()};
    }
    ColourTable table;
    for (size_t i = 0; i < table.size(); ++i) {
        const imaging::RgbQuad& entry = stock->get()[i];
        // The fourth byte is set to zero rather than copied.
        table[i] = gdi::RgbQuad{entry.rgbBlue, entry.rgbGreen, entry.rgbRed, 0};
    }
    return table;
}

base::Result<ColourTable> ParsePalette(std::string_view text, std::string& diagnostic) {
    // The braces zero the table, so entries that no statement sets stay black.
    ColourTable table{};
    bool statementSeen = false;
    base::Result<void> read =
        ForEachStatement(text, diagnostic, [&](size_t, const std::vector<Word>& words, std::string& why) {
            const std::string& keyword = words[0].text;
            WordReader reader(words, 1, why);
            if (keyword == "base") {
                if (words.size() != 2 || words[1].text != "stock") {
                    why = "'base stock'";
                    return false;
                }
                // The base replaces all 256 entries, so a late one would wipe out colours already
                // set. This also refuses a second 'base stock'.
                if (statementSeen) {
                    why = "'base stock' comes before every colour";
                    return false;
                }
                base::Result<ColourTable> stock = StockColourTable(why);
                if (!stock)
                    return false;
                table = *stock;
            } else if (keyword == "colour") {
                std::optional<int32_t> index = reader.Integer("index", 0, 255);
                std::optional<gdi::ColorRef> colour = reader.Colour("colour");
                if (!reader.Finish())
                    return false;
                table[static_cast<size_t>(*index)] = gdi::ToRgbQuad(*colour);
            } else if (keyword == "ramp") {
                std::optional<int32_t> first = reader.Integer("first", 0, 255);
                // The lower limit is the first index, so a ramp cannot run backwards. The 0 only
                // stands in when the first index could not be read, and Finish then rejects the
                // statement.
                std::optional<int32_t> last = reader.Integer("last", first.value_or(0), 255);
                std::optional<gdi::ColorRef> from = reader.Colour("from");
                std::optional<gdi::ColorRef> to = reader.Colour("to");
                if (!reader.Finish())
                    return false;
                const int steps = *last - *first;
                // For 'ramp 10 14' there are 4 steps: entry 10 gets the first colour, 12 the
                // halfway mix and 14 the last colour.
                for (int index = *first; index <= *last; ++index) {
                    const int step = index - *first;
                    table[static_cast<size_t>(index)] =
                        gdi::RgbQuad{Blend(base::BlueOf(*from), base::BlueOf(*to), step, steps),
                                     Blend(base::GreenOf(*from), base::GreenOf(*to), step, steps),
                                     Blend(base::RedOf(*from), base::RedOf(*to), step, steps), 0};
                }
            } else {
                why = "unknown statement '" + keyword + "'";
                return false;
            }
            statementSeen = true;
            return true;
        });
    if (!read)
        return base::Failure{read.Error()};
    return table;
}

bool HoldsColour(const ColourTable& table, gdi::ColorRef colour) {
    const gdi::RgbQuad wanted = gdi::ToRgbQuad(colour);
    for (const gdi::RgbQuad& entry : table) {
        // Only an exact match counts; a near colour is not accepted.
        if (entry == wanted)
            return true;
    }
    return false;
}

} // namespace disc
