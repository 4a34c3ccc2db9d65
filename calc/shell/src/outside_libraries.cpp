// The handles of the outside libraries kept from the start-up, and their entry points.

#include "outside_libraries.h"

#include <array>

#include "shell/startup.h"
#include "win/modules.h"

namespace OutsideLibraries {

namespace {

struct Loaded {
    bool tried = false;
    HMODULE module = nullptr;
};

std::array<Loaded, 4> gLoaded;

Loaded& Slot(Library library) { return gLoaded[static_cast<size_t>(library)]; }

}  // namespace

const char* FileName(Library library) {
    switch (library) {
    case Library::XavComm: return "XavComm.dll";
    case Library::XavCbf: return "XavCbf.dll";
    case Library::XavLink: return "XavLink.dll";
    case Library::KdxHelp: return "KDXHelp.dll";
    }
    return "";
}

void Keep(Library library, HMODULE module) { Slot(library) = {true, module}; }

void* Entry(Library library, const char* name) {
    Loaded& loaded = Slot(library);
    if (!loaded.tried) {
        loaded.module = Common::LoadCommonLibrary(FileName(library));
        loaded.tried = loaded.module != nullptr;  // tried again until it loads
    }
    return loaded.module ? reinterpret_cast<void*>(GetProcAddress(loaded.module, name)) : nullptr;
}

void Forget() { gLoaded = {}; }

}  // namespace OutsideLibraries
