/*
 * Gives each test a scratch folder with its own registry path and copies of both libraries, and
 * removes it all afterwards. SetUp leaves the container ready but neither a creator nor a loaded
 * server: a test builds the creator over the store and the library folder itself, or calls
 * Register to load and register the text library. AddByName turns a name into a hosted control and
 * so needs the creator as well as the container. A derived fixture that keeps references to
 * controls must drop them before it calls the base TearDown, because their code is unloaded with
 * the libraries.
 */
#pragma once
// The fixture of the built libraries' tests: a scratch folder with a registry store of its own
// (KAVRO_REGISTRY), a folder beside which both control libraries lie, and the test container.

#include "platform/com/dispatch.h"
#include "platform/com/module.h"
#include "platform/com/object_creator.h"
#include "platform/com/registry_store.h"
#include "tests/support/container/test_container.h"
#include "tests/support/user/message_log.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <dlfcn.h>
#include <filesystem>
#include <memory>
#include <stdlib.h>
#include <string>

namespace kavrotxt_test {

// Collects standard output only. A pipe that cannot be opened gives an empty string, and the exit
// status is not passed on.
inline std::string RunCommand(const std::string& command) {
    std::string output;
    if (std::FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        size_t got = 0;
        while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
            output.append(buffer, got);
        ::pclose(pipe);
    }
    return output;
}

class LibraryTest : public ::testing::Test {
public:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "kavrotxt_XXXXXX").string();
        // mkdtemp writes the chosen name over the X characters in place, so the pattern is a
        // writable string and is read only after this call.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        storePath = folder / "registry";
        ::setenv("KAVRO_REGISTRY", storePath.c_str(), 1);
        beside = folder / "disc";
        std::filesystem::create_directories(beside);
        std::filesystem::copy_file(KAVROTXT_LIBRARY_PATH, beside / "libKavroTxt.so");
        std::filesystem::copy_file(KAVRO200_LIBRARY_PATH, beside / "libKavro200.so");
        user::testing::ResetWindowSystem();
        auto made = container::TestContainer::Create(user::RECT{50, 50, 450, 350});
        ASSERT_TRUE(made);
        host = std::move(*made);
    }
    void TearDown() override {
        // The controls' code lives in the libraries: every reference goes before they close.
        host.reset();
        creator.reset();
        user::testing::ResetWindowSystem();
        if (server)
            ::dlclose(server);
        ::unsetenv("KAVRO_REGISTRY");
        std::error_code error;
        std::filesystem::remove_all(folder, error);
    }

    // Loads the text library and registers it into the test's store.
    void Register() {
        // RTLD_NOW makes an unresolved symbol fail here rather than at a later call, and
        // RTLD_LOCAL keeps the library's symbols from resolving those of others.
        server = ::dlopen(KAVROTXT_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(server, nullptr) << ::dlerror();
        registerServer =
            reinterpret_cast<com::DllRegisterServerFunction>(::dlsym(server, "DllRegisterServer"));
        unregisterServer =
            reinterpret_cast<com::DllRegisterServerFunction>(::dlsym(server, "DllUnregisterServer"));
        ASSERT_TRUE(registerServer && unregisterServer);
        ASSERT_EQ(registerServer(), base::S_OK);
    }
    // Creates an object by name and hosts it.
    com::ComPtr<com::IDispatch> AddByName(const std::string& name, const std::string& hostName,
                                          com::Rect rect) {
        auto created = creator->CreateInstance(name, com::IDispatch::kIid);
        EXPECT_TRUE(created) << name << " " << std::hex << created.Error();
        if (!created)
            return nullptr;
        // Detach gives up the reference and Adopt takes it over, so the change of interface leaves
        // the count as it was.
        com::ComPtr<com::IUnknown> object =
            com::ComPtr<com::IUnknown>::Adopt(static_cast<com::IUnknown*>(created->Detach()));
        auto added = host->Add(hostName, object.Get(), rect);
        EXPECT_TRUE(added);
        return added ? (*added)->Dispatch() : nullptr;
    }

    std::filesystem::path folder;
    std::filesystem::path storePath;
    std::filesystem::path beside;
    // Stays null unless Register ran, which is why TearDown tests it before closing.
    void* server = nullptr;
    com::DllRegisterServerFunction registerServer = nullptr;
    com::DllRegisterServerFunction unregisterServer = nullptr;
    std::unique_ptr<container::TestContainer> host;
    std::unique_ptr<com::ObjectCreator> creator;
};

} // namespace kavrotxt_test
