// `calchost protocol ...`: create, list, dump, read, change, erase, import and export protocols
// of the store of the installation root.
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>

#include "commands.h"
#include "outside/budgets.h"
#include "pylarn/wire.h"
#include "win/files.h"
#include "win/paths.h"
#include "win/terminal_text.h"
#include "xavcomm/store.h"

namespace calchost {

namespace {

bool endsWithCal(std::string_view path) {
  return path.size() >= 4 && win::equalsNoCase(path.substr(path.size() - 4), ".cal");
}

int usage(std::ostream& err, const std::string& why) {
  err << "calchost: " << why << "\n"
         "usage: calchost protocol new [NAME] | list | dump NAME | get NAME SECTION KEY\n"
         "       | set NAME SECTION KEY VALUE | erase NAME [SECTION [KEY]]\n"
         "       | import [--replace] NAME FILE | export NAME FILE\n";
  return 1;
}

}  // namespace

std::string whyUnread(const xavcomm::ProtocolStore& store, const std::string& name) {
  if (!store.exists(name)) {
    if (store.lastError() == 0) return "no protocol " + name;
    // EACCES from looking the file up: the folder is one this user may not search; it is named,
    // else the file.
    const int error = store.lastError();
    // A FIFO or the like under the name: what stands there, named by the reader's rule.
    if (error == ENXIO) return "no protocol " + name + ": " + win::fileFailure(error);
    return "cannot read " + (error == EACCES ? store.folder() : store.filePath(name)) + ": " + win::fileFailure(error);
  }
  return "protocol " + name + " is unreadable: " + store.filePath(name) + ": " +
         store.readError(name).value_or("the file cannot be read");
}

std::string whyUnwritten(const xavcomm::ProtocolStore& store, const std::string& name) {
  return "cannot write protocol " + name + ": " + store.filePath(name) + ": " + win::fileFailure(store.lastError());
}

std::string whyInUse(const std::string& name, const xavcomm::ProtocolUse& use) {
  const std::string normal = xavcomm::ProtocolStore::normalName(name).value_or(name);
  if (!use.refusal().empty()) return "cannot hold the protocol " + normal + ": " + use.refusal();
  if (!use.inRun()) return "the protocol " + normal + " is being changed by another command; try again";
  // The holder as the system shows it: its user, and its program's name (which the process
  // chose itself: its controls shown escaped) and number.
  std::string process;
  if (!use.holderProgram().empty()) process = pylarn::shown(use.holderProgram()) + ", ";
  if (use.holderProcess() > 0) process += "process " + std::to_string(use.holderProcess());
  if (!process.empty() && process.back() == ' ') process.resize(process.size() - 2);
  return "the protocol " + normal + " is in a run" + (use.holderUser().empty() ? "" : " of " + use.holderUser()) +
         (process.empty() ? "" : " (" + process + ")") + "; try again when it ends";
}

std::string whyNotANewName(const std::string& name) {
  const auto normal = xavcomm::ProtocolStore::normalName(name);
  if (!normal) return "not a protocol name: \"" + name + "\"";
  if (normal->front() == '-')
    return "cannot make a protocol named \"" + name + "\": a name starting with \"-\" would be read as an option";
  return "";
}

int protocolCommand(const std::vector<std::string>& given, std::ostream& out, std::ostream& err) {
  if (given.empty()) return usage(err, "protocol needs a command (new, list, dump, get, set, erase, import, export)");
  // import takes --replace anywhere after its name; it is no argument of its own.
  std::vector<std::string> args = given;
  bool replace = false;
  if (args[0] == "import") {
    const auto options = std::remove(args.begin() + 1, args.end(), std::string("--replace"));
    replace = options != args.end();
    args.erase(options, args.end());
  }
  const std::string& verb = args[0];
  const size_t n = args.size();
  auto store = xavcomm::ProtocolStore::atRoot();
  // A change that failed: the file step that failed, else why the protocol was not read.
  auto missing = [&](const std::string& name) {
    err << "calchost: " << (store.lastError() != 0 ? whyUnwritten(store, name) : whyUnread(store, name)) << "\n";
    return 1;
  };
  // The name of a protocol to make.
  auto checkedName = [&](const std::string& name) -> std::optional<std::string> {
    if (const std::string why = whyNotANewName(name); !why.empty()) return err << "calchost: " << why << "\n", std::nullopt;
    return xavcomm::ProtocolStore::normalName(name);
  };
  // A change is refused while a run holds the protocol: the run would save over it.
  auto changing = [&](const std::string& name) {
    xavcomm::ProtocolUse use = store.useForChange(name);
    if (!use.granted()) err << "calchost: " << whyInUse(name, use) << "\n";
    return use;
  };

  if (verb == "new" && n <= 2) {
    if (n == 1) {
      auto name = store.create();
      if (!name)
        return err << "calchost: cannot create a protocol in " << store.folder() << ": "
                   << win::fileFailure(store.lastError() != 0 ? store.lastError() : EIO) << "\n", 1;
      out << *name << "\n";
      return 0;
    }
    auto name = checkedName(args[1]);
    if (!name) return 1;
    const auto use = changing(*name);
    if (!use.granted()) return 1;
    if (store.exists(*name)) return err << "calchost: protocol " << *name << " exists\n", 1;
    if (store.lastError() != 0) return err << "calchost: " << whyUnread(store, *name) << "\n", 1;
    if (!store.open(*name)) return err << "calchost: " << whyUnwritten(store, *name) << "\n", 1;
    out << *name << "\n";
    return 0;
  }
  if (verb == "list" && n == 1) {
    for (const auto& name : store.list()) out << name << "\n";
    if (store.lastError() != 0)
      return err << "calchost: cannot read " << store.folder() << ": " << win::fileFailure(store.lastError()) << "\n", 1;
    return 0;
  }
  if (verb == "dump" && n == 2) {
    auto p = store.read(args[1]);
    if (!p) return missing(args[1]);
    out << p->toText();
    return 0;
  }
  if (verb == "get" && n == 4) {
    auto p = store.read(args[1]);
    if (!p) return missing(args[1]);
    const std::string* value = p->get(args[2], args[3]);
    if (!value) return err << "calchost: no [" << args[2] << "] " << args[3] << " in " << args[1] << "\n", 1;
    // A value from anywhere (an imported text, a supplier's table) reaches the terminal escaped,
    // in the form a script reads back whole.
    out << win::wholeText(*value) << "\n";
    return 0;
  }
  if (verb == "set" && n == 5) {
    const auto use = changing(args[1]);
    if (!use.granted()) return 1;
    if (!store.update(args[1], [&](xavcomm::Protocol& p) {
          p.put(args[2], args[3], args[4]);
          return true;
        }))
      return missing(args[1]);
    return 0;
  }
  if (verb == "erase" && n >= 2 && n <= 4) {
    const auto use = changing(args[1]);
    if (!use.granted()) return 1;
    if (n == 2) return store.erase(args[1]) ? 0 : missing(args[1]);
    if (!store.exists(args[1])) return missing(args[1]);
    bool found = store.update(args[1], [&](xavcomm::Protocol& p) {
      return n == 3 ? p.eraseSection(args[2]) : p.remove(args[2], args[3]);
    });
    if (!found && store.lastError() != 0) return missing(args[1]);
    if (!found) err << "calchost: nothing to erase\n";
    return found ? 0 : 1;
  }
  if (verb == "import" && n == 3) {
    auto name = checkedName(args[1]);
    if (!name) return 1;
    const auto use = changing(*name);
    if (!use.granted()) return 1;
    // As `new` does: an existing protocol is kept unless its replacement was asked for.
    if (!replace && store.exists(*name))
      return err << "calchost: protocol " << *name << " exists (import --replace replaces it)\n", 1;
    std::string text;
    if (!win::readFile(args[2], text, outside::budget::kProtocolTextBytes)) {
      const int error = errno != 0 ? errno : EIO;
      if (error != EFBIG) return err << "calchost: cannot read " << args[2] << ": " << win::fileFailure(error) << "\n", 1;
      const std::optional<win::FileInfo> info = win::fileInfo(args[2]);
      err << "calchost: " << args[2] << " holds "
          << (info ? std::to_string(info->size) : "more") << " bytes, more than a protocol text may ("
          << outside::budget::kProtocolTextBytes << "): it is not read\n";
      return 1;
    }
    std::string why;
    auto p = xavcomm::Protocol::fromText(text, &why);
    if (!p) return err << "calchost: " << args[2] << " is not a protocol text (" << why << ")\n", 1;
    if (!store.write(*name, *p)) return err << "calchost: " << whyUnwritten(store, *name) << "\n", 1;
    // A line starting with "#" is a comment of the format, so an unquoted #xav key is left out:
    // said, with the way to write it.
    size_t lineNo = 0;
    for (size_t start = 0; start < text.size();) {
      size_t end = text.find('\n', start);
      if (end == std::string::npos) end = text.size();
      std::string line = text.substr(start, end - start);
      start = end + 1;
      ++lineNo;
      const size_t first = line.find_first_not_of(" \t");
      if (!line.empty() && line.back() == '\r') line.pop_back();
      const size_t equals = line.find('=');
      if (first == std::string::npos || line[first] != '#' || equals == std::string::npos) continue;
      const std::string key = line.substr(first, line.find_last_not_of(" \t", equals - 1) + 1 - first);
      // The line is a stranger's text: shown with its control characters escaped.
      err << "calchost: " << args[2] << " line " << lineNo << ": " << win::shownText(line.substr(first))
          << " is a comment and was left out (a key beginning with \"#\" is written in quotes: \""
          << win::shownText(key) << "\"" << win::shownText(line.substr(equals)) << ")\n";
    }
    return 0;
  }
  if (verb == "export" && n == 3) {
    auto p = store.read(args[1]);
    if (!p) return missing(args[1]);
    // A calculation file is the whole text followed by one line end.
    const std::string text = p->toText() + (endsWithCal(args[2]) ? "\r\n" : "");
    if (!win::writeFileAtomic(args[2], text))
      return err << "calchost: cannot write " << args[2] << ": " << win::fileFailure(errno) << "\n", 1;
    return 0;
  }
  static const std::vector<std::pair<std::string, std::string>> kArguments = {
      {"new", "[NAME]"},          {"list", "nothing"},       {"dump", "NAME"},
      {"get", "NAME SECTION KEY"}, {"set", "NAME SECTION KEY VALUE"}, {"erase", "NAME [SECTION [KEY]]"},
      {"import", "[--replace] NAME FILE"}, {"export", "NAME FILE"}};
  for (const auto& [name, takes] : kArguments)
    if (verb == name) return usage(err, "protocol " + verb + " takes " + takes);
  return usage(err, "unknown protocol command \"" + verb + "\"");
}

}  // namespace calchost
