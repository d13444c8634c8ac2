// Feeds arbitrary bytes to ReadVariant as a stream of saved variants (the way a control's
// property map reads its state). Each variant read is written again with WriteVariant; what is
// written must read back to the same value and write the same bytes, and for every type but
// objects it must be exactly the bytes that were read (objects may carry bytes past what their
// class keeps).
#include "fuzz/com/fuzz_check.h"
#include "platform/com/stream.h"
#include "platform/com/variant_stream.h"

#include <vector>

namespace {

using fuzz_com::Check;
using fuzz_com::NaNMatch;

// Enough variants for any property map, and a bound on the work one input can ask for.
constexpr int kMaxVariantsPerInput = 256;

uint64_t Position(com::IStream& stream) {
    uint64_t position = 0;
    Check(base::Succeeded(stream.Seek(0, com::SeekOrigin::Current, &position)), "stream position");
    return position;
}

std::vector<uint8_t> Written(const com::Variant& value) {
    auto stream = com::CreateMemoryStream();
    Check(com::WriteVariant(*stream, value).Ok(), "a variant that was read cannot be written");
    auto bytes = com::StreamBytes(*stream);
    Check(bytes.Ok(), "written bytes");
    return *bytes;
}

void RoundTrip(const com::Variant& value, const uint8_t* consumed, size_t consumedSize) {
    std::vector<uint8_t> first = Written(value);
    if (value.Type() != com::VariantType::Object)
        Check(first == std::vector<uint8_t>(consumed, consumed + consumedSize),
              "written bytes differ from the bytes read");

    auto again = com::CreateMemoryStream(first);
    auto reread = com::ReadVariant(*again);
    Check(reread.Ok(), "written variant does not read back");
    Check(Position(*again) == first.size(), "reading back left bytes over");
    Check(fuzz_com::SameVariant(value, *reread, NaNMatch::Bits), "variant changed on the round trip");
    Check(Written(*reread) == first, "second write differs from the first");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto stream = com::CreateMemoryStream(std::vector<uint8_t>(data, data + size));
    for (int i = 0; i < kMaxVariantsPerInput; ++i) {
        uint64_t before = Position(*stream);
        auto value = com::ReadVariant(*stream);
        if (!value)
            break;
        uint64_t after = Position(*stream);
        Check(before < after && after <= size, "a variant read consumed no bytes or ran past the input");
        RoundTrip(*value, data + before, static_cast<size_t>(after - before));
    }
    return 0;
}
