#include "app/system_table.h"

#include "app/field_reads.h"
#include "app/folder_text.h"
#include "app/procedure.h"
#include "platform/base/code_page.h"
#include "platform/base/hresult.h"
#include "platform/db/error_codes.h"

#include <cmath>
#include <limits>
#include <string_view>

namespace app {
namespace {

enum class TextRule {
    // "TRUE" or "YES" after upper-casing turns it on; anything else, null included, off.
    DebugFlag,
    // Trimmed, upper-cased, "\" appended.
    Folder,
    Trimmed,
    TrimmedUpper,
};

struct TextKey {
    std::string_view key;
    TextRule rule;
    std::string Settings::*target;
};

enum class NumericRule {
    // Rounded half to even to a 32-bit integer.
    Whole,
    // Seconds to milliseconds: the value times 1000, rounded half to even.
    Milliseconds,
};

struct NumericKey {
    std::string_view key;
    NumericRule rule;
    int32_t Settings::*target;
};

// The keys read by nothing are recognised all the same, so that a database holding them raises
// no message.
constexpr TextKey kTextKeys[] = {
    {"LESSONDEBUG", TextRule::DebugFlag, nullptr},
    {"VIDEOSDIR", TextRule::Folder, &Settings::VideosDir},
    {"AUDIOSDIR", TextRule::Folder, &Settings::AudiosDir},
    {"GRAPHICSDIR", TextRule::Folder, &Settings::GraphicsDir},
    {"TEXTRTFSDIR", TextRule::Folder, &Settings::TextRTFsDir},
    {"BUNDLESDIR", TextRule::Folder, &Settings::BundlesDir},
    {"TEXTTXTSDIR", TextRule::Folder, &Settings::TextTXTsDir},
    {"VERSION", TextRule::Trimmed, &Settings::VersionText},
    {"SOURCESURL", TextRule::Trimmed, &Settings::SourcesURL},
    {"CDVOLUMELABEL", TextRule::TrimmedUpper, &Settings::CDVolumeLabel},
};

constexpr NumericKey kNumericKeys[] = {
    {"NOGRAPHICID", NumericRule::Whole, &Settings::NoGraphicID},
    {"NOTEXTID", NumericRule::Whole, &Settings::NoTextID},
    {"RCWAITTIME", NumericRule::Milliseconds, &Settings::RCWaitTime},
};

// The name field of the current row, upper-cased; empty for null (which matches no key) and for
// a field the table lacks (a failing step).
std::string UpperName(Procedure& procedure, std::string_view field) {
    std::optional<com::Variant> name = FieldValue(procedure, procedure.State().rsSystem, field);
    if (!name || name->IsNull())
        return std::string();
    std::optional<std::string> text = procedure.Check(name->ToString());
    return text ? base::UpperCaseUtf8(*text) : std::string();
}

// The name as the message shows it: null adds nothing.
std::string NameForMessage(ProgramState& state, std::string_view field) {
    base::Result<com::Variant> name = state.rsSystem->Value(field);
    if (!name || name->IsNull())
        return std::string();
    base::Result<std::string> text = name->ToString();
    return text ? *text : std::string();
}

void StoreText(Procedure& procedure, const TextKey& key) {
    ProgramState& state = procedure.State();
    std::optional<com::Variant> value = FieldValue(procedure, state.rsSystem, "TextFieldValue");
    if (!value)
        return;
    if (key.rule == TextRule::DebugFlag) {
        if (value->IsNull()) {
            state.settings.LessonDebug = false;
            return;
        }
        std::optional<std::string> text = procedure.Check(value->ToString());
        if (!text)
            return;
        const std::string upper = base::UpperCaseUtf8(*text);
        state.settings.LessonDebug = upper == "TRUE" || upper == "YES";
        return;
    }
    // A null value fails here and the setting keeps what it had.
    std::optional<std::string> text = procedure.Check(value->ToString());
    if (!text)
        return;
    std::string& target = state.settings.*key.target;
    switch (key.rule) {
    case TextRule::Folder:
        target = AddTrailingBackslash(base::UpperCaseUtf8(TrimBlanks(*text)));
        break;
    case TextRule::Trimmed:
        target = TrimBlanks(*text);
        break;
    case TextRule::TrimmedUpper:
        target = base::UpperCaseUtf8(TrimBlanks(*text));
        break;
    case TextRule::DebugFlag:
        break;
    }
}

void StoreNumber(Procedure& procedure, const NumericKey& key) {
    ProgramState& state = procedure.State();
    std::optional<com::Variant> value = FieldValue(procedure, state.rsSystem, "NumericFieldValue");
    if (!value)
        return;
    if (key.rule == NumericRule::Whole) {
        if (std::optional<int32_t> whole = procedure.Check(value->ToI4()))
            state.settings.*key.target = *whole;
        return;
    }
    std::optional<double> seconds = procedure.Check(value->ToR8());
    if (!seconds)
        return;
    const double milliseconds = com::RoundHalfEven(*seconds * 1000.0);
    if (!std::isfinite(milliseconds) || milliseconds < std::numeric_limits<int32_t>::min() ||
        milliseconds > std::numeric_limits<int32_t>::max()) {
        procedure.Fail();
        return;
    }
    state.settings.*key.target = static_cast<int32_t>(milliseconds);
}

void HandleRow(Procedure& procedure) {
    const std::string textName = UpperName(procedure, "TextFieldName");
    for (const TextKey& key : kTextKeys) {
        if (textName == key.key) {
            StoreText(procedure, key);
            return;
        }
    }
    const std::string numericName = UpperName(procedure, "NumericFieldName");
    for (const NumericKey& key : kNumericKeys) {
        if (numericName == key.key) {
            StoreNumber(procedure, key);
            return;
        }
    }
    ProgramState& state = procedure.State();
    state.Messages->Show(std::string(kSystemRecordNotHandled) + NameForMessage(state, "TextFieldName") +
                         NameForMessage(state, "NumericFieldName"));
}

} // namespace

void ReadSystemTable(ProgramState& state) {
    Procedure procedure(state);
    state.settings = Settings{};
    state.settings.LessonDebug = true;

    state.rsSystem.reset();
    if (!state.LessonDB) {
        procedure.Fail();
        return;
    }
    std::optional<RecordsetVariable> opened = procedure.Check(state.LessonDB->OpenRecordset("System"));
    if (!opened)
        return;
    state.rsSystem = std::move(*opened);

    // An empty table fails here; the loop below then sees EOF at once.
    procedure.Check(state.rsSystem->MoveFirst());
    while (!state.rsSystem->Eof()) {
        procedure.Run([&] { HandleRow(procedure); });
        if (!procedure.Check(state.rsSystem->MoveNext()))
            break;
    }
    state.rsSystem->Close();
}

} // namespace app
