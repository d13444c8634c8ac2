#include "tools/disc/texts/link_list.h"

#include "tools/dbwriter/text_lines.h"
#include "tools/disc/recipes/recipe_words.h"

#include "platform/base/code_page.h"
#include "platform/base/hresult.h"

#include <limits>

namespace disc {

base::Result<std::vector<LinkSpec>> ParseLinkList(std::string_view text, std::string& diagnostic) {
    std::vector<LinkSpec> links;
    base::Code failure = 0;
    dbwriter::ForEachLine(text, [&](size_t lineNumber, std::string_view line) {
        std::string why;
        base::Result<std::vector<Word>> words = SplitRecipeLine(line, why);
        if (words && words->empty())
            return true;
        if (words && ((*words)[0].quoted || (*words)[0].text != "link"))
            why = "expected 'link \"<text>\" <LinkType> <UserID>'";
        if (words && why.empty()) {
            WordReader reader(*words, 1, why);
            std::optional<std::string> linkText = reader.Quoted("link text");
            std::optional<int32_t> linkType = reader.Integer("LinkType", 1, 254);
            std::optional<int32_t> userId = reader.Integer("UserID", std::numeric_limits<int32_t>::min(),
                                                           std::numeric_limits<int32_t>::max());
            if (reader.Finish() && linkText->empty())
                reader.Fail("a link text is not empty");
            if (!reader.Failed()) {
                links.push_back(
                    LinkSpec{base::Windows1252FromUtf8(*linkText), static_cast<int16_t>(*linkType), *userId});
                return true;
            }
        }
        diagnostic = dbwriter::AtLine(lineNumber, why);
        failure = base::E_INVALIDARG;
        return false;
    });
    if (failure != 0)
        return base::Failure{failure};
    return links;
}

} // namespace disc
