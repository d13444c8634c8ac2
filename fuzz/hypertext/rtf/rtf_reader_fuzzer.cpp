// The RTF reader on arbitrary bytes, handed over in a global block as the control hands them. No
// crash, no hang, no block left behind (the input included); a document that comes out has the
// shape the engine relies on, and is laid out at a width from the input's last byte, hit tested,
// searched and painted.

#include "fuzz/hypertext/support/document_exercise.h"
#include "hypertext/rtf/rtf_reader.h"
#include "platform/base/global_memory.h"
#include "support/bundle/document_shape.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    size_t blocksBefore = base::GlobalBlockCount();
    {
        base::GlobalBlock input = base::GlobalBlock::Allocate(size);
        if (!input)
            return 0;
        {
            base::GlobalLockGuard lock(input.Get());
            if (size > 0)
                std::memcpy(lock.Bytes(), data, size);
        }
        base::Result<hypertext::RtfDocument> read = hypertext::ReadRtf(std::move(input), size);
        if (read) {
            std::string fault = bundle_support::DocumentShapeFault(read->document);
            if (!fault.empty()) {
                std::fprintf(stderr, "document shape: %s\n", fault.c_str());
                std::abort();
            }
            int32_t width = 8 + (size > 0 ? data[size - 1] : 0);
            fuzz_support::ExerciseDocument(std::move(read->document), width);
        } else if (read.Error() != 1000 && read.Error() != 1007) {
            std::abort();
        }
    }
    if (base::GlobalBlockCount() != blocksBefore)
        std::abort();
    return 0;
}
