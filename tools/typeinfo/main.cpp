// kavro-typeinfo <library>: prints the type information of an in-process server library
// (its library header, classes, and their interfaces with every member).

#include "platform/com/object_creator.h"
#include "platform/com/type_info.h"

#include <cstdio>
#include <dlfcn.h>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: kavro-typeinfo <library>\n");
        return 2;
    }
    // The argument goes to the loader unchanged, so a name without a slash is looked up on the
    // loader's search path rather than taken from the current folder.
    void* handle = ::dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        std::fprintf(stderr, "kavro-typeinfo: cannot load %s: %s\n", argv[1], ::dlerror());
        return 1;
    }
    auto getClassObject =
        reinterpret_cast<com::DllGetClassObjectFunction>(::dlsym(handle, "DllGetClassObject"));
    if (!getClassObject) {
        std::fprintf(stderr, "kavro-typeinfo: %s is not an in-process server\n", argv[1]);
        return 1;
    }
    // The handle must stay open from here on: provider is destroyed only when main returns, and
    // releasing it may run library code.
    auto provider = com::TypeLibraryOf(getClassObject);
    if (!provider) {
        std::fprintf(stderr, "kavro-typeinfo: %s has no type information (0x%08X)\n", argv[1],
                     static_cast<unsigned>(provider.Error()));
        return 1;
    }
    std::string text = com::DescribeLibrary((*provider)->Library());
    // Written by length, so a percent sign in the text is not read as a format.
    std::fwrite(text.data(), 1, text.size(), stdout);
    return 0;
}
