/*
 * Reads a stitch chart in two passes. The first goes through the statements, collecting thread
 * colours and rows and widening the chart to its longest row; the second checks that each letter
 * used in a row has a colour. The number of each row's line is kept between the passes for the
 * messages.
 */
#include "tools/disc/recipes/stitch_chart.h"

#include "tools/dbwriter/text_lines.h"
#include "tools/disc/recipes/recipe_words.h"

#include "platform/base/hresult.h"

#include <algorithm>

namespace disc {

base::Result<StitchChart> ParseStitchChart(std::string_view text, std::string& diagnostic) {
    StitchChart chart;
    std::vector<size_t> rowLines;
    base::Result<void> read = ForEachStatement(
        text, diagnostic, [&](size_t lineNumber, const std::vector<Word>& words, std::string& why) {
            const std::string& keyword = words[0].text;
            if (keyword == "colour") {
                // The letter is a single byte, so an accented letter in UTF-8, two bytes long, is
                // refused. "." is refused because rows use it for no stitch.
                if (words.size() != 3 || words[1].text.size() != 1 || words[1].text == ".") {
                    why = "'colour <letter> <colour>'";
                    return false;
                }
                base::Result<gdi::ColorRef> colour = ReadColour(words[2], why);
                if (!colour)
                    return false;
                chart.threads[words[1].text[0]] = *colour;
            } else if (keyword == "row") {
                if (words.size() != 2 || words[1].quoted) {
                    why = "'row <letters>'";
                    return false;
                }
                chart.rows.push_back(words[1].text);
                // Kept in step with chart.rows: entry n is the line of row n.
                rowLines.push_back(lineNumber);
                chart.width = std::max(chart.width, static_cast<int>(words[1].text.size()));
            } else {
                why = "unknown statement '" + keyword + "'";
                return false;
            }
            return true;
        });
    if (!read)
        return base::Failure{read.Error()};
    if (chart.rows.empty()) {
        diagnostic = "a chart needs at least one row";
        return base::Failure{base::E_INVALIDARG};
    }
    // Checked only after the whole text is read, so a colour may be given below the rows that use
    // it.
    for (size_t row = 0; row < chart.rows.size(); ++row) {
        for (char letter : chart.rows[row]) {
            if (letter != '.' && !chart.threads.count(letter)) {
                diagnostic =
                    dbwriter::AtLine(rowLines[row], std::string("the letter '") + letter + "' has no colour");
                return base::Failure{base::E_INVALIDARG};
            }
        }
    }
    return chart;
}

} // namespace disc
