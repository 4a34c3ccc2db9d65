// In-process automation objects created by name, as the calculation programs create the servers
// of other programs (CreateObject, GetObject). A class is known by its name ("Rundholm.CBase");
// members are called late-bound by name (without case) with their arguments by reference, and
// failures raise the forms runtime's typed errors: 429 when an object cannot be created or no
// object of the class runs, 438 for a member the object does not have.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#define TQAUTOMATION __attribute__((visibility("default")))

namespace automation {

// A value passed to or answered by a member (Empty, Boolean, Long, Double, String).
using Value = std::variant<std::monostate, bool, int32_t, double, std::string>;

TQAUTOMATION std::string toText(const Value& v);     // numbers in the C locale; Empty is ""
TQAUTOMATION double toNumber(const Value& v);        // a text's leading number; Empty is 0

class TQAUTOMATION Object {
 public:
  virtual ~Object();
  virtual std::string className() const = 0;
  // Calls a method or reads a property. The member may change its arguments.
  virtual Value call(std::string_view member, std::vector<Value>& args) = 0;
};

using Factory = std::function<std::shared_ptr<Object>()>;

// Makes a class known (a later registration of the same name replaces the earlier one). The
// stand-ins of the outside programs are registered when the registry is first used.
TQAUTOMATION void registerClass(const std::string& progId, Factory factory);
// A new object of the class; error 429 when the class is unknown or cannot create one.
TQAUTOMATION std::shared_ptr<Object> CreateObject(std::string_view progId);
// The running object of the class; error 429 when none runs.
TQAUTOMATION std::shared_ptr<Object> GetObject(std::string_view progId);
// Announces (or with null withdraws) the running object of a class.
TQAUTOMATION void setRunningObject(const std::string& progId, std::shared_ptr<Object> object);

}  // namespace automation
