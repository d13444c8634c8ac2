/*
 * Hands library bundles to a text control and sets the control's font and the look of its links.
 * The bundle and link functions are steps of a procedure, which takes note of their failures,
 * while SetTextFont ignores its own. Link settings belong to a type: LinkType selects it, and the
 * puts that follow apply to that type.
 */
#include "app/screens/text_bundles.h"

#include "app/screen_procedures.h"
#include "app/screens/control_steps.h"
#include "platform/com/dispatch.h"

#include <string>

namespace app {

namespace {

// LinkDisplayType 0: neither bevel nor underline.
constexpr int16_t kNoLinkDisplay = 0;
constexpr int16_t kLastPlainLinkType = 3;

} // namespace

void LoadLibraryBundle(Procedure& procedure, LibraryControl& library, std::string_view objectName,
                       forms::Control& text) {
    ProgramState& state = procedure.State();
    // The name comes before the size, because the size asked for next is that of the named object.
    library.SetObjectName(procedure, objectName);
    state.LastObjectSize = library.ObjectSize(procedure);
    const com::Variant size = com::Variant::FromI4(state.LastObjectSize);
    HandOnLibraryObject(procedure, library, text, "LoadBundleHandle",
                        std::span<const com::Variant>(&size, 1));
}

void SetTextFont(forms::Control& text, const TextFont& font) {
    base::Result<com::Variant> object = text.Get("Font");
    // A value can have the object type and still hold a null pointer, so both are tested before
    // the pointer is queried.
    if (!object || object->Type() != com::VariantType::Object || !object->AsObject())
        return;
    com::ComPtr<com::IDispatch> dispatch = com::QueryAs<com::IDispatch>(object->AsObject());
    if (!dispatch)
        return;
    (void)com::PutProperty(*dispatch, "Name", com::Variant::FromString(std::string(font.name)));
    (void)com::PutProperty(*dispatch, "Size", com::Variant::FromR8(font.points));
    (void)com::PutProperty(*dispatch, "Bold", com::Variant::FromBool(font.bold));
}

void SwitchLinksOff(Procedure& procedure, forms::Control& text) {
    // LinkType is left at 3 when the loop ends, so code that sets up another type must select it
    // first, as DrawLinksAsText does.
    for (int16_t linkType = 0; linkType <= kLastPlainLinkType; ++linkType) {
        PutInteger(procedure, text, "LinkType", linkType);
        PutBoolean(procedure, text, "LinkActive", false);
        PutInteger(procedure, text, "LinkDisplayType", kNoLinkDisplay);
    }
}

void DrawLinksAsText(Procedure& procedure, forms::Control& text, int16_t linkType) {
    PutInteger(procedure, text, "LinkType", linkType);
    PutInteger(procedure, text, "LinkDisplayType", kNoLinkDisplay);
}

} // namespace app
