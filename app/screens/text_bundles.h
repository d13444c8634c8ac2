#pragma once
// Text bundles of the library into a text control (KavroText), and the links of a text shown as
// plain text. The text control reads the bundle's block and frees it; a block it refuses as no
// bundle stays with the caller, which frees it here.
//
// Interface thread only.

#include "app/library_control.h"
#include "app/procedure.h"
#include "platform/forms/control.h"

#include <cstdint>
#include <string_view>

namespace app {

// Steps of `procedure`: the library's object `objectName` (from its current group) into `text`
// through LoadBundleHandle, with the object's size, which is kept in LastObjectSize.
void LoadLibraryBundle(Procedure& procedure, LibraryControl& library, std::string_view objectName,
                       forms::Control& text);

// The text control's own font, for what the loaded text does not set itself.
struct TextFont {
    std::string_view name;
    double points;
    bool bold;
};
inline constexpr TextFont kReferenceTextFont{"MS Sans Serif", 12, true};
// The font is a design value of the screens: a failure here leaves the control's font as it was.
void SetTextFont(forms::Control& text, const TextFont& font);

// Links of the types 0 to 3 neither react nor look like links.
void SwitchLinksOff(Procedure& procedure, forms::Control& text);

// Links of `linkType` are drawn like the text around them and still answer clicks.
void DrawLinksAsText(Procedure& procedure, forms::Control& text, int16_t linkType);

} // namespace app
