// The test server (libComTestServer.so) end to end: registered into a temporary store, found
// by ProgID through CurVer, created, driven by name and by DISPID, firing events, reporting
// error info, persisting to a stream and a property bag, unloading, unregistering; and found
// beside the executable without registration.

#include "tests/support/com/test_server_ids.h"

#include "platform/com/connection_point.h"
#include "platform/com/error_object.h"
#include "platform/com/object_creator.h"
#include "platform/com/property_bag.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <memory>
#include <set>

namespace com {
namespace {

using namespace comtest;

// Runs a shell command and returns its standard output. The loop reads to the end before pclose
// waits, so long output cannot block the child, and it appends by count because fread adds no
// terminator. status receives the raw wait status, where 0 means a normal exit with code 0. If
// popen fails, status is left as the caller set it.
std::string RunCommand(const std::string& command, int* status = nullptr) {
    std::string output;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return output;
    std::array<char, 4096> buffer;
    size_t got;
    while ((got = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        output.append(buffer.data(), got);
    int code = ::pclose(pipe);
    if (status)
        *status = code;
    return output;
}

// Each test gets a store of its own through KAVRO_REGISTRY, as the server's registration
// reads the environment.
class ComServerTest : public ::testing::Test {
protected:
    // The variable is set before dlopen so that the server sees this test's store from the moment
    // it is loaded. The library runs inside the test's own process, which is why setenv reaches
    // it.
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "com_server_XXXXXX").string();
        m_folder = ::mkdtemp(pattern.data());
        m_storePath = m_folder / "registry";
        ::setenv("KAVRO_REGISTRY", m_storePath.c_str(), 1);
        m_handle = ::dlopen(COM_TEST_SERVER_PATH, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(m_handle, nullptr) << ::dlerror();
        m_register = reinterpret_cast<DllRegisterServerFunction>(::dlsym(m_handle, "DllRegisterServer"));
        m_unregister = reinterpret_cast<DllRegisterServerFunction>(::dlsym(m_handle, "DllUnregisterServer"));
        m_canUnload = reinterpret_cast<DllCanUnloadNowFunction>(::dlsym(m_handle, "DllCanUnloadNow"));
        ASSERT_TRUE(m_register && m_unregister && m_canUnload);
    }
    // Runs even when an assertion in SetUp has failed, hence the check of m_handle. The function
    // pointers must not be called after dlclose.
    void TearDown() override {
        if (m_handle)
            ::dlclose(m_handle);
        ::unsetenv("KAVRO_REGISTRY");
        std::error_code error;
        std::filesystem::remove_all(m_folder, error);
    }

    RegistryStore Store() const { return RegistryStore(m_storePath); }
    // A creator that finds nothing beside the executable, so only the registry can answer.
    std::unique_ptr<ObjectCreator> RegistryOnlyCreator() const {
        return std::make_unique<ObjectCreator>(Store(), m_folder / "nothing-here");
    }

    std::filesystem::path m_folder;
    std::filesystem::path m_storePath;
    void* m_handle = nullptr;
    DllRegisterServerFunction m_register = nullptr;
    DllRegisterServerFunction m_unregister = nullptr;
    DllCanUnloadNowFunction m_canUnload = nullptr;
};

// One object plays both sinks: Invoke records events as text, OnChanged records property ids, and
// OnRequestEdit votes on a change, with S_FALSE as the veto. Events arrive by DISPID, so name
// lookup is not needed and returns E_NOTIMPL. Tests read and set the public fields directly.
class EventSink final : public Object<IDispatch, IPropertyNotifySink> {
public:
    HRESULT GetIDsOfNames(std::span<const std::string_view>, std::span<DispId>) override {
        return base::E_NOTIMPL;
    }
    HRESULT Invoke(DispId member, InvokeKind, std::span<Variant> arguments, Variant*, ExceptionInfo*,
                   uint32_t*) override {
        std::string entry = std::to_string(member);
        for (const Variant& argument : arguments)
            entry += " " + argument.ToString().Value();
        // Recorded before the KeyCode is overwritten below, so the log shows the value that was
        // fired: 13 and 1 for KeyDown give "-602 13 1".
        events.push_back(entry);
        // A KeyDown handler that swallows the key, as forms do with KeyCode = 0.
        if (member == kDispIdKeyDown && arguments[0].IsByRef())
            arguments[0].SetReferenced(Variant::FromI2(0));
        return base::S_OK;
    }
    const InterfaceInfo* DispatchInfo() override { return nullptr; }
    HRESULT OnChanged(DispId dispid) override {
        changed.push_back(dispid);
        return base::S_OK;
    }
    HRESULT OnRequestEdit(DispId) override { return refuseEdits ? base::S_FALSE : base::S_OK; }

    std::vector<std::string> events;
    std::vector<DispId> changed;
    bool refuseEdits = false;

protected:
    // The event interface has an IID of its own but is called through IDispatch, so a query for it
    // gets the IDispatch pointer. Without this the sink would not answer to kWidgetEventsIid.
    void* QueryExtraInterface(const Iid& iid) override {
        return iid == kWidgetEventsIid ? static_cast<IDispatch*>(this) : nullptr;
    }
};

TEST_F(ComServerTest, ExportsExactlyTheFourEntryPoints) {
    // nm lists the defined dynamic symbols, and awk keeps those of the listed uppercase types,
    // which mark global and weak symbols, printing the name in the third column. A helper that
    // leaks out of the library appears as an extra name and fails the comparison.
    std::string symbols = RunCommand(std::string("nm -D --defined-only ") + COM_TEST_SERVER_PATH +
                                     " | awk '$2 ~ /[TDBRVW]/ {print $3}'");
    std::set<std::string> names;
    size_t start = 0;
    while (start < symbols.size()) {
        size_t end = symbols.find('\n', start);
        std::string name = symbols.substr(start, end - start);
        if (!name.empty())
            names.insert(name);
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    EXPECT_EQ(names, (std::set<std::string>{"DllCanUnloadNow", "DllGetClassObject", "DllRegisterServer",
                                            "DllUnregisterServer"}));
}

TEST_F(ComServerTest, RegistersIsCreatedDrivenPersistedAndUnregistered) {
    ASSERT_EQ(m_register(), base::S_OK);
    RegistryStore store = Store();
    const std::string classKey = "CLSID\\" + kWidgetClsid.ToString();
    std::error_code error;
    // The registered path is the resolved one, so the expected text is made canonical too; a
    // symbolic link or relative part in COM_TEST_SERVER_PATH would otherwise make the comparison
    // fail.
    std::string modulePath = std::filesystem::canonical(COM_TEST_SERVER_PATH, error).string();
    EXPECT_EQ(store.QueryValue(classKey + "\\InprocServer32").Value(), modulePath);
    EXPECT_EQ(store.QueryValue(classKey + "\\InprocServer32", "ThreadingModel").Value(), "Apartment");
    EXPECT_EQ(store.QueryValue(classKey + "\\ToolboxBitmap32").Value(), modulePath + ", 1");
    EXPECT_EQ(store.QueryValue("TypeLib\\" + kLibraryId.ToString() + "\\1.0\\Module").Value(), modulePath);

    EXPECT_EQ(ProgIdFromClassId(store, kWidgetClsid).Value(), kWidgetProgId);
    EXPECT_EQ(ProgIdFromClassId(store, kGadgetClsid).Value(), ""); // plain classes carry no ProgID value

    auto creator = RegistryOnlyCreator();
    // Through CurVer: the version-independent ProgID names ComTest.TestWidget.1 and its CLSID.
    EXPECT_EQ(creator->ClassIdFromName(kWidgetVersionIndependentProgId).Value(), kWidgetClsid);
    EXPECT_EQ(creator->ClassIdFromName("comtest.testgadget.1").Value(), kGadgetClsid);
    EXPECT_EQ(creator->ClassIdFromName("ComTest.Missing").Error(), base::CO_E_CLASSSTRING);

    {
        // The objects live in this inner block so that they are released before the unload checks
        // after it. Detach gives up the reference and Adopt takes it over without adding one; the
        // cast fits because IDispatch was the interface asked for.
        auto created = creator->CreateInstance(kWidgetVersionIndependentProgId, IDispatch::kIid);
        ASSERT_TRUE(created) << std::hex << created.Error();
        ComPtr<IDispatch> widget = ComPtr<IDispatch>::Adopt(static_cast<IDispatch*>(created->Detach()));
        EXPECT_EQ(m_canUnload(), base::S_FALSE); // an object is alive

        // By name and by DISPID: get, put, method, a by-reference argument.
        EXPECT_EQ(GetProperty(*widget, "caption").Value(), Variant::FromString("Widget"));
        ASSERT_TRUE(PutProperty(*widget, kDispIdCaption, Variant::FromString("Next")));
        EXPECT_EQ(GetProperty(*widget, kDispIdCaption).Value(), Variant::FromString("Next"));
        // Count reads back as I2, and the half goes to the even neighbour: 10.5 gives 10, where
        // rounding halves up would give 11.
        ASSERT_TRUE(PutProperty(*widget, "Count", Variant::FromR8(10.5))); // rounds to 10
        EXPECT_EQ(GetProperty(*widget, "Count").Value(), Variant::FromI2(10));
        // The text "21" is converted to a number on the way in, and the method is found although
        // its name is in capitals.
        Variant number[] = {Variant::FromString("21")};
        EXPECT_EQ(CallMethod(*widget, "TWICE", number).Value(), Variant::FromI4(42));
        Variant keyCode = Variant::FromI2(64);
        // byRef points at keyCode instead of copying it, so the method's increment from 64 to 65
        // shows in the local variable, which must outlive the call.
        Variant byRef[] = {Variant::ByRef(keyCode)};
        ASSERT_TRUE(CallMethod(*widget, kDispIdIncrement, byRef));
        EXPECT_EQ(keyCode, Variant::FromI2(65));

        // Events to an advised sink; the by-reference KeyCode comes back to the firer.
        auto container = widget.As<IConnectionPointContainer>();
        ASSERT_TRUE(container);
        EXPECT_EQ(container->ConnectionPoints().size(), 2u);
        ComPtr<IConnectionPoint> events, notify;
        ASSERT_EQ(container->FindConnectionPoint(
                      kWidgetEventsIid, reinterpret_cast<IConnectionPoint**>(events.ReleaseAndGetAddress())),
                  base::S_OK);
        ASSERT_EQ(container->FindConnectionPoint(
                      IPropertyNotifySink::kIid,
                      reinterpret_cast<IConnectionPoint**>(notify.ReleaseAndGetAddress())),
                  base::S_OK);
        auto sink = MakeObject<EventSink>();
        uint32_t eventCookie = 0, notifyCookie = 0;
        // The same sink is advised on two connection points. Each returns a cookie of its own, and
        // that cookie must go back to the point that issued it.
        ASSERT_EQ(events->Advise(static_cast<IDispatch*>(sink.Get()), &eventCookie), base::S_OK);
        ASSERT_EQ(notify->Advise(static_cast<IDispatch*>(sink.Get()), &notifyCookie), base::S_OK);
        Variant keyArguments[] = {Variant::FromI2(13), Variant::FromI2(1)};
        // The sink swallows key 13 by writing 0 into the by-reference argument, and the call
        // returns what is left in it. FireClick returns 1 while the sink is advised and 0 after
        // Unadvise.
        EXPECT_EQ(CallMethod(*widget, "FireKeyDown", keyArguments).Value(), Variant::FromI2(0));
        EXPECT_EQ(CallMethod(*widget, "FireClick", {}).Value(), Variant::FromI4(1));
        // Setting Value has two effects: event 1 carrying the property name goes to the event
        // sink, and OnChanged gets the property's DISPID.
        ASSERT_TRUE(PutProperty(*widget, "Value", Variant::FromI4(7)));
        EXPECT_EQ(sink->events, (std::vector<std::string>{"-602 13 1", "-600", "1 Value"}));
        EXPECT_EQ(sink->changed, (std::vector<DispId>{kDispIdWidgetValue}));
        // A vetoed put still reports success; only reading Caption back shows that nothing
        // changed.
        sink->refuseEdits = true;
        ASSERT_TRUE(PutProperty(*widget, "Caption", Variant::FromString("Refused")));
        EXPECT_EQ(GetProperty(*widget, "Caption").Value(), Variant::FromString("Next"));
        sink->refuseEdits = false;
        ASSERT_EQ(events->Unadvise(eventCookie), base::S_OK);
        ASSERT_EQ(notify->Unadvise(notifyCookie), base::S_OK);
        EXPECT_EQ(CallMethod(*widget, "FireClick", {}).Value(), Variant::FromI4(0));

        // Error info: a Count outside 0..100.
        ExceptionInfo exception;
        // 101 is one above the limit. Invoke is called directly to get at the ExceptionInfo, and
        // the same failure is then read a second way, as the error object left for the widget's
        // interface. Count must still be 10 afterwards.
        Variant tooMany[] = {Variant::FromI2(101)};
        EXPECT_EQ(
            widget->Invoke(kDispIdCount, InvokeKind::PropertyPut, tooMany, nullptr, &exception, nullptr),
            base::DISP_E_EXCEPTION);
        EXPECT_EQ(exception.code, base::InterfaceError(kErrorOutOfRange));
        auto info = TakeErrorInfoFor(widget.Get(), kWidgetIid);
        ASSERT_TRUE(info);
        EXPECT_EQ(info->source, kWidgetProgId);
        EXPECT_EQ(info->description, kErrorOutOfRangeText);
        EXPECT_EQ(info->helpFile, kHelpFile);
        EXPECT_EQ(info->helpContext, kErrorOutOfRange);
        EXPECT_EQ(GetProperty(*widget, "Count").Value(), Variant::FromI2(10));

        // Stream persistence and back, into a fresh widget.
        Variant colors[] = {Variant::FromI4(0xC0), Variant::FromI4(3072)};
        // The arguments are a byte value and a size; ColorsSize returns the second, so 3072
        // identifies the object again after each reload.
        ASSERT_TRUE(CallMethod(*widget, "SetColors", colors));
        auto persist = widget.As<IPersistStreamInit>();
        ASSERT_TRUE(persist);
        EXPECT_EQ(persist->IsDirty(), base::S_OK);
        auto stream = CreateMemoryStream();
        // The second argument asks Save to clear the dirty mark, which is why IsDirty goes from
        // S_OK, changed, to S_FALSE.
        ASSERT_EQ(persist->Save(stream.Get(), true), base::S_OK);
        EXPECT_EQ(persist->IsDirty(), base::S_FALSE);
        uint64_t sizeMax = 0;
        ASSERT_EQ(persist->GetSizeMax(&sizeMax), base::S_OK);
        StreamStat stat;
        ASSERT_EQ(stream->Stat(&stat), base::S_OK);
        EXPECT_EQ(sizeMax, stat.size);
        auto copy = creator->CreateInstance(kWidgetClsid, IPersistStreamInit::kIid);
        ASSERT_TRUE(copy);
        auto copyPersist =
            ComPtr<IPersistStreamInit>::Adopt(static_cast<IPersistStreamInit*>(copy->Detach()));
        // Save left the position at the end of the data; without the rewind Load would find
        // nothing to read.
        ASSERT_EQ(stream->Seek(0, SeekOrigin::Begin, nullptr), base::S_OK);
        ASSERT_EQ(copyPersist->Load(stream.Get()), base::S_OK);
        auto copyDispatch = copyPersist.As<IDispatch>();
        EXPECT_EQ(GetProperty(*copyDispatch, "Caption").Value(), Variant::FromString("Next"));
        EXPECT_EQ(GetProperty(*copyDispatch, "Value").Value(), Variant::FromI4(7));
        EXPECT_EQ(CallMethod(*copyDispatch, "ColorsSize", {}).Value(), Variant::FromI4(3072));

        // Property bag, through its text form, and back.
        auto bagPersist = widget.As<IPersistPropertyBag>();
        ASSERT_TRUE(bagPersist);
        // The bag is given the creator's factory because Colors is an object value: reading the
        // text back has to create that object from the CLSID in it.
        auto bag = MakeObject<MemoryPropertyBag>(creator->Factory());
        ASSERT_EQ(bagPersist->Save(bag.Get(), true, true), base::S_OK);
        std::string text = bag->ToText();
        EXPECT_EQ(text.substr(0, text.find("Colors")), "Caption = String \"Next\"\n"
                                                       "Enabled = Bool True\n"
                                                       "Count = I2 10\n"
                                                       "Value = I4 7\n");
        // The data begins with the size, low byte first: 3072 is 0x0C00, written as 000C0000. The
        // C0 bytes after it are the fill value passed to SetColors.
        EXPECT_NE(text.find("Colors = Object {F6F07540-42EC-11CE-8135-00AA004BB851} 000C0000C0C0"),
                  std::string::npos);
        auto reread = MemoryPropertyBag::FromText(text, creator->Factory());
        ASSERT_TRUE(reread);
        // The forms' library-qualified name, through the registered type library.
        auto third = creator->CreateInstance("ComTestLibCtl.TestWidget", IPersistPropertyBag::kIid);
        ASSERT_TRUE(third);
        auto thirdBag =
            ComPtr<IPersistPropertyBag>::Adopt(static_cast<IPersistPropertyBag*>(third->Detach()));
        ASSERT_EQ(thirdBag->Load(reread->Get(), nullptr), base::S_OK);
        auto thirdDispatch = thirdBag.As<IDispatch>();
        EXPECT_EQ(GetProperty(*thirdDispatch, "Count").Value(), Variant::FromI2(10));
        EXPECT_EQ(CallMethod(*thirdDispatch, "ColorsSize", {}).Value(), Variant::FromI4(3072));

        // The widget with no colours writes no "Colors" value.
        Variant none[] = {Variant::FromI4(0), Variant::FromI4(0)};
        ASSERT_TRUE(CallMethod(*thirdDispatch, "SetColors", none));
        auto plainBag = MakeObject<MemoryPropertyBag>();
        ASSERT_EQ(thirdBag->Save(plainBag.Get(), true, true), base::S_OK);
        EXPECT_FALSE(plainBag->Has("Colors"));

        // The gadget, by DISPID with an optional argument left out.
        auto gadget = creator->CreateInstance(kGadgetProgId, IDispatch::kIid);
        ASSERT_TRUE(gadget);
        auto gadgetDispatch = ComPtr<IDispatch>::Adopt(static_cast<IDispatch*>(gadget->Detach()));
        // Only the first addend is passed; the text "1.5" is converted and the result stays 1.5,
        // so the one left out adds nothing.
        Variant addends[] = {Variant::FromString("1.5")};
        EXPECT_EQ(CallMethod(*gadgetDispatch, 1, addends).Value(), Variant::FromR8(1.5));
    }
    // Every object is gone: the server may unload, and a server lock keeps it.
    EXPECT_EQ(m_canUnload(), base::S_OK);
    // Holding a class factory does not by itself keep the server loaded: after LockServer(false)
    // the answer is S_OK while factory is still alive. Each lock therefore needs its matching
    // unlock.
    auto factory = creator->GetClassObject(kGadgetClsid);
    ASSERT_TRUE(factory);
    ASSERT_EQ((*factory)->LockServer(true), base::S_OK);
    EXPECT_EQ(m_canUnload(), base::S_FALSE);
    ASSERT_EQ((*factory)->LockServer(false), base::S_OK);
    EXPECT_EQ(m_canUnload(), base::S_OK);
    void* aggregated = nullptr;
    EXPECT_EQ(
        (*factory)->CreateInstance(reinterpret_cast<IUnknown*>(factory->Get()), IUnknown::kIid, &aggregated),
        base::CLASS_E_NOAGGREGATION);

    ASSERT_EQ(m_unregister(), base::S_OK);
    EXPECT_EQ(store.Read().Value().ToText(), "kavro-registry 1\n"); // no key left
    // The creator has made this class before, yet it must fail now: the registry keys are gone and
    // the folder it was given to search holds nothing.
    EXPECT_EQ(creator->CreateInstance(kWidgetClsid).Error(), base::REGDB_E_CLASSNOTREG);
    EXPECT_EQ(m_unregister(), base::S_OK); // again: still S_OK
}

TEST_F(ComServerTest, RegistrationIntoABrokenStoreFailsAndLeavesItAlone) {
    {
        std::FILE* file = std::fopen(m_storePath.c_str(), "w");
        ASSERT_NE(file, nullptr);
        std::fputs("not a store\n", file);
        std::fclose(file);
    }
    EXPECT_EQ(m_register(), base::SELFREG_E_CLASS);
    EXPECT_EQ(m_unregister(), base::SELFREG_E_CLASS);
    EXPECT_EQ(Store().Read().Error(), base::E_FAIL); // still the same broken file, not replaced
}

TEST_F(ComServerTest, FoundBesideTheExecutableWithoutRegistration) {
    ObjectCreator creator(Store()); // beside the test executable lies libComTestServer.so
    EXPECT_FALSE(Store().KeyExists("CLSID").Value());
    EXPECT_EQ(creator.ClassIdFromName("ComTestLibCtl.TestWidget").Value(), kWidgetClsid);
    EXPECT_EQ(creator.ClassIdFromName(kGadgetVersionIndependentProgId).Value(), kGadgetClsid);
    auto widget = creator.CreateInstance("ComTestLibCtl.TestWidget", IDispatch::kIid);
    ASSERT_TRUE(widget) << std::hex << widget.Error();
    auto dispatch = ComPtr<IDispatch>::Adopt(static_cast<IDispatch*>(widget->Detach()));
    EXPECT_EQ(GetProperty(*dispatch, "Caption").Value(), Variant::FromString("Widget"));
    auto classInfo = dispatch.As<IProvideClassInfo>();
    ASSERT_TRUE(classInfo);
    const InterfaceInfo* eventTable = classInfo->ClassInfo()->eventInterface;
    ASSERT_NE(eventTable, nullptr);
    EXPECT_EQ(eventTable->name, "_TestWidgetEvents");

    // A host binds events by name through the class's event table.
    std::vector<std::string> handled;
    // The callback holds handled by reference, so the vector must outlive the sink. member is null
    // for an event id missing from the table, logged as "?". For KeyDown it writes KeyCode + 32
    // back, so 65 returns as 97; the sum is an int and is cast back to 16 bits to fit I2.
    auto sink =
        CreateEventSink(*eventTable, [&](DispId, const MemberInfo* member, std::span<Variant> arguments) {
            handled.push_back(member ? std::string(member->name) : "?");
            if (member && member->name == "KeyDown")
                arguments[0].SetReferenced(Variant::FromI2(static_cast<int16_t>(arguments[0].AsI2() + 32)));
        });
    auto cookie = Advise(dispatch.Get(), eventTable->iid, sink.Get());
    ASSERT_TRUE(cookie);
    Variant key[] = {Variant::FromI2(65), Variant::FromI2(0)};
    EXPECT_EQ(CallMethod(*dispatch, "FireKeyDown", key).Value(), Variant::FromI2(97));
    ASSERT_TRUE(PutProperty(*dispatch, "Caption", Variant::FromString("x")));
    EXPECT_EQ(handled, (std::vector<std::string>{"KeyDown", "Changed"}));
    ASSERT_TRUE(Unadvise(dispatch.Get(), eventTable->iid, *cookie));
    EXPECT_EQ(Unadvise(dispatch.Get(), eventTable->iid, *cookie).Error(), base::CONNECT_E_NOCONNECTION);
    // The widget has a connection point for property notifications, but this sink does not offer
    // IPropertyNotifySink, so connecting fails.
    EXPECT_EQ(Advise(dispatch.Get(), IPropertyNotifySink::kIid, sink.Get()).Error(),
              base::CONNECT_E_CANNOTCONNECT);
    sink = nullptr;
    EXPECT_EQ(creator.FreeUnusedLibraries(), 0u); // the widget still lives
    // Both pointers refer to the same widget, so both have to go before its library counts as
    // unused; the call then returns the number of libraries freed.
    dispatch = nullptr;
    classInfo = nullptr;
    EXPECT_EQ(creator.FreeUnusedLibraries(), 1u);
}

TEST_F(ComServerTest, ToolsRegisterAndPrintTypeInformation) {
    // Starts at a non-zero value so that a command that could not be started at all is not taken
    // for success.
    int status = -1;
    std::string listing =
        RunCommand(std::string(COM_TEST_TYPEINFO_TOOL) + " " + COM_TEST_SERVER_PATH, &status);
    EXPECT_EQ(status, 0);
    EXPECT_NE(listing.find("library ComTestLib " + kLibraryId.ToString() + " version 1.0"), std::string::npos)
        << listing;
    EXPECT_NE(listing.find("coclass TestWidget " + kWidgetClsid.ToString()), std::string::npos);
    EXPECT_NE(listing.find("  source _TestWidgetEvents"), std::string::npos);
    EXPECT_NE(listing.find("[4] method Increment(byref I2 KeyCode)"), std::string::npos);

    std::string environment = "KAVRO_REGISTRY=" + m_storePath.string() + " ";
    RunCommand(environment + COM_TEST_REGSVR_TOOL + " " + COM_TEST_SERVER_PATH, &status);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(Store().KeyExists("ComTest.TestWidget\\CurVer").Value());
    RunCommand(environment + COM_TEST_REGSVR_TOOL + " /u " + COM_TEST_SERVER_PATH, &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(Store().Read().Value().ToText(), "kavro-registry 1\n");
    // A library that cannot be loaded must give a non-zero status; the shell drops the tool's
    // error output to keep the test log short.
    RunCommand(environment + COM_TEST_REGSVR_TOOL + " /tmp/no-such-library.so 2>/dev/null", &status);
    EXPECT_NE(status, 0);
}

} // namespace
} // namespace com
