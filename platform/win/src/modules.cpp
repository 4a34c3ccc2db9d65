// Modules by Windows file name over dlopen(RTLD_LOCAL)/dlsym: a table keyed by native path with
// look-up by base name without case, LoadLibrary's search (program folder, <root>/tools,
// <root>/bin), modules registered by the CAD host, and the program itself.
#include "win/modules.h"

#include <dlfcn.h>
#include <limits.h>
#include <stdlib.h>

#include <memory>
#include <mutex>
#include <vector>

#include "internal.h"
#include "win/files.h"
#include "win/paths.h"
#include "win/recorder.h"
#include "win/root.h"

namespace {

// Maps Windows module calls onto the dynamic loader through one table of Module entries, whose
// addresses serve as the HMODULE values. LoadLibrary finds a file, opens it and counts the load;
// FreeLibrary undoes one load; registerModule adds a library that its caller has loaded. An entry
// stays while it is registered, has loads left or is the program itself. Entries are held by
// unique_ptr so that handles survive growth of the list, and the helpers that touch the table
// expect the caller to hold the module lock.
struct Module {
  std::string native;     // as loaded
  std::string real;       // realpath, to recognise the same file
  void* dl = nullptr;
  int loads = 0;          // LoadLibrary count (each holds one dlopen reference)
  bool registered = false;
  bool program = false;
};

// Created once and never destroyed, so calls made while the process exits still find it. It is
// recursive because dlopen and dlclose run a library's own start and end code under this lock, and
// that code may call back in on the same thread.
std::recursive_mutex& moduleMutex() {
  static auto* m = new std::recursive_mutex;
  return *m;
}

std::vector<std::unique_ptr<Module>>& modules() {
  static auto* list = new std::vector<std::unique_ptr<Module>>;
  return *list;
}

// A path that cannot be resolved is used as given, so it still compares equal to itself.
std::string realPath(const std::string& path) {
  char buffer[PATH_MAX];
  return realpath(path.c_str(), buffer) ? std::string(buffer) : path;
}

// The program's entry is made on first need; dlopen with a null name gives the handle of the main
// program.
Module* programModule() {
  for (auto& m : modules())
    if (m->program) return m.get();
  auto m = std::make_unique<Module>();
  m->native = win::programPath();
  m->real = realPath(m->native);
  m->dl = dlopen(nullptr, RTLD_NOW);
  m->program = true;
  modules().push_back(std::move(m));
  return modules().back().get();
}

// The handle is compared with known entries and not followed, so a stale or foreign value gives
// null instead of a bad read.
Module* byHandle(HMODULE handle) {
  if (!handle) return nullptr;
  for (auto& m : modules())
    if (reinterpret_cast<HMODULE>(m.get()) == handle) return m.get();
  return nullptr;
}

Module* byRealPath(const std::string& real) {
  // Puts the program in the table first, so that its own file is recognised too.
  programModule();
  for (auto& m : modules())
    if (m->real == real) return m.get();
  return nullptr;
}

// Erasing the entry frees it, so the caller must not use the pointer afterwards.
void dropIfUnused(Module* module) {
  if (module->program || module->registered || module->loads > 0) return;
  auto& list = modules();
  for (auto it = list.begin(); it != list.end(); ++it)
    if (it->get() == module) {
      list.erase(it);
      return;
    }
}

bool hasExtension(std::string_view name) {
  size_t dot = name.rfind('.');
  // A dot in first place does not count: "a.dll" has an extension, ".dll" has none.
  return dot != std::string_view::npos && dot > 0;
}

bool isFile(const std::string& native) { return win::fileExists(native) && !win::isDirectory(native); }

// The native file a LoadLibrary name stands for, or "".
std::string locate(const std::string& name) {
  // "abc" is tried as "abc" and then as "abc.dll"; a name with an extension is tried only as it
  // stands.
  std::vector<std::string> names{name};
  if (!hasExtension(win::fileNameOf(name))) names.push_back(name + ".dll");
  bool bare = name.find_first_of("\\/:") == std::string::npos;
  for (const std::string& candidate : names) {
    if (!bare) {
      std::string native = win::nativePath(candidate);
      if (isFile(native)) return native;
      continue;
    }
    // Each spelling goes through all three folders before the next one, so "abc" in bin wins over
    // "abc.dll" in the program folder.
    for (const std::string& folder : {win::programFolder(), win::rootPath("tools"), win::rootPath("bin")}) {
      std::string native = win::nativePath(win::windowsPath(folder) + "\\" + candidate);
      if (isFile(native)) return native;
    }
  }
  return {};
}

// Base names match without case; a module file without extension also answers to "name.dll"
// (libraries) or "name.exe" (the program).
bool nameMatches(const Module& module, std::string_view wanted) {
  std::string base = win::fileNameOf(module.native);
  if (win::equalsNoCase(base, wanted)) return true;
  if (!hasExtension(wanted) && win::equalsNoCase(base, std::string(wanted) + ".dll")) return true;
  if (!hasExtension(base)) {
    for (const char* ext : {".exe", ".dll"})
      if (win::equalsNoCase(base + ext, wanted)) return true;
  }
  return false;
}

}  // namespace

namespace win {

HMODULE registerModule(const std::string& nativeFile, void* dlHandle) {
  std::lock_guard lock(moduleMutex());
  std::string real = realPath(nativeFile);
  if (Module* existing = byRealPath(real)) {
    // Registration is a flag, not a count: one unregisterModule undoes any number of
    // registrations. A handle already held is kept, and `dlHandle` only fills an empty one.
    existing->registered = true;
    if (!existing->dl) existing->dl = dlHandle;
    return reinterpret_cast<HMODULE>(existing);
  }
  auto m = std::make_unique<Module>();
  m->native = nativeFile;
  m->real = real;
  m->dl = dlHandle;
  m->registered = true;
  modules().push_back(std::move(m));
  return reinterpret_cast<HMODULE>(modules().back().get());
}

void unregisterModule(HMODULE module) {
  std::lock_guard lock(moduleMutex());
  Module* m = byHandle(module);
  if (!m || m->program) return;
  // An entry with LoadLibrary loads outlives this call. The loader handle is not closed here.
  m->registered = false;
  dropIfUnused(m);
}

// Asks the loader which file holds the address, then looks for that file by its real path. A
// library that is not in the table gives null even though it is loaded.
HMODULE moduleFromAddress(const void* address) {
  Dl_info info{};
  if (!address || !dladdr(address, &info) || !info.dli_fname) return nullptr;
  std::lock_guard lock(moduleMutex());
  std::string real = realPath(info.dli_fname);
  if (Module* m = byRealPath(real)) return reinterpret_cast<HMODULE>(m);
  return nullptr;
}

void* moduleDlHandle(HMODULE module) {
  std::lock_guard lock(moduleMutex());
  if (!module) return programModule()->dl;
  Module* m = byHandle(module);
  return m ? m->dl : nullptr;
}

std::string moduleFile(HMODULE module) {
  std::lock_guard lock(moduleMutex());
  Module* m = module ? byHandle(module) : programModule();
  return m ? m->native : std::string();
}

}  // namespace win

HMODULE LoadLibrary(LPCSTR lpLibFileName) {
  if (!lpLibFileName || !*lpLibFileName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  std::lock_guard lock(moduleMutex());
  std::string native = locate(lpLibFileName);
  if (native.empty()) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  std::string real = realPath(native);
  Module* module = byRealPath(real);
  // The program is returned without a count, and FreeLibrary in turn leaves it alone.
  if (module && module->program) return reinterpret_cast<HMODULE>(module);
  // The file is opened again even when it is already in the table: each load takes one loader
  // reference, which one FreeLibrary gives back.
  void* dl = dlopen(native.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!dl) {
    // dlerror clears its message when read, so the text is fetched once and kept.
    const char* why = dlerror();
    win::recorder().record("module", {{"name", lpLibFileName}, {"error", why ? why : "dlopen failed"}});
    SetLastError(ERROR_BAD_FORMAT);
    return nullptr;
  }
  if (!module) {
    auto m = std::make_unique<Module>();
    m->native = native;
    m->real = real;
    modules().push_back(std::move(m));
    module = modules().back().get();
  }
  if (!module->dl) module->dl = dl;
  // Counted only after dlopen has succeeded, so a failed load leaves the table unchanged.
  ++module->loads;
  return reinterpret_cast<HMODULE>(module);
}

HMODULE GetModuleHandle(LPCSTR lpModuleName) {
  std::lock_guard lock(moduleMutex());
  Module* program = programModule();
  if (!lpModuleName) return reinterpret_cast<HMODULE>(program);
  // Any folder in the name is dropped: only the base name is compared, and the first match in
  // table order wins. No load is counted, so the result needs no FreeLibrary.
  std::string wanted = win::fileNameOf(lpModuleName);
  for (auto& m : modules())
    if (nameMatches(*m, wanted)) return reinterpret_cast<HMODULE>(m.get());
  SetLastError(ERROR_MOD_NOT_FOUND);
  return nullptr;
}

FARPROC GetProcAddress(HMODULE hModule, LPCSTR lpProcName) {
  std::lock_guard lock(moduleMutex());
  Module* m = hModule ? byHandle(hModule) : programModule();
  if (!m || !m->dl) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  // This must come before dlsym, which would read the small number as the address of a string. A
  // null name ends here as well.
  if (reinterpret_cast<uintptr_t>(lpProcName) <= 0xFFFF) {   // ordinals do not exist here
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
  }
  void* symbol = dlsym(m->dl, lpProcName);
  if (!symbol) {
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
  }
  return reinterpret_cast<FARPROC>(symbol);
}

BOOL FreeLibrary(HMODULE hLibModule) {
  std::lock_guard lock(moduleMutex());
  Module* m = byHandle(hLibModule);
  if (!m) return win::detail::fail(ERROR_INVALID_HANDLE);
  if (m->program) return TRUE;
  // A module that is only registered has no load to give back.
  if (m->loads == 0) return win::detail::fail(ERROR_INVALID_HANDLE);
  // Copied first, because dropIfUnused may free the entry that holds it.
  void* dl = m->dl;
  --m->loads;
  if (m->loads == 0 && !m->registered) {
    // The entry goes before dlclose, so the library's end code no longer finds it in the table.
    dropIfUnused(m);
    dlclose(dl);
  } else {
    dlclose(dl);   // one dlopen reference less; the module stays for its other holders
  }
  return TRUE;
}

DWORD GetModuleFileName(HMODULE hModule, LPSTR lpFilename, DWORD nSize) {
  std::string native = win::moduleFile(hModule);
  if (native.empty()) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return 0;
  }
  std::string path = win::windowsPath(native);
  if (!lpFilename || nSize == 0) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  // The terminating zero needs room too: a path of 10 characters takes a buffer of 11. A cut path
  // returns the buffer size, a whole one its length without the zero.
  if (path.size() >= nSize) {
    win::detail::copyTruncated(path, lpFilename, nSize);
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return nSize;
  }
  win::detail::copyTruncated(path, lpFilename, nSize);
  // Clears an older error, so that a caller who checks the last error does not take it for this
  // call's.
  SetLastError(ERROR_SUCCESS);
  return static_cast<DWORD>(path.size());
}
