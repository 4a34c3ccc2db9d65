// Modules: loading with dlopen (RTLD_LOCAL), the entry-point messages, the module table (also
// registered with the Windows stand-in for GetModuleHandle), application locks, the module
// that runs now, and the clean-up of everything a module leaves registered when it goes.
#include "cad/modules.h"

#include <dlfcn.h>
#include <unwind.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>

#include "cad/documents.h"
#include "cad/services.h"
#include "db/core.h"
#include "db/customrecords.h"
#include "internal.h"
#include "win/files.h"
#include "win/modules.h"
#include "win/paths.h"
#include "win/root.h"

namespace cad {

namespace {

struct ModuleState {
  std::vector<std::unique_ptr<Module>> modules;
  std::vector<Module*> running;
};

ModuleState& mstate() {
  static auto* s = new ModuleState;
  return *s;
}

std::string realPath(const std::string& p) {
  char buf[4096];
  return realpath(p.c_str(), buf) ? std::string(buf) : p;
}

Module* findModule(const std::string& app) {
  std::string native = installedFile(app);
  std::string real = native.empty() ? std::string() : realPath(native);
  for (auto& m : mstate().modules) {
    if (!real.empty() && realPath(m->native) == real) return m.get();
    if (equalsNoCase(win::fileNameOf(m->native), win::fileNameOf(app))) return m.get();
  }
  return nullptr;
}

void finishUnload(Module* m) {
  forgetModuleObjects(m);
  void* dl = m->dl;
  HMODULE h = static_cast<HMODULE>(m->win);
  auto& list = mstate().modules;
  std::unique_ptr<Module> owned;
  for (auto it = list.begin(); it != list.end(); ++it)
    if (it->get() == m) {
      owned = std::move(*it);
      list.erase(it);
      break;
    }
  if (h) win::unregisterModule(h);
  // The module's static objects go now (its ExitInstance runs).
  if (dl) dlclose(dl);
}

Module* fromAppId(void* appId) {
  for (auto& m : mstate().modules)
    if (m.get() == appId) return m.get();
  return nullptr;
}

}  // namespace

std::string installedFile(const std::string& app) {
  std::vector<std::string> candidates;
  bool bare = app.find_first_of("\\/") == std::string::npos;
  if (bare) {
    // The chosen root's files before the program's own folder, which is the real place of a
    // linked program and may belong to another root; never the current folder, where a library
    // or a file left beside a drawing would be taken into the session.
    candidates.push_back(win::rootPath("bin") + "/" + app);
    candidates.push_back(win::programFolder() + "/" + app);
  } else {
    candidates.push_back(win::nativePath(app));
  }
  for (const std::string& c : candidates) {
    std::string native = win::nativePath(c);
    if (win::fileExists(native) && !win::isDirectory(native)) return native;
  }
  return {};
}

Module* moduleOwning(const void* address) {
  if (!address) return nullptr;
  Dl_info info;
  if (!dladdr(address, &info) || !info.dli_fbase) return nullptr;
  for (auto& m : mstate().modules)
    if (m->base == info.dli_fbase) return m.get();
  return nullptr;
}

Module* moduleOfObject(const void* object) {
  if (!object) return nullptr;
  const void* vtable = *static_cast<const void* const*>(object);
  return moduleOwning(vtable);
}

std::vector<Module*> loadedModules() {
  std::vector<Module*> out;
  for (auto& m : mstate().modules) out.push_back(m.get());
  return out;
}

Module* currentModule() { return mstate().running.empty() ? nullptr : mstate().running.back(); }

ModuleScope::ModuleScope(Module* m) { mstate().running.push_back(m); }
ModuleScope::~ModuleScope() { mstate().running.pop_back(); }

AcRx::AppRetCode sendMessage(Module* m, AcRx::AppMsgCode msg, void* arg) {
  if (!m || !m->entry) return AcRx::kRetOK;
  ModuleScope scope(m);
  return m->entry(msg, arg ? arg : m);
}

void sendDocumentMessage(AcApDocument* doc, AcRx::AppMsgCode msg) {
  (void)doc;
  for (Module* m : loadedModules())
    if (m->started) sendMessage(m, msg, nullptr);
}

// Database reactors of the module, on every open drawing: its code goes with it.
void forgetDatabaseReactorsOf(Module* m) {
  for (AcApDocument* doc : documentList()) {
    auto& list = dbi(doc->database()).reactors;
    list.erase(std::remove_if(list.begin(), list.end(), [&](AcDbDatabaseReactor* r) { return moduleOfObject(r) == m; }),
               list.end());
  }
}

namespace {

// Classes whose module went: they belong to no module loaded later at the same addresses.
std::set<const AcRxClass*>& orphanClasses() {
  static auto* s = new std::set<const AcRxClass*>;
  return *s;
}

// The custom classes whose objects the module makes (their constructor is its code); with
// `retired`, also those the module deleted from the registry itself.
std::vector<AcRxClass*> classesOf(Module* m, bool retired = false) {
  const auto isMine = [&](AcRxClass* cls) {
    return cls->constructor() && !orphanClasses().count(cls) &&
           moduleOwning(reinterpret_cast<const void*>(cls->constructor())) == m;
  };
  std::vector<AcRxClass*> out;
  for (AcRxClass* cls : customClasses())
    if (isMine(cls)) out.push_back(cls);
  if (retired)
    for (AcRxClass* cls : retiredCustomClasses())
      if (isMine(cls)) out.push_back(cls);
  return out;
}

// Objects in open drawings whose code or class is the module's become records of their class,
// which a save writes unchanged and a second load of the module reads back. The class of the
// module's code is the module's class whose constructor makes objects of the same code (a module
// that deleted its classes leaves objects that answer none), else the one they answer.
void recordObjectsOf(Module* m) {
  const auto codeOf = [](const void* object) { return *static_cast<const void* const*>(object); };
  std::map<const void*, const AcRxClass*> classOfCode;
  std::set<const AcRxClass*> classes;
  for (AcRxClass* cls : classesOf(m, true)) {
    classes.insert(cls);
    if (AcRxObject* made = cls->create()) {
      classOfCode.emplace(codeOf(made), cls);
      delete made;
    }
  }
  std::map<const void*, bool> isModuleCode;
  for (AcApDocument* doc : documentList())
    recordObjects(doc->database(), [&](AcDbObject* o) -> const AcRxClass* {
      const void* code = codeOf(o);
      auto mine = isModuleCode.find(code);
      if (mine == isModuleCode.end()) mine = isModuleCode.emplace(code, moduleOwning(code) == m).first;
      // another module's code for one of its classes goes with the class
      if (!mine->second) return classes.count(o->isA()) ? o->isA() : nullptr;
      const auto known = classOfCode.find(code);
      return known != classOfCode.end() ? known->second : o->isA();
    });
}

// Records of the module's classes in open drawings become objects again (those that would lie
// beyond a drawing's reach stay records, said).
void reviveClassesOf(Module* m) {
  for (AcRxClass* cls : classesOf(m))
    for (AcApDocument* doc : documentList()) {
      std::vector<std::string> kept;
      reviveObjectsOfClass(doc->database(), cls, &kept);
      for (const std::string& why : kept) printText("\n\"" + drawingName(doc) + "\": the " + why + ".");
    }
}

// Tells a started module that it goes, its objects made records first (it may have deleted its
// classes by the time its unload ends); false when it refuses, and its objects are back.
bool tellUnload(Module* m) {
  if (!m->started) return true;
  recordObjectsOf(m);
  if (sendMessage(m, AcRx::kUnloadAppMsg, nullptr) != AcRx::kRetError) return true;
  reviveClassesOf(m);
  return false;
}

// Whether a return address on this thread's stack lies in the module's code: code that a
// reactor, a callback, a dialog or a service of it left waiting (for the input the unload
// came from) and that runs again when it returns.
bool codeOnStack(const Module* m) {
  struct Walk {
    const void* base;
    bool found = false;
  } walk{m->base};
  _Unwind_Backtrace(
      [](_Unwind_Context* context, void* arg) {
        auto* w = static_cast<Walk*>(arg);
        // the call itself, not the instruction after it (a call may end a function)
        const uintptr_t ip = _Unwind_GetIP(context);
        Dl_info info;
        if (ip && dladdr(reinterpret_cast<void*>(ip - 1), &info) && info.dli_fbase == w->base) {
          w->found = true;
          return _URC_END_OF_STACK;
        }
        return _URC_NO_REASON;
      },
      &walk);
  return walk.found;
}

// Why the module may not go now, as the refusal says it; empty when it may. It may not while
// a command of its own runs, while its code waits on the stack, nor while another module's
// command runs, which may hold its services or objects.
std::string whyUnloadWaits(Module* m) {
  const std::vector<CommandFrame>& frames = commandFrames();
  for (const CommandFrame& f : frames)
    if (f.module == m) return "while its command " + f.name + " runs";
  const auto& running = mstate().running;
  if (std::find(running.begin(), running.end(), m) != running.end() || codeOnStack(m))
    return frames.empty() ? "while its code runs" : "while its code runs in " + frames.front().name;
  for (const CommandFrame& f : frames)
    if (f.module) return "while " + f.name + " runs";
  return {};
}

}  // namespace

void forgetModuleObjects(Module* m) {
  recordObjectsOf(m);  // also what it made while it was told to go
  // Its classes stay for the records that name them, but are no module's any more: their
  // constructors' addresses may belong to the next module loaded.
  for (AcRxClass* cls : classesOf(m, true)) {
    if (acrxFindAcRxClass(cls->name()) == cls) deleteAcRxClass(cls);
    orphanClasses().insert(cls);
  }
  forgetDatabaseReactorsOf(m);
  forgetCommandsOf(m);
  forgetLispOf(m);
  forgetEditorReactorsOf(m);
  forgetDocReactorsOf(m);
  forgetServicesOf(m);
  forgetContextMenusOf(m);
}

void unloadAllModules() {
  while (!mstate().modules.empty()) {
    Module* m = mstate().modules.back().get();
    tellUnload(m);
    finishUnload(m);
  }
}

void quitModules() {
  for (Module* m : loadedModules()) {
    if (!m->started || m->toldToQuit) continue;
    m->toldToQuit = true;
    sendMessage(m, AcRx::kQuitMsg, nullptr);
  }
}

void shutdownHost() {
  quitModules();
  closeAllDocuments();
  unloadAllModules();
}

}  // namespace cad

cad::LoadResult cad::loadModule(const char* app) {
  if (!app || !*app) return LoadResult::NotFound;
  std::string native = cad::installedFile(app);
  if (native.empty()) {
    cad::printError(std::string("\nUnable to find \"") + app + "\".");
    return LoadResult::NotFound;
  }
  if (cad::findModule(native)) {
    cad::printError(std::string("\nApplication \"") + app + "\" has already been loaded.");
    return LoadResult::AlreadyLoaded;
  }
  void* dl = dlopen(native.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!dl) {
    const char* why = dlerror();
    cad::printError(std::string("\nUnable to load \"") + app + "\": " + (why ? why : "unknown error") + ".");
    return LoadResult::NotAModule;
  }
  auto entry = reinterpret_cast<AcRxEntryPointFn>(dlsym(dl, "acrxEntryPoint"));
  Dl_info info;
  if (!entry || !dladdr(reinterpret_cast<const void*>(entry), &info)) {
    dlclose(dl);
    cad::printError(std::string("\n\"") + app + "\" is not an application (no acrxEntryPoint).");
    return LoadResult::NotAModule;
  }
  // What the load sets up in the drawings open becomes part of them, as what the modules set up
  // in a drawing they open with: U goes back no further (the outermost load decides, once the
  // modules it loads have set up theirs).
  static int loading = 0;
  std::vector<std::pair<AcDbDatabase*, size_t>> journals;
  if (loading == 0)
    for (AcApDocument* doc : cad::documentList())
      journals.emplace_back(doc->database(), doc->database()->undoJournal().entryCount());
  struct Depth {
    int& n;
    explicit Depth(int& d) : n(++d) {}
    ~Depth() { --n; }
  } depth(loading);
  auto m = std::make_unique<cad::Module>();
  m->native = native;
  m->windowsName = win::windowsPath(native);
  m->dl = dl;
  m->base = info.dli_fbase;
  m->entry = entry;
  m->win = win::registerModule(native, dl);
  cad::Module* mod = m.get();
  cad::mstate().modules.push_back(std::move(m));
  if (cad::sendMessage(mod, AcRx::kInitAppMsg, mod) == AcRx::kRetError) {
    cad::finishUnload(mod);
    return LoadResult::Refused;
  }
  mod->started = true;
  cad::reviveClassesOf(mod);
  // The drawings already open: every other one first, the current one last.
  AcApDocument* cur = curDoc();
  std::vector<AcApDocument*> docs = cad::documentList();
  for (AcApDocument* doc : docs) {
    if (doc == cur) continue;
    cad::withCurrentDocument(doc, [&] { cad::sendMessage(mod, AcRx::kLoadDwgMsg, nullptr); });
  }
  if (cur && std::find(cad::documentList().begin(), cad::documentList().end(), cur) != cad::documentList().end())
    cad::sendMessage(mod, AcRx::kLoadDwgMsg, nullptr);
  for (const auto& journal : journals) {
    AcDbDatabase* db = journal.first;
    const auto& open = cad::documentList();
    const bool still = std::any_of(open.begin(), open.end(), [&](AcApDocument* d) { return d->database() == db; });
    if (still && cad::dbi(db).journal->changedSince(journal.second)) cad::forgetStepsOf(db);
  }
  return LoadResult::Loaded;
}

int acedArxLoad(const char* app) { return cad::loadModule(app) == cad::LoadResult::Loaded ? RTNORM : RTERROR; }

int acedArxUnload(const char* app) {
  if (!app) return RTERROR;
  cad::Module* m = cad::findModule(app);
  if (!m) {
    cad::printText(std::string("\nApplication \"") + app + "\" is not loaded.");
    return RTERROR;
  }
  if (m->locked) {
    cad::printText(std::string("\nApplication \"") + app + "\" cannot be unloaded.");
    return RTERROR;
  }
  if (const std::string why = cad::whyUnloadWaits(m); !why.empty()) {
    cad::printText(std::string("\nApplication \"") + app + "\" cannot be unloaded " + why + ".");
    return RTERROR;
  }
  if (!cad::tellUnload(m)) return RTERROR;
  cad::finishUnload(m);
  return RTNORM;
}

struct resbuf* acedArxLoaded() {
  resbuf* head = nullptr;
  resbuf* tail = nullptr;
  for (cad::Module* m : cad::loadedModules()) {
    resbuf* rb = acutNewRb(RTSTR);
    acutNewString(m->windowsName.c_str(), rb->resval.rstring);
    if (!head) head = rb;
    else tail->rbnext = rb;
    tail = rb;
  }
  return head;
}

const char* acedGetAppName() {
  cad::Module* m = cad::moduleOwning(__builtin_return_address(0));
  if (!m) m = cad::currentModule();
  return m ? m->windowsName.c_str() : nullptr;
}

bool acrxLockApplication(void* appId) {
  cad::Module* m = cad::fromAppId(appId);
  if (!m) return false;
  m->locked = true;
  return true;
}

bool acrxUnlockApplication(void* appId) {
  cad::Module* m = cad::fromAppId(appId);
  if (!m) return false;
  m->locked = false;
  return true;
}

bool acrxApplicationIsLocked(const char* moduleName) {
  cad::Module* m = moduleName ? cad::findModule(moduleName) : nullptr;
  return m && m->locked;
}

bool acrxRegisterAppMDIAware(void* appId) {
  cad::Module* m = cad::fromAppId(appId);
  if (!m) return false;
  m->mdiAware = true;
  return true;
}

bool acrxRegisterAppNotMDIAware(void* appId) {
  cad::Module* m = cad::fromAppId(appId);
  if (!m) return false;
  m->mdiAware = false;
  return true;
}
