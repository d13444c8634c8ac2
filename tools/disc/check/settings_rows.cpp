/*
 * Checks the System rows against a constant table of known settings and derives the media folder
 * names from the same rows. CheckSettingsRows matches each row to a key, counts it, and has
 * ValueProblem judge its value by the key's kind; a second pass over the keys then finds those
 * without a row. DiscMediaFolders reads the rows on its own and validates nothing, so bad values
 * come to light only through CheckSettingsRows.
 */
#include "tools/disc/check/settings_rows.h"

#include "tools/disc/media/media_recipe.h"

#include "platform/base/code_page.h"

#include <map>
#include <string_view>

namespace disc {
namespace {

// The demand a setting makes on its value, applied by ValueProblem.
enum class Value {
    // Any text, null included.
    AnyText,
    // Text, not null.
    Text,
    // A folder name: a plain name.
    Folder,
    // Start-up finds the media root by a folder of exactly this name.
    VideosFolder,
    // An http or https address.
    WebAddress,
    // Any number that is not null. ValueProblem settles numeric keys before its switch, so this
    // value has no case there.
    Number,
};

// The numeric flag chooses the pair of columns: NumericFieldName with NumericFieldValue, or
// TextFieldName with TextFieldValue.
struct SettingKey {
    std::string_view key;
    bool numeric;
    Value value;
};

// Keys must be written in upper case, because the names from the rows are upper-cased before the
// comparison. Adding a key here also makes its row compulsory.
constexpr SettingKey kSettingKeys[] = {
    {"LESSONDEBUG", false, Value::AnyText},   {"VIDEOSDIR", false, Value::VideosFolder},
    {"AUDIOSDIR", false, Value::Folder},      {"GRAPHICSDIR", false, Value::Text},
    {"TEXTRTFSDIR", false, Value::Text},      {"BUNDLESDIR", false, Value::Text},
    {"TEXTTXTSDIR", false, Value::Text},      {"VERSION", false, Value::Text},
    {"SOURCESURL", false, Value::WebAddress}, {"CDVOLUMELABEL", false, Value::Text},
    {"NOGRAPHICID", true, Value::Number},     {"NOTEXTID", true, Value::Number},
    {"RCWAITTIME", true, Value::Number},
};

// Removes spaces only; tabs and other white space stay. For "  VIDEOS " the first kept index is 2
// and the last is 7, which gives a length of 6.
std::string Trimmed(std::string text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The scheme must be in lower case. Spaces, control characters and DEL are refused anywhere in the
// address.
bool IsWebAddress(const std::string& address) {
    if (address.rfind("https://", 0) != 0 && address.rfind("http://", 0) != 0)
        return false;
    // Read as unsigned, since with a signed char the bytes above 0x7F would be negative and be
    // refused as control characters.
    for (unsigned char c : address) {
        if (c <= 0x20 || c == 0x7F)
            return false;
    }
    return address.size() > 8;
}

// Answers an empty string when the value is acceptable. The order matters: AnyText must return
// before the null test, as null is allowed there, and the remaining kinds may then rely on a value
// being present.
std::string ValueProblem(const ContentRow& row, const SettingKey& key) {
    if (key.numeric)
        return RealField(row, "NumericFieldValue") ? std::string() : "NumericFieldValue is null";
    const std::optional<std::string> text = TextField(row, "TextFieldValue");
    if (key.value == Value::AnyText)
        return std::string();
    if (!text)
        return "TextFieldValue is null";
    const std::string value = Trimmed(*text);
    switch (key.value) {
    case Value::Folder:
        return IsPlainFileName(value) ? std::string() : "\"" + value + "\" is not a plain folder name";
    case Value::VideosFolder:
        return base::UpperCaseUtf8(value) == "VIDEOS"
                   ? std::string()
                   : "must be VIDEOS: start-up finds the media root by a VIDEOS folder that holds files";
    case Value::WebAddress:
        return IsWebAddress(value) ? std::string() : "\"" + value + "\" is not an http or https address";
    default:
        return std::string();
    }
}

} // namespace

void CheckSettingsRows(const ContentRows& rows, Problems& problems) {
    // The views used as keys point into kSettingKeys, not into the names built for each row, so
    // they stay valid after a row's strings are gone.
    std::map<std::string_view, int> seen;
    for (const ContentRow& row : rows.Rows("System")) {
        const std::string textName = base::UpperCaseUtf8(TextField(row, "TextFieldName").value_or(""));
        const std::string numericName = base::UpperCaseUtf8(TextField(row, "NumericFieldName").value_or(""));
        const SettingKey* found = nullptr;
        for (const SettingKey& key : kSettingKeys) {
            if ((key.numeric ? numericName : textName) == key.key)
                found = &key;
        }
        const std::string label = "System " + (textName.empty() ? numericName : textName);
        if (!found) {
            problems.Add(label, "is not a setting the program knows; start-up would show "
                                "\"System Table record not handled\"");
            continue;
        }
        // Reported when the count reaches two, so a third row for the same key adds no further
        // message.
        if (++seen[found->key] == 2)
            problems.Add(label, "is set twice");
        if (const std::string why = ValueProblem(row, *found); !why.empty())
            problems.Add(label, why);
    }
    for (const SettingKey& key : kSettingKeys) {
        if (!seen.count(key.key))
            problems.Add("System " + std::string(key.key), "has no row");
    }
}

// A row with a null value is passed over and leaves the default in place. If a key occurs more
// than once, the last value that is not null wins.
MediaFolders DiscMediaFolders(const ContentRows& rows) {
    MediaFolders folders;
    for (const ContentRow& row : rows.Rows("System")) {
        const std::string name = base::UpperCaseUtf8(TextField(row, "TextFieldName").value_or(""));
        const std::optional<std::string> value = TextField(row, "TextFieldValue");
        if (!value)
            continue;
        if (name == "VIDEOSDIR")
            folders.videos = base::UpperCaseUtf8(Trimmed(*value));
        else if (name == "AUDIOSDIR")
            folders.audio = base::UpperCaseUtf8(Trimmed(*value));
    }
    return folders;
}

} // namespace disc
