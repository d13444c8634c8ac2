#pragma once
// Registration scripts held as data: the keys a class writes when its library registers, with
// default and named values, and for each key whether registration removes and rewrites it
// (ForceRemove) and whether unregistration leaves it (NoRemove, for shared roots such as
// "CLSID", which are still removed once nothing is left in them). Values may name
// %MODULE% (the library's full path) and %MODULEDIR% (its folder, ending in a slash).

#include "platform/base/result.h"
#include "platform/com/registry_tree.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace com {

enum class KeyRule : uint8_t { Normal, ForceRemove, NoRemove };

struct ScriptValue {
    std::string name; // empty: the default value
    std::string value;
};

struct ScriptKey {
    std::string name; // one key name
    KeyRule rule = KeyRule::Normal;
    std::vector<ScriptValue> values;
    std::vector<ScriptKey> children;

    // Builders for readable scripts.
    ScriptKey& Default(std::string value);
    ScriptKey& Value(std::string name, std::string value);
    ScriptKey& Add(ScriptKey child);
};

ScriptKey Key(std::string name, KeyRule rule = KeyRule::Normal);
// A key with a default value (a common case: "CLSID" = "{...}").
ScriptKey Key(std::string name, std::string defaultValue, KeyRule rule = KeyRule::Normal);

using RegistrationScript = std::vector<ScriptKey>;
using ScriptVariables = std::map<std::string, std::string>; // "MODULE" -> "/opt/app/libX.so"

// Replaces %NAME% by its variable; "%%" is a single '%'. An unknown name stays as written.
std::string ExpandScriptText(std::string_view text, const ScriptVariables& variables);

void ApplyRegistration(RegistryTree& tree, const RegistrationScript& script,
                       const ScriptVariables& variables);
void ApplyUnregistration(RegistryTree& tree, const RegistrationScript& script,
                         const ScriptVariables& variables);

// The script of a control class, as the control libraries register them: ProgID with CLSID,
// version-independent ProgID with CurVer, and the class key (removed and rewritten) with
// ProgID, VersionIndependentProgID, Programmable, Control, Insertable, InprocServer32
// (Apartment), ToolboxBitmap32, MiscStatus, TypeLib, Version, the Insertable value and verbs.
struct ControlRegistration {
    std::string clsid; // braced text
    std::string progId;
    std::string versionIndependentProgId;
    std::string description;
    std::string typeLibrary; // braced text of the library GUID
    std::string version = "1.0";
    int toolboxBitmap = 1;
    std::string miscStatus = "131473"; // subkey "1" of MiscStatus
    bool insertable = true;            // the Insertable value; the key Insertable is always written
    std::vector<std::pair<std::string, std::string>> verbs; // {"1", "&Properties,0,2"}
};
RegistrationScript ControlScript(const ControlRegistration& control);

// The script of a plain class (property pages): ProgID and version-independent ProgID, the
// class key (removed and rewritten) with Programmable and InprocServer32 (Apartment).
RegistrationScript PlainClassScript(std::string clsid, std::string progId,
                                    std::string versionIndependentProgId, std::string description);

// The type library's keys: TypeLib\{guid}\<major>.<minor> = help string, with Module =
// %MODULE% (the file that carries the library) and HelpDir = %MODULEDIR%.
RegistrationScript TypeLibraryScript(std::string guid, int major, int minor, std::string helpString);

} // namespace com
