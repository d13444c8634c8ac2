// The object model's test server: a small in-process server with two classes. TestWidget
// has properties, methods (one with a by-reference argument), an event interface and the
// property-notification point, reports error info, and persists to streams and property bags
// (with a nested "Colors" blob when its colours are set); TestGadget is a plain dispatch class.

#include "tests/support/com/test_server_ids.h"

#include "platform/com/connection_point.h"
#include "platform/com/error_object.h"
#include "platform/com/module.h"
#include "platform/com/persistent_blob.h"
#include "platform/com/property_bag.h"
#include "platform/com/property_map.h"

namespace comtest {
namespace {

using namespace com;
using base::HRESULT;

// Declared early because the constructors below need the module, while its definition needs the
// class table, which in turn needs both classes.
com::Module& TheModule();

// Adds no virtual methods to IDispatch, only an interface id of its own. Callers reach the members
// through the dispatch table.
class IWidget : public IDispatch {
public:
    using Base = IDispatch;
    static constexpr Iid kIid = kWidgetIid;
};

class IGadget : public IDispatch {
public:
    using Base = IDispatch;
    static constexpr Iid kIid = kGadgetIid;
};

// Calls arrive through the member table, which binds each name and dispatch id to a handler below.
// The property setters store their value and then go through Changed(), which marks the widget
// dirty and tells both connection points. Both forms of persistence share kPersisted for the
// properties and handle the colour bytes separately.
class Widget final : public Object<DispatchOf<IWidget, Widget>, IConnectionPointContainer, ISupportErrorInfo,
                                   IPersistStreamInit, IPersistPropertyBag, IProvideClassInfo> {
public:
    // Both points are added here because Events() and Notify() look them up by these ids and their
    // results are used without a null check.
    Widget() : m_counted(TheModule()) {
        m_points.Add(MakeObject<ConnectionPoint>(kWidgetEventsIid, true));
        m_points.Add(MakeObject<ConnectionPoint>(IPropertyNotifySink::kIid, false));
    }

    static const InterfaceInfo& DispatchTable();

    // Members.
    HRESULT GetCaption(DispatchCall& call) {
        call.SetResult(Variant::FromString(m_caption));
        return base::S_OK;
    }
    // The one setter that asks the property sinks first. A refusal leaves the caption and the
    // dirty flag alone and fires nothing. S_FALSE is a success code in COM, so a caller must
    // compare against it to notice the refusal.
    HRESULT PutCaption(DispatchCall& call) {
        if (Notify()->RequestEdit(kDispIdCaption) == base::S_FALSE)
            return base::S_FALSE;
        // Stored before Changed() runs, so a sink that reads the caption back during the
        // notification gets the new text.
        m_caption = call.Value().AsString();
        Changed(kDispIdCaption, "Caption");
        return base::S_OK;
    }
    HRESULT GetEnabled(DispatchCall& call) {
        call.SetResult(Variant::FromBoolValue(m_enabled));
        return base::S_OK;
    }
    // There is no comparison with the old value, so setting the same state again still marks the
    // widget dirty and notifies the sinks.
    HRESULT PutEnabled(DispatchCall& call) {
        m_enabled = call.Value().AsBoolValue();
        Changed(kDispIdEnabled, "Enabled");
        return base::S_OK;
    }
    HRESULT GetCount(DispatchCall& call) {
        call.SetResult(Variant::FromI2(m_count));
        return base::S_OK;
    }
    HRESULT PutCount(DispatchCall& call) {
        int16_t count = call.Value().AsI2();
        // Checked before anything is stored: 0 and 100 are accepted, while -1 and 101 leave the
        // old count in place and notify nobody. The caller gets error info with the text and help
        // file besides the failure code.
        if (count < 0 || count > 100)
            return ReportErrorInfo(base::InterfaceError(kErrorOutOfRange), Iid{}, kWidgetProgId,
                                   kErrorOutOfRangeText, kHelpFile, kErrorOutOfRange);
        m_count = count;
        Changed(kDispIdCount, "Count");
        return base::S_OK;
    }
    HRESULT GetValue(DispatchCall& call) {
        call.SetResult(Variant::FromI4(m_value));
        return base::S_OK;
    }
    HRESULT PutValue(DispatchCall& call) {
        m_value = call.Value().AsI4();
        Changed(kDispIdWidgetValue, "Value");
        return base::S_OK;
    }
    HRESULT Twice(DispatchCall& call) {
        // Doubled in 64 bits because the product may not fit in 32: 1073741824 gives 2147483648,
        // one above INT32_MAX, and is answered with an overflow error.
        int64_t doubled = static_cast<int64_t>(call.I4(0)) * 2;
        if (doubled > INT32_MAX || doubled < INT32_MIN)
            return base::DISP_E_OVERFLOW;
        call.SetResult(Variant::FromI4(static_cast<int32_t>(doubled)));
        return base::S_OK;
    }
    // Answers through the argument itself rather than a result. The sum is computed as an int, so
    // 32767 becomes 32768 and is caught before narrowing, with the caller's argument left
    // unchanged.
    HRESULT Increment(DispatchCall& call) {
        int32_t next = call.I2(0) + 1;
        if (next > INT16_MAX)
            return base::DISP_E_OVERFLOW;
        call.SetArgument(0, Variant::FromI2(static_cast<int16_t>(next)));
        return base::S_OK;
    }
    // Fires KeyDown(KeyCode by reference, Shift) and answers the key code the sinks left.
    HRESULT FireKeyDown(DispatchCall& call) {
        Variant keyCode = Variant::FromI2(call.I2(0));
        // The first argument refers to the local keyCode, which therefore has to outlive Fire().
        // If a sink changes 65 to 66, the method returns 66; with no sink it returns 65.
        Variant arguments[] = {Variant::ByRef(keyCode), Variant::FromI2(call.I2(1))};
        Events()->Fire(kDispIdKeyDown, arguments);
        call.SetResult(keyCode);
        return base::S_OK;
    }
    HRESULT FireClick(DispatchCall& call) {
        call.SetResult(Variant::FromI4(static_cast<int32_t>(Events()->Fire(kDispIdClick, {}))));
        return base::S_OK;
    }
    // SetColors(Fill As I4, Count As I4): Count bytes of the low byte of Fill; 0 clears them.
    HRESULT SetColors(DispatchCall& call) {
        int32_t count = call.I4(1);
        // The same upper limit as in the stream Load(), so any colours set here can be saved and
        // loaded again.
        if (count < 0 || count > 65536)
            return base::E_INVALIDARG;
        // Only the low byte of the fill survives the cast: 256 stores zeros and -1 stores 255.
        m_colors.assign(static_cast<size_t>(count), static_cast<uint8_t>(call.I4(0)));
        // Sets the flag directly instead of calling Changed(), so sinks are not told about new
        // colours.
        m_dirty = true;
        return base::S_OK;
    }
    HRESULT ColorsSize(DispatchCall& call) {
        call.SetResult(Variant::FromI4(static_cast<int32_t>(m_colors.size())));
        return base::S_OK;
    }

    // IConnectionPointContainer
    HRESULT FindConnectionPoint(const Iid& iid, IConnectionPoint** point) override {
        return m_points.Find(iid, point);
    }
    std::vector<ComPtr<IConnectionPoint>> ConnectionPoints() override { return m_points.All(); }

    // ISupportErrorInfo
    HRESULT InterfaceSupportsErrorInfo(const Iid& iid) override {
        // S_FALSE means no rich error info for that interface; only the widget's own interface is
        // vouched for.
        return iid == kWidgetIid ? base::S_OK : base::S_FALSE;
    }

    // IPersist and both persistences.
    HRESULT GetClassID(Clsid* clsid) override {
        if (!clsid)
            return base::E_POINTER;
        *clsid = kWidgetClsid;
        return base::S_OK;
    }
    // Both answers are success codes, so callers must compare with S_OK rather than test for
    // success.
    HRESULT IsDirty() override { return m_dirty ? base::S_OK : base::S_FALSE; }
    // The starting values come from the member initialisers. Calling this on a widget already
    // changed keeps its values and only clears the flag.
    HRESULT InitNew() override {
        m_dirty = false;
        return base::S_OK;
    }
    // Reads in the order the stream Save() writes: the properties, a length, then that many colour
    // bytes. A change to one needs the same change to the other and to GetSizeMax().
    HRESULT Load(IStream* stream) override {
        if (!stream)
            return base::E_POINTER;
        auto loaded = LoadPropertiesFromStream(*this, kPersisted, *stream);
        if (!loaded)
            return loaded.Error();
        auto length = ReadU32(*stream);
        if (!length)
            return length.Error();
        // Checked before the buffer is allocated, so a damaged length cannot ask for a huge block.
        if (*length > 65536)
            return base::STG_E_READFAULT;
        // Read into a local buffer first, so a stream that ends early leaves the present colours
        // untouched.
        std::vector<uint8_t> colors(*length);
        auto read = ReadExact(*stream, colors.data(), *length);
        if (!read)
            return read.Error();
        m_colors = std::move(colors);
        // Cleared last, so a setter that runs during loading cannot leave a freshly loaded widget
        // dirty.
        m_dirty = false;
        return base::S_OK;
    }
    HRESULT Save(IStream* stream, bool clearDirty) override {
        if (!stream)
            return base::E_POINTER;
        auto saved = SavePropertiesToStream(*this, kPersisted, *stream);
        // Each write runs only if the one before it succeeded, and the first failure is returned
        // below. The length is written even when there are no colours, because Load() expects it.
        if (saved)
            saved = WriteU32(*stream, static_cast<uint32_t>(m_colors.size()));
        if (saved)
            saved = WriteAll(*stream, m_colors.data(), static_cast<uint32_t>(m_colors.size()));
        if (!saved)
            return saved.Error();
        // A caller that saves a copy passes false and the widget stays dirty. After a failed write
        // this point is not reached, so the flag is kept.
        if (clearDirty)
            m_dirty = false;
        return base::S_OK;
    }
    HRESULT GetSizeMax(uint64_t* size) override {
        if (!size)
            return base::E_POINTER;
        auto properties = PropertiesStreamSize(*this, kPersisted);
        if (!properties)
            return properties.Error();
        *size = *properties + 4 + m_colors.size();
        return base::S_OK;
    }
    HRESULT Load(IPropertyBag* bag, IErrorLog* log) override {
        if (!bag)
            return base::E_POINTER;
        auto loaded = LoadPropertiesFromBag(*this, kPersisted, *bag, log);
        Variant colors;
        // A bag without "Colors" is normal, since Save() leaves the entry out when there are none.
        // The present colours then stay, as they do when the object found is not a blob.
        if (base::Succeeded(bag->Read("Colors", &colors, log))) {
            if (auto blob = QueryAs<IPersistentBlob>(colors.AsObject()))
                m_colors = blob->Bytes();
        }
        m_dirty = false;
        return loaded ? base::S_OK : loaded.Error();
    }
    HRESULT Save(IPropertyBag* bag, bool clearDirty, bool) override {
        if (!bag)
            return base::E_POINTER;
        auto saved = SavePropertiesToBag(*this, kPersisted, *bag);
        if (!saved)
            return saved.Error();
        // The nested object appears only when there is something in it.
        if (!m_colors.empty()) {
            // A bag holds named variants rather than raw bytes, so the colours travel wrapped in
            // an object, which Load() unwraps through the same interface.
            auto blob = CreatePersistentBlob(m_colors);
            HRESULT hr = bag->Write("Colors", Variant::FromObject(ComPtr<IUnknown>(blob)));
            if (base::Failed(hr))
                return hr;
        }
        if (clearDirty)
            m_dirty = false;
        return base::S_OK;
    }

    // IProvideClassInfo
    const CoclassInfo* ClassInfo() override;

private:
    // One list serves loading, saving and sizing, so they agree on which properties are kept. The
    // colours are missing here because they are not a property but are set through a method.
    static constexpr PersistEntry kPersisted[] = {
        {"Caption", kDispIdCaption},
        {"Enabled", kDispIdEnabled},
        {"Count", kDispIdCount},
        {"Value", kDispIdWidgetValue},
    };

    ConnectionPoint* Events() const { return m_points.Get(kWidgetEventsIid); }
    ConnectionPoint* Notify() const { return m_points.Get(IPropertyNotifySink::kIid); }
    // Call this after storing the new value. The dirty flag is set before any sink runs, so a sink
    // that asks IsDirty() gets the right answer. Property sinks hear first, by dispatch id, then
    // event sinks, by name.
    void Changed(DispId dispid, const char* what) {
        m_dirty = true;
        Notify()->NotifyChanged(dispid);
        Variant arguments[] = {Variant::FromString(what)};
        Events()->Fire(kDispIdChanged, arguments);
    }

    // Declared first, so it is built before the other members and destroyed after them.
    ModuleObject m_counted;
    ConnectionPointList m_points;
    std::string m_caption = "Widget";
    // Held as a variant boolean rather than a bool, because the getter and setter pass it through
    // without conversion.
    int16_t m_enabled = kVariantTrue;
    int16_t m_count = 0;
    int32_t m_value = 0;
    // Empty means no colours: the stream then carries a zero length and the bag no entry.
    std::vector<uint8_t> m_colors;
    bool m_dirty = false;
};

// Reading and writing a property share one dispatch id and differ by the kind of entry. Handlers
// fetch arguments by position and type, so the parameter lists here must match them: FireKeyDown
// reads I2(0) as KeyCode and I2(1) as Shift. The "0 to 100" is text; PutCount does the checking.
constexpr MemberInfo kWidgetMembers[] = {
    PropertyGet("Caption", kDispIdCaption, VariantType::String, Bind<Widget, &Widget::GetCaption>()),
    PropertyPut("Caption", kDispIdCaption, VariantType::String, Bind<Widget, &Widget::PutCaption>()),
    PropertyGet("Enabled", kDispIdEnabled, VariantType::Bool, Bind<Widget, &Widget::GetEnabled>()),
    PropertyPut("Enabled", kDispIdEnabled, VariantType::Bool, Bind<Widget, &Widget::PutEnabled>()),
    PropertyGet("Count", kDispIdCount, VariantType::I2, Bind<Widget, &Widget::GetCount>()),
    PropertyPut("Count", kDispIdCount, VariantType::I2, Bind<Widget, &Widget::PutCount>(), "0 to 100"),
    PropertyGet("Value", kDispIdWidgetValue, VariantType::I4, Bind<Widget, &Widget::GetValue>()),
    PropertyPut("Value", kDispIdWidgetValue, VariantType::I4, Bind<Widget, &Widget::PutValue>()),
    Method("Twice", kDispIdTwice, {{"Number", VariantType::I4}}, VariantType::I4,
           Bind<Widget, &Widget::Twice>()),
    Method("Increment", kDispIdIncrement, {{"KeyCode", VariantType::I2, true}}, VariantType::Empty,
           Bind<Widget, &Widget::Increment>()),
    Method("FireKeyDown", kDispIdFireKeyDown, {{"KeyCode", VariantType::I2}, {"Shift", VariantType::I2}},
           VariantType::I2, Bind<Widget, &Widget::FireKeyDown>()),
    Method("FireClick", kDispIdFireClick, {}, VariantType::I4, Bind<Widget, &Widget::FireClick>()),
    Method("SetColors", kDispIdSetColors, {{"Fill", VariantType::I4}, {"Count", VariantType::I4}},
           VariantType::Empty, Bind<Widget, &Widget::SetColors>()),
    Method("ColorsSize", kDispIdColorsSize, {}, VariantType::I4, Bind<Widget, &Widget::ColorsSize>()),
};

// These ids are separate from those of the widget's members: Changed and Count are both 1 but
// belong to different interfaces. The argument arrays built in FireKeyDown() and Changed() must
// follow the order and types given here.
constexpr MemberInfo kWidgetEventMembers[] = {
    Event("Click", kDispIdClick, {}),
    Event("KeyDown", kDispIdKeyDown, {{"KeyCode", VariantType::I2, true}, {"Shift", VariantType::I2}}),
    Event("Changed", kDispIdChanged, {{"What", VariantType::String}}),
};

constexpr InterfaceInfo kWidgetInterface{kWidgetIid, "ITestWidget", InterfaceKind::Dual, kWidgetMembers,
                                         "The test widget"};
constexpr InterfaceInfo kWidgetEvents{
    kWidgetEventsIid, "_TestWidgetEvents", InterfaceKind::Events, kWidgetEventMembers, {}};

// Defined outside the class because the table takes the addresses of Widget's methods and so has
// to come after it.
const InterfaceInfo& Widget::DispatchTable() {
    return kWidgetInterface;
}

// The plain counterpart of the widget: it has no connection points, persistence or error info, so
// setting its name notifies nobody.
class Gadget final : public Object<DispatchOf<IGadget, Gadget>> {
public:
    Gadget() : m_counted(TheModule()) {}
    static const InterfaceInfo& DispatchTable();

    HRESULT GetName(DispatchCall& call) {
        call.SetResult(Variant::FromString(m_name));
        return base::S_OK;
    }
    HRESULT PutName(DispatchCall& call) {
        m_name = call.Value().AsString();
        return base::S_OK;
    }
    HRESULT Add(DispatchCall& call) {
        // Needs no range check like the one in Twice(), because a floating-point sum that is too
        // large becomes infinity.
        call.SetResult(Variant::FromR8(call.R8(0) + call.R8(1)));
        return base::S_OK;
    }

private:
    ModuleObject m_counted;
    std::string m_name;
};

// Name has dispatch id 0, which COM reserves for the default member, so a client can use the
// object's value without naming a property.
constexpr MemberInfo kGadgetMembers[] = {
    PropertyGet("Name", 0, VariantType::String, Bind<Gadget, &Gadget::GetName>()),
    PropertyPut("Name", 0, VariantType::String, Bind<Gadget, &Gadget::PutName>()),
    Method("Add", 1, {{"A", VariantType::R8}, {"B", VariantType::R8, false, true}}, VariantType::R8,
           Bind<Gadget, &Gadget::Add>()),
};
constexpr InterfaceInfo kGadgetInterface{kGadgetIid, "ITestGadget", InterfaceKind::Dual, kGadgetMembers, {}};
const InterfaceInfo& Gadget::DispatchTable() {
    return kGadgetInterface;
}

constexpr CoclassInfo kWidgetClass{kWidgetClsid,
                                   "TestWidget",
                                   kWidgetProgId,
                                   kWidgetVersionIndependentProgId,
                                   "TestWidget Control V1.0",
                                   &kWidgetInterface,
                                   &kWidgetEvents};
// Names no event interface, unlike the widget's entry, since the gadget fires none.
constexpr CoclassInfo kGadgetClass{kGadgetClsid,       "TestGadget",
                                   kGadgetProgId,      kGadgetVersionIndependentProgId,
                                   "TestGadget Class", &kGadgetInterface};

const CoclassInfo* Widget::ClassInfo() {
    return &kWidgetClass;
}

constexpr const CoclassInfo* kClasses[] = {&kWidgetClass, &kGadgetClass};
constexpr LibraryInfo kLibrary{kLibraryId, kLibraryName, 1, 0, "Object model test server", kClasses, {}};

// The temporary from MakeObject lives to the end of the return statement, so the returned pointer
// is made while the widget still exists.
base::Result<ComPtr<IUnknown>> CreateWidget(Module&) {
    return ComPtr<IUnknown>(MakeObject<Widget>()->Unknown());
}
base::Result<ComPtr<IUnknown>> CreateGadget(Module&) {
    return ComPtr<IUnknown>(MakeObject<Gadget>()->Unknown());
}

// Repeats the identity given in kWidgetClass, with ids turned into text for the script. The
// description is a separate literal in each place, so change both together.
RegistrationScript WidgetScript() {
    ControlRegistration control;
    control.clsid = kWidgetClsid.ToString();
    control.progId = kWidgetProgId;
    control.versionIndependentProgId = kWidgetVersionIndependentProgId;
    control.description = "TestWidget Control V1.0";
    control.typeLibrary = kLibraryId.ToString();
    control.toolboxBitmap = 1;
    control.verbs = {{"1", "&Properties,0,2"}};
    return ControlScript(control);
}

// Unlike the widget's script, this one passes no type library, toolbox bitmap or verbs.
RegistrationScript GadgetScript() {
    return PlainClassScript(kGadgetClsid.ToString(), kGadgetProgId, kGadgetVersionIndependentProgId,
                            "TestGadget Class");
}

// Each row joins a class description to its factory and its registration script. A new class needs
// a row here and an entry in kClasses, which feeds the library description.
const ClassEntry kClassTable[] = {
    {&kWidgetClass, CreateWidget, WidgetScript},
    {&kGadgetClass, CreateGadget, GadgetScript},
};

// Built at the first call and shared by every later one. The language makes sure that two threads
// calling at once do not build it twice.
com::Module& TheModule() {
    static com::Module module(kLibrary, kClassTable);
    return module;
}

} // namespace
} // namespace comtest

// Stands outside the namespaces, hence the qualified name. TheModule has internal linkage, so the
// macro has to be used in this source file.
KAVRO_INPROC_SERVER_ENTRY_POINTS(comtest::TheModule)
