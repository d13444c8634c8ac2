/*
 * Gives controls and hosts their shared helpers: unit conversion, an enumerator over a fixed
 * object list, and queries that go through a client site. The site queries fall back quietly: user
 * mode reads as true when the site gives no usable answer, and a failed container lookup gives an
 * empty list.
 */
#include "platform/com/hosting.h"

namespace com {
namespace {

class EnumUnknown final : public Object<IEnumUnknown> {
public:
    explicit EnumUnknown(std::vector<ComPtr<IUnknown>> objects) : m_objects(std::move(objects)) {}

    // With three objects, Next(2) gives two and S_OK; a second Next(2) gives the last one and
    // S_FALSE, with *fetched set to 1. A caller that passes no `fetched` can tell a short answer
    // just by the S_FALSE.
    HRESULT Next(uint32_t count, IUnknown** objects, uint32_t* fetched) override {
        if (fetched)
            *fetched = 0;
        if (!objects && count)
            return base::E_POINTER;
        uint32_t given = 0;
        while (given < count && m_next < m_objects.size()) {
            objects[given] = m_objects[m_next++].Get();
            if (objects[given])
                objects[given]->AddRef();
            ++given;
        }
        if (fetched)
            *fetched = given;
        return given == count ? base::S_OK : base::S_FALSE;
    }
    // The count is compared with what is left, not added first, so a huge count cannot wrap
    // m_next; it stops at the end.
    HRESULT Skip(uint32_t count) override {
        size_t left = m_objects.size() - m_next;
        if (count > left) {
            m_next = m_objects.size();
            return base::S_FALSE;
        }
        m_next += count;
        return base::S_OK;
    }
    HRESULT Reset() override {
        m_next = 0;
        return base::S_OK;
    }

private:
    std::vector<ComPtr<IUnknown>> m_objects;
    size_t m_next = 0;
};

// Rounds to nearest, with negatives negated first because integer division truncates towards zero.
// One pixel at 96 dpi is (2540 + 48) / 96 = 26, and -1 gives -26. The product is taken in 64 bits
// and the result clamped to the int32_t range; a denominator of zero or less gives 0.
int32_t Scale(int32_t value, int32_t numerator, int32_t denominator) {
    if (denominator <= 0)
        return 0;
    int64_t scaled = static_cast<int64_t>(value) * numerator;
    int64_t half = denominator / 2;
    int64_t result = scaled >= 0 ? (scaled + half) / denominator : -((-scaled + half) / denominator);
    if (result > INT32_MAX)
        return INT32_MAX;
    if (result < INT32_MIN)
        return INT32_MIN;
    return static_cast<int32_t>(result);
}

} // namespace

int32_t PixelsToHimetric(int32_t pixels, int32_t dotsPerInch) {
    return Scale(pixels, kHimetricPerInch, dotsPerInch);
}
int32_t HimetricToPixels(int32_t himetric, int32_t dotsPerInch) {
    return Scale(himetric, dotsPerInch, kHimetricPerInch);
}

ComPtr<IEnumUnknown> CreateEnumUnknown(std::vector<ComPtr<IUnknown>> objects) {
    return MakeObject<EnumUnknown>(std::move(objects));
}

base::Result<Variant> GetAmbientProperty(IOleClientSite* site, DispId dispid) {
    auto dispatch = QueryAs<IDispatch>(site);
    if (!dispatch)
        return base::Failure{base::E_NOINTERFACE};
    return GetProperty(*dispatch, dispid);
}

bool AmbientUserMode(IOleClientSite* site) {
    auto value = GetAmbientProperty(site, kDispIdAmbientUserMode);
    if (!value)
        return true;
    // A value that does not convert to a bool counts as run mode, just like a missing one.
    auto flag = value->ToBool();
    return flag ? *flag : true;
}

std::vector<ComPtr<IUnknown>> ContainerObjects(IOleClientSite* site, uint32_t flags, const Iid& iid) {
    std::vector<ComPtr<IUnknown>> found;
    if (!site)
        return found;
    ComPtr<IOleContainer> container;
    if (base::Failed(
            site->GetContainer(reinterpret_cast<IOleContainer**>(container.ReleaseAndGetAddress()))) ||
        !container)
        return found;
    ComPtr<IEnumUnknown> objects;
    if (base::Failed(container->EnumObjects(
            flags, reinterpret_cast<IEnumUnknown**>(objects.ReleaseAndGetAddress()))) ||
        !objects)
        return found;
    // Bounded: a misbehaving enumerator cannot keep us here for ever.
    for (uint32_t guard = 0; guard < 100000; ++guard) {
        IUnknown* object = nullptr;
        uint32_t fetched = 0;
        if (objects->Next(1, &object, &fetched) != base::S_OK || fetched != 1 || !object)
            break;
        // Next handed over a reference, so it is adopted without adding another and released at
        // the end of each pass.
        ComPtr<IUnknown> owned = ComPtr<IUnknown>::Adopt(object);
        // Objects that do not answer `iid` are skipped. The pointer stored is the one
        // QueryInterface gave for `iid`, though typed as IUnknown.
        void* answered = nullptr;
        if (base::Succeeded(owned->QueryInterface(iid, &answered)) && answered)
            found.push_back(ComPtr<IUnknown>::Adopt(static_cast<IUnknown*>(answered)));
    }
    return found;
}

} // namespace com
