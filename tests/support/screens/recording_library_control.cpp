/*
 * Forwards gets, puts and calls to the wrapped control, looking it up anew for each request so
 * that a control that has gone answers kNoSuchControl. A get of ObjectHandle does more: it logs
 * the object's group and name, runs the hook, fetches the handle and logs that too.
 */
#include "tests/support/screens/recording_library_control.h"

#include "platform/com/names.h"

namespace screenfixtures {

namespace {

base::Failure Gone() {
    return base::Failure{forms::kNoSuchControl};
}

// A failed get or a value that is not a string reads as empty text, so a missing object name is
// logged as "MM/".
std::string Text(forms::Control& control, std::string_view property) {
    base::Result<com::Variant> value = control.Get(property);
    return value && value->Type() == com::VariantType::String ? value->AsString() : std::string();
}

} // namespace

RecordingLibraryControl::RecordingLibraryControl(forms::Control& library, HandOverLog& log)
    : Control(library.Owner(),
              forms::ControlDeclaration{library.TypeName(), library.Name(), library.Index(), {}, {}},
              library.TypeName(), 0),
      m_real(library.Ref()), m_log(log) {}

base::Result<com::Variant> RecordingLibraryControl::OwnGet(std::string_view name,
                                                           std::span<com::Variant> arguments) {
    forms::Control* real = Real();
    if (!real)
        return Gone();
    if (com::SameName(name, "ObjectHandle")) {
        const std::string object = Text(*real, "GroupName") + "/" + Text(*real, "ObjectName");
        m_log.objects.push_back(object);
        if (m_hook)
            m_hook(object);
        base::Result<com::Variant> handle = real->Get(name, arguments);
        // The conversion serves the log alone; the caller gets the handle as the real control gave
        // it. A failure still adds a 0, so each hand-over adds to both lists.
        base::Result<com::Variant> number = handle ? handle->ConvertTo(com::VariantType::I4) : handle;
        m_log.handles.push_back(number ? static_cast<uint32_t>(number->AsI4()) : 0);
        return handle;
    }
    return real->Get(name, arguments);
}

base::Result<void> RecordingLibraryControl::OwnPut(std::string_view name, std::span<com::Variant> arguments) {
    forms::Control* real = Real();
    if (!real)
        return Gone();
    return real->Put(name, arguments);
}

base::Result<com::Variant> RecordingLibraryControl::OwnCall(std::string_view name,
                                                            std::span<com::Variant> arguments) {
    forms::Control* real = Real();
    if (!real)
        return Gone();
    return real->Call(name, arguments);
}

} // namespace screenfixtures
