// What the text control keeps after its property map: the colours of every link type, 256
// triples (light, fill, shadow) of COLORREF, 3072 bytes. A stream always holds them; a property
// bag holds them under "Colors" only when some type's colours differ from the defaults, as a
// persistent blob, followed by the three properties the map leaves out.

#include "hypertext/control/kavro_text.h"

#include "platform/com/persistent_blob.h"

#include <cstring>
#include <vector>

namespace hypertext {
namespace {

// The colours of all link types are packed into one flat block and unpacked from it. The block is
// all that a stream gets here, while a property bag gets it wrapped in a blob object beside three
// named values. LinkColorsBlob and TakeLinkColorsBlob both spell out the layout and have to change
// together. Loading fills m_linkStyles and, in run mode, passes each style on to the engine. The
// display type and the active flag of a style are not in the block.
constexpr size_t kLinkColorsSize = kLinkTypeCount * 3 * sizeof(uint32_t);
// 256 types of 3 words of 4 bytes. The size is part of the stored format: with another type count,
// blocks saved earlier would fail the length tests on loading.
static_assert(kLinkColorsSize == 3072);
constexpr std::string_view kColorsName = "Colors";
constexpr std::string_view kFramesBackStyleName = "FramesBackStyle";
constexpr std::string_view kHonorLeadingSpacesName = "HonorLeadingSpaces";
constexpr std::string_view kUseBundleOptionsName = "UseBundleOptions";

// Copies the bits unchanged in the machine's byte order, so a negative value survives: -1 is
// stored as FFFFFFFF. The caller makes sure that offset + 4 lies within the buffer.
void PutWord(std::vector<uint8_t>& bytes, size_t offset, int32_t value) {
    uint32_t word = static_cast<uint32_t>(value);
    std::memcpy(bytes.data() + offset, &word, sizeof word);
}

// The reverse of PutWord; the span has to reach offset + 4, which the length tests of the loaders
// ensure.
int32_t WordAt(std::span<const uint8_t> bytes, size_t offset) {
    uint32_t word = 0;
    std::memcpy(&word, bytes.data() + offset, sizeof word);
    return static_cast<int32_t>(word);
}

} // namespace

std::vector<uint8_t> CKavroText::LinkColorsBlob() const {
    std::vector<uint8_t> bytes(kLinkColorsSize);
    for (size_t type = 0; type < m_linkStyles.size(); ++type) {
        const StoredLinkStyle& style = m_linkStyles[type];
        // Twelve bytes a type: type 2 has light at 24, fill at 28 and shadow at 32, and type 255
        // starts at 3060 and ends the block at 3072.
        PutWord(bytes, type * 12, style.light);
        PutWord(bytes, type * 12 + 4, style.fill);
        PutWord(bytes, type * 12 + 8, style.shadow);
    }
    return bytes;
}

// Does not test the length itself: both loaders call it with exactly kLinkColorsSize bytes.
void CKavroText::TakeLinkColorsBlob(std::span<const uint8_t> bytes) {
    for (size_t type = 0; type < m_linkStyles.size(); ++type) {
        StoredLinkStyle& style = m_linkStyles[type];
        style.light = WordAt(bytes, type * 12);
        style.fill = WordAt(bytes, type * 12 + 4);
        style.shadow = WordAt(bytes, type * 12 + 8);
        // Outside run mode the colours stay in the table until OnAmbientChanged applies the stored
        // values on entering run mode.
        if (RunMode())
            ApplyLinkStyle(static_cast<int32_t>(type));
    }
}

base::Result<void> CKavroText::LoadMoreFromStream(com::IStream& stream) {
    // Read into a buffer of its own, so a failed or short read leaves m_linkStyles untouched.
    std::vector<uint8_t> bytes(kLinkColorsSize);
    uint32_t read = 0;
    // A stream may report success with fewer bytes than asked for, so the count is tested as well
    // as the result.
    if (base::HRESULT result = stream.Read(bytes.data(), static_cast<uint32_t>(bytes.size()), &read);
        base::Failed(result) || read != bytes.size())
        return base::Failure{base::STG_E_READFAULT};
    TakeLinkColorsBlob(bytes);
    return {};
}

base::Result<void> CKavroText::SaveMoreToStream(com::IStream& stream) {
    std::vector<uint8_t> bytes = LinkColorsBlob();
    uint32_t written = 0;
    if (base::HRESULT result = stream.Write(bytes.data(), static_cast<uint32_t>(bytes.size()), &written);
        base::Failed(result) || written != bytes.size())
        return base::Failure{base::STG_E_WRITEFAULT};
    return {};
}

// Fixed, because SaveMoreToStream writes the whole block even when all colours are the defaults;
// the two have to agree.
uint64_t CKavroText::MoreStreamSize() {
    return kLinkColorsSize;
}

// Every entry is optional: one that is absent or unusable leaves the present value, and the load
// still succeeds.
base::Result<void> CKavroText::LoadMoreFromBag(com::IPropertyBag& bag, com::IErrorLog* log) {
    com::Variant colors;
    if (bag.Read(kColorsName, &colors, log) == base::S_OK) {
        com::ComPtr<com::IPersistentBlob> blob;
        if (com::IUnknown* object = colors.AsObject())
            blob = com::QueryAs<com::IPersistentBlob>(object);
        // A blob of any other length is not the colours: the defaults stay.
        if (blob && blob->Bytes().size() == kLinkColorsSize)
            TakeLinkColorsBlob(blob->Bytes());
    }
    com::Variant value;
    if (bag.Read(kFramesBackStyleName, &value, log) == base::S_OK) {
        int16_t style = value.AsI2();
        if (style == kBackTransparent || style == kBackOpaque) {
            m_framesBackStyle = style;
            if (RunMode())
                m_engine->SetFramesBackStyle(style);
        }
    }
    // A bag may take the type already in the variant as the type wanted, so the value of the
    // previous property is cleared before each further read.
    value = com::Variant();
    if (bag.Read(kHonorLeadingSpacesName, &value, log) == base::S_OK) {
        m_honorLeadingSpaces = value.AsBoolValue();
        ApplyLayoutSwitches();
    }
    value = com::Variant();
    if (bag.Read(kUseBundleOptionsName, &value, log) == base::S_OK) {
        m_useBundleOptions = value.AsBoolValue();
        ApplyUseBundleOptions();
    }
    return {};
}

base::Result<void> CKavroText::SaveMoreToBag(com::IPropertyBag& bag) {
    bool defaults = true;
    for (const StoredLinkStyle& style : m_linkStyles) {
        // A freshly constructed style supplies the default colours to compare with. Colours alone
        // count: a type that differs in its active flag or display type does not cause a blob,
        // while one changed colour writes all 256 triples.
        StoredLinkStyle standard;
        if (style.light != standard.light || style.fill != standard.fill || style.shadow != standard.shadow)
            defaults = false;
    }
    if (!defaults) {
        com::ComPtr<com::IPersistentBlob> blob = com::CreatePersistentBlob(LinkColorsBlob());
        if (!blob)
            return base::Failure{base::E_OUTOFMEMORY};
        if (base::HRESULT written = bag.Write(kColorsName, com::Variant::FromObject(blob.Get()));
            base::Failed(written))
            return base::Failure{written};
    }
    const std::pair<std::string_view, com::Variant> extras[] = {
        {kFramesBackStyleName, com::Variant::FromI2(m_framesBackStyle)},
        {kHonorLeadingSpacesName, com::Variant::FromBoolValue(m_honorLeadingSpaces)},
        {kUseBundleOptionsName, com::Variant::FromBoolValue(m_useBundleOptions)},
    };
    // These three are written even at their defaults. The first write that fails ends the save
    // with its own code, and the entries written before it stay in the bag.
    for (const auto& [name, extra] : extras) {
        if (base::HRESULT written = bag.Write(name, extra); base::Failed(written))
            return base::Failure{written};
    }
    return {};
}

} // namespace hypertext
