// The text seam while the hypertext engine's RTF reader and bundle writer are not in the build
// (text_bundle_engine.cpp is taken when they are): no bundle can be made.

#include "tools/disc/texts/text_bundle.h"

#include "platform/base/hresult.h"

namespace disc {

bool TextBundlesAvailable() {
    return false;
}

base::Result<std::vector<uint8_t>> MakeTextBundle(const TextSource& source, std::string& diagnostic) {
    diagnostic = source.path +
                 ": no bundle can be made: the hypertext engine's RTF reader and bundle writer are "
                 "not built into this builder";
    return base::Failure{base::E_NOTIMPL};
}

base::Result<std::string> DocumentText(const TextSource& source, std::string& diagnostic) {
    diagnostic = source.path + ": its text cannot be read: the hypertext engine's RTF reader is not built "
                               "into this builder";
    return base::Failure{base::E_NOTIMPL};
}

} // namespace disc
