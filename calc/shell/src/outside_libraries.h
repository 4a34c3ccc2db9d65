// The outside libraries of the shell, bound by name: the start-up loads "XavComm.dll",
// "XavCbf.dll", "XavLink.dll" and "KDXHelp.dll" and keeps their handles, and every call of the
// shell into them goes to an entry point of that loaded copy. A library that could not be loaded
// has no entry points: its calls answer 0 and leave their buffers as they are.
#pragma once

#include "win/types.h"

namespace OutsideLibraries {

enum class Library { XavComm, XavCbf, XavLink, KdxHelp };

// The file name the library is loaded by.
const char* FileName(Library library);
// Keeps the start-up's handle of a library (null: it could not be loaded).
void Keep(Library library, HMODULE module);
// The entry point of a library; null when the library or the entry is missing. A shell used
// without its start-up loads a library at its first call (and at the next ones until it loads).
void* Entry(Library library, const char* name);
// Forgets the kept handles without freeing them (a new run, tests).
void Forget();

// A call of an entry point, typed by the function's declaration in the library's header.
template <class F>
class Function;

template <class R, class... Args>
class Function<R (*)(Args...)> {
public:
    Function(Library library, const char* name) : entry_(reinterpret_cast<R (*)(Args...)>(Entry(library, name))) {}
    R operator()(Args... args) const { return entry_ ? entry_(args...) : R{}; }

private:
    R (*entry_)(Args...);
};

}  // namespace OutsideLibraries

// OUTSIDE(XavComm, Com_CloseProtocol)(name): the entry point named like the declared function.
#define OUTSIDE(library, function) \
    ::OutsideLibraries::Function<decltype(&function)>(::OutsideLibraries::Library::library, #function)
