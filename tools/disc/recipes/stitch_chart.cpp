#include "tools/disc/recipes/stitch_chart.h"

#include "tools/dbwriter/text_lines.h"
#include "tools/disc/recipes/recipe_words.h"

#include "platform/base/hresult.h"

#include <algorithm>

namespace disc {

base::Result<StitchChart> ParseStitchChart(std::string_view text, std::string& diagnostic) {
    StitchChart chart;
    base::Code failure = 0;
    std::vector<size_t> rowLines;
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
        if (keyword == "colour") {
            if (words->size() != 3 || (*words)[1].text.size() != 1 || (*words)[1].text == ".")
                return fail(lineNumber, "'colour <letter> <colour>'");
            base::Result<gdi::ColorRef> colour = ReadColour((*words)[2], why);
            if (!colour)
                return fail(lineNumber, why);
            chart.threads[(*words)[1].text[0]] = *colour;
        } else if (keyword == "row") {
            if (words->size() != 2 || (*words)[1].quoted)
                return fail(lineNumber, "'row <letters>'");
            chart.rows.push_back((*words)[1].text);
            rowLines.push_back(lineNumber);
            chart.width = std::max(chart.width, static_cast<int>((*words)[1].text.size()));
        } else {
            return fail(lineNumber, "unknown statement '" + keyword + "'");
        }
        return true;
    });
    if (failure != 0)
        return base::Failure{failure};
    if (chart.rows.empty()) {
        diagnostic = "a chart needs at least one row";
        return base::Failure{base::E_INVALIDARG};
    }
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
