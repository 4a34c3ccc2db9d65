// "Rundholm.CBase": the parts program's automation class, recorded and answered from a script.
#include "automation/rundholm.h"

#include <filesystem>

#include "forms/error.h"
#include "win/files.h"
#include "win/paths.h"
#include "win/profile.h"
#include "win/recorder.h"
#include "win/root.h"
#include "xavcomm/store.h"

namespace automation {

namespace {

// A script file that is absent leaves the ini empty, so each setting falls back to its default.
win::IniFile script() {
  win::IniFile ini;
  ini.load(rundholmScriptPath());
  return ini;
}

std::string setting(const win::IniFile& ini, std::string_view section, std::string_view key, std::string fallback) {
  auto v = ini.get(section, key);
  return v ? *v : fallback;
}

// Merges the sections of a whole-protocol text into a protocol of the store.
bool mergeInto(const std::string& protocol, const std::string& file) {
  std::string text;
  // An unreadable file, or a text that is no protocol, ends the merge before the store is touched.
  if (!win::readFile(file, text)) return false;
  auto content = xavcomm::Protocol::fromText(text);
  if (!content) return false;
  return xavcomm::ProtocolStore::atRoot().update(protocol, [&](xavcomm::Protocol& p) {
    for (const auto& section : content->sections()) {
      p.section(section.name);
      // Entries are put one by one, so entries of the target that the text does not name stay as
      // they are.
      for (const auto& [k, v] : section.entries()) p.put(section.name, k, v);
    }
    return true;
  });
}

// Holds no state of its own: answers come from the script at each call, so separately made objects
// answer alike.
class Rundholm : public Object {
 public:
  std::string className() const override { return kRundholmClass; }

  Value call(std::string_view member, std::vector<Value>& args) override {
    win::Recorder::Fields fields{{"class", kRundholmClass}, {"member", std::string(member)}};
    for (size_t i = 0; i < args.size(); ++i) fields.emplace_back("arg" + std::to_string(i + 1), toText(args[i]));
    // Recorded before the member is looked up, so unknown members appear too, and the arguments
    // are noted as passed, before CopyFromClipboard changes one.
    win::recorder().record("automation", fields);

    const win::IniFile ini = script();
    // These two open nothing; the record made above is their whole effect.
    if (win::equalsNoCase(member, "ShowDialog") || win::equalsNoCase(member, "ShowPage")) return Value{};
    if (win::equalsNoCase(member, "GetShowType"))
      return static_cast<int32_t>(toNumber(setting(ini, "CBase", "ShowType", "0")));
    if (win::equalsNoCase(member, "GetValidViewsFor")) return setting(ini, "CBase", "ValidViews", "");
    if (win::equalsNoCase(member, "CopyFromClipboard")) return copyFromClipboard(ini, args);
    throw forms::Error(forms::kObjectDoesntSupport, "Object doesn't support this property or method");
  }

 private:
  // (program key, data file, protocol): the copied item goes into the protocol.
  Value copyFromClipboard(const win::IniFile& ini, std::vector<Value>& args) {
    const auto result = static_cast<int32_t>(toNumber(setting(ini, "CopyFromClipboard", "Result", "0")));
    // With 0, also the default, nothing was copied, so the protocol, the arguments and the side
    // file all stay untouched.
    if (result == 0) return result;
    // Without a third argument the name is empty and the merge is skipped, but the data file below
    // is still handled.
    const std::string protocol = args.size() > 2 ? toText(args[2]) : std::string();
    std::string file = setting(ini, "CopyFromClipboard", "Protocol", "");
    if (!file.empty() && !protocol.empty()) {
      // A bare name lies beside the script; a path is a Windows or native path.
      const bool bare = file.find_first_of("/\\:") == std::string::npos;
      mergeInto(protocol, bare ? (std::filesystem::path(rundholmScriptPath()).parent_path() / file).string()
                               : win::nativePath(file));
    }
    const std::string dataFile = setting(ini, "CopyFromClipboard", "DataFile", "");
    if (!dataFile.empty()) {
      // Arguments go by reference, so this is how the caller learns the data file. With fewer than
      // two arguments there is no place for it.
      if (args.size() > 1) args[1] = dataFile;
      // The clipboard's side file lies in the user's own temporary folder, where the calculation
      // programs read it.
      char folder[MAX_PATH] = "";
      const DWORD length = GetTempPath(sizeof folder, folder);
      // 0 means failure, and a length of the buffer size or more means the path did not fit; in
      // both cases no side file is written.
      if (length > 0 && length < sizeof folder) {
        win::IniFile clip;
        const std::string clipFile = win::nativePath(std::string(folder) + "XAVCLIP.tmp");
        // Loaded before the change so that other entries already in the file survive the save.
        clip.load(clipFile);
        clip.set("Main", "DataFile", dataFile);
        clip.save(clipFile);
      }
    }
    return result;
  }
};

}  // namespace

std::string rundholmScriptPath() { return win::rootPath("tools/Rundholm.CBase.ini"); }

std::shared_ptr<Object> makeRundholm() { return std::make_shared<Rundholm>(); }

// Only "0" makes it unavailable; a missing script or entry counts as available.
bool rundholmAvailable() { return setting(script(), "CBase", "Available", "1") != "0"; }

// Running needs exactly "1" and availability as well, so Available = 0 outweighs Running = 1.
bool rundholmRunning() { return rundholmAvailable() && setting(script(), "CBase", "Running", "0") == "1"; }

}  // namespace automation
