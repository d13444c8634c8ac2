// Installing, replacing and freeing documents: the deferred document, the hand-over of every
// block, a failure that keeps the shown document, and the links that belong to a document.

#include "hypertext/engine/support/test_engine.h"
#include "hypertext/layout/format_all_lines.h"
#include "hypertext/paint/vertical_positions.h"
#include "imaging/kavro_error.h"
#include "platform/base/global_memory.h"

#include <gtest/gtest.h>

#include <memory_resource>
#include <new>

namespace hypertext_test {
namespace {

using hypertext::TextEngine;

// Hands out memory until told to fail.
class SwitchableResource final : public std::pmr::memory_resource {
public:
    bool failing = false;

private:
    void* do_allocate(size_t bytes, size_t alignment) override {
        if (failing)
            throw std::bad_alloc();
        return std::pmr::new_delete_resource()->allocate(bytes, alignment);
    }
    void do_deallocate(void* pointer, size_t bytes, size_t alignment) override {
        std::pmr::new_delete_resource()->deallocate(pointer, bytes, alignment);
    }
    bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override {
        return this == &other;
    }
};

TEST(TextEngineDocument, ADocumentGivenBeforeAnySurfaceIsShownOnceOneExists) {
    gdi_support::ScopedFakeMetricsFont font;
    size_t blocksBefore = base::GlobalBlockCount();
    auto made = TextEngine::InitTextEngine();
    ASSERT_TRUE(made);
    TextEngine& engine = **made;
    base::Result<bool> set = engine.SetDocument(DocumentBuilder("Hello world").Build());
    ASSERT_TRUE(set);
    EXPECT_FALSE(set.Value());
    EXPECT_FALSE(engine.Ready());
    EXPECT_TRUE(engine.HasDeferredDocument());
    EXPECT_EQ(engine.Content().TextLength(), 0);

    // A second early document replaces the first; its blocks are freed.
    ASSERT_TRUE(engine.SetDocument(DocumentBuilder("Second").Build()));
    engine.ResizeEngine(120, 40);
    EXPECT_TRUE(engine.Ready());
    EXPECT_FALSE(engine.HasDeferredDocument());
    EXPECT_EQ(engine.Content().Text(), "Second");
    EXPECT_TRUE(engine.Formatted());
    EXPECT_EQ(engine.Layout().topLine, 0);

    engine.FreeDocument();
    EXPECT_FALSE(engine.Formatted());
    EXPECT_EQ(engine.Layout().topLine, -1);
    EXPECT_EQ(engine.Layout().bottomLine, -1);
    made.Value().reset();
    EXPECT_EQ(base::GlobalBlockCount(), blocksBefore);
}

TEST(TextEngineDocument, EveryBlockOfEveryDocumentIsFreed) {
    size_t blocksBefore = base::GlobalBlockCount();
    {
        TestEngine engine;
        EXPECT_TRUE(engine.Load(DocumentBuilder("one").Link(0, 2, 1, 1).Colors(hypertext::ColorTable{})));
        EXPECT_TRUE(engine.Load(DocumentBuilder("two")));
        // Without fonts a document is installed but not laid out.
        EXPECT_FALSE(engine.Load(DocumentBuilder("three").NoFonts()));
        EXPECT_EQ(engine->Content().Text(), "three");
        EXPECT_FALSE(engine->Formatted());
        // Counts that the blocks cannot hold are refused.
        Document bad = DocumentBuilder("four").Build();
        bad.runCount = 2;
        base::Result<bool> refused = engine->SetDocument(std::move(bad));
        EXPECT_EQ(refused.Error(), imaging::ErrBadParameter);
        EXPECT_EQ(engine->Content().Text(), "three");
        Document negative = DocumentBuilder("five").Build();
        negative.textLength = -1;
        EXPECT_EQ(engine->SetDocument(std::move(negative)).Error(), imaging::ErrBadParameter);
    }
    EXPECT_EQ(base::GlobalBlockCount(), blocksBefore);
}

TEST(TextEngineDocument, NoMemoryKeepsTheShownDocumentAndFreesTheNewOne) {
    SwitchableResource memory;
    hypertext::EngineOptions options;
    options.memory = &memory;
    TestEngine engine(200, 100, options);
    ASSERT_TRUE(engine.Load(DocumentBuilder("shown text").Link(0, 4, 7, 1)));
    int32_t lines = engine->Layout().LineCount();
    size_t blocksBefore = base::GlobalBlockCount();

    Document next = DocumentBuilder("next document").Paragraph(Paragraph(0, 12)).Build();
    memory.failing = true;
    base::Result<bool> set = engine->SetDocument(std::move(next));
    memory.failing = false;
    EXPECT_EQ(set.Error(), imaging::ErrOutOfMemory);
    EXPECT_EQ(engine->Content().Text(), "shown text");
    EXPECT_TRUE(engine->Formatted());
    EXPECT_EQ(engine->Layout().LineCount(), lines);
    EXPECT_FALSE(engine->HasDeferredDocument());
    ASSERT_EQ(engine->Links().Count(), 1);
    EXPECT_EQ(engine->Links().Records()[0].userId, 7);
    EXPECT_EQ(base::GlobalBlockCount(), blocksBefore);

    // Layout that runs out of memory leaves no lines and says so (the narrower width needs more
    // lines than the layout has room for).
    memory.failing = true;
    engine->ResizeEngine(30, 100);
    memory.failing = false;
    EXPECT_EQ(engine->Layout().LineCount(), 0);
    EXPECT_FALSE(engine->Formatted());
}

TEST(TextEngineDocument, ADocumentsLinksGiveWayToTheNextDocumentsAndAddedLinksStay) {
    TestEngine engine;
    ASSERT_TRUE(engine.Load(
        DocumentBuilder("first document text").Link(0, 4, 1, 1).Link(0, 4, 1, 1).Link(6, 13, 2, 3)));
    // The repeated link is kept once.
    EXPECT_EQ(engine->Links().Count(), 2);
    ASSERT_TRUE(engine->Links().InsertLink(15, 18, 9, 5).Value());
    ASSERT_TRUE(engine->Links().InsertLink(0, 18, -1, hypertext::kMarkLinkType).Value());
    ASSERT_TRUE(engine->FrameRefs().InsertFrameRef(0, 1, 4, 3).Value());

    ASSERT_TRUE(engine.Load(DocumentBuilder("second one").Link(2, 5, 3, 2)));
    std::vector<std::tuple<int32_t, int32_t, int32_t, int16_t>> links;
    for (const hypertext::LinkRecord& link : engine->Links().Records())
        links.emplace_back(link.startIndex, link.endIndex, link.userId, link.linkType);
    EXPECT_EQ(links,
              (std::vector<std::tuple<int32_t, int32_t, int32_t, int16_t>>{{2, 5, 3, 2}, {15, 18, 9, 5}}));
    EXPECT_EQ(engine->FrameRefs().Count(), 1);

    // Freeing the document keeps both lists.
    engine->FreeDocument();
    EXPECT_EQ(engine->Links().Count(), 2);
    EXPECT_EQ(engine->FrameRefs().Count(), 1);
}

TEST(TextEngineDocument, TheTextAlwaysEndsWithAZeroByte) {
    TestEngine engine;
    // The builder's blocks are exactly as long as the text.
    ASSERT_TRUE(engine.Load(DocumentBuilder("exact")));
    std::string_view text = engine->Content().Text();
    ASSERT_EQ(text.size(), 5u);
    EXPECT_EQ(text.data()[5], '\0');

    ASSERT_TRUE(engine.Load(DocumentBuilder(std::string("ab\0cd", 5))));
    EXPECT_EQ(engine->CopyText(0, 4), "ab");
    EXPECT_EQ(engine->CopyText(3, 99), "cd");
    EXPECT_EQ(engine->CopyText(3, 2), "");
}

TEST(TextEngineDocument, ReformattingBeforeAnyPositionStartsFromTheFirstCharacter) {
    TestEngine engine(80, 100);
    ASSERT_TRUE(engine.Load(DocumentBuilder("aaaa bbbb cccc dddd")));
    // Formatting alone leaves no top line; reformatting must not read line -1.
    ASSERT_TRUE(hypertext::FormatAllLines(*engine));
    EXPECT_EQ(engine->Layout().topLine, -1);
    EXPECT_TRUE(engine->ReformatText());
    EXPECT_EQ(engine->Layout().topLine, 0);

    // The character at the top stays at the top when the width changes.
    engine->ResizeEngine(40, 100);
    hypertext::ScrollToTop(*engine, 2, hypertext::Draw::No);
    int32_t character = engine->LineFirstCharacter(2);
    ASSERT_EQ(character, 9); // the blank before "cccc", skipped by line 2
    engine->ResizeEngine(80, 100);
    int32_t top = engine->Layout().topLine;
    EXPECT_LE(engine->LineFirstCharacter(top), character);
    EXPECT_GE(engine->LineLastCharacter(top), character);
    EXPECT_EQ(top, 1);
}

} // namespace
} // namespace hypertext_test
