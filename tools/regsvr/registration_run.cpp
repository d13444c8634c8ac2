/*
 * Registers or unregisters a set of server libraries as one run. ParseArguments turns the command
 * line into a request, and Run carries it out in stages: open all the libraries, check that the
 * registry store can be read, then call the entry points in order. Nothing is called until the
 * first two stages have passed. When a call fails, the libraries already done get the opposite
 * call, and the run still counts as failed.
 */
#include "tools/regsvr/registration_run.h"

#include "platform/com/registry_store.h"
#include "tools/regsvr/server_library.h"

#include <filesystem>
#include <memory>

namespace regsvr {
namespace {

// The control libraries a disc folder holds.
constexpr const char* kFolderLibraries[] = {"libKavro200.so", "libKavroTxt.so"};

const char* EntryName(Action action) {
    return action == Action::Register ? "DllRegisterServer" : "DllUnregisterServer";
}

base::HRESULT Call(const ServerLibrary& library, Action action) {
    return action == Action::Register ? library.Register() : library.Unregister();
}

Action Opposite(Action action) {
    return action == Action::Register ? Action::Unregister : Action::Register;
}

std::string StoreProblem(base::HRESULT code) {
    if (code == base::E_FAIL)
        return "it is not a registry store";
    if (code == base::E_ACCESSDENIED)
        return "permission denied";
    // The longest text, "error 0x" and eight digits, takes 17 characters with its end mark.
    char text[32];
    std::snprintf(text, sizeof text, "error 0x%08X", static_cast<unsigned>(code));
    return text;
}

} // namespace

// The action holds for the whole run wherever the switch stands: "a.so /u b.so" unregisters both.
// Contents of request from before the call are discarded; after false it may be partly filled.
bool ParseArguments(const std::vector<std::string>& arguments, RunRequest& request) {
    request = RunRequest{};
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // Tested as a whole word, so a path such as /usr/lib/x.so is still taken as a library.
        if (argument == "/u" || argument == "-u") {
            request.action = Action::Unregister;
        } else if (argument == "--folder") {
            if (i + 1 >= arguments.size())
                return false;
            // Takes the next argument too, so "--folder disc" adds disc/libKavro200.so and
            // disc/libKavroTxt.so.
            std::filesystem::path folder = arguments[++i];
            for (const char* name : kFolderLibraries)
                request.libraries.push_back((folder / name).string());
        } else if (!argument.empty() && argument[0] == '-') {
            return false;
        } else {
            request.libraries.push_back(argument);
        }
    }
    // A switch without a library, such as "/u" alone, is a usage error.
    return !request.libraries.empty();
}

int Run(const RunRequest& request, std::FILE* out, std::FILE* err) {
    // Keeps the opened libraries until Run returns, since undoing calls into them again.
    std::vector<std::unique_ptr<ServerLibrary>> libraries;
    bool loaded = true;
    for (const std::string& path : request.libraries) {
        std::string error;
        auto library = ServerLibrary::Open(path, error);
        if (!library) {
            std::fprintf(err, "kavro-regsvr: %s\n", error.c_str());
            loaded = false;
            // Goes on to the next path, so that one run reports all the libraries that cannot be
            // opened.
            continue;
        }
        libraries.push_back(std::move(library));
    }
    if (!loaded)
        return kExitFailed;

    com::RegistryStore store = com::RegistryStore::Default();
    // A trial read whose tree is not used: an unreadable store must show up before the first entry
    // point is called.
    if (auto tree = store.Read(); !tree) {
        std::fprintf(err, "kavro-regsvr: the registry store %s cannot be read: %s\n", store.Path().c_str(),
                     StoreProblem(tree.Error()).c_str());
        return kExitFailed;
    }

    const char* entry = EntryName(request.action);
    for (size_t done = 0; done < libraries.size(); ++done) {
        base::HRESULT hr = Call(*libraries[done], request.action);
        if (!base::Failed(hr))
            continue;
        std::fprintf(err,
                     "kavro-regsvr: %s failed in %s (0x%08X): the registry store %s could not be written\n",
                     entry, libraries[done]->Path().c_str(), static_cast<unsigned>(hr), store.Path().c_str());
        // Undo the libraries of this run that were done, last first.
        for (size_t undo = done; undo-- > 0;) {
            // With done at 2 this visits 1 and then 0; the library that failed gets no opposite
            // call. A failed undo is reported and the rest are still tried.
            if (base::Failed(Call(*libraries[undo], Opposite(request.action))))
                std::fprintf(err, "kavro-regsvr: %s could not be undone in %s\n", entry,
                             libraries[undo]->Path().c_str());
            else
                std::fprintf(err, "kavro-regsvr: %s undone in %s\n", entry, libraries[undo]->Path().c_str());
        }
        return kExitFailed;
    }
    // Printed after the last call has succeeded, so out never names a library that was undone.
    for (const auto& library : libraries)
        std::fprintf(out, "%s succeeded in %s (store %s)\n", entry, library->Path().c_str(),
                     store.Path().c_str());
    return kExitDone;
}

} // namespace regsvr
