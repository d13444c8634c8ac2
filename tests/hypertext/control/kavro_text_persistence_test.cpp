// What the text control persists: the property map and the 3072 bytes of link colours in a
// stream; in a bag the colours only when they differ from the defaults, a "Colors" of another
// length ignored, and the three properties the map leaves out after them. And saves are blocked
// in a web page.

#include "platform/com/persistent_blob.h"
#include "platform/com/property_bag.h"
#include "platform/com/stream.h"
#include "text_fixture.h"

#include <filesystem>

namespace text_test {
namespace {

// Copies the four bytes because the offset need not be aligned for a 32-bit read. There is no
// range check, so the caller has to make sure that four bytes follow the offset.
uint32_t WordAt(const std::vector<uint8_t>& bytes, size_t offset) {
    uint32_t word = 0;
    std::memcpy(&word, bytes.data() + offset, 4);
    return word;
}

TEST_F(TextTest, AStreamEndsWithTheLinkColoursOfEveryType) {
    AddText();
    // The type has to be selected before the fill is put, since the fill goes to the selected
    // type.
    ASSERT_EQ(Put(kTextLinkType, com::Variant::FromI2(5)), base::S_OK);
    ASSERT_EQ(Put(kTextAutoShadeLinkBevels, com::Variant::FromBool(false)), base::S_OK);
    ASSERT_EQ(Put(kTextLinkFillColor, com::Variant::FromI4(0x112233)), base::S_OK);
    com::ComPtr<com::IStream> stream = com::CreateMemoryStream();
    auto persist = hosted->As<com::IPersistStreamInit>();
    ASSERT_TRUE(persist);
    ASSERT_EQ(persist->Save(stream.Get(), true), base::S_OK);
    std::vector<uint8_t> bytes = *com::StreamBytes(*stream);
    ASSERT_GT(bytes.size(), 3072u);
    // 256 types with three colours of 4 bytes each make 3072 bytes. They come last in the stream,
    // so they are found by counting back from its end, however long the property map before them
    // is.
    size_t blob = bytes.size() - 3072;
    // The first type still has its defaults, and they show the order within a type: the light
    // colour, then the fill, then a third colour.
    EXPECT_EQ(WordAt(bytes, blob), 0xC0C0C0u);
    EXPECT_EQ(WordAt(bytes, blob + 4), 0x808080u);
    EXPECT_EQ(WordAt(bytes, blob + 8), 0x404040u);
    // Type 5 starts at 5 * 12 = 60, and its fill follows 4 bytes later.
    EXPECT_EQ(WordAt(bytes, blob + 5 * 12 + 4), 0x112233u);
    uint64_t size = 0;
    ASSERT_EQ(persist->GetSizeMax(&size), base::S_OK);
    // The size announced has to be exact here and not just an upper limit.
    EXPECT_EQ(size, bytes.size());

    // Loaded into another control, the colours come back.
    text = nullptr;
    ASSERT_TRUE(host->Remove("text"));
    // Saving left the position at the end of the stream. Without going back to the start the new
    // control would find nothing to read.
    ASSERT_EQ(stream->Seek(0, com::SeekOrigin::Begin, nullptr), base::S_OK);
    container::AddOptions options;
    options.stream = stream.Get();
    AddText(options);
    EXPECT_EQ(hosted->LoadResult(), base::S_OK);
    EXPECT_EQ(text->Engine().Settings().linkStyles[5].fill, 0x112233u);
}

TEST_F(TextTest, ABagHoldsColorsOnlyWhenTheyDifferAndKeepsTheOtherSwitchesAfterThem) {
    AddText();
    auto persist = hosted->As<com::IPersistPropertyBag>();
    ASSERT_TRUE(persist);
    com::ComPtr<com::MemoryPropertyBag> plain = com::MakeObject<com::MemoryPropertyBag>();
    ASSERT_EQ(persist->Save(plain.Get(), true, true), base::S_OK);
    // With default colours the bag gets no "Colors" entry, while LinkFillColor, which belongs to
    // the property map, is written even at its default.
    EXPECT_FALSE(plain->Has("Colors"));
    EXPECT_TRUE(plain->Has("LinkFillColor"));

    // These three are set to something other than their defaults, so the values read after loading
    // must have come from the bag.
    ASSERT_EQ(Put(kTextFramesBackStyle, com::Variant::FromI2(2)), base::S_OK);
    ASSERT_EQ(Put(kTextHonorLeadingSpaces, com::Variant::FromBool(true)), base::S_OK);
    ASSERT_EQ(Put(kTextUseBundleOptions, com::Variant::FromBool(false)), base::S_OK);
    ASSERT_EQ(Put(kTextLinkType, com::Variant::FromI2(3)), base::S_OK);
    // One changed colour in one type is enough to make the whole table differ and bring "Colors"
    // into the bag.
    ASSERT_EQ(Put(kTextLinkLightColor, com::Variant::FromI4(0x010203)), base::S_OK);
    com::ComPtr<com::MemoryPropertyBag> bag = com::MakeObject<com::MemoryPropertyBag>();
    ASSERT_EQ(persist->Save(bag.Get(), true, true), base::S_OK);
    const auto& entries = bag->Entries();
    // Gives the place of an entry in writing order, or -1 when the bag does not have it. The check
    // for at least 0 has to come first, or the comparisons after it would mean nothing.
    auto position = [&](std::string_view name) {
        for (size_t i = 0; i < entries.size(); ++i)
            if (entries[i].name == name)
                return static_cast<int>(i);
        return -1;
    };
    ASSERT_GE(position("Colors"), 0);
    EXPECT_GT(position("Colors"), position("LinkFillColor"));
    // The three switches follow "Colors" directly and in this order, so an entry written between
    // them would fail the test.
    EXPECT_EQ(position("FramesBackStyle"), position("Colors") + 1);
    EXPECT_EQ(position("HonorLeadingSpaces"), position("Colors") + 2);
    EXPECT_EQ(position("UseBundleOptions"), position("Colors") + 3);

    ASSERT_TRUE(host->Remove("text"));
    container::AddOptions options;
    options.bag = bag.Get();
    AddText(options);
    EXPECT_EQ(Get(kTextFramesBackStyle).AsI2(), 2);
    EXPECT_EQ(Get(kTextHonorLeadingSpaces).AsBoolValue(), -1);
    EXPECT_EQ(Get(kTextUseBundleOptions).AsBoolValue(), 0);
    // The light colour comes back under type 3, where it was put, so the table keeps its order
    // through the bag.
    EXPECT_EQ(text->Engine().Settings().linkStyles[3].light, 0x010203u);
}

TEST_F(TextTest, ColorsOfAnotherLengthAreIgnored) {
    com::ComPtr<com::MemoryPropertyBag> bag = com::MakeObject<com::MemoryPropertyBag>();
    // One byte short of the 3072 expected. Were the data used all the same, colours of 0x111111
    // would show up.
    std::vector<uint8_t> colours(3071, 0x11);
    ASSERT_EQ(bag->Write("Colors", com::Variant::FromObject(com::CreatePersistentBlob(colours).Get())),
              base::S_OK);
    container::AddOptions options;
    options.bag = bag.Get();
    AddText(options);
    EXPECT_EQ(text->Engine().Settings().linkStyles[0].light, 0xC0C0C0u);
    // One colour at the start and one far into the table both keep their defaults, so the short
    // data was not copied in part either.
    EXPECT_EQ(text->Engine().Settings().linkStyles[200].fill, 0x808080u);
}

// A client site of a web page: it offers the web browser's application service.
class WebPageSite final : public com::Object<com::IOleClientSite, com::IServiceProvider> {
public:
    base::HRESULT GetContainer(com::IOleContainer** container) override {
        *container = nullptr;
        return base::E_NOINTERFACE;
    }
    base::HRESULT ShowObject() override { return base::S_OK; }
    base::HRESULT OnShowWindow(bool) override { return base::S_OK; }
    base::HRESULT SaveObject() override { return base::S_OK; }
    base::HRESULT RequestNewObjectLayout() override { return base::E_NOTIMPL; }
    // Offers that one service and refuses others. It hands out the site itself as the service
    // object, which is enough for the control to take the site for a web page.
    base::HRESULT QueryService(const com::Guid& service, const com::Iid&, void** object) override {
        if (service != kSidWebBrowserApp)
            return base::E_NOINTERFACE;
        // The caller receives a reference of its own and releases it later, so it has to be
        // counted here.
        AddRef();
        *object = static_cast<com::IServiceProvider*>(this);
        return base::S_OK;
    }
};

TEST_F(TextTest, InAWebPageNothingIsSaved) {
    // Created directly and not through the test host, because the client site has to be the one
    // above.
    com::ComPtr<CKavroText> control = com::MakeObject<CKavroText>(nullptr);
    com::ComPtr<WebPageSite> site = com::MakeObject<WebPageSite>();
    auto object = com::QueryAs<com::IOleObject>(control->Unknown());
    ASSERT_EQ(object->SetClientSite(site.Get()), base::S_OK);
    EXPECT_TRUE(control->InWebPage());
    // A size gives the control a surface to lay its text out on.
    auto inPlace = com::QueryAs<com::IOleInPlaceObject>(control->Unknown());
    ASSERT_EQ(inPlace->SetObjectRects(com::Rect{0, 0, 200, 100}, com::Rect{0, 0, 200, 100}), base::S_OK);
    auto controlDispatch = com::QueryAs<com::IDispatch>(control->Unknown());
    ASSERT_TRUE(com::PutProperty(*controlDispatch, kTextText, com::Variant::FromString("abc")));
    // Makes sure that there is text to save. A control with nothing formatted writes no file
    // either, and the test would then pass for the wrong reason.
    ASSERT_TRUE(control->Engine().Formatted());
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("kavrotext_web_" + std::to_string(::getpid()) + ".txt");
    std::vector<com::Variant> arguments = {com::Variant::FromString(path.string())};
    // The blocked save still counts as a success, so the script in the page gets no error. Only
    // the absence of the file shows that nothing was written.
    ASSERT_TRUE(com::CallMethod(*controlDispatch, kTextSaveTextFile, arguments));
    EXPECT_FALSE(std::filesystem::exists(path));
    // Taking the site away ends the web page state, so the answer follows the current site and is
    // not fixed by the first one.
    ASSERT_EQ(object->SetClientSite(nullptr), base::S_OK);
    EXPECT_FALSE(control->InWebPage());
}

} // namespace
} // namespace text_test
