// The library control's member table (its dispatch interface and its type information at
// once), its class description and its registration script.

#include "controls/library_control/library_control.h"

#include "platform/base/guid.h"
#include "platform/com/class_ids.h"

#include <new>

namespace controls {
namespace {

using com::Bind;
using com::VariantType;

// A property get that takes an index, as Groups(Index) and Objects(Index).
constexpr com::MemberInfo IndexedGet(std::string_view name, com::DispId dispid, VariantType type,
                                     com::Invoker invoke) {
    // Starts from an ordinary property get and fills its first argument slot, which GetGroups and
    // GetObjects read back as call.I4(0). The slot and argumentCount belong together: a second
    // index would need both argumentStore[1] and a count of 2.
    com::MemberInfo member = com::PropertyGet(name, dispid, type, invoke);
    member.argumentStore[0] = com::ArgumentInfo{"Index", VariantType::I4, false, false};
    member.argumentCount = 1;
    return member;
}

// Each row ties a name and DISPID to a handler of KavroLib, and a readable and writable property
// takes two rows with the same name and DISPID. Groups, Objects, NumGroups, NumObjects,
// ObjectHandle, ObjectSize and ObjectType have no put row and so are read-only. The declared type
// has to agree with what the handler puts into the call: NumGroups says I4 because GetNumGroups
// answers with FromI4. A new member needs a DISPID in the enum, a handler and a row here.
constexpr com::MemberInfo kKavroLibMembers[] = {
    IndexedGet("Groups", kDispIdGroups, VariantType::String, Bind<KavroLib, &KavroLib::GetGroups>()),
    com::PropertyGet("GroupName", kDispIdGroupName, VariantType::String,
                     Bind<KavroLib, &KavroLib::GetGroupName>()),
    com::PropertyPut("GroupName", kDispIdGroupName, VariantType::String,
                     Bind<KavroLib, &KavroLib::PutGroupName>()),
    com::PropertyGet("LibraryFile", kDispIdLibraryFile, VariantType::String,
                     Bind<KavroLib, &KavroLib::GetLibraryFile>()),
    com::PropertyPut("LibraryFile", kDispIdLibraryFile, VariantType::String,
                     Bind<KavroLib, &KavroLib::PutLibraryFile>()),
    com::PropertyGet("NumGroups", kDispIdNumGroups, VariantType::I4,
                     Bind<KavroLib, &KavroLib::GetNumGroups>()),
    com::PropertyGet("NumObjects", kDispIdNumObjects, VariantType::I4,
                     Bind<KavroLib, &KavroLib::GetNumObjects>()),
    com::PropertyGet("ObjectHandle", kDispIdObjectHandle, VariantType::I4,
                     Bind<KavroLib, &KavroLib::GetObjectHandle>()),
    com::PropertyGet("ObjectName", kDispIdObjectName, VariantType::String,
                     Bind<KavroLib, &KavroLib::GetObjectName>()),
    com::PropertyPut("ObjectName", kDispIdObjectName, VariantType::String,
                     Bind<KavroLib, &KavroLib::PutObjectName>()),
    IndexedGet("Objects", kDispIdObjects, VariantType::String, Bind<KavroLib, &KavroLib::GetObjects>()),
    com::PropertyGet("ObjectSize", kDispIdObjectSize, VariantType::I4,
                     Bind<KavroLib, &KavroLib::GetObjectSize>()),
    com::PropertyGet("ObjectType", kDispIdObjectType, VariantType::String,
                     Bind<KavroLib, &KavroLib::GetObjectType>()),
    com::PropertyGet("Preload", kDispIdPreload, VariantType::Bool, Bind<KavroLib, &KavroLib::GetPreload>()),
    com::PropertyPut("Preload", kDispIdPreload, VariantType::Bool, Bind<KavroLib, &KavroLib::PutPreload>()),
    com::Method("CloseLibrary", kDispIdCloseLibrary, {}, VariantType::Empty,
                Bind<KavroLib, &KavroLib::CloseLibrary>()),
    com::Method("About", kDispIdAbout, {}, VariantType::Empty, Bind<KavroLib, &KavroLib::About>()),
};

// The member table is referred to by this description, and the class description below takes the
// addresses of both interfaces, so the declarations have to stay in this order.
constexpr com::InterfaceInfo kKavroLibInterface{kIidKavroLib, "IKavroLib", com::InterfaceKind::Dual,
                                                kKavroLibMembers, "KavroLib Control V2.0 interface"};
constexpr com::InterfaceInfo kKavroLibEventsInterface{kIidKavroLibEvents,
                                                      "IKavroLibEvents",
                                                      com::InterfaceKind::Events,
                                                      {},
                                                      "Event interface for KavroLib Control"};

// The fields are positional, and the name, the two program ids and the description are all
// strings: a swapped pair would still compile and put the wrong text into the class description.
// The dispatch interface comes before the events interface for the same reason.
constexpr com::CoclassInfo kKavroLibClass{
    com::kClsidKavroLib,  "KavroLib",          kKavroLibProgId,           kKavroLibVersionIndependentProgId,
    kKavroLibDescription, &kKavroLibInterface, &kKavroLibEventsInterface, true};

} // namespace

// The tables have internal linkage, so other files reach them through these accessors. The
// references stay valid for the life of the library.
const com::InterfaceInfo& KavroLibInterface() {
    return kKavroLibInterface;
}

const com::InterfaceInfo& KavroLibEventsInterface() {
    return kKavroLibEventsInterface;
}

// KavroLib::ControlClassInfo and the module's two class tables all take the address of this one
// object.
const com::CoclassInfo& KavroLibClass() {
    return kKavroLibClass;
}

// Builds the control as its concrete type and hands it out as IUnknown, which is the form the
// module's class table expects from a creator.
base::Result<com::ComPtr<com::IUnknown>> CreateKavroLib(com::Module& module) {
    // Building the control allocates, for its strings among other things. Running out of memory
    // becomes a failure result here, so the exception does not travel on to the caller; other
    // exception types are not caught.
    try {
        com::ComPtr<KavroLib> control = com::MakeObject<KavroLib>(module);
        // The local pointer keeps the control alive until its IUnknown is held by the result.
        return com::ComPtr<com::IUnknown>(control->Unknown());
    } catch (const std::bad_alloc&) {
        return base::Failure{base::E_OUTOFMEMORY};
    }
}

// Fills the registration from the same constants as the class description, so the registered ids
// and texts cannot drift from those in kKavroLibClass.
com::RegistrationScript KavroLibScript() {
    com::ControlRegistration registration;
    registration.clsid = com::kClsidKavroLib.ToString();
    registration.progId = std::string(kKavroLibProgId);
    registration.versionIndependentProgId = std::string(kKavroLibVersionIndependentProgId);
    registration.description = std::string(kKavroLibDescription);
    registration.typeLibrary = com::kLibidKavro200.ToString();
    // This agrees with the 1, 0 in the module's library description, not with the V2.0 in the
    // control's description text.
    registration.version = "1.0";
    registration.toolboxBitmap = 6;
    // The flags are written as decimal text, here "132497".
    registration.miscStatus = std::to_string(kKavroLibMiscStatus);
    registration.insertable = false;
    return com::ControlScript(registration);
}

} // namespace controls
