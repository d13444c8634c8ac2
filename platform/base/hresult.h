/*
 * Defines the result codes as signed 32-bit values, together with the tests that sort them. The
 * top bit marks failure, so the sign alone separates success from error. Codes are written as
 * unsigned hex and pass through Hr to become negative.
 */
#pragma once
// HRESULT values and helpers shared by every layer. Controls report their own failures as
// 0x80040000 + code (severity error, interface facility).

#include <cstdint>

namespace base {

using HRESULT = int32_t;

// Keeps the bit pattern and changes only the type: 0x80004005 becomes -2147467259.
constexpr HRESULT Hr(uint32_t value) {
    return static_cast<HRESULT>(value);
}

constexpr HRESULT S_OK = 0;
// Counts as success in Succeeded, so comparing a result with S_OK is a stricter test.
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT E_NOTIMPL = Hr(0x80004001);
constexpr HRESULT E_NOINTERFACE = Hr(0x80004002);
constexpr HRESULT E_POINTER = Hr(0x80004003);
constexpr HRESULT E_ABORT = Hr(0x80004004);
constexpr HRESULT E_FAIL = Hr(0x80004005);
constexpr HRESULT E_UNEXPECTED = Hr(0x8000FFFF);
// Codes starting 0x8007 carry a Win32 error number in the low word; 0x57 here is 87, the invalid
// parameter error.
constexpr HRESULT E_ACCESSDENIED = Hr(0x80070005);
constexpr HRESULT E_HANDLE = Hr(0x80070006);
constexpr HRESULT E_OUTOFMEMORY = Hr(0x8007000E);
constexpr HRESULT E_INVALIDARG = Hr(0x80070057);
constexpr HRESULT CLASS_E_NOAGGREGATION = Hr(0x80040110);
constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = Hr(0x80040111);
constexpr HRESULT REGDB_E_CLASSNOTREG = Hr(0x80040154);
constexpr HRESULT CO_E_CLASSSTRING = Hr(0x800401F3);
// Has the same value as CONNECT_E_ADVISELIMIT, so the two cannot both be case labels in one
// switch, and only the context tells them apart.
constexpr HRESULT SELFREG_E_CLASS = Hr(0x80040201);
constexpr HRESULT DISP_E_UNKNOWNINTERFACE = Hr(0x80020001);
constexpr HRESULT DISP_E_MEMBERNOTFOUND = Hr(0x80020003);
constexpr HRESULT DISP_E_PARAMNOTFOUND = Hr(0x80020004);
constexpr HRESULT DISP_E_TYPEMISMATCH = Hr(0x80020005);
constexpr HRESULT DISP_E_UNKNOWNNAME = Hr(0x80020006);
constexpr HRESULT DISP_E_NONAMEDARGS = Hr(0x80020007);
constexpr HRESULT DISP_E_BADVARTYPE = Hr(0x80020008);
constexpr HRESULT DISP_E_EXCEPTION = Hr(0x80020009);
constexpr HRESULT DISP_E_OVERFLOW = Hr(0x8002000A);
constexpr HRESULT DISP_E_BADINDEX = Hr(0x8002000B);
constexpr HRESULT DISP_E_BADPARAMCOUNT = Hr(0x8002000E);
constexpr HRESULT CONNECT_E_NOCONNECTION = Hr(0x80040200);
constexpr HRESULT CONNECT_E_ADVISELIMIT = Hr(0x80040201);
constexpr HRESULT CONNECT_E_CANNOTCONNECT = Hr(0x80040202);
constexpr HRESULT STG_E_INVALIDFUNCTION = Hr(0x80030001);
constexpr HRESULT STG_E_FILENOTFOUND = Hr(0x80030002);
constexpr HRESULT STG_E_PATHNOTFOUND = Hr(0x80030003);
constexpr HRESULT STG_E_READFAULT = Hr(0x8003001E);
constexpr HRESULT STG_E_WRITEFAULT = Hr(0x8003001D);
constexpr HRESULT STG_E_INVALIDPOINTER = Hr(0x80030009);
constexpr HRESULT STG_E_MEDIUMFULL = Hr(0x80030070);
constexpr HRESULT INET_E_DOWNLOAD_FAILURE = Hr(0x800C0008);

constexpr bool Succeeded(HRESULT hr) {
    return hr >= 0;
}
constexpr bool Failed(HRESULT hr) {
    return hr < 0;
}

// The control libraries' error form: severity error, interface facility, the bare code below.
constexpr uint32_t kInterfaceErrorBase = 0x80040000u;
// The mask keeps a large code from spilling into the facility bits: 1001 (0x3E9) gives 0x800403E9,
// and 0x12345 gives 0x80042345.
constexpr HRESULT InterfaceError(uint32_t code) {
    return Hr(kInterfaceErrorBase + (code & 0xFFFFu));
}
// Looks at the upper half only, so the CLASS_E, REGDB_E and CONNECT_E codes above answer true as
// well.
constexpr bool IsInterfaceError(HRESULT hr) {
    return (static_cast<uint32_t>(hr) & 0xFFFF0000u) == kInterfaceErrorBase;
}

} // namespace base
