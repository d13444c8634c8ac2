/*
 * Keeps named values in the order they were first written and converts them to and from text, one
 * "name = Type value" line each. Objects are not held live: Write saves them to bytes at once, and
 * each Read creates a new object from those bytes through the bag's factory. An entry therefore
 * uses either `value` or, when isObject is set, `saved`. FormatBagValue and ParseValue must agree
 * on the spelling of every type, since ToText writes what FromText reads.
 */
#include "platform/com/property_bag.h"

#include "platform/com/names.h"
#include "platform/com/quoted_text.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace com {
namespace {

using base::Failure;
using base::Result;

// The whole of `text` is one quoted string.
std::optional<std::string> Unquote(std::string_view text) {
    // Taking the quoted part shortens `text`, so anything left over stands after the closing quote
    // and makes the value invalid.
    auto unquoted = TakeQuotedText(text);
    if (!unquoted || !text.empty())
        return std::nullopt;
    return unquoted;
}

// Callers pass 9 digits for a float and 17 for a double, enough to read back the same number. The
// G format drops trailing zeros: 0.5 stays "0.5", while the double 0.1 becomes
// "0.10000000000000001".
std::string FormatReal(double value, int digits) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*G", digits, value);
    return text;
}

bool ParseInteger(std::string_view text, long long low, long long high, long long& value) {
    if (text.empty() || text.size() > 24)
        return false;
    std::string copy(text);
    char* end = nullptr;
    errno = 0;
    // Decimal, or hexadecimal after 0x; a leading zero does not mean octal.
    size_t digits = (copy[0] == '-' || copy[0] == '+') ? 1 : 0;
    // At least one character must follow the prefix. "-0x10" gives -16 and "010" gives 10; a bare
    // "0x" is read as decimal, stops at the x and is refused below.
    bool hexadecimal = copy.size() > digits + 2 && copy[digits] == '0' &&
                       (copy[digits + 1] == 'x' || copy[digits + 1] == 'X');
    long long parsed = std::strtoll(copy.c_str(), &end, hexadecimal ? 16 : 10);
    // errno catches numbers too large for long long, the end pointer catches trailing text, and
    // the bounds are those of the type being read. `value` is left alone on failure.
    if (errno != 0 || end != copy.c_str() + copy.size() || parsed < low || parsed > high)
        return false;
    value = parsed;
    return true;
}

bool ParseReal(std::string_view text, double& value) {
    if (text.empty() || text.size() > 64)
        return false;
    std::string copy(text);
    char* end = nullptr;
    // Written before the text is known to be a number, so `value` counts only when the function
    // returns true.
    value = std::strtod(copy.c_str(), &end);
    return end == copy.c_str() + copy.size();
}

// The first word selects the type, with regard to case, and the rest is its value. On failure
// `entry` may already be partly filled, so FromText parses into a temporary one.
bool ParseValue(std::string_view text, MemoryPropertyBag::Entry& entry) {
    text = TrimBlanks(text);
    size_t space = text.find(' ');
    std::string_view type = text.substr(0, space);
    std::string_view rest =
        space == std::string_view::npos ? std::string_view() : TrimBlanks(text.substr(space + 1));
    long long integer = 0;
    double real = 0;
    // A type word with an unsuitable rest, such as "Empty 5" or "I2 70000", matches no branch and
    // ends in the last else.
    if (type == "Empty" && rest.empty()) {
        entry.value = Variant();
    } else if (type == "Null" && rest.empty()) {
        entry.value = Variant::Null();
    } else if (type == "I2" && ParseInteger(rest, INT16_MIN, INT16_MAX, integer)) {
        entry.value = Variant::FromI2(static_cast<int16_t>(integer));
    } else if (type == "I4" && ParseInteger(rest, INT32_MIN, INT32_MAX, integer)) {
        entry.value = Variant::FromI4(static_cast<int32_t>(integer));
    } else if (type == "R4" && ParseReal(rest, real)) {
        entry.value = Variant::FromR4(static_cast<float>(real));
    } else if (type == "R8" && ParseReal(rest, real)) {
        entry.value = Variant::FromR8(real);
    } else if (type == "Bool") {
        if (rest == "True")
            entry.value = Variant::FromBool(true);
        else if (rest == "False")
            entry.value = Variant::FromBool(false);
        else if (ParseInteger(rest, INT16_MIN, INT16_MAX, integer))
            entry.value = Variant::FromBoolValue(static_cast<int16_t>(integer));
        else
            return false;
    } else if (type == "Error" && ParseInteger(rest, INT32_MIN, UINT32_MAX, integer)) {
        // Codes are written as unsigned hexadecimal, hence the upper bound above INT32_MAX.
        // 0x80070057 and -2147024809 both give the same 32 bits.
        entry.value = Variant::FromError(static_cast<HRESULT>(static_cast<uint32_t>(integer)));
    } else if (type == "String") {
        auto unquoted = Unquote(rest);
        if (!unquoted)
            return false;
        entry.value = Variant::FromString(std::move(*unquoted));
    } else if (type == "Object") {
        // isObject without `saved` stands for a null object, which is how "Nothing" returns just
        // below.
        entry.isObject = true;
        if (rest == "Nothing")
            return true;
        size_t gap = rest.find(' ');
        auto clsid = base::Guid::Parse(rest.substr(0, gap));
        std::string_view hex =
            gap == std::string_view::npos ? std::string_view() : TrimBlanks(rest.substr(gap + 1));
        if (!clsid || hex.size() % 2 != 0)
            return false;
        SavedObject saved{*clsid, {}};
        saved.bytes.reserve(hex.size() / 2);
        // Two digits make a byte: "1F" is 1 * 16 + 15 = 31. The length was found even above, so
        // hex[i + 1] exists.
        for (size_t i = 0; i < hex.size(); i += 2) {
            int high = HexDigitValue(hex[i]), low = HexDigitValue(hex[i + 1]);
            if (high < 0 || low < 0)
                return false;
            saved.bytes.push_back(static_cast<uint8_t>(high * 16 + low));
        }
        entry.saved = std::move(saved);
    } else {
        return false;
    }
    return true;
}

bool ValidName(std::string_view name) {
    if (name.empty())
        return false;
    // These characters would break the text form: '=' ends the name, '#' at the start makes a
    // comment line, and a control character could be a line break. The cast keeps bytes from 0x80
    // up, as in UTF-8 names, from counting as negative and so as control characters.
    for (char c : name)
        if (c == '=' || c == ' ' || c == '\t' || c == '#' || static_cast<unsigned char>(c) < 0x20)
            return false;
    return true;
}

} // namespace

std::string FormatBagValue(const MemoryPropertyBag::Entry& entry) {
    if (entry.isObject) {
        if (!entry.saved)
            return "Object Nothing";
        std::string text = "Object " + entry.saved->clsid.ToString();
        if (!entry.saved->bytes.empty()) {
            text += ' ';
            static const char kDigits[] = "0123456789ABCDEF";
            for (uint8_t byte : entry.saved->bytes) {
                text += kDigits[byte >> 4];
                text += kDigits[byte & 15];
            }
        }
        return text;
    }
    const Variant& value = entry.value;
    switch (value.Type()) {
    case VariantType::Empty:
        return "Empty";
    case VariantType::Null:
        return "Null";
    case VariantType::I2:
        return "I2 " + std::to_string(value.AsI2());
    case VariantType::I4:
        return "I4 " + std::to_string(value.AsI4());
    case VariantType::R4:
        return "R4 " + FormatReal(value.AsR4(), 9);
    case VariantType::R8:
        return "R8 " + FormatReal(value.AsR8(), 17);
    case VariantType::Bool:
        if (value.AsBoolValue() == kVariantTrue)
            return "Bool True";
        if (value.AsBoolValue() == kVariantFalse)
            return "Bool False";
        // A Boolean that is neither of the two standard values keeps its number, which ParseValue
        // accepts after "Bool".
        return "Bool " + std::to_string(value.AsBoolValue());
    case VariantType::Error: {
        char text[24];
        std::snprintf(text, sizeof text, "Error 0x%08X", static_cast<uint32_t>(value.AsError()));
        return text;
    }
    case VariantType::String:
        return "String " + QuoteText(value.AsString());
    case VariantType::Object:
        // Write and ParseValue put objects in `saved`, not in `value`, so their entries do not
        // come this way.
        break;
    }
    return "Empty";
}

const MemoryPropertyBag::Entry* MemoryPropertyBag::Find(std::string_view name) const {
    for (const Entry& entry : m_entries)
        if (SameName(entry.name, name))
            return &entry;
    return nullptr;
}

// Returns the entry of that name, adding an empty one at the end if there is none. An existing
// entry keeps its place and its first spelling. The reference holds only until the next entry is
// added.
MemoryPropertyBag::Entry& MemoryPropertyBag::Slot(std::string_view name) {
    for (Entry& entry : m_entries)
        if (SameName(entry.name, name))
            return entry;
    m_entries.push_back(Entry{std::string(name), {}, std::nullopt, false});
    return m_entries.back();
}

HRESULT MemoryPropertyBag::Read(std::string_view name, Variant* value, IErrorLog* log) {
    if (!value)
        return base::E_POINTER;
    const Entry* entry = Find(name);
    if (!entry)
        return base::E_INVALIDARG;
    Variant stored;
    if (entry->isObject) {
        if (entry->saved) {
            auto object = LoadObjectFromBytes(*entry->saved, m_factory);
            if (!object) {
                if (log) {
                    ExceptionInfo error;
                    error.code = object.Error();
                    error.description = "The saved object could not be loaded";
                    (void)log->AddError(name, error);
                }
                return object.Error();
            }
            stored = Variant::FromObject(*object);
        } else {
            stored = Variant::FromObject(nullptr);
        }
    } else {
        stored = entry->value;
    }
    // The caller's variant is input as well as output: its type on entry selects the conversion,
    // and Empty takes the value as stored. It is not changed when loading or converting fails.
    VariantType wanted = value->Type();
    if (wanted == VariantType::Empty || wanted == stored.Type()) {
        *value = std::move(stored);
        return base::S_OK;
    }
    auto converted = stored.ConvertTo(wanted);
    if (!converted)
        return converted.Error();
    *value = std::move(*converted);
    return base::S_OK;
}

HRESULT MemoryPropertyBag::Write(std::string_view name, const Variant& variant) {
    if (!ValidName(name))
        return base::E_INVALIDARG;
    const Variant& value = variant.Referenced();
    if (value.Type() == VariantType::Object) {
        std::optional<SavedObject> saved;
        if (value.AsObject()) {
            // Saving comes before Slot, so an object that cannot be saved neither adds an entry
            // nor disturbs the old one. Passing false leaves the object's own dirty flag set.
            auto bytes = SaveObjectToBytes(*value.AsObject(), false);
            if (!bytes)
                return bytes.Error();
            saved = std::move(*bytes);
        }
        Entry& slot = Slot(name);
        slot.isObject = true;
        slot.value = Variant();
        slot.saved = std::move(saved);
        return base::S_OK;
    }
    Entry& slot = Slot(name);
    slot.isObject = false;
    // Drops the bytes of an object stored earlier under this name, as the object branch above
    // clears an earlier plain value.
    slot.saved.reset();
    slot.value = value;
    return base::S_OK;
}

std::string MemoryPropertyBag::ToText() const {
    std::string text;
    for (const Entry& entry : m_entries)
        text += entry.name + " = " + FormatBagValue(entry) + "\n";
    return text;
}

Result<ComPtr<MemoryPropertyBag>> MemoryPropertyBag::FromText(std::string_view text, ObjectFactory factory,
                                                              size_t* errorLine) {
    auto bag = MakeObject<MemoryPropertyBag>(std::move(factory));
    size_t lineNumber = 0;
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        // Counts blank and comment lines too and starts at 1, so errorLine matches what a text
        // editor shows.
        ++lineNumber;
        line = TrimBlanks(line);
        if (line.empty() || line.front() == '#')
            continue;
        // Only the first '=' separates, so a quoted string may contain more of them: in `Title =
        // String "a=b"` the name is Title.
        size_t equals = line.find('=');
        std::string_view name = equals == std::string_view::npos ? line : TrimBlanks(line.substr(0, equals));
        Entry entry;
        if (equals == std::string_view::npos || !ValidName(name) ||
            !ParseValue(line.substr(equals + 1), entry)) {
            if (errorLine)
                *errorLine = lineNumber;
            return Failure{base::E_INVALIDARG};
        }
        // A repeated name replaces the earlier value. All three fields are assigned, so nothing of
        // the earlier entry but its name and place survives.
        Entry& slot = bag->Slot(name);
        slot.value = std::move(entry.value);
        slot.saved = std::move(entry.saved);
        slot.isObject = entry.isObject;
    }
    return bag;
}

} // namespace com
