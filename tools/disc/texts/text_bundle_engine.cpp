// The text seam over the hypertext engine: its RTF reader reads the source, every occurrence of
// each listed link text becomes a link, and its bundle writer writes the document into memory.

#include "tools/disc/texts/text_bundle.h"

#include "hypertext/bundle/bundle_writer.h"
#include "hypertext/rtf/rtf_reader.h"

#include "platform/base/hresult.h"

#include <algorithm>
#include <string_view>

namespace disc {
namespace {

// Gathers the bundle in memory, appending each Write to the bytes before it. Take moves the bytes
// out, so it is called once, after the writing has succeeded.
class MemorySink final : public hypertext::BundleSink {
public:
    base::Result<void> Write(std::span<const uint8_t> bytes) override {
        m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
        return {};
    }
    base::Result<void> Commit() override { return {}; }
    std::vector<uint8_t> Take() { return std::move(m_bytes); }

private:
    std::vector<uint8_t> m_bytes;
};

// The disc's texts show dark ink on paper where a control takes the bundle's colours.
constexpr uint32_t kInk = 0x001A2A3A;
constexpr uint32_t kPaper = 0x00EEF7FB;

} // namespace

bool TextBundlesAvailable() {
    return true;
}

// Reads the source with the same reader as MakeTextBundle, so a position in this string is also
// the position a link index means there.
base::Result<std::string> DocumentText(const TextSource& source, std::string& diagnostic) {
    base::Result<hypertext::RtfDocument> read = hypertext::ReadRtf(source.rtf);
    if (!read) {
        diagnostic = source.path + ": the RTF reader refuses it (" + std::to_string(read.Error()) + ")";
        return base::Failure{base::E_INVALIDARG};
    }
    const hypertext::Document& document = read->document;
    // Copied with its explicit length, because the document goes away when this function returns.
    return std::string(reinterpret_cast<const char*>(document.text.get()),
                       static_cast<size_t>(document.textLength));
}

base::Result<std::vector<uint8_t>> MakeTextBundle(const TextSource& source, std::string& diagnostic) {
    base::Result<hypertext::RtfDocument> read = hypertext::ReadRtf(source.rtf);
    if (!read) {
        diagnostic = source.path + ": the RTF reader refuses it (" + std::to_string(read.Error()) + ")";
        return base::Failure{base::E_INVALIDARG};
    }
    const hypertext::Document& document = read->document;
    // A view into the document held by read, as are the spans given to the bundle below; read has
    // to live until WriteBundle returns.
    const std::string_view text(reinterpret_cast<const char*>(document.text.get()),
                                static_cast<size_t>(document.textLength));
    std::vector<hypertext::LinkRecord> links;
    for (const LinkSpec& spec : source.links) {
        size_t found = 0;
        // The search goes on behind each match, so matches of one text do not overlap: "aa" in
        // "aaaa" is found at 0 and 2. spec.text must not be empty, or the search would stay at
        // position 0 for ever; ParseLinkList refuses an empty link text.
        for (size_t at = text.find(spec.text); at != std::string_view::npos;
             at = text.find(spec.text, at + spec.text.size())) {
            // The end index is the last character of the link, not the one after it: "(12-3)"
            // found at 40 runs from 40 to 45.
            links.push_back(hypertext::LinkRecord{static_cast<int32_t>(at),
                                                  static_cast<int32_t>(at + spec.text.size() - 1),
                                                  spec.userId, spec.linkType});
            ++found;
        }
        // Counted for each listed text, so one that matches nothing is reported even when others
        // were found.
        if (found == 0) {
            diagnostic = source.path + ": the link text \"" + spec.text + "\" does not occur in the document";
            return base::Failure{base::E_INVALIDARG};
        }
    }
    // The links were gathered text by text, so a later entry may occur earlier in the document.
    // Sorting puts them in document order; those with the same start keep the order of the list.
    std::stable_sort(links.begin(), links.end(),
                     [](const hypertext::LinkRecord& a, const hypertext::LinkRecord& b) {
                         return a.startIndex < b.startIndex;
                     });

    const std::vector<hypertext::FontRecord> fonts =
        hypertext::BuildFontTable(std::span<const hypertext::FontRecord>(
            document.fonts.get(), static_cast<size_t>(document.fontCount)));
    hypertext::BundleDescription bundle;
    bundle.text = std::span<const uint8_t>(document.text.get(), static_cast<size_t>(document.textLength));
    bundle.runs =
        std::span<const hypertext::TextRun>(document.runs.get(), static_cast<size_t>(document.runCount));
    bundle.paragraphs = std::span<const hypertext::ParagraphFormat>(
        document.paragraphs.get(), static_cast<size_t>(document.paragraphCount));
    bundle.links = links;
    bundle.fonts = fonts;
    // A document without a colour table leaves the bundle's own default in place.
    if (document.colorTable)
        bundle.colorTable = *document.colorTable;
    bundle.options.textColor = kInk;
    bundle.options.backColor = kPaper;
    MemorySink sink;
    base::Result<void> written = hypertext::WriteBundle(bundle, sink);
    // The writer's error code is passed on as it is, while a refusal by the reader becomes
    // E_INVALIDARG with the reader's code only in the message.
    if (!written) {
        diagnostic = source.path + ": the bundle writer refuses it (" + std::to_string(written.Error()) + ")";
        return base::Failure{written.Error()};
    }
    return sink.Take();
}

} // namespace disc
