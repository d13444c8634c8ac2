#pragma once
// The fixture of the library control's tests: libKavro200.so registered into a registry store
// of the test's own, the control created from it by ProgID through the object model and hosted
// in the test container on the headless window system, and library files written by the
// library builder into a scratch folder.

#include "platform/base/clock.h"
#include "platform/base/error_info.h"
#include "platform/com/dispatch.h"
#include "platform/com/module.h"
#include "platform/com/object_creator.h"
#include "platform/com/registry_store.h"
#include "tests/support/container/test_container.h"
#include "tests/support/user/message_log.h"
#include "tools/library/library_writer.h"
#include "tools/library/lzw_encoder.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <filesystem>
#include <memory>
#include <stdlib.h>
#include <string>
#include <vector>

namespace kavrolib_test {

constexpr user::RECT kContainerScreenRect{50, 50, 450, 350};

inline std::vector<uint8_t> Bytes(std::string_view text) {
    return std::vector<uint8_t>(text.begin(), text.end());
}

class LibraryControlTest : public ::testing::Test {
public:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "kavrolib_XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        storePath = folder / "registry";
        ::setenv("KAVRO_REGISTRY", storePath.c_str(), 1);
        server = ::dlopen(KAVRO200_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(server, nullptr) << ::dlerror();
        registerServer =
            reinterpret_cast<com::DllRegisterServerFunction>(::dlsym(server, "DllRegisterServer"));
        unregisterServer =
            reinterpret_cast<com::DllRegisterServerFunction>(::dlsym(server, "DllUnregisterServer"));
        ASSERT_TRUE(registerServer && unregisterServer);
        ASSERT_EQ(registerServer(), base::S_OK);

        user::testing::ResetWindowSystem();
        auto made = container::TestContainer::Create(kContainerScreenRect);
        ASSERT_TRUE(made);
        host = std::move(*made);
        // Only the registry can answer: nothing lies in the folder searched beside.
        creator = std::make_unique<com::ObjectCreator>(com::RegistryStore(storePath), folder / "beside");
    }
    void TearDown() override {
        // The control's code lives in the library: every reference goes before it is closed.
        dispatch = nullptr;
        control = nullptr;
        host.reset();
        creator.reset();
        user::testing::ResetWindowSystem();
        if (server)
            ::dlclose(server);
        ::unsetenv("KAVRO_REGISTRY");
        std::error_code error;
        std::filesystem::remove_all(folder, error);
    }

    // Creates a KavroLib by its ProgID and hosts it under "lib".
    com::IDispatch* AddLibraryControl() {
        auto created = creator->CreateInstance("KavroLib.KavroLib", com::IDispatch::kIid);
        EXPECT_TRUE(created) << std::hex << created.Error();
        if (!created)
            return nullptr;
        control = com::ComPtr<com::IUnknown>::Adopt(static_cast<com::IUnknown*>(created->Detach()));
        auto added = host->Add("lib", control.Get(), com::Rect{10, 10, 60, 60});
        EXPECT_TRUE(added);
        if (!added)
            return nullptr;
        dispatch = (*added)->Dispatch();
        return dispatch.Get();
    }

    // Writes a library file into the scratch folder and answers its path.
    std::string WriteLibrary(const std::string& name, const std::vector<tools::LibraryGroupSource>& groups) {
        tools::WrittenLibrary written = tools::BuildLibrary(groups);
        EXPECT_TRUE(written.Ok()) << written.error;
        std::string path = (folder / name).string();
        EXPECT_TRUE(tools::WriteFileBytes(path, written.bytes));
        return path;
    }
    std::string WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) {
        std::string path = (folder / name).string();
        EXPECT_TRUE(tools::WriteFileBytes(path, bytes));
        return path;
    }

    // Late-bound calls as the application makes them.
    base::Result<com::Variant> Get(std::string_view name) { return com::GetProperty(*dispatch, name); }
    base::Result<void> Put(std::string_view name, com::Variant value) {
        return com::PutProperty(*dispatch, name, value);
    }
    base::Result<void> PutText(std::string_view name, std::string text) {
        return Put(name, com::Variant::FromString(std::move(text)));
    }
    std::string Text(std::string_view name) {
        auto value = Get(name);
        EXPECT_TRUE(value) << name << std::hex << " " << value.Error();
        return value ? value->AsString() : std::string();
    }
    int32_t Long(std::string_view name) {
        auto value = Get(name);
        EXPECT_TRUE(value) << name << std::hex << " " << value.Error();
        return value ? value->AsI4() : -1;
    }
    // Groups(Index) and Objects(Index): property gets with an argument.
    base::Result<com::Variant> GetIndexed(com::DispId dispid, int32_t index) {
        com::Variant argument = com::Variant::FromI4(index);
        com::Variant value;
        base::HRESULT hr = dispatch->Invoke(dispid, com::InvokeKind::PropertyGet,
                                            std::span<com::Variant>(&argument, 1), &value, nullptr, nullptr);
        if (base::Failed(hr))
            return base::Failure{hr};
        return value;
    }
    base::Result<com::Variant> Call(std::string_view name) { return com::CallMethod(*dispatch, name, {}); }

    base::FakeClock clock{100000};
    base::ScopedClock scopedClock{clock};
    std::filesystem::path folder;
    std::filesystem::path storePath;
    void* server = nullptr;
    com::DllRegisterServerFunction registerServer = nullptr;
    com::DllRegisterServerFunction unregisterServer = nullptr;
    std::unique_ptr<container::TestContainer> host;
    std::unique_ptr<com::ObjectCreator> creator;
    com::ComPtr<com::IUnknown> control;
    com::ComPtr<com::IDispatch> dispatch;
};

} // namespace kavrolib_test
