#pragma once
// Identifiers of the object model's test server (libComTestServer.so), shared by the server
// and the tests that drive it.

#include "platform/com/unknown.h"

namespace comtest {

constexpr com::Guid kLibraryId{0x5E1B7A00, 0x6C3D, 0x4F21, {0x8B, 0x11, 0x2A, 0x40, 0x9C, 0x5D, 0x70, 0x01}};
constexpr com::Clsid kWidgetClsid{
    0x5E1B7A01, 0x6C3D, 0x4F21, {0x8B, 0x11, 0x2A, 0x40, 0x9C, 0x5D, 0x70, 0x01}};
constexpr com::Clsid kGadgetClsid{
    0x5E1B7A02, 0x6C3D, 0x4F21, {0x8B, 0x11, 0x2A, 0x40, 0x9C, 0x5D, 0x70, 0x01}};
constexpr com::Iid kWidgetIid{0x5E1B7A10, 0x6C3D, 0x4F21, {0x8B, 0x11, 0x2A, 0x40, 0x9C, 0x5D, 0x70, 0x01}};
constexpr com::Iid kWidgetEventsIid{
    0x5E1B7A11, 0x6C3D, 0x4F21, {0x8B, 0x11, 0x2A, 0x40, 0x9C, 0x5D, 0x70, 0x01}};
constexpr com::Iid kGadgetIid{0x5E1B7A12, 0x6C3D, 0x4F21, {0x8B, 0x11, 0x2A, 0x40, 0x9C, 0x5D, 0x70, 0x01}};

constexpr const char* kWidgetProgId = "ComTest.TestWidget.1";
constexpr const char* kWidgetVersionIndependentProgId = "ComTest.TestWidget";
constexpr const char* kGadgetProgId = "ComTest.TestGadget.1";
constexpr const char* kGadgetVersionIndependentProgId = "ComTest.TestGadget";
constexpr const char* kLibraryName = "ComTestLib";

// Widget members.
constexpr int32_t kDispIdCount = 1;
constexpr int32_t kDispIdWidgetValue = 2;
constexpr int32_t kDispIdTwice = 3;
constexpr int32_t kDispIdIncrement = 4;
constexpr int32_t kDispIdFireKeyDown = 5;
constexpr int32_t kDispIdFireClick = 6;
constexpr int32_t kDispIdSetColors = 7;
constexpr int32_t kDispIdColorsSize = 8;
// Widget event besides the stock ones.
constexpr int32_t kDispIdChanged = 1;
// The error the widget reports for a Count outside 0..100.
constexpr uint32_t kErrorOutOfRange = 1005;
constexpr const char* kErrorOutOfRangeText = "Kavro OCX Error.\nIndex out of range.";
constexpr const char* kHelpFile = "ComTest.hlp";

} // namespace comtest
