#pragma once
// The object face of the per-thread error information: a failing method creates an error
// object (ICreateErrorInfo), fills it, and makes it the thread's current error (SetErrorInfo);
// the caller asks the object whether it reports errors on that interface (ISupportErrorInfo)
// and takes the error (GetErrorInfo, IErrorInfo). The values themselves live in
// base::ErrorInfo, one per thread.

#include "platform/base/error_info.h"
#include "platform/base/result.h"
#include "platform/com/unknown.h"

#include <string>
#include <string_view>

namespace com {

class IErrorInfo : public IUnknown {
public:
    using Base = IUnknown;
    static constexpr Iid kIid{0x1CF2B120, 0x547D, 0x101B, {0x8E, 0x65, 0x08, 0x00, 0x2B, 0x2B, 0xD1, 0x19}};
    virtual Iid InterfaceId() = 0;
    virtual std::string Source() = 0;
    virtual std::string Description() = 0;
    virtual std::string HelpFile() = 0;
    virtual uint32_t HelpContext() = 0;

protected:
    ~IErrorInfo() = default;
};

class ICreateErrorInfo : public IUnknown {
public:
    using Base = IUnknown;
    static constexpr Iid kIid{0x22F03340, 0x547D, 0x101B, {0x8E, 0x65, 0x08, 0x00, 0x2B, 0x2B, 0xD1, 0x19}};
    virtual HRESULT SetInterfaceId(const Iid& iid) = 0;
    virtual HRESULT SetSource(std::string_view progId) = 0;
    virtual HRESULT SetDescription(std::string_view text) = 0;
    virtual HRESULT SetHelpFile(std::string_view path) = 0;
    virtual HRESULT SetHelpContext(uint32_t context) = 0;

protected:
    ~ICreateErrorInfo() = default;
};

class ISupportErrorInfo : public IUnknown {
public:
    using Base = IUnknown;
    static constexpr Iid kIid{0xDF0B3D60, 0x548F, 0x101B, {0x8E, 0x65, 0x08, 0x00, 0x2B, 0x2B, 0xD1, 0x19}};
    // S_OK when failures of `iid`'s methods leave error info, S_FALSE otherwise.
    virtual HRESULT InterfaceSupportsErrorInfo(const Iid& iid) = 0;

protected:
    ~ISupportErrorInfo() = default;
};

// A new, empty error object; it answers both ICreateErrorInfo and IErrorInfo.
ComPtr<ICreateErrorInfo> CreateErrorInfo();
// Makes the error object's values the thread's current error (null clears it).
void SetErrorInfo(IErrorInfo* error);
// Takes the thread's current error as an object; empty when there is none. The thread has no
// error afterwards.
ComPtr<IErrorInfo> GetErrorInfo();

// What a failing method does in one step: sets the thread's error and returns `code`.
HRESULT ReportErrorInfo(HRESULT code, const Iid& interfaceId, std::string_view source,
                        std::string_view description, std::string_view helpFile = {},
                        uint32_t helpContext = 0);

// Error info for a caller of `object`: taken from the thread only when the object says (through
// ISupportErrorInfo) that `iid` reports errors; otherwise the thread's error is cleared.
std::optional<base::ErrorInfo> TakeErrorInfoFor(IUnknown* object, const Iid& iid);

} // namespace com
