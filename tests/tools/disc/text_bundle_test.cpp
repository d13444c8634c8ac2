// The text seam: with the hypertext engine built in, an RTF source and its link list become a
// bundle with a link at every occurrence of each link text; without it, the seam refuses and
// names the source. (Which of the two this build has is TextBundlesAvailable().)

#include "tools/disc/texts/text_bundle.h"

#include "platform/base/hresult.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

disc::TextSource Source(const std::string& rtf, std::vector<disc::LinkSpec> links) {
    return disc::TextSource{"texts/glos/indx.rtf", std::vector<uint8_t>(rtf.begin(), rtf.end()),
                            std::move(links)};
}

// A field of the bundle header (little-endian u32 at its offset).
uint32_t HeaderField(const std::vector<uint8_t>& bundle, size_t offset) {
    uint32_t value = 0;
    std::memcpy(&value, bundle.data() + offset, 4);
    return value;
}

constexpr size_t kTextLengthOffset = 24;
constexpr size_t kLinksOffsetOffset = 52;
constexpr size_t kLinkCountOffset = 56;

TEST(TextBundle, LinksEveryOccurrenceOrRefusesWithoutTheEngine) {
    const disc::TextSource source =
        Source("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\pard\\f0\\fs20 Aida (2-1)\\par Hoop "
               "(2-1) and (3-2)\\par}",
               {{"(2-1)", 1, 100}, {"(3-2)", 1, 100}});
    std::string why;
    base::Result<std::vector<uint8_t>> bundle = disc::MakeTextBundle(source, why);
    if (!disc::TextBundlesAvailable()) {
        ASSERT_FALSE(bundle.Ok());
        EXPECT_EQ(bundle.Error(), base::E_NOTIMPL);
        EXPECT_EQ(why.rfind("texts/glos/indx.rtf: no bundle can be made", 0), 0u) << why;
        return;
    }
    ASSERT_TRUE(bundle.Ok()) << why;
    ASSERT_GE(bundle->size(), 3236u);
    EXPECT_EQ(std::string(bundle->begin(), bundle->begin() + 4), "TXBN");
    // "Aida (2-1)" CR LF "Hoop (2-1) and (3-2)" CR LF.
    EXPECT_EQ(HeaderField(*bundle, kTextLengthOffset), 34u);
    ASSERT_EQ(HeaderField(*bundle, kLinkCountOffset), 3u);
    struct Link {
        uint32_t type;
        int32_t start;
        int32_t end;
        int32_t userId;
    };
    const Link expected[] = {{1, 5, 9, 100}, {1, 17, 21, 100}, {1, 27, 31, 100}};
    const size_t links = HeaderField(*bundle, kLinksOffsetOffset);
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const uint8_t* record = bundle->data() + links + 16 * i;
        uint16_t type = 0;
        int32_t start = 0, end = 0, userId = 0;
        std::memcpy(&type, record + 2, 2);
        std::memcpy(&start, record + 4, 4);
        std::memcpy(&end, record + 8, 4);
        std::memcpy(&userId, record + 12, 4);
        EXPECT_EQ(type, expected[i].type);
        EXPECT_EQ(start, expected[i].start);
        EXPECT_EQ(end, expected[i].end);
        EXPECT_EQ(userId, expected[i].userId);
    }

    EXPECT_FALSE(disc::MakeTextBundle(Source("{\\rtf1 Aida\\par}", {{"(9-9)", 1, 100}}), why).Ok());
    EXPECT_EQ(why, "texts/glos/indx.rtf: the link text \"(9-9)\" does not occur in the document");
    EXPECT_FALSE(disc::MakeTextBundle(Source("not rtf", {}), why).Ok());
    EXPECT_EQ(why.rfind("texts/glos/indx.rtf: the RTF reader refuses it", 0), 0u) << why;
}

} // namespace
