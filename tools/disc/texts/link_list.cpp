/*
 * Reads a link list into LinkSpecs in the order of its lines, stopping at the first bad statement.
 */
#include "tools/disc/texts/link_list.h"

#include "tools/disc/recipes/recipe_words.h"

#include "platform/base/code_page.h"
#include "platform/base/hresult.h"

#include <limits>

namespace disc {

base::Result<std::vector<LinkSpec>> ParseLinkList(std::string_view text, std::string& diagnostic) {
    std::vector<LinkSpec> links;
    base::Result<void> read =
        ForEachStatement(text, diagnostic, [&](size_t, const std::vector<Word>& words, std::string& why) {
            if (words[0].quoted || words[0].text != "link") {
                why = "expected 'link \"<text>\" <LinkType> <UserID>'";
                return false;
            }
            // Starts at word 1, past "link". The reader writes its reason straight into why, which
            // ForEachStatement puts after the line number.
            WordReader reader(words, 1, why);
            std::optional<std::string> linkText = reader.Quoted("link text");
            std::optional<int32_t> linkType = reader.Integer("LinkType", 1, 254);
            std::optional<int32_t> userId = reader.Integer("UserID", std::numeric_limits<int32_t>::min(),
                                                           std::numeric_limits<int32_t>::max());
            // Finish has to come first: when it answers true, every read succeeded and linkText
            // holds a value. Testing the text before that could dereference an empty optional.
            if (reader.Finish() && linkText->empty())
                reader.Fail("a link text is not empty");
            if (reader.Failed())
                return false;
            // The LinkType was held to 1 to 254, so the cast to 16 bits loses nothing.
            links.push_back(
                LinkSpec{base::Windows1252FromUtf8(*linkText), static_cast<int16_t>(*linkType), *userId});
            return true;
        });
    if (!read)
        return base::Failure{read.Error()};
    return links;
}

} // namespace disc
