/*
 * Builds registration scripts as trees of keys and plays them into or out of a registry tree. The
 * builder functions only assemble data; placeholders such as %MODULE% stay in it until ApplyKey or
 * RemoveKey expands them. Registration and unregistration walk the same script from the root, so a
 * script whose key names hold placeholders must be given the same variables both times.
 */
#include "platform/com/registration_script.h"

namespace com {
namespace {

void ApplyKey(RegistryKey& parent, const ScriptKey& key, const ScriptVariables& variables) {
    std::string name = ExpandScriptText(key.name, variables);
    // Clearing the old branch first keeps subkeys and values of an earlier registration from
    // surviving beside the new ones. The delete must come before CreateChild, or it would remove
    // the key just made.
    if (key.rule == KeyRule::ForceRemove)
        (void)parent.DeleteChild(name);
    RegistryKey& made = parent.CreateChild(name);
    for (const ScriptValue& value : key.values)
        made.SetValue(ExpandScriptText(value.name, variables), ExpandScriptText(value.value, variables));
    for (const ScriptKey& child : key.children)
        ApplyKey(made, child, variables);
}

// A key that is not marked NoRemove goes with its whole branch, including subkeys the script never
// listed. For a NoRemove key only the script's children are taken out, one by one, and the key
// itself goes only if that leaves it empty. Under "CLSID", for example, one class key is deleted
// while those of other classes stay. A key that is already gone is skipped, so unregistering twice
// does no harm.
void RemoveKey(RegistryKey& parent, const ScriptKey& key, const ScriptVariables& variables) {
    std::string name = ExpandScriptText(key.name, variables);
    RegistryKey* existing = parent.Child(name);
    if (!existing)
        return;
    if (key.rule != KeyRule::NoRemove) {
        (void)parent.DeleteChild(name);
        return;
    }
    for (const ScriptKey& child : key.children)
        RemoveKey(*existing, child, variables);
    // A shared root that nothing else uses any more goes too.
    if (existing->Empty())
        (void)parent.DeleteChild(name);
}

} // namespace

ScriptKey& ScriptKey::Default(std::string value) {
    values.push_back(ScriptValue{"", std::move(value)});
    return *this;
}

ScriptKey& ScriptKey::Value(std::string valueName, std::string value) {
    values.push_back(ScriptValue{std::move(valueName), std::move(value)});
    return *this;
}

// Returns this key and not the child, so chained calls add siblings. To nest deeper, build the
// child with its own Add calls inside the argument.
ScriptKey& ScriptKey::Add(ScriptKey child) {
    children.push_back(std::move(child));
    return *this;
}

ScriptKey Key(std::string name, KeyRule rule) {
    ScriptKey key;
    key.name = std::move(name);
    key.rule = rule;
    return key;
}

ScriptKey Key(std::string name, std::string defaultValue, KeyRule rule) {
    ScriptKey key = Key(std::move(name), rule);
    key.Default(std::move(defaultValue));
    return key;
}

// Percent signs are paired from left to right in a single pass, and inserted values are not
// expanded again. With MODULE set to /a/b.so, "%MODULE%, 1" gives "/a/b.so, 1". A literal percent
// sign ahead of a variable has to be written "%%", otherwise it pairs with the variable's opening
// sign.
std::string ExpandScriptText(std::string_view text, const ScriptVariables& variables) {
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '%') {
            out += text[i++];
            continue;
        }
        size_t close = text.find('%', i + 1);
        // An unpaired percent sign and the text after it are kept as they stand.
        if (close == std::string_view::npos) {
            out += text.substr(i);
            break;
        }
        std::string_view name = text.substr(i + 1, close - i - 1);
        if (name.empty()) {
            out += '%';
        } else if (auto it = variables.find(std::string(name)); it != variables.end()) {
            out += it->second;
        } else {
            out += text.substr(i, close - i + 1);
        }
        i = close + 1;
    }
    return out;
}

void ApplyRegistration(RegistryTree& tree, const RegistrationScript& script,
                       const ScriptVariables& variables) {
    for (const ScriptKey& key : script)
        ApplyKey(tree.Root(), key, variables);
}

void ApplyUnregistration(RegistryTree& tree, const RegistrationScript& script,
                         const ScriptVariables& variables) {
    for (const ScriptKey& key : script)
        RemoveKey(tree.Root(), key, variables);
}

RegistrationScript ControlScript(const ControlRegistration& control) {
    RegistrationScript script;
    script.push_back(Key(control.progId, control.description).Add(Key("CLSID", control.clsid)));
    script.push_back(
        Key(control.versionIndependentProgId, control.description).Add(Key("CurVer", control.progId)));
    // ForceRemove applies to this class's key alone; the "CLSID" key that holds it is NoRemove
    // because other classes share it.
    ScriptKey classKey = Key(control.clsid, control.description, KeyRule::ForceRemove);
    classKey.Add(Key("ProgID", control.progId))
        .Add(Key("VersionIndependentProgID", control.versionIndependentProgId))
        .Add(Key("Programmable"))
        .Add(Key("Control"))
        .Add(Key("Insertable"))
        .Add(Key("InprocServer32", "%MODULE%").Value("ThreadingModel", "Apartment"))
        .Add(Key("ToolboxBitmap32", "%MODULE%, " + std::to_string(control.toolboxBitmap)))
        .Add(Key("MiscStatus", "0").Add(Key("1", control.miscStatus)))
        .Add(Key("TypeLib", control.typeLibrary))
        .Add(Key("Version", control.version));
    if (control.insertable)
        classKey.Value("Insertable", control.description);
    if (!control.verbs.empty()) {
        ScriptKey verbs = Key("verb");
        for (const auto& [number, text] : control.verbs)
            verbs.Add(Key(number, text));
        classKey.Add(std::move(verbs));
    }
    script.push_back(Key("CLSID", KeyRule::NoRemove).Add(std::move(classKey)));
    return script;
}

RegistrationScript PlainClassScript(std::string clsid, std::string progId,
                                    std::string versionIndependentProgId, std::string description) {
    RegistrationScript script;
    script.push_back(Key(progId, description).Add(Key("CLSID", clsid)));
    script.push_back(Key(versionIndependentProgId, description).Add(Key("CurVer", progId)));
    // The strings are moved only here, after the two ProgID keys have copied them; moving them
    // earlier would leave later keys with emptied text.
    ScriptKey classKey = Key(std::move(clsid), std::move(description), KeyRule::ForceRemove);
    classKey.Add(Key("Programmable"))
        .Add(Key("InprocServer32", "%MODULE%").Value("ThreadingModel", "Apartment"));
    script.push_back(Key("CLSID", KeyRule::NoRemove).Add(std::move(classKey)));
    return script;
}

RegistrationScript TypeLibraryScript(std::string guid, int major, int minor, std::string helpString) {
    ScriptKey version = Key(std::to_string(major) + "." + std::to_string(minor), std::move(helpString));
    version.Add(Key("Module", "%MODULE%")).Add(Key("HelpDir", "%MODULEDIR%"));
    // NoRemove on the GUID key lets several versions of a library coexist: unregistering 1.0
    // deletes the "1.0" key, and the GUID key stays while another version is under it.
    ScriptKey library = Key(std::move(guid), KeyRule::NoRemove);
    library.Add(std::move(version));
    RegistrationScript script;
    script.push_back(Key("TypeLib", KeyRule::NoRemove).Add(std::move(library)));
    return script;
}

} // namespace com
