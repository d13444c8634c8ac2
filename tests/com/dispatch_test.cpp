/*
 * Exercises the COM support layer on small objects defined in the tests: dispatch by name and id,
 * error info, connection points, hosting helpers and type descriptions. Counter supplies a member
 * table whose entries bind to its methods, and calls made through Invoke, CallMethod or
 * PutProperty reach those methods with arguments already converted to the declared types. Sink
 * stands at the receiving end of events, and Site plays the container that answers ambient
 * properties and lists its objects. State carries on within a test, since Counter keeps a running
 * total and error info is held per thread, so the order of calls inside a test matters.
 */
#include "platform/com/class_ids.h"
#include "platform/com/connection_point.h"
#include "platform/com/error_object.h"
#include "platform/com/hosting.h"
#include "platform/com/type_info.h"

#include <gtest/gtest.h>

namespace com {
namespace {

constexpr Iid kCounterIid{0x11111111, 0x2222, 0x3333, {4, 4, 4, 4, 4, 4, 4, 4}};
// Differs from kCounterIid only in the last digit of the first field. Sink answers to it and
// Counter does not, which is what lets the connection point test provoke a refused Advise.
constexpr Iid kCounterEventsIid{0x11111112, 0x2222, 0x3333, {4, 4, 4, 4, 4, 4, 4, 4}};

class ICounter : public IDispatch {
public:
    using Base = IDispatch;
    static constexpr Iid kIid = kCounterIid;
};

// A small dispatch object: Total (get/put I4), Add(Amount As I2, optional Times As I2) as I4,
// Swap(ByRef A As I2, ByRef B As Variant), Fail() which leaves error info.
class Counter final : public Object<DispatchOf<ICounter, Counter>, ISupportErrorInfo> {
public:
    // Defined after the class because the table it returns takes the addresses of Counter's
    // methods.
    static const InterfaceInfo& DispatchTable();
    HRESULT GetTotal(DispatchCall& call) {
        call.SetResult(Variant::FromI4(m_total));
        return base::S_OK;
    }
    HRESULT PutTotal(DispatchCall& call) {
        m_total = call.Value().AsI4();
        return base::S_OK;
    }
    // An omitted Times arrives as an Empty variant and counts as 1, so it has to be tested before
    // I2(1) reads it. With a total of 40, Add(2) gives 40 + 2 * 1 = 42, and Add(1, 3) then gives
    // 42 + 1 * 3 = 45.
    HRESULT Add(DispatchCall& call) {
        int32_t times = call.Argument(1).IsEmpty() ? 1 : call.I2(1);
        m_total += call.I2(0) * times;
        call.SetResult(Variant::FromI4(m_total));
        return base::S_OK;
    }
    HRESULT Swap(DispatchCall& call) {
        // Both values are copied before either is written. Writing argument 0 first and reading it
        // afterwards would hand the new value of A back to B.
        Variant first = call.Argument(0);
        Variant second = call.Argument(1);
        // A is declared I2, so whatever B holds is converted first; the string "2" becomes the
        // number 2. B takes any type and receives A's value as it is.
        call.SetArgument(0, Variant::FromI2(second.ToI2().Value()));
        call.SetArgument(1, first);
        return base::S_OK;
    }
    // Records the error details and returns the matching failure code in one step.
    // InterfaceError(1013) is 0x800403F5, because 1013 is 0x3F5 in the low word.
    HRESULT Fail(DispatchCall&) {
        return ReportErrorInfo(base::InterfaceError(1013), Iid{}, "Counter.Counter.1",
                               "Kavro OCX Error.\nAsynchronous load error.", "Kavro200.hlp", 1013);
    }
    // Answers S_OK for the counter interface alone. TakeErrorInfoFor depends on this: asked about
    // IUnknown, it yields no error info even after Fail has run.
    HRESULT InterfaceSupportsErrorInfo(const Iid& iid) override {
        return iid == kCounterIid ? base::S_OK : base::S_FALSE;
    }

private:
    int32_t m_total = 0;
};

// Get and put of Total share id 1 and are told apart by the invoke kind. The position of a
// parameter in its list is the index the bound method passes to Argument, I2 or SetArgument. The
// first flag after a parameter's type marks it by reference, the second marks it optional.
constexpr MemberInfo kCounterMembers[] = {
    PropertyGet("Total", 1, VariantType::I4, Bind<Counter, &Counter::GetTotal>()),
    PropertyPut("Total", 1, VariantType::I4, Bind<Counter, &Counter::PutTotal>()),
    Method("Add", 2, {{"Amount", VariantType::I2}, {"Times", VariantType::I2, false, true}}, VariantType::I4,
           Bind<Counter, &Counter::Add>()),
    Method("Swap", 3, {{"A", VariantType::I2, true}, {"B", kAnyType, true}}, VariantType::Empty,
           Bind<Counter, &Counter::Swap>()),
    Method("Fail", 4, {}, VariantType::Empty, Bind<Counter, &Counter::Fail>()),
};
constexpr InterfaceInfo kCounterInterface{kCounterIid, "ICounter", InterfaceKind::Dual, kCounterMembers, {}};
const InterfaceInfo& Counter::DispatchTable() {
    return kCounterInterface;
}

TEST(ComDispatchTest, NamesMatchWithoutRegardToCase) {
    auto counter = MakeObject<Counter>();
    std::string_view names[] = {"aDD", "times", "nope"};
    DispId ids[3] = {};
    // One unknown name fails the whole call, yet the other slots are still filled. The first name
    // is the member; those after it are its parameters, so the 1 for "times" is the position of
    // Times within Add and not the id of Total.
    EXPECT_EQ(counter->GetIDsOfNames(names, ids), base::DISP_E_UNKNOWNNAME);
    EXPECT_EQ(ids[0], 2);
    EXPECT_EQ(ids[1], 1);
    EXPECT_EQ(ids[2], kDispIdUnknown);
    EXPECT_EQ(DispIdOf(*counter, "TOTAL").Value(), 1);
    EXPECT_EQ(DispIdOf(*counter, "Missing").Error(), base::DISP_E_UNKNOWNNAME);
}

TEST(ComDispatchTest, InvokeChecksKindCountAndTypes) {
    auto counter = MakeObject<Counter>();
    // The string is converted to I4 by the put, which starts the total at 40 for the sums below.
    ASSERT_TRUE(PutProperty(*counter, "Total", Variant::FromString("40")));
    // A half goes to the even neighbour, so 2.5 becomes 2 and not 3.
    Variant args[] = {Variant::FromR8(2.5)}; // rounds to 2
    EXPECT_EQ(CallMethod(*counter, "Add", args).Value(), Variant::FromI4(42));
    Variant twoArgs[] = {Variant::FromI2(1), Variant::FromI2(3)};
    EXPECT_EQ(CallMethod(*counter, 2, twoArgs).Value(), Variant::FromI4(45));

    Variant result;
    uint32_t argumentError = 99;
    Variant bad[] = {Variant::FromI2(1), Variant::FromString("many")};
    EXPECT_EQ(counter->Invoke(2, InvokeKind::Method, bad, &result, nullptr, &argumentError),
              base::DISP_E_TYPEMISMATCH);
    // The index counts from zero, so 1 points at "many", the Times argument.
    EXPECT_EQ(argumentError, 1u);
    // 70000 is a valid I4 but lies above 32767, the largest I2, so the failure is an overflow and
    // not a type mismatch.
    Variant huge[] = {Variant::FromI4(70000)};
    EXPECT_EQ(counter->Invoke(2, InvokeKind::Method, huge, &result, nullptr, &argumentError),
              base::DISP_E_OVERFLOW);
    EXPECT_EQ(counter->Invoke(2, InvokeKind::Method, {}, &result, nullptr, nullptr),
              base::DISP_E_BADPARAMCOUNT);
    Variant three[] = {Variant::FromI2(1), Variant::FromI2(1), Variant::FromI2(1)};
    EXPECT_EQ(counter->Invoke(2, InvokeKind::Method, three, &result, nullptr, nullptr),
              base::DISP_E_BADPARAMCOUNT);
    EXPECT_EQ(counter->Invoke(99, InvokeKind::Method, {}, &result, nullptr, nullptr),
              base::DISP_E_MEMBERNOTFOUND);
    // Total has no method, only get and put; a late-bound get-or-method call finds the get.
    EXPECT_EQ(counter->Invoke(1, InvokeKind::Method, {}, &result, nullptr, nullptr),
              base::DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(counter->Invoke(1, InvokeKind::Method | InvokeKind::PropertyGet, {}, &result, nullptr, nullptr),
              base::S_OK);
    // Still 45: none of the rejected calls above reached Add.
    EXPECT_EQ(result, Variant::FromI4(45));
}

TEST(ComDispatchTest, ByReferenceArgumentsComeBackInTheCallersType) {
    auto counter = MakeObject<Counter>();
    Variant a = Variant::FromI4(1); // the caller's I4 gets an I2 value back as I4
    Variant b = Variant::FromString("2");
    Variant args[] = {Variant::ByRef(a), Variant::ByRef(b)};
    // Inside Swap, A is seen as I2 1 and B as the string "2". A comes back as 2 in the caller's
    // I4, while B, declared as any type, changes from a string to I2 1.
    ASSERT_TRUE(CallMethod(*counter, "Swap", args));
    EXPECT_EQ(a, Variant::FromI4(2));
    EXPECT_EQ(b, Variant::FromI2(1));
}

TEST(ComDispatchTest, FailureWithErrorInfoGivesExceptionAndThreadError) {
    auto counter = MakeObject<Counter>();
    ExceptionInfo exception;
    EXPECT_EQ(counter->Invoke(4, InvokeKind::Method, {}, nullptr, &exception, nullptr),
              base::DISP_E_EXCEPTION);
    EXPECT_EQ(exception.code, static_cast<HRESULT>(0x800403F5));
    EXPECT_EQ(exception.source, "Counter.Counter.1");
    EXPECT_EQ(exception.helpContext, 1013u);

    // Taking the info also clears it from the thread, which the Peek below confirms.
    auto info = TakeErrorInfoFor(counter->Unknown(), kCounterIid);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->description, "Kavro OCX Error.\nAsynchronous load error.");
    EXPECT_EQ(info->helpFile, "Kavro200.hlp");
    EXPECT_FALSE(base::PeekThreadErrorInfo());

    // Without exception info the member's own code comes back.
    EXPECT_EQ(counter->Invoke(4, InvokeKind::Method, {}, nullptr, nullptr, nullptr),
              base::InterfaceError(1013));
    // Fail has just run again, but the object denies error info for IUnknown, so nothing is
    // returned. The thread slot is empty afterwards all the same, so a stale error cannot be
    // picked up by a later call.
    EXPECT_FALSE(TakeErrorInfoFor(counter->Unknown(), IUnknown::kIid)); // not an error-info interface
    EXPECT_FALSE(base::PeekThreadErrorInfo());
}

TEST(ComErrorObjectTest, CreateSetAndGetThroughTheThread) {
    auto create = CreateErrorInfo();
    ASSERT_TRUE(create);
    create->SetSource("KavroBackdrop.KavroBackdrop.1");
    create->SetDescription("Kavro OCX Error.\nInvalid DIB.");
    create->SetHelpFile("Kavro200.hlp");
    create->SetHelpContext(1002);
    // The object is filled through the creating interface and read through IErrorInfo, so the
    // reading interface must be queried before it can be set on the thread.
    auto error = QueryAs<IErrorInfo>(create.Get());
    ASSERT_TRUE(error);
    SetErrorInfo(error.Get());
    auto taken = GetErrorInfo();
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->Source(), "KavroBackdrop.KavroBackdrop.1");
    EXPECT_EQ(taken->HelpContext(), 1002u);
    // No interface id was set on the creating side, so it reads back as null.
    EXPECT_TRUE(taken->InterfaceId().IsNull());
    EXPECT_FALSE(GetErrorInfo()); // taken once
}

// Records the id of each event and doubles a by-reference first argument, which makes both the
// order of delivery and the sharing of one variable visible to the test.
class Sink final : public Object<IDispatch> {
public:
    HRESULT GetIDsOfNames(std::span<const std::string_view>, std::span<DispId>) override {
        return base::E_NOTIMPL;
    }
    HRESULT Invoke(DispId member, InvokeKind, std::span<Variant> arguments, Variant*, ExceptionInfo*,
                   uint32_t*) override {
        calls.push_back(member);
        if (!arguments.empty() && arguments[0].IsByRef())
            arguments[0].SetReferenced(Variant::FromI2(static_cast<int16_t>(arguments[0].AsI2() * 2)));
        return base::S_OK;
    }
    const InterfaceInfo* DispatchInfo() override { return nullptr; }
    std::vector<DispId> calls;

protected:
    // Events are plain dispatch calls, so the event interface id is answered with the IDispatch
    // pointer. Without this answer Advise would refuse the sink, as it does Counter.
    void* QueryExtraInterface(const Iid& iid) override {
        return iid == kCounterEventsIid ? static_cast<IDispatch*>(this) : nullptr;
    }
};

TEST(ComConnectionPointTest, AdviseFireUnadvise) {
    auto point = MakeObject<ConnectionPoint>(kCounterEventsIid, true);
    auto first = MakeObject<Sink>();
    auto second = MakeObject<Sink>();
    uint32_t cookie1 = 0, cookie2 = 0;
    ASSERT_EQ(point->Advise(first.Get(), &cookie1), base::S_OK);
    ASSERT_EQ(point->Advise(second.Get(), &cookie2), base::S_OK);
    EXPECT_NE(cookie1, 0u);
    EXPECT_NE(cookie1, cookie2);

    Variant keyCode = Variant::FromI2(3);
    Variant arguments[] = {Variant::ByRef(keyCode)};
    // Fire answers how many sinks it called. Both work on the same variable, so 3 becomes 6 and
    // then 12.
    EXPECT_EQ(point->Fire(kDispIdKeyDown, arguments), 2u);
    EXPECT_EQ(keyCode, Variant::FromI2(12)); // each sink doubled it in turn

    EXPECT_EQ(point->Unadvise(cookie1), base::S_OK);
    EXPECT_EQ(point->Unadvise(cookie1), base::CONNECT_E_NOCONNECTION);
    EXPECT_EQ(point->Fire(kDispIdClick, {}), 1u);
    EXPECT_EQ(first->calls, (std::vector<DispId>{kDispIdKeyDown}));
    EXPECT_EQ(second->calls, (std::vector<DispId>{kDispIdKeyDown, kDispIdClick}));

    auto counter = MakeObject<Counter>(); // answers no event interface
    // Starts nonzero so that the check below proves a refused Advise resets the cookie.
    uint32_t cookie = 7;
    EXPECT_EQ(point->Advise(counter->Unknown(), &cookie), base::CONNECT_E_CANNOTCONNECT);
    EXPECT_EQ(cookie, 0u);

    ConnectionPointList list;
    list.Add(point);
    ComPtr<IConnectionPoint> found;
    EXPECT_EQ(
        list.Find(kCounterEventsIid, reinterpret_cast<IConnectionPoint**>(found.ReleaseAndGetAddress())),
        base::S_OK);
    EXPECT_EQ(found.Get(), static_cast<IConnectionPoint*>(point.Get()));
    IConnectionPoint* none = nullptr;
    EXPECT_EQ(list.Find(IPropertyNotifySink::kIid, &none), base::CONNECT_E_NOCONNECTION);
}

// Site, container and ambient dispatch are one object here, so the hosting helpers can get from
// the site to the container and the ambients by querying it.
class Site final : public Object<IOleClientSite, IOleContainer, IDispatch> {
public:
    std::vector<ComPtr<IUnknown>> objects;
    HRESULT GetContainer(IOleContainer** container) override {
        *container = this;
        // The caller receives a counted reference and releases it, so the site has to add one for
        // the pointer it hands out.
        AddRef();
        return base::S_OK;
    }
    HRESULT ShowObject() override { return base::S_OK; }
    HRESULT OnShowWindow(bool) override { return base::S_OK; }
    HRESULT SaveObject() override { return base::S_OK; }
    HRESULT RequestNewObjectLayout() override { return base::E_NOTIMPL; }
    // Ignores the flags and lists every stored object; Detach passes the enumerator's reference to
    // the caller.
    HRESULT EnumObjects(uint32_t, IEnumUnknown** out) override {
        *out = CreateEnumUnknown(objects).Detach();
        return base::S_OK;
    }
    HRESULT GetIDsOfNames(std::span<const std::string_view>, std::span<DispId>) override {
        return base::E_NOTIMPL;
    }
    HRESULT Invoke(DispId member, InvokeKind, std::span<Variant>, Variant* result, ExceptionInfo*,
                   uint32_t*) override {
        if (member == kDispIdAmbientUserMode) {
            *result = Variant::FromBool(false);
            return base::S_OK;
        }
        if (member == kDispIdAmbientDisplayName) {
            *result = Variant::FromString("imgNext(2)");
            return base::S_OK;
        }
        // The failure code reaches the caller of GetAmbientProperty unchanged, as the font query
        // in the test shows.
        return base::DISP_E_MEMBERNOTFOUND;
    }
    const InterfaceInfo* DispatchInfo() override { return nullptr; }
};

TEST(ComHostingTest, AmbientsAndContainerObjects) {
    auto site = MakeObject<Site>();
    auto counter = MakeObject<Counter>();
    auto sink = MakeObject<Sink>();
    site->objects = {ComPtr<IUnknown>(counter->Unknown()), ComPtr<IUnknown>(sink->Unknown())};
    EXPECT_FALSE(AmbientUserMode(site.Get()));
    EXPECT_EQ(GetAmbientProperty(site.Get(), kDispIdAmbientDisplayName).Value(),
              Variant::FromString("imgNext(2)"));
    EXPECT_EQ(GetAmbientProperty(site.Get(), kDispIdAmbientFont).Error(), base::DISP_E_MEMBERNOTFOUND);
    // With no site to ask, run mode is assumed.
    EXPECT_TRUE(AmbientUserMode(nullptr));
    // Both objects are enumerated, but Counter alone answers kCounterIid, so one remains; IUnknown
    // below keeps both.
    auto withCounter = ContainerObjects(site.Get(), kContainerEmbeddings, kCounterIid);
    ASSERT_EQ(withCounter.size(), 1u);
    auto all = ContainerObjects(site.Get(), kContainerEmbeddings | kContainerLinks | kContainerOthers,
                                IUnknown::kIid);
    EXPECT_EQ(all.size(), 2u);
    // An inch is 2540 himetric units and 96 pixels here, about 26.46 units a pixel. Minus one
    // pixel gives -26, not -27, so negative values are not rounded downwards.
    EXPECT_EQ(PixelsToHimetric(96), 2540);
    EXPECT_EQ(HimetricToPixels(2540), 96);
    EXPECT_EQ(PixelsToHimetric(-1), -26);
}

TEST(ComTypeInfoTest, DescribesMembersAndFindsClassesByName) {
    std::string text = DescribeInterface(kCounterInterface);
    EXPECT_NE(text.find("dual ICounter {11111111-2222-3333-0404-040404040404}"), std::string::npos) << text;
    EXPECT_NE(text.find("[2] method Add(I2 Amount, optional I2 Times) as I4"), std::string::npos) << text;
    EXPECT_NE(text.find("[3] method Swap(byref I2 A, byref Variant B)"), std::string::npos) << text;
    // Static because the constexpr array below stores its address, which must be a constant.
    static constexpr CoclassInfo image{Clsid{1, 2, 3, {}},        "KavroImage",
                                       "KavroImage.KavroImage.1", "KavroImage.KavroImage",
                                       "KavroImage Control V2.0", &kCounterInterface};
    static constexpr const CoclassInfo* classes[] = {&image};
    LibraryInfo library{Guid{}, "KAVRO200Lib", 1, 0, "Kavro Tessaform Controls V2.0", classes, {}};
    // A class is found by library name with "Ctl" appended or without it, by program id with or
    // without version, or by its bare name. The second entry shows that case does not matter.
    for (const char* name : {"KAVRO200LibCtl.KavroImage", "kavro200lib.kavroimage", "KavroImage.KavroImage",
                             "KavroImage.KavroImage.1", "KavroImage"})
        EXPECT_EQ(FindClassByName(library, name), &image) << name;
    // A matching library prefix is not enough; the class itself must be listed.
    EXPECT_EQ(FindClassByName(library, "KAVRO200LibCtl.KavroButton"), nullptr);
}

// Compares the full text, braces and upper-case hex digits included, so a slip in any field of
// these constants shows up here.
TEST(ComClassIdsTest, SharedIdentifiersReadAsTheirTextForm) {
    EXPECT_EQ(kIidBackTalk.ToString(), "{E29E3E00-D802-11D1-A343-00C0D1572C5C}");
    EXPECT_EQ(kClsidKavroImage.ToString(), "{CABB2CF2-E8D1-11D0-94FB-00C0D1572A91}");
    EXPECT_EQ(kLibidKavro200.ToString(), "{B21437A1-E243-11D0-A85B-00C0D1572A91}");
    EXPECT_EQ(kIidKavroTextEvents.ToString(), "{1DAD85A0-D350-11D0-A343-00C0D1572C5C}");
}

} // namespace
} // namespace com
