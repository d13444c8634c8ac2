/*
 * Carries error details between objects and the calling thread's error slot in platform/base. An
 * error object holds its own ErrorInfo value: publishing it copies the fields into the slot, and
 * fetching moves the slot's value out into a new object. A failing method can also write the slot
 * directly and return its code in the same statement. The caller should collect the error right
 * after the failure, since taking or clearing empties the slot.
 */
#include "platform/com/error_object.h"

namespace com {
namespace {

// Both interfaces work on the one m_info, so a value set through ICreateErrorInfo is read back at
// once through IErrorInfo.
class ErrorObject final : public Object<ICreateErrorInfo, IErrorInfo> {
public:
    explicit ErrorObject(base::ErrorInfo info = {}) : m_info(std::move(info)) {}

    HRESULT SetInterfaceId(const Iid& iid) override {
        m_info.interfaceId = iid;
        return base::S_OK;
    }
    HRESULT SetSource(std::string_view progId) override {
        m_info.source = progId;
        return base::S_OK;
    }
    HRESULT SetDescription(std::string_view text) override {
        m_info.description = text;
        return base::S_OK;
    }
    HRESULT SetHelpFile(std::string_view path) override {
        m_info.helpFile = path;
        return base::S_OK;
    }
    HRESULT SetHelpContext(uint32_t context) override {
        m_info.helpContext = context;
        return base::S_OK;
    }

    Iid InterfaceId() override { return m_info.interfaceId; }
    std::string Source() override { return m_info.source; }
    std::string Description() override { return m_info.description; }
    std::string HelpFile() override { return m_info.helpFile; }
    uint32_t HelpContext() override { return m_info.helpContext; }

private:
    base::ErrorInfo m_info;
};

} // namespace

ComPtr<ICreateErrorInfo> CreateErrorInfo() {
    return MakeObject<ErrorObject>();
}

void SetErrorInfo(IErrorInfo* error) {
    if (!error) {
        base::ClearThreadErrorInfo();
        return;
    }
    // The fields are copied out through the getters and no reference to the object is kept, so
    // changing it afterwards does not alter the thread's error.
    base::SetThreadErrorInfo(base::ErrorInfo{error->InterfaceId(), error->Source(), error->Description(),
                                             error->HelpFile(), error->HelpContext()});
}

ComPtr<IErrorInfo> GetErrorInfo() {
    auto info = base::TakeThreadErrorInfo();
    if (!info)
        return {};
    return MakeObject<ErrorObject>(std::move(*info));
}

HRESULT ReportErrorInfo(HRESULT code, const Iid& interfaceId, std::string_view source,
                        std::string_view description, std::string_view helpFile, uint32_t helpContext) {
    // The views are copied into strings here, so the caller's text need last no longer than this
    // call.
    base::SetThreadErrorInfo(base::ErrorInfo{interfaceId, std::string(source), std::string(description),
                                             std::string(helpFile), helpContext});
    return code;
}

std::optional<base::ErrorInfo> TakeErrorInfoFor(IUnknown* object, const Iid& iid) {
    auto support = QueryAs<ISupportErrorInfo>(object);
    // S_FALSE is a success code too, so the answer is compared with S_OK itself. Clearing on
    // refusal keeps an error left by some earlier call from being taken for this object's.
    if (!support || support->InterfaceSupportsErrorInfo(iid) != base::S_OK) {
        base::ClearThreadErrorInfo();
        return std::nullopt;
    }
    return base::TakeThreadErrorInfo();
}

} // namespace com
