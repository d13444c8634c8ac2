// Which URLs may be bound, and the form libcurl is given.
#include <gtest/gtest.h>

#include "platform/net/net_result.h"
#include "platform/net/url_fetcher.h"
#include "platform/net/url_text.h"

namespace net {
namespace {

TEST(UrlTextTest, SchemesDecideWhatMayBeBound) {
    struct Case {
        const char* url;
        base::HRESULT result;
    };
    // Schemes match in any letter case. Text with a well-formed but unsupported scheme is an
    // unknown protocol; text without a usable scheme, or with a control character, is an invalid
    // URL.
    const Case cases[] = {
        {"http://127.0.0.1/a.gif", base::S_OK},
        {"HTTPS://host/a.gif", base::S_OK},
        {"file:///tmp/a.gif", base::S_OK},
        {"File://localhost/tmp/a.gif", base::S_OK},
        {"ftp://host/a.gif", INET_E_UNKNOWN_PROTOCOL},
        {"mailto:someone", INET_E_UNKNOWN_PROTOCOL},
        {"C:\\PICS\\A.BMP", INET_E_INVALID_URL}, // a drive letter is not a scheme
        {"photo.gif", INET_E_INVALID_URL},
        {"/tmp/a.gif", INET_E_INVALID_URL},
        {"", INET_E_INVALID_URL},
        {"http://host/a\tb", INET_E_INVALID_URL},
        {"1http://host/", INET_E_INVALID_URL},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.url);
        EXPECT_EQ(CheckBindableUrl(row.url), row.result);
    }
    // The prefix alone is 12 characters, so this is 12 over the limit.
    EXPECT_EQ(CheckBindableUrl("http://host/" + std::string(kMaxUrlLength, 'a')), INET_E_INVALID_URL);
    // The prefix is 9 characters, so the whole is exactly kMaxUrlLength, which is still allowed.
    EXPECT_EQ(CheckBindableUrl("http://h/" + std::string(kMaxUrlLength - 9, 'a')), base::S_OK);
}

TEST(UrlTextTest, TransferFormEncodesSpacesAndHighBytesOnly) {
    // The existing %20 must not become %2520, and the query and fragment marks pass unchanged.
    EXPECT_EQ(*TransferUrl("http://host/my pic%20x.gif?a=1#top"), "http://host/my%20pic%20x.gif?a=1#top");
    // The two UTF-8 bytes of the accented letter are escaped one by one.
    EXPECT_EQ(*TransferUrl("http://host/caf\xC3\xA9.gif"), "http://host/caf%C3%A9.gif");
    EXPECT_EQ(*TransferUrl("file:///tmp/a b.gif"), "file:///tmp/a%20b.gif");
}

} // namespace
} // namespace net
