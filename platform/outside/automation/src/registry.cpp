// The registry of automation classes and running objects; values and their conversions.
#include <charconv>
#include <map>
#include <mutex>

#include "automation/automation.h"
#include "automation/rundholm.h"
#include "forms/error.h"
#include "win/paths.h"

namespace automation {

namespace {

// The mutex guards both maps, and each lookup or change goes through key(). An entry in running
// keeps its object alive until it is replaced or withdrawn.
struct Registry {
  std::mutex mutex;
  std::map<std::string, Factory> classes;          // by name in upper case
  std::map<std::string, std::shared_ptr<Object>> running;
};

std::string key(std::string_view progId) {
  std::string out(progId);
  // Only a to z are changed, whatever the locale, so "rundholm.cbase" and "Rundholm.CBase" share
  // one entry.
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

// The stand-ins of the outside programs, registered from this list when first used.
void registerBuiltins(Registry& r) {
  // The script is asked at each creation, not at registration. A null answer becomes error 429 in
  // CreateObject.
  r.classes[key(kRundholmClass)] = []() -> std::shared_ptr<Object> {
    return rundholmAvailable() ? makeRundholm() : nullptr;
  };
}

Registry& registry() {
  static Registry r;
  static std::once_flag once;
  // registerBuiltins gets the registry passed in and must not call registry() itself, which would
  // enter this call_once again from inside it. No lock is needed, as no caller has the registry
  // before this is done.
  std::call_once(once, [] { registerBuiltins(r); });
  return r;
}

[[noreturn]] void cannotCreate(std::string_view progId) {
  throw forms::Error(429, "ActiveX component can't create object: " + std::string(progId));
}

}  // namespace

Object::~Object() = default;

std::string toText(const Value& v) {
  if (const auto* s = std::get_if<std::string>(&v)) return *s;
  if (const auto* b = std::get_if<bool>(&v)) return *b ? "True" : "False";
  if (const auto* i = std::get_if<int32_t>(&v)) return std::to_string(*i);
  if (const auto* d = std::get_if<double>(&v)) {
    char buffer[64];
    // Fifteen significant digits hide the rounding of binary fractions: 0.1 + 0.2 gives "0.3", and
    // 42.0 gives "42".
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, *d, std::chars_format::general, 15);
    return ec == std::errc() ? std::string(buffer, end) : std::string();
  }
  return {};
}

double toNumber(const Value& v) {
  if (const auto* s = std::get_if<std::string>(&v)) {
    size_t i = s->find_first_not_of(' ');
    double d = 0;
    // Reading stops at the first character that does not fit: "12 mm" gives 12. A text without a
    // leading number leaves d at 0.
    if (i != std::string::npos) std::from_chars(s->data() + i, s->data() + s->size(), d);
    return d;
  }
  // True counts as -1, as in Visual Basic, not as 1.
  if (const auto* b = std::get_if<bool>(&v)) return *b ? -1 : 0;
  if (const auto* i = std::get_if<int32_t>(&v)) return *i;
  if (const auto* d = std::get_if<double>(&v)) return *d;
  return 0;
}

void registerClass(const std::string& progId, Factory factory) {
  Registry& r = registry();
  std::lock_guard<std::mutex> lock(r.mutex);
  r.classes[key(progId)] = std::move(factory);
}

std::shared_ptr<Object> CreateObject(std::string_view progId) {
  Factory factory;
  {
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    auto it = r.classes.find(key(progId));
    if (it == r.classes.end()) cannotCreate(progId);
    // The factory is copied out so that it runs after the lock is released. It may then use the
    // registry itself; the mutex is not recursive.
    factory = it->second;
  }
  std::shared_ptr<Object> object = factory ? factory() : nullptr;
  // An empty factory and one that answers null end in the same error as an unknown class.
  if (!object) cannotCreate(progId);
  return object;
}

std::shared_ptr<Object> GetObject(std::string_view progId) {
  {
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    auto it = r.running.find(key(progId));
    if (it != r.running.end()) return it->second;
  }
  // An announced object takes precedence over the script. Here the lock is already released while
  // the script file is read, and each call makes a new object.
  if (win::equalsNoCase(progId, kRundholmClass) && rundholmRunning()) return makeRundholm();
  cannotCreate(progId);
}

void setRunningObject(const std::string& progId, std::shared_ptr<Object> object) {
  Registry& r = registry();
  std::lock_guard<std::mutex> lock(r.mutex);
  if (object)
    r.running[key(progId)] = std::move(object);
  else
    r.running.erase(key(progId));
}

}  // namespace automation
