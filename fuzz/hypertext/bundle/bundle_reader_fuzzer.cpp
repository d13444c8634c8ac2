// The bundle reader on arbitrary bytes: the check over the bytes, then, for an image it passes,
// the read that takes the block; then find over the document and its links, and the document laid
// out at a width from the input's last byte, hit tested and painted. No crash, no block left
// behind; a refused image stays whole with its owner; a document that comes out has the shape the
// engine relies on.

#include "fuzz/hypertext/support/document_exercise.h"
#include "hypertext/bundle/bundle_reader.h"
#include "hypertext/find/link_search.h"
#include "hypertext/find/text_search.h"
#include "platform/base/global_memory.h"
#include "support/bundle/document_shape.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

void Fault(const char* what) {
    std::fprintf(stderr, "bundle fuzz fault: %s\n", what);
    std::abort();
}

// Searches the text for a piece of itself and the links for their user ids: every search reads
// only the document's own bytes and records.
void FindInto(const hypertext::Document& document) {
    std::span<const uint8_t> text(document.text.get(), static_cast<size_t>(document.textLength));
    std::span<const hypertext::LinkRecord> links(document.links.get(),
                                                 static_cast<size_t>(document.linkCount));
    size_t length = text.size() < 4 ? text.size() : 4;
    std::span<const uint8_t> pattern = text.last(length);
    for (auto matchCase : {hypertext::MatchCase::Yes, hypertext::MatchCase::No}) {
        for (auto words : {hypertext::WholeWords::Yes, hypertext::WholeWords::No}) {
            std::optional<int32_t> found =
                hypertext::SearchText(text, 0, document.textLength, matchCase, words, pattern);
            if (found && (*found < 0 || static_cast<size_t>(*found) + pattern.size() > text.size()))
                Fault("match outside the text");
        }
    }
    for (const hypertext::LinkRecord& link : links) {
        auto found = hypertext::FindUserID(links, link.linkType, link.userId, 0, document.textLength);
        if (found && *found && (**found).userId != link.userId)
            Fault("link of another user id");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    size_t blocksBefore = base::GlobalBlockCount();
    {
        base::GlobalBlock image = base::GlobalBlock::Allocate(size);
        if (!image)
            return 0;
        base::Result<hypertext::BundleLayout> layout = base::Failure{hypertext::kInvalidBundle};
        {
            base::GlobalLockGuard lock(image.Get());
            if (size > 0)
                std::memcpy(lock.Bytes(), data, size);
            layout = hypertext::CheckBundle(std::span<const uint8_t>(lock.Bytes(), size));
        }
        if (!layout) {
            if (layout.Error() != hypertext::kInvalidBundle)
                Fault("a refusal other than 4009");
            base::GlobalLockGuard lock(image.Get());
            if (base::GlobalBlockCount() != blocksBefore + 1 ||
                (size > 0 && std::memcmp(lock.Bytes(), data, size)))
                Fault("a refused image was touched");
        } else {
            base::Result<hypertext::LoadedBundle> bundle = hypertext::ReadBundle(std::move(image), *layout);
            if (!bundle)
                Fault("a checked image was not read");
            std::string fault = bundle_support::DocumentShapeFault(bundle->document);
            if (!fault.empty()) {
                std::fprintf(stderr, "document shape: %s\n", fault.c_str());
                std::abort();
            }
            FindInto(bundle->document);
            int32_t width = 8 + (size > 0 ? data[size - 1] : 0);
            fuzz_support::ExerciseDocument(std::move(bundle->document), width);
        }
    }
    if (base::GlobalBlockCount() != blocksBefore)
        Fault("a block left behind");
    return 0;
}
