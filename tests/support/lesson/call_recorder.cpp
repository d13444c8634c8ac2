/*
 * Writes down, as readable text, the calls made on one form's controls and on watched libraries.
 * BeforeCall names the control, formats the arguments and files the line under reads or calls.
 * Picture loads also pass through NotePicture, which remembers the object given to each control
 * and frame; a presentation call on the backdrop then has Snapshot join that memory with the state
 * of the form's controls. Handles become object names through the hand-over log given at
 * construction.
 */
#include "tests/support/lesson/call_recorder.h"

#include "platform/com/names.h"
#include "platform/forms/form.h"

#include <cstdio>

namespace lessonfixtures {

namespace {

bool IsPresentation(std::string_view member) {
    return com::SameName(member, "UpdateScreen") || com::SameName(member, "UpdateChanges");
}

// Reads a member of a control for the recorder; empty when it has none.
std::optional<com::Variant> Read(forms::Control& control, std::string_view member) {
    base::Result<com::Variant> value = control.Get(member);
    if (!value)
        return std::nullopt;
    return *value;
}

} // namespace

// Expects the name as ControlName writes it, index included. The pointer leads into the children
// list and holds only while that list is unchanged; null when there is no match.
const ChildSnapshot* Presentation::Child(const std::string& control) const {
    for (const ChildSnapshot& child : children)
        if (child.control == control)
            return &child;
    return nullptr;
}

CallRecorder::CallRecorder(forms::Application& application, std::string formName,
                           const screenfixtures::HandOverLog& handOvers)
    : m_application(application), m_formName(std::move(formName)), m_handOvers(handOvers) {
    m_application.SetCallObserver(this);
}

CallRecorder::~CallRecorder() {
    // Another observer may have been set since; it must not be removed by this one's end.
    if (m_application.Observer() == this)
        m_application.SetCallObserver(nullptr);
}

void CallRecorder::WatchLibrary(const forms::Control& library, std::string alias) {
    // Keyed by the control's address, so only that very object is recognised. Watching it again
    // replaces its alias.
    m_libraries[&library] = std::move(alias);
}

std::string CallRecorder::ControlName(const forms::Control& control) {
    if (control.Index() == forms::kNotInArray)
        return control.Name();
    // An element of a control array carries its index: Name with index 3 becomes Name(3).
    return control.Name() + "(" + std::to_string(control.Index()) + ")";
}

std::vector<std::string> CallRecorder::CallsStartingWith(const std::string& prefix) const {
    std::vector<std::string> found;
    for (const std::string& call : m_calls)
        if (call.rfind(prefix, 0) == 0)
            found.push_back(call);
    return found;
}

std::string CallRecorder::PictureOf(const std::string& control, int16_t frame) const {
    auto found = m_pictures.find({control, frame});
    return found == m_pictures.end() ? std::string() : found->second;
}

void CallRecorder::Clear() {
    // The remembered pictures and the watched libraries stay, so a snapshot taken after Clear
    // still knows pictures loaded before it.
    m_calls.clear();
    m_gets.clear();
    m_presentations.clear();
    m_pictureLoads.clear();
}

std::string CallRecorder::ObjectOfHandle(uint32_t handle) const {
    // Searched from the end so that the latest hand-over wins when a handle value comes up again:
    // with handles 5, 7, 5 and objects A, B, C, handle 5 gives C. Zero never matches.
    for (size_t i = m_handOvers.handles.size(); i-- > 0;)
        if (m_handOvers.handles[i] == handle && handle != 0)
            return m_handOvers.objects[i];
    return {};
}

std::string CallRecorder::Describe(const com::Variant& given) const {
    const com::Variant& value = given.Referenced();
    char text[64];
    switch (value.Type()) {
    case com::VariantType::Empty:
        return "Empty";
    case com::VariantType::Null:
        return "Null";
    case com::VariantType::Bool:
        return value.AsBool() ? "True" : "False";
    case com::VariantType::I2:
        return std::to_string(value.AsI2());
    case com::VariantType::I4:
        return std::to_string(value.AsI4());
    case com::VariantType::R4:
        std::snprintf(text, sizeof text, "%g", static_cast<double>(value.AsR4()));
        return text;
    case com::VariantType::R8:
        // %g keeps six significant digits, so 1234567.0 is written 1.23457e+06, and values that
        // differ only beyond that look alike.
        std::snprintf(text, sizeof text, "%g", value.AsR8());
        return text;
    case com::VariantType::String:
        return "\"" + value.AsString() + "\"";
    default:
        return "?";
    }
}

void CallRecorder::NotePicture(forms::Control& control, std::string_view member,
                               std::span<const com::Variant> arguments) {
    const bool frame = com::SameName(member, "LoadFrameHandle");
    if ((!frame && !com::SameName(member, "LoadBundleHandle")) || arguments.empty())
        return;
    base::Result<int32_t> handle = arguments[0].Referenced().ToI4();
    const std::string object = handle ? ObjectOfHandle(static_cast<uint32_t>(*handle)) : std::string();
    // -1 stands for no particular frame: bundle loads, backdrops and controls whose current frame
    // cannot be read are filed under it.
    int16_t current = -1;
    if (frame && !control.IsKind("KavroBackdrop"))
        if (std::optional<com::Variant> value = Read(control, "CurrentFrame"))
            current = value->ToI2() ? *value->ToI2() : int16_t{-1};
    const std::string name = ControlName(control);
    // A later load for the same control and frame replaces the earlier one, even with an empty
    // name when the handle is unknown. For control Name(2) at frame 3 and object A, the line added
    // below is "Name(2)[3] A".
    m_pictures[{name, current}] = object;
    m_pictureLoads.push_back(name + (current >= 0 ? "[" + std::to_string(current) + "]" : std::string()) +
                             " " + object);
}

Presentation CallRecorder::Snapshot(const std::string& method) {
    Presentation presentation;
    presentation.method = method;
    // The presentation call's own place in the list. BeforeCall must have added it already; on an
    // empty list the subtraction would wrap.
    presentation.callIndex = m_calls.size() - 1;
    forms::FormSlot* slot = m_application.Find(m_formName);
    forms::Form* form = slot ? slot->Loaded() : nullptr;
    if (!form)
        return presentation;
    for (const std::unique_ptr<forms::Control>& control : form->Controls()) {
        if (!control->Dispatch() || control->IsKind("KavroBackdrop"))
            continue;
        ChildSnapshot child;
        child.control = ControlName(*control);
        child.visible = control->Visible();
        child.tag = control->Tag();
        // A control without this property keeps the default of ChildSnapshot; a value that does
        // not convert counts as 0.
        if (std::optional<com::Variant> z = Read(*control, "ZLevel"))
            child.zLevel = z->ToI4() ? *z->ToI4() : 0;
        if (std::optional<com::Variant> frame = Read(*control, "CurrentFrame"))
            child.frame = frame->ToI2() ? *frame->ToI2() : int16_t{-1};
        // A bar shows its ruler; a text control has no frames of its own here.
        const int16_t shown = control->IsKind("KavroScroll") ? int16_t{2}
                              : control->IsKind("KavroText") ? int16_t{-1}
                                                             : child.frame;
        // Found only if a picture was noted under this same frame number; otherwise the picture is
        // empty.
        child.picture = PictureOf(child.control, shown);
        presentation.children.push_back(std::move(child));
    }
    return presentation;
}

void CallRecorder::BeforeCall(forms::Control& control, forms::CallKind kind, std::string_view member,
                              std::span<const com::Variant> arguments) {
    // Calls that arrive while one is being noted are dropped. This keeps the recorder's own
    // property reads, and whatever m_onPresentation does to the controls, out of the log, and
    // stops the recorder from calling itself without end.
    if (m_reading)
        return;
    std::string name;
    // The alias is looked up first, so a watched library goes by it even when it sits on the
    // observed form. Controls of other forms are ignored unless watched.
    if (auto library = m_libraries.find(&control); library != m_libraries.end())
        name = library->second;
    else if (control.Owner().Name() == m_formName)
        name = ControlName(control);
    else
        return;
    m_reading = true;
    std::string text = name + "." + std::string(member);
    switch (kind) {
    case forms::CallKind::Get:
        m_gets.push_back(text);
        break;
    case forms::CallKind::Put:
        // The last argument is the value being put and those before it are indices: 1, 2 and "a"
        // give (1, 2) = "a". Writing i + 1 < size, not i < size - 1, keeps an empty list from
        // wrapping round.
        for (size_t i = 0; i + 1 < arguments.size(); ++i)
            text += (i == 0 ? "(" : ", ") + Describe(arguments[i]) + (i + 2 == arguments.size() ? ")" : "");
        text += " = " + (arguments.empty() ? std::string("?") : Describe(arguments.back()));
        m_calls.push_back(std::move(text));
        break;
    case forms::CallKind::Method: {
        const bool picture =
            com::SameName(member, "LoadFrameHandle") || com::SameName(member, "LoadBundleHandle");
        text += "(";
        for (size_t i = 0; i < arguments.size(); ++i) {
            std::string argument = Describe(arguments[i]);
            // A picture handle is shown as its object's name, without quotes, since handle numbers
            // say little to a reader. One that was never handed over stays a number.
            if (i == 0 && picture)
                if (base::Result<int32_t> handle = arguments[0].Referenced().ToI4())
                    if (std::string object = ObjectOfHandle(static_cast<uint32_t>(*handle)); !object.empty())
                        argument = object;
            text += (i == 0 ? "" : ", ") + argument;
        }
        text += ")";
        // Added before NotePicture and Snapshot run, because Snapshot takes the last entry as the
        // call it belongs to.
        m_calls.push_back(std::move(text));
        NotePicture(control, member, arguments);
        if (IsPresentation(member) && control.Name() == "kbaBackdrop") {
            m_presentations.push_back(Snapshot(std::string(member)));
            // Runs with m_reading still set, and gets a reference to the stored entry, which is
            // good only until the list of presentations changes.
            if (m_onPresentation)
                m_onPresentation(m_presentations.back());
        }
        break;
    }
    }
    m_reading = false;
}

} // namespace lessonfixtures
