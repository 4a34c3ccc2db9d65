// The command stack: groups of registered commands with global and local names (compared
// without case). Adding a known name replaces the old entry; the newest group is searched first.
#include <algorithm>
#include <memory>

#include "internal.h"

namespace {

// One registered command, owned by the stack through a unique_ptr. Pointers handed out by lookups,
// iterators and addCommand refer to this object itself, so they and the name strings it returns
// last only until the entry is removed or replaced.
class CommandEntry : public AcEdCommand {
 public:
  std::string group, global, local;
  Adesk::Int32 flags = 0;
  AcRxFunctionPtr fn = nullptr;
  AcEdUIContext* ui = nullptr;
  int fcode = -1;
  cad::Module* app = nullptr;

  AcRxFunctionPtr functionAddr() const override { return fn; }
  // Swaps the function only. The owner in app stays as addCommand set it, so forgetModule still
  // goes by the module of the first function.
  void functionAddr(AcRxFunctionPtr f) override { fn = f; }
  void* commandApp() const override { return app; }
  AcEdUIContext* UIContext() const override { return ui; }
  int functionCode() const override { return fcode; }
  Adesk::Int32 commandFlags() const override { return flags; }
  const char* globalName() const override { return global.c_str(); }
  const char* localName() const override { return local.c_str(); }
  const char* groupName() const override { return group.c_str(); }
};

// Walks a list of entry pointers collected when the iterator was made. Commands added later do not
// appear, and the list must not be read past the removal of a command in it, because the pointers
// do not own their entries.
class StackIterator : public AcEdCommandIterator {
 public:
  explicit StackIterator(std::vector<const CommandEntry*> list) : mList(std::move(list)) {}
  bool done() const override { return mPos >= mList.size(); }
  bool next() override {
    // The position stops at the list's size, so calling next again at the end is harmless and
    // command() keeps returning null.
    if (mPos < mList.size()) ++mPos;
    return !done();
  }
  const AcEdCommand* command() const override { return done() ? nullptr : mList[mPos]; }
  const char* commandGroup() const override { return done() ? nullptr : mList[mPos]->group.c_str(); }
 private:
  std::vector<const CommandEntry*> mList;
  size_t mPos = 0;
};

class CommandStackImpl : public AcEdCommandStack {
 public:
  // Newest group first; within a group in the order added.
  std::vector<std::pair<std::string, std::vector<std::unique_ptr<CommandEntry>>>> groups;

  Acad::ErrorStatus addCommand(const char* groupName, const char* globalName, const char* localName,
                               Adesk::Int32 flags, AcRxFunctionPtr fn, AcEdUIContext* ui, int fcode,
                               HINSTANCE__*, AcEdCommand** ret) override {
    // Group, global name and function are required, and the check comes before any removal, so a
    // refused call leaves the existing commands as they were. A null ui is accepted.
    if (!groupName || !*groupName || !globalName || !*globalName || !fn) return Acad::eInvalidInput;
    std::string local = localName && *localName ? localName : globalName;
    // Both names are cleared in every group, against both the global and local names of existing
    // entries. With an entry LINE/LINIE present, adding global name LINIE removes it. This keeps
    // any name from belonging to two entries.
    removeNamed(globalName);
    removeNamed(local);
    auto e = std::make_unique<CommandEntry>();
    e->group = groupName;
    e->global = globalName;
    e->local = local;
    e->flags = flags;
    e->fn = fn;
    e->ui = ui;
    e->fcode = fcode;
    // The owner is found from the address of the function, with the current module as the
    // fallback; the instance handle passed in is not used. forgetModule relies on this value.
    e->app = cad::moduleOwning(reinterpret_cast<const void*>(fn));
    if (!e->app) e->app = cad::currentModule();
    auto& list = groupFor(groupName);
    list.push_back(std::move(e));
    // The stack keeps ownership. Growth of the list moves the unique_ptrs, not the entries, so
    // this pointer survives later additions.
    if (ret) *ret = list.back().get();
    return Acad::eOk;
  }

  AcEdCommand* lookupGlobalCmd(const char* name) override { return find(name, true); }
  AcEdCommand* lookupLocalCmd(const char* name) override { return find(name, false); }
  AcEdCommand* lookupCmd(const char* name, bool globalFlag) override { return find(name, globalFlag); }

  // Matches the global name only, never the local one. A null argument counts as an empty string,
  // which addCommand never stores, so it ends in eKeyNotFound. An emptied group keeps its place in
  // the order.
  Acad::ErrorStatus removeCmd(const char* groupName, const char* globalName) override {
    for (auto& [g, list] : groups) {
      if (!cad::equalsNoCase(g, groupName ? groupName : "")) continue;
      for (auto it = list.begin(); it != list.end(); ++it)
        if (cad::equalsNoCase((*it)->global, globalName ? globalName : "")) {
          // The erase invalidates the loop's iterator, so the function must return at once.
          list.erase(it);
          return Acad::eOk;
        }
    }
    return Acad::eKeyNotFound;
  }

  Acad::ErrorStatus removeGroup(const char* groupName) override {
    for (auto it = groups.begin(); it != groups.end(); ++it)
      if (cad::equalsNoCase(it->first, groupName ? groupName : "")) {
        groups.erase(it);
        return Acad::eOk;
      }
    return Acad::eKeyNotFound;
  }

  AcEdCommandIterator* iterator() override {
    std::vector<const CommandEntry*> all;
    for (auto& [g, list] : groups)
      for (auto& e : list) all.push_back(e.get());
    // The caller receives a newly allocated iterator and has to delete it.
    return new StackIterator(std::move(all));
  }

  // Removes the entries of one owner from all groups; the groups themselves stay, even when empty.
  void forgetModule(cad::Module* m) {
    for (auto& [g, list] : groups)
      list.erase(std::remove_if(list.begin(), list.end(), [&](const std::unique_ptr<CommandEntry>& e) {
                   return e->app == m;
                 }),
                 list.end());
  }

 private:
  // Finds the group or puts a new one in front: with A, B present, asking for C gives C, A, B.
  // Inserting shifts the vector, so a returned reference must not be kept across another call that
  // adds a group.
  std::vector<std::unique_ptr<CommandEntry>>& groupFor(const std::string& name) {
    for (auto it = groups.begin(); it != groups.end(); ++it)
      if (cad::equalsNoCase(it->first, name)) return it->second;
    groups.emplace(groups.begin(), name, std::vector<std::unique_ptr<CommandEntry>>());
    return groups.front().second;
  }

  void removeNamed(const std::string& name) {
    for (auto& [g, list] : groups)
      list.erase(std::remove_if(list.begin(), list.end(), [&](const std::unique_ptr<CommandEntry>& e) {
                   return cad::equalsNoCase(e->global, name) || cad::equalsNoCase(e->local, name);
                 }),
                 list.end());
  }

  // Looks at one kind of name per call. As addCommand clears both names beforehand, the first
  // match is the only one. The result is null for a null or unknown name.
  CommandEntry* find(const char* name, bool global) {
    if (!name) return nullptr;
    for (auto& [g, list] : groups)
      for (auto& e : list)
        if (cad::equalsNoCase(global ? e->global : e->local, name)) return e.get();
    return nullptr;
  }
};

CommandStackImpl& stack() {
  // Allocated on first use and never deleted, so it can still be reached while other static
  // objects are being destroyed at exit.
  static CommandStackImpl* s = new CommandStackImpl;
  return *s;
}

}  // namespace

AcRxClass* AcEdUIContext::desc() {
  // The static makes the class register once, on the first call; evaluating the argument obtains
  // the parent's descriptor first.
  static AcRxClass* d = cad::hostClass("AcEdUIContext", AcRxObject::desc(), nullptr, nullptr);
  return d;
}
AcRxClass* AcEdUIContext::isA() const { return desc(); }
void AcEdUIContext::OnUpdateMenu() {}

AcRxClass* AcEdCommand::desc() {
  static AcRxClass* d = cad::hostClass("AcEdCommand", AcRxObject::desc(), nullptr, nullptr);
  return d;
}
AcRxClass* AcEdCommand::isA() const { return desc(); }

AcRxClass* AcEdCommandStack::desc() {
  static AcRxClass* d = cad::hostClass("AcEdCommandStack", AcRxObject::desc(), nullptr, nullptr);
  return d;
}
AcEdCommandStack* AcEdCommandStack::cast(const AcRxObject* obj) {
  // The run-time class check guards the static_cast; null or an object of another class gives
  // null.
  return obj && obj->isKindOf(desc()) ? const_cast<AcEdCommandStack*>(static_cast<const AcEdCommandStack*>(obj))
                                      : nullptr;
}
AcRxClass* AcEdCommandStack::isA() const { return desc(); }

// Defaults of the base class: changes report eNotImplementedYet, while lookups and the iterator
// return null. CommandStackImpl overrides them all.
Acad::ErrorStatus AcEdCommandStack::addCommand(const char*, const char*, const char*, Adesk::Int32, AcRxFunctionPtr,
                                               AcEdUIContext*, int, HINSTANCE__*, AcEdCommand**) {
  return Acad::eNotImplementedYet;
}
AcEdCommand* AcEdCommandStack::lookupGlobalCmd(const char*) { return nullptr; }
AcEdCommand* AcEdCommandStack::lookupLocalCmd(const char*) { return nullptr; }
AcEdCommand* AcEdCommandStack::lookupCmd(const char*, bool) { return nullptr; }
Acad::ErrorStatus AcEdCommandStack::removeCmd(const char*, const char*) { return Acad::eNotImplementedYet; }
Acad::ErrorStatus AcEdCommandStack::removeGroup(const char*) { return Acad::eNotImplementedYet; }
AcEdCommandIterator* AcEdCommandStack::iterator() { return nullptr; }

namespace cad {

AcEdCommandStack* commandStackObject() { return &stack(); }

void forgetCommandsOf(Module* m) { stack().forgetModule(m); }

AcEdCommand* findRegisteredCommand(const std::string& name) {
  // The global names of all groups are tried before any local name; null means neither matched.
  if (AcEdCommand* c = stack().lookupGlobalCmd(name.c_str())) return c;
  return stack().lookupLocalCmd(name.c_str());
}

}  // namespace cad
