// The registry: `RegistryStore` holds one hive as a tree of keys and values and its REGEDIT4
// text; each store is bound to <root>/registry/<hive>.reg, re-read when the file changed, and
// changed by reading it afresh and replacing it atomically under the lock of its folder. The Reg*
// functions translate handles and result codes.
#include "win/registry.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <unordered_map>

#include "internal.h"
#include "win/files.h"
#include "win/folderlock.h"
#include "win/paths.h"
#include "win/root.h"
#include "win/settingsfiles.h"

namespace {

// One lock for all hives: stores are shared by every thread of the process.
std::recursive_mutex& registryMutex() {
  // Recursive because locked functions call each other: createKey calls findKey, bindFile reaches
  // parse through refresh, and the Reg* functions hold the lock across several store calls. Never
  // destroyed, so it can still be used during process exit.
  static auto* mutex = new std::recursive_mutex;
  return *mutex;
}

// Holds the one failure callback, empty until setRegistryStoreFailure sets it. It is called and
// replaced under the registry lock.
std::function<void(const std::string&, int)>& storeFailure() {
  static auto* heard = new std::function<void(const std::string&, int)>;
  return *heard;
}

// A change the hive's file could not take: the program hears of it, errno stays its reason.
void noteStoreFailure(const std::string& file) {
  // Saved before the callback runs, since whatever it does may overwrite errno.
  const int why = errno;
  if (storeFailure()) storeFailure()(file, why);
  errno = why;
}

// Empty parts are dropped, so "\A\\B\" gives A and B, and an empty path gives no parts, which the
// lookups take as the top of the hive.
std::vector<std::string> splitKeyPath(std::string_view path) {
  std::vector<std::string> out;
  std::string current;
  for (char c : path) {
    if (c == '\\') {
      if (!current.empty()) out.push_back(current);
      current.clear();
    } else {
      current += c;
    }
  }
  if (!current.empty()) out.push_back(current);
  return out;
}

// Puts a backslash before each backslash and quote, which readQuoted undoes: C:\a is written as
// "C:\\a".
std::string quoteRegString(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '\\' || c == '"') out += '\\';
    out += c;
  }
  return out + "\"";
}

// Two lower-case digits a byte with commas between: the bytes 1 and 255 give 01,ff. No bytes give
// an empty string.
std::string hexBytes(const std::vector<BYTE>& data) {
  std::string out;
  char byte[4];
  for (size_t i = 0; i < data.size(); ++i) {
    std::snprintf(byte, sizeof byte, "%02x", data[i]);
    if (i) out += ',';
    out += byte;
  }
  return out;
}

// A REG_SZ whose text can be written as "text": one NUL at the end, no line breaks inside.
bool plainString(const win::RegValue& value) {
  // A string without its final NUL, or with a NUL or line break inside, would not read back the
  // same from quotes, so valueLine writes it as hex(1) bytes instead.
  if (value.type != REG_SZ || value.data.empty() || value.data.back() != 0) return false;
  for (size_t i = 0; i + 1 < value.data.size(); ++i)
    if (value.data[i] == 0 || value.data[i] == '\r' || value.data[i] == '\n') return false;
  return true;
}

// The cases go from the most readable form to the most general. A REG_DWORD whose data is not 4
// bytes long falls through to the typed hex form, which keeps its exact length.
std::string valueLine(const win::RegValue& value) {
  std::string line = value.name.empty() ? "@" : quoteRegString(value.name);
  line += '=';
  if (plainString(value)) {
    line += quoteRegString(value.asString());
  } else if (value.type == REG_DWORD && value.data.size() == 4) {
    char text[16];
    std::snprintf(text, sizeof text, "dword:%08x", value.asDword());
    line += text;
  } else if (value.type == REG_BINARY) {
    line += "hex:" + hexBytes(value.data);
  } else {
    char type[16];
    // The type is written in hexadecimal, as parse reads it. The longest form, eight digits, takes
    // 14 characters and a NUL, which fits the 16.
    std::snprintf(type, sizeof type, "hex(%x):", static_cast<unsigned>(value.type));
    line += type + hexBytes(value.data);
  }
  return line;
}

// Reads a quoted REGEDIT4 string at text[at] == '"'; moves `at` past the closing quote.
bool readQuoted(std::string_view text, size_t& at, std::string& out) {
  out.clear();
  if (at >= text.size() || text[at] != '"') return false;
  for (++at; at < text.size(); ++at) {
    char c = text[at];
    if (c == '\\' && at + 1 < text.size() && (text[at + 1] == '\\' || text[at + 1] == '"')) {
      out += text[++at];
    } else if (c == '"') {
      ++at;
      return true;
    } else {
      out += c;
    }
  }
  // The closing quote is missing. `out` then holds the rest of the text, which callers must not
  // use.
  return false;
}

// 1 to 8 hexadecimal digits, nothing else (no sign, blank or prefix).
std::optional<DWORD> readHexNumber(std::string_view text) {
  // Eight digits are 32 bits, so the limit keeps the shifts below from pushing digits out of the
  // DWORD.
  if (text.empty() || text.size() > 8) return std::nullopt;
  DWORD value = 0;
  for (char c : text) {
    if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
    // Setting bit 0x20 lowers a letter, so both cases work: "1F" gives 1, then 1 * 16 + 15 = 31.
    value = value << 4 | static_cast<DWORD>(std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : (c | 0x20) - 'a' + 10);
  }
  return value;
}

// Reads bytes of one or two digits between commas, blanks or tabs: "1,ff" gives 1 and 255. Empty
// text is valid and gives no bytes. On failure `out` may hold the bytes read so far.
bool readHex(std::string_view text, std::vector<BYTE>& out) {
  out.clear();
  std::string digits;
  for (char c : text) {
    if (c == ',' || c == ' ' || c == '\t') {
      if (!digits.empty()) {
        out.push_back(static_cast<BYTE>(std::stoul(digits, nullptr, 16)));
        digits.clear();
      }
    } else if (std::isxdigit(static_cast<unsigned char>(c)) && digits.size() < 2) {
      digits += c;
    } else {
      // Reached for a character that is neither a digit nor a separator, and for a third digit in
      // a row.
      return false;
    }
  }
  if (!digits.empty()) out.push_back(static_cast<BYTE>(std::stoul(digits, nullptr, 16)));
  return true;
}

}  // namespace

namespace win {

RegValue RegValue::string(std::string_view text, DWORD type) {
  RegValue v;
  v.type = type;
  v.data.assign(text.begin(), text.end());
  // The terminator is part of the stored data, so an empty text still has one byte.
  v.data.push_back(0);
  return v;
}

RegValue RegValue::dword(DWORD value) {
  RegValue v;
  v.type = REG_DWORD;
  // Lowest byte first, whatever the machine's own order: 0x12345678 is stored as 78 56 34 12.
  // asDword puts the bytes together the same way.
  for (int i = 0; i < 4; ++i) v.data.push_back(static_cast<BYTE>((value >> (8 * i)) & 0xFF));
  return v;
}

std::string RegValue::asString() const {
  if (data.empty()) return {};   // hex(1): a string of no bytes
  const auto* begin = reinterpret_cast<const char*>(data.data());
  // The search for a NUL is bounded by the size, so data without a terminator is read whole and
  // not past its end.
  return std::string(begin, strnlen(begin, data.size()));
}

DWORD RegValue::asDword() const {
  // Data too short for a number reads as 0; regGetDword checks type and length itself to tell that
  // from a stored 0.
  if (data.size() < 4) return 0;
  return static_cast<DWORD>(data[0]) | static_cast<DWORD>(data[1]) << 8 | static_cast<DWORD>(data[2]) << 16 |
         static_cast<DWORD>(data[3]) << 24;
}

// A name as the indexes of a key hold it: folded as compareNoCase folds.
std::string foldedName(std::string_view name) {
  std::string out(name);
  // The cast matters for bytes above 0x7F: where char is signed they would be negative, and
  // tolower is undefined for those.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Subkeys and values are found through indexes by folded name, so that reading a hive and
// enumerating a key take time linear in their size.
struct RegistryStore::Key {
  // A value's line that does not read, as written; `name` when its name read.
  struct Unread {
    std::optional<std::string> name;
    std::string written;
  };
  std::string name;
  std::vector<std::unique_ptr<Key>> children;   // sorted without case (see sortChildren)
  // Points to keys that `children` owns. Each key is its own heap object, so sorting or growing
  // that vector leaves these pointers valid.
  std::unordered_map<std::string, Key*> childIndex;
  std::vector<RegValue> values;                 // creation order
  // Holds positions in `values`, not pointers, so removing a value means renumbering (see
  // removeValue).
  std::unordered_map<std::string, size_t> valueIndex;
  std::vector<Unread> unread;                   // in the order they were read
  // Lets forgetUnread return at once in the usual case where there is nothing to drop.
  size_t namedUnread = 0;                       // of them, lines whose name read

  // A value set or deleted replaces what was written under its name and did not read.
  void forgetUnread(std::string_view valueName) {
    if (namedUnread == 0) return;
    std::erase_if(unread, [&](const Unread& u) { return u.name && equalsNoCase(*u.name, valueName); });
    // Counted again because one name may have had several unreadable lines.
    namedUnread = static_cast<size_t>(std::count_if(unread.begin(), unread.end(), [](const Unread& u) { return u.name.has_value(); }));
  }
  // A line whose name did not read is kept with no name, so forgetUnread cannot match it and it
  // stays with the key.
  void addUnread(std::optional<std::string> valueName, std::string written) {
    if (valueName) ++namedUnread;
    unread.push_back({std::move(valueName), std::move(written)});
  }

  Key* child(std::string_view childName) {
    auto it = childIndex.find(foldedName(childName));
    return it == childIndex.end() ? nullptr : it->second;
  }
  // A new subkey in its sorted place; `sorted` false appends it for sortChildren to place.
  Key* addChild(const std::string& childName, bool sorted = true) {
    auto key = std::make_unique<Key>();
    key->name = childName;
    Key* raw = key.get();
    // emplace would keep an older entry of the same folded name, so callers must first check with
    // child() that there is none.
    childIndex.emplace(foldedName(childName), raw);
    // The binary search relies on `children` being sorted already. Appending with `sorted` false
    // breaks that order until sortChildren runs.
    auto at = sorted ? std::lower_bound(children.begin(), children.end(), childName,
                                        [](const std::unique_ptr<Key>& k, const std::string& n) {
                                          return compareNoCase(k->name, n) < 0;
                                        })
                     : children.end();
    children.insert(at, std::move(key));
    return raw;
  }
  // Destroys the key with everything below it, so pointers into that subtree are dead afterwards.
  // deleteKey calls it only for a key without subkeys.
  bool removeChild(std::string_view childName) {
    Key* gone = child(childName);
    if (!gone) return false;
    childIndex.erase(foldedName(childName));
    std::erase_if(children, [gone](const std::unique_ptr<Key>& k) { return k.get() == gone; });
    return true;
  }
  // Puts the subkeys of this key and every key below in their sorted order.
  void sortChildren() {
    auto less = [](const std::unique_ptr<Key>& a, const std::unique_ptr<Key>& b) {
      return compareNoCase(a->name, b->name) < 0;
    };
    // Hives written by text() list their subkeys in this order already, so the check usually saves
    // the sort.
    if (!std::is_sorted(children.begin(), children.end(), less)) std::sort(children.begin(), children.end(), less);
    for (auto& c : children) c->sortChildren();
  }

  RegValue* value(std::string_view valueName) {
    auto it = valueIndex.find(foldedName(valueName));
    return it == valueIndex.end() ? nullptr : &values[it->second];
  }
  void addValue(RegValue value) {
    // Must come before the push: values.size() is still the new value's position, and its name has
    // not been moved away yet.
    valueIndex.emplace(foldedName(value.name), values.size());
    values.push_back(std::move(value));
  }
  bool removeValue(std::string_view valueName) {
    auto it = valueIndex.find(foldedName(valueName));
    if (it == valueIndex.end()) return false;
    values.erase(values.begin() + static_cast<std::ptrdiff_t>(it->second));
    // Values after the removed one moved down a place, so the old positions are wrong: with three
    // values, removing position 1 turns position 2 into 1.
    valueIndex.clear();
    for (size_t i = 0; i < values.size(); ++i) valueIndex.emplace(foldedName(values[i].name), i);
    return true;
  }
};

// The hive's text is read line by line, so a line feed in a name would split its line and the name
// would not read back. errno says why for callers that report it.
bool RegistryStore::writableName(std::string_view name) {
  if (name.find('\n') == std::string_view::npos) return true;
  errno = EINVAL;
  return false;
}

// A new store has no file: reads and changes then work on the tree in memory alone. top_ points to
// a key from here on, so lookups need no null check for it.
RegistryStore::RegistryStore(std::string rootName) : rootName_(std::move(rootName)), top_(std::make_unique<Key>()) {}
RegistryStore::~RegistryStore() = default;

void RegistryStore::bindFile(const std::string& nativeFile) {
  std::lock_guard lock(registryMutex());
  file_ = nativeFile;
  stamp_ = Stamp{};
  // Emptied by hand, because refresh returns early when the new file does not exist: its stamp
  // then equals the blank one just set. An empty path leaves the store unbound and empty.
  top_ = std::make_unique<Key>();
  leading_.clear();
  unread_.clear();
  refresh();
}

// Call with the registry lock held. It may replace the whole tree, so a Key pointer found earlier
// must not be used after it.
void RegistryStore::refresh() {
  if (file_.empty()) return;
  struct stat st;
  Stamp now;
  if (stat(file_.c_str(), &st) == 0) {
    // Seconds and nanoseconds joined into one number: 2 s and 5 ns give 2000000005.
    now.mtimeNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    now.size = st.st_size;
    now.inode = st.st_ino;
  }
  // A difference in one of the three is enough to read again; an atomic replacement normally
  // brings a new inode even when time and size agree.
  if (now.mtimeNs == stamp_.mtimeNs && now.size == stamp_.size && now.inode == stamp_.inode) return;
  stamp_ = now;
  std::string text;
  // A hive file that has gone or cannot be read counts as an empty hive, and the lines kept from
  // the old text go with it.
  if (now.size >= 0 && readFile(file_, text)) {
    parse(text);
  } else {
    top_ = std::make_unique<Key>();
    leading_.clear();
    unread_.clear();
  }
}

// Makes the folder before the caller locks it, since the first change may come before it exists.
// An unbound store answers an empty name, and beginChange then does not look at the lock.
std::string RegistryStore::folderForChange() const {
  if (file_.empty()) return {};
  const std::string folder = file_.substr(0, file_.find_last_of('/'));
  makeDirectories(folder);
  return folder;
}

// The start of each change: take the folder's lock, call this, and only then look up keys, since
// the refresh here may rebuild the tree. The lock must be held until store() returns.
bool RegistryStore::beginChange(const FolderLock& lock) {
  if (file_.empty()) return true;
  if (!lock.held()) {
    // errno carries the lock's reason to the failure callback and to the caller.
    errno = lock.error();
    noteStoreFailure(file_);
    return false;
  }
  // Read afresh whatever the stamp says: a replacement in the same tick, of the same size, on a
  // reused inode would look unchanged, and the change would undo it.
  stamp_ = Stamp{};
  refresh();
  return true;
}

// Writes the whole hive, not just the changed key. Call it after beginChange, under the same
// folder lock, or another process's change could be overwritten.
bool RegistryStore::store() {
  if (file_.empty()) return true;
  // Has to be read before the write replaces the file; settingsFileWritten gets the old and the
  // new text together.
  const std::optional<std::string> before = settingsFileBeforeWrite(file_);
  const std::string after = text();
  if (!writeFileAtomic(file_, after)) {
    // The change is not kept: the tree stays as the file is, and the caller learns why.
    const int why = errno;
    // The failed write left an existing file as it was, so its stamp would still match and refresh
    // would do nothing. Blanking the stamp makes it read that file again.
    stamp_ = Stamp{};
    refresh();
    // The refresh may have changed errno, so the reason of the failed write is put back before it
    // is reported.
    errno = why;
    noteStoreFailure(file_);
    return false;
  }
  struct stat st;
  if (stat(file_.c_str(), &st) == 0) {
    // Takes over the stamp of the file just written; the tree already matches it, so the next
    // refresh need not parse it.
    stamp_.mtimeNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    stamp_.size = st.st_size;
    stamp_.inode = st.st_ino;
  }
  settingsFileWritten(file_, before, after);
  return true;
}

// A line that did not read, as it was written; one whose last line ends in "\" (a continued line
// that an empty line or the end of the text ended) is followed by an empty line again, so that the
// next read does not join the line after it to it.
namespace {
void writeUnread(std::string& out, const std::string& written) {
  out += written + "\r\n";
  const size_t last = written.rfind('\n');
  const std::string tail = detail::trim(last == std::string::npos ? written : written.substr(last + 1));
  if (!tail.empty() && tail.back() == '\\') out += "\r\n";
}
}  // namespace

// Writes the form parse reads: header, lines kept from before the keys, the keys, then lines kept
// from after them. Within a key its values come first, in creation order, then its unread lines.
std::string RegistryStore::text() const {
  std::lock_guard lock(registryMutex());
  std::string out = "REGEDIT4\r\n";
  auto outside = [&out](const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
      if (line.starts_with("[")) out += "\r\n";
      writeUnread(out, line);
    }
  };
  outside(leading_);
  // Depth first, subkeys in their sorted order; every key gets its section (empty keys too).
  struct Walker {
    std::string& out;
    void walk(const Key& key, const std::string& path, bool isTop) {
      // The top key gets a section only when it holds something. The other keys get one even when
      // empty, as they would otherwise vanish on the next read.
      if (!isTop || !key.values.empty() || !key.unread.empty()) {
        out += "\r\n[" + path + "]\r\n";
        for (const RegValue& v : key.values) out += valueLine(v) + "\r\n";
        for (const Key::Unread& u : key.unread) writeUnread(out, u.written);
      }
      // The recursion goes no deeper than kMaxKeyDepth, because createKey and parse both refuse
      // deeper keys.
      for (const auto& child : key.children) walk(*child, path + "\\" + child->name, false);
    }
  } walker{out};
  walker.walk(*top_, rootName_, true);
  outside(unread_);
  return out;
}

// Replaces the whole model with what the text says. A line that does not read makes the answer
// false but does not stop the rest from loading; refresh takes the result either way.
bool RegistryStore::parse(std::string_view text) {
  std::lock_guard lock(registryMutex());
  detail::takeByteOrderMark(text);
  top_ = std::make_unique<Key>();
  leading_.clear();
  unread_.clear();
  bool ok = true;
  // Null while no valid section is open; lines met then belong to no key and are kept outside the
  // tree.
  Key* current = nullptr;
  bool keyRead = false;   // a key's section has been read
  // Logical lines: "\" at a line end continues the line (long hex data); each with the lines it
  // was written as, which a line that does not read keeps.
  struct Line {
    std::string text, written;
  };
  std::vector<Line> lines;
  std::string pending, pendingWritten;
  size_t at = 0;
  // The <= gives one more pass for what follows the last line feed, even when that is empty: "a\n"
  // yields "a" and "". The end is then marked by size + 1, which stops the loop.
  while (at <= text.size()) {
    size_t end = text.find('\n', at);
    std::string line(text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at));
    at = end == std::string_view::npos ? text.size() + 1 : end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::string t = detail::trim(line);
    // Only hex data continues: a string line ends with its quote, a dword with a digit.
    if (!t.empty() && t.back() == '\\' && (!pending.empty() || t.find("=hex") != std::string::npos)) {
      pending += t.substr(0, t.size() - 1);
      pendingWritten += line + "\r\n";
      continue;
    }
    // A continued line followed by an empty line, or by the end of the text, ends there.
    if (t.empty() && !pendingWritten.empty()) lines.push_back({pending, pendingWritten.substr(0, pendingWritten.size() - 2)});
    else lines.push_back({pending + t, pendingWritten + line});
    pending.clear();
    pendingWritten.clear();
  }
  // Reached when the very last line ends in a continuation mark. The final CR LF is cut off
  // because writeUnread adds its own.
  if (!pendingWritten.empty()) lines.push_back({pending, pendingWritten.substr(0, pendingWritten.size() - 2)});
  bool first = true;
  for (const Line& logical : lines) {
    const std::string& line = logical.text;
    // Blank lines and comments are not kept in the model, so they are gone from the file after the
    // next store().
    if (line.empty() || line[0] == ';') continue;
    // The header counts only as the first line with content. A text without it is still read,
    // while a second one further down is kept as an unread line.
    if (first) {
      first = false;
      if (line == "REGEDIT4") continue;
    }
    // A line that does not read is kept as written: in its key, else before the keys when no
    // key was read before it, else after them.
    auto unread = [&](std::optional<std::string> name = std::nullopt) {
      ok = false;
      if (current) current->addUnread(std::move(name), logical.written);
      else (keyRead ? unread_ : leading_).push_back(logical.written);
    };
    if (line[0] == '[') {
      // Cleared before the section is checked: if it is refused, the lines after it must not land
      // in the previous key.
      current = nullptr;
      // Cuts off the first and last character; whether the last one was a bracket is checked next.
      // For a lone "[" the length wraps round to a huge number, which substr clips, leaving no
      // parts.
      std::vector<std::string> parts = splitKeyPath(std::string_view(line).substr(1, line.size() - 2));
      if (line.back() != ']' || parts.empty() || !equalsNoCase(parts[0], rootName_) ||
          parts.size() - 1 > kMaxKeyDepth) {
        // Sections of another hive end up here, as does a deletion such as [-HKEY_CURRENT_USER\X],
        // whose first part does not match the hive's name.
        unread();
        continue;
      }
      Key* key = top_.get();
      // Starts at 1, as part 0 is the hive's own name. Parents without a section of their own are
      // created, and a section that appears twice adds to the same key.
      for (size_t i = 1; i < parts.size(); ++i) {
        Key* next = key->child(parts[i]);
        // Appended unsorted, which spares moving the list for each key; sortChildren at the end
        // puts them in order.
        key = next ? next : key->addChild(parts[i], false);
      }
      current = key;
      keyRead = true;
      continue;
    }
    if (!current) {
      unread();
      continue;
    }
    size_t pos = 0;
    std::string name;
    // "@" is the key's default value, held under the empty name.
    if (line[0] == '@') {
      pos = 1;
    } else if (!readQuoted(line, pos, name)) {
      unread();
      continue;
    }
    if (pos >= line.size() || line[pos] != '=') {
      // From here on the name is known and goes with the kept line, so that setting or deleting
      // that value later removes the line too.
      unread(name);
      continue;
    }
    std::string data = detail::trim(line.substr(pos + 1));
    RegValue value;
    if (!data.empty() && data[0] == '"') {
      size_t q = 0;
      std::string s;
      // Text after the closing quote makes the line unreadable; dropping it silently would lose it
      // at the next store().
      if (!readQuoted(data, q, s) || q != data.size()) {
        unread(name);
        continue;
      }
      value = RegValue::string(s);
    } else if (data.rfind("dword:", 0) == 0) {
      const std::optional<DWORD> number = readHexNumber(std::string_view(data).substr(6));
      if (!number) {
        unread(name);
        continue;
      }
      value = RegValue::dword(*number);
    } else if (data.rfind("hex", 0) == 0) {
      // The colon's place tells the forms apart. In "hex:" it is at 3, meaning binary. In
      // "hex(2):" it is at 6, so the type is the 6 - 5 = 1 character from position 4. "hex():" has
      // no digits and is refused.
      const size_t colon = data.find(':');
      std::optional<DWORD> type = REG_BINARY;
      if (colon == std::string::npos) type = std::nullopt;
      else if (colon != 3)
        type = data[3] == '(' && data[colon - 1] == ')' ? readHexNumber(std::string_view(data).substr(4, colon - 5))
                                                        : std::nullopt;
      // The substitute type never reaches the tree: a missing type fails the next check.
      value.type = type.value_or(REG_BINARY);
      if (!type || !readHex(std::string_view(data).substr(colon + 1), value.data)) {
        unread(name);
        continue;
      }
    } else {
      unread(name);
      continue;
    }
    value.name = name;
    // When a name occurs twice in a key, the later data wins but keeps the place and the spelling
    // of the first.
    if (RegValue* existing = current->value(name)) {
      value.name = existing->name;
      *existing = std::move(value);
    } else {
      current->addValue(std::move(value));
    }
  }
  // Needed before the tree is used: addChild's binary search and subkeyAt's numbering both rely on
  // sorted subkeys.
  top_->sortChildren();
  return ok;
}

// Neither locks nor refreshes; callers do both first. The pointer is good until the next refresh.
// An empty path finds the top key.
RegistryStore::Key* RegistryStore::find(std::string_view path) {
  Key* key = top_.get();
  for (const std::string& part : splitKeyPath(path)) {
    key = key->child(part);
    if (!key) return nullptr;
  }
  return key;
}

bool RegistryStore::keyExists(std::string_view path) { return findKey(path).has_value(); }

// Answers the path in its stored spelling: "software\acme" may come back as "Software\Acme". The
// top of the hive gives an empty string, so test for a value, not for text.
std::optional<std::string> RegistryStore::findKey(std::string_view path) {
  std::lock_guard lock(registryMutex());
  refresh();
  Key* key = top_.get();
  std::string spelled;
  for (const std::string& part : splitKeyPath(path)) {
    key = key->child(part);
    if (!key) return std::nullopt;
    spelled += spelled.empty() ? key->name : "\\" + key->name;
  }
  return spelled;
}

// Answers the stored path, or an empty string on failure. The top of the hive is also an empty
// string, so callers must compare with the path they asked for.
std::string RegistryStore::createKey(std::string_view path, bool* created) {
  std::lock_guard lock(registryMutex());
  if (created) *created = false;
  const std::vector<std::string> parts = splitKeyPath(path);
  if (parts.size() > kMaxKeyDepth || !writableName(path)) return {};
  // A key that exists needs neither the folder lock nor a write, so opening it this way works even
  // where the hive cannot be changed.
  if (std::optional<std::string> existing = findKey(path)) return *existing;
  FolderLock held(folderForChange());
  if (!beginChange(held)) return {};
  // Walks from the top again, since beginChange may have read a newer file. If another process has
  // made the key meanwhile, `made` stays false and nothing is written.
  Key* key = top_.get();
  bool made = false;
  std::string spelled;
  for (const std::string& part : parts) {
    Key* next = key->child(part);
    if (!next) {
      next = key->addChild(part);
      made = true;
    }
    key = next;
    spelled += spelled.empty() ? key->name : "\\" + key->name;
  }
  if (made && !store()) return {};
  if (created) *created = made;
  return spelled;
}

// False covers a missing key, the top of the hive, a key that still has subkeys and a failed write
// alike; RegDeleteKey checks these cases first to tell them apart.
bool RegistryStore::deleteKey(std::string_view path) {
  std::lock_guard lock(registryMutex());
  FolderLock held(folderForChange());
  if (!beginChange(held)) return false;
  std::vector<std::string> parts = splitKeyPath(path);
  if (parts.empty()) return false;
  Key* parent = top_.get();
  for (size_t i = 0; i + 1 < parts.size(); ++i) {
    parent = parent->child(parts[i]);
    if (!parent) return false;
  }
  Key* key = parent->child(parts.back());
  // Only the children are checked: the key's values and unread lines go with it.
  if (!key || !key->children.empty()) return false;
  parent->removeChild(parts.back());
  return store();
}

// A key that does not exist gives an empty list, the same as one without subkeys.
std::vector<std::string> RegistryStore::subkeys(std::string_view path) {
  std::lock_guard lock(registryMutex());
  refresh();
  std::vector<std::string> out;
  if (Key* key = find(path))
    for (const auto& child : key->children) out.push_back(child->name);
  return out;
}

std::vector<RegValue> RegistryStore::values(std::string_view path) {
  std::lock_guard lock(registryMutex());
  refresh();
  Key* key = find(path);
  return key ? key->values : std::vector<RegValue>();
}

// Counts in sorted order. Adding or deleting a subkey between two calls shifts the numbers, so a
// caller that deletes while counting up skips keys.
std::optional<std::string> RegistryStore::subkeyAt(std::string_view path, size_t index) {
  std::lock_guard lock(registryMutex());
  refresh();
  Key* key = find(path);
  if (!key || index >= key->children.size()) return std::nullopt;
  return key->children[index]->name;
}

// Counts in creation order, unlike subkeyAt; overwriting a value leaves its number as it was.
std::optional<RegValue> RegistryStore::valueAt(std::string_view path, size_t index) {
  std::lock_guard lock(registryMutex());
  refresh();
  Key* key = find(path);
  if (!key || index >= key->values.size()) return std::nullopt;
  return key->values[index];
}

std::optional<RegValue> RegistryStore::value(std::string_view path, std::string_view name) {
  std::lock_guard lock(registryMutex());
  refresh();
  Key* key = find(path);
  if (!key) return std::nullopt;
  RegValue* v = key->value(name);
  if (!v) return std::nullopt;
  // A copy, because the next refresh may destroy the value this points to.
  return *v;
}

// The key must exist already; it is not created here. False means a bad name, a missing key, or a
// lock or write that failed.
bool RegistryStore::setValue(std::string_view path, std::string_view name, DWORD type, const BYTE* data,
                             size_t size) {
  std::lock_guard lock(registryMutex());
  if (!writableName(name)) return false;
  FolderLock held(folderForChange());
  if (!beginChange(held)) return false;
  // Looked up after beginChange, which may have rebuilt the tree.
  Key* key = find(path);
  if (!key) return false;
  RegValue value;
  value.type = type;
  if (type == REG_SZ || type == REG_EXPAND_SZ) {
    // A string is kept up to its first NUL, with one NUL after it.
    const auto* text = reinterpret_cast<const char*>(data);
    // The five bytes ab NUL cd are stored as ab and one NUL; ab without a NUL gets one. Null data
    // gives the empty string.
    value = RegValue::string(std::string(text ? text : "", text ? strnlen(text, size) : 0), type);
  } else if (data) {
    // Other types keep their bytes exactly. With null data the value exists but has no bytes.
    value.data.assign(data, data + size);
  }
  // Otherwise text() would go on writing the unreadable line of this name next to the new value.
  key->forgetUnread(name);
  if (RegValue* existing = key->value(name)) {
    // An overwritten value keeps the spelling it was created with, whatever case the caller used.
    value.name = existing->name;
    *existing = std::move(value);
  } else {
    value.name = std::string(name);
    key->addValue(std::move(value));
  }
  return store();
}

bool RegistryStore::deleteValue(std::string_view path, std::string_view name) {
  std::lock_guard lock(registryMutex());
  FolderLock held(folderForChange());
  if (!beginChange(held)) return false;
  Key* key = find(path);
  // Only a value that read can be deleted: for a name that has just an unreadable line the answer
  // is false and the line stays.
  if (!key || !key->removeValue(name)) return false;
  key->forgetUnread(name);
  return store();
}

namespace {

// A hive other users may have changed is not taken as the user's own without a word: one of their
// own that others may write is made theirs alone, and so is its folder of theirs (whose group write,
// an ACL entry's too, is masked off), and either is said once; one another user put there is said
// with the command that starts the user's settings afresh.
void checkOwnHive(const std::string& file) {
  struct stat st;
  // lstat does not follow links, so a symbolic link is not a regular file here and is left alone,
  // as is a missing file.
  if (lstat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return;
  std::string why;
  const std::string folder = file.substr(0, file.rfind('/'));
  struct stat held;
  // 022 are the write bits of group and others. The mask 07755 clears just those, so 0775 becomes
  // 0755 and the special bits stay.
  if (lstat(folder.c_str(), &held) == 0 && S_ISDIR(held.st_mode) && held.st_uid == geteuid() && (held.st_mode & 022))
    why = chmod(folder.c_str(), held.st_mode & 07755) == 0
              ? "other users could write its folder " + folder + ", which is now writable by you alone"
              : "other users may write its folder " + folder + ": " + std::strerror(errno);
  if (st.st_uid == geteuid() && (st.st_mode & 022)) {
    char mode[8];
    // Put into text before the chmod below, so that the message names the mode the file was found
    // with.
    std::snprintf(mode, sizeof mode, "%03o", static_cast<unsigned>(st.st_mode & 0777));
    why = std::string("other users could write it (mode ") + mode + "); it is now writable by you alone" +
          (why.empty() ? "" : "; " + why);
    // A failed change replaces the message built above, which would claim that the file is now
    // writable by the user alone.
    if (chmod(file.c_str(), st.st_mode & 07755) != 0) why = std::string("other users may write it: ") + std::strerror(errno);
  }
  if (st.st_uid != geteuid()) {
    // getpwuid answers null for a user id without an account; the message then gives the number.
    const passwd* owner = getpwuid(st.st_uid);
    why = "it is " + (owner ? std::string(owner->pw_name) : "uid " + std::to_string(st.st_uid)) +
          "'s, put there by another user, and your settings cannot be saved in it; remove it to start again from "
          "the shipped settings: rm " + file;
  } else if (const std::string others = othersMayChange(file); !others.empty()) {
    why = "other users may change it: " + others;
  }
  if (why.empty()) return;
  // One message per process: a hive bound later, after the root changed, still has its modes
  // corrected but nothing more is printed.
  static std::once_flag said;
  std::call_once(said, [&] {
    std::fprintf(stderr, "%s: your settings %s may not be as you left them: %s.\n", program_invocation_short_name,
                 file.c_str(), why.c_str());
  });
}

// The running user's HKEY_CURRENT_USER: registry/HKCU.reg for the root's administrator; another
// user's own, made on first use from the shipped one (registry/default/HKCU.reg) when nobody else
// may have changed that.
std::string userHive() {
  // An empty path means that there is no folder for this user; registryHive then answers no hive.
  const std::string file = userPath("registry/HKCU.reg");
  if (file.empty()) return file;
  struct stat st;
  // lstat also sees a link whose target is missing, so whatever is already at that place is not
  // replaced by the shipped settings.
  if (file == rootPath("registry/HKCU.reg") || lstat(file.c_str(), &st) == 0) return file;
  // The result is not checked: the folder may exist already, and if it cannot be made the write
  // below fails.
  mkdir(userPath("registry").c_str(), 0755);
  const std::string shippedFile = rootPath("registry/default/HKCU.reg");
  std::string shipped;
  // Without shipped settings the path is still answered: the hive starts empty and its file is
  // made by the first change.
  if (!readFile(shippedFile, shipped)) return file;
  if (const std::string others = othersMayChange(shippedFile); !others.empty()) {
    std::fprintf(stderr, "%s: the shipped settings %s are not taken: %s.\n", program_invocation_short_name,
                 shippedFile.c_str(), others.c_str());
    return file;
  }
  writeFileAtomic(file, shipped);
  return file;
}

}  // namespace

// The one way to a hive's store. The store is made on first use and its address stays the same, so
// open keys can hold it. Roots without a hive here, such as HKEY_USERS, give null.
RegistryStore* registryHive(HKEY predefined) {
  struct Hive {
    HKEY key;
    const char* name;
    const char* file;
    RegistryStore* store;
  };
  static Hive hives[] = {
      {HKEY_CURRENT_USER, "HKEY_CURRENT_USER", "registry/HKCU.reg", nullptr},
      {HKEY_LOCAL_MACHINE, "HKEY_LOCAL_MACHINE", "registry/HKLM.reg", nullptr},
      {HKEY_CLASSES_ROOT, "HKEY_CLASSES_ROOT", "registry/HKCR.reg", nullptr},
  };
  std::lock_guard lock(registryMutex());
  for (Hive& hive : hives) {
    if (hive.key != predefined) continue;
    if (!hive.store) hive.store = new RegistryStore(hive.name);   // lives for the process
    // Worked out again on each call, which is how a changed root is noticed.
    std::string file = hive.key == HKEY_CURRENT_USER ? userHive() : rootPath(hive.file);
    if (file.empty()) return nullptr;   // a user folder that is not the user's own (said once)
    if (hive.store->file() != file) {   // the root changed
      // Runs before the file is first read, and only when the path changes, not on each call.
      if (hive.key == HKEY_CURRENT_USER) checkOwnHive(file);
      hive.store->bindFile(file);
    }
    return hive.store;
  }
  return nullptr;
}

// Unbinds the stores and empties them. The next registryHive call finds a different path, binds
// again and so reads the file afresh.
void resetRegistry() {
  std::lock_guard lock(registryMutex());
  for (HKEY key : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE, HKEY_CLASSES_ROOT})
    if (RegistryStore* store = registryHive(key)) store->bindFile("");
}

// The callback runs on the thread whose change failed, with the registry lock held, so it should
// be short and must not wait for another thread that uses the registry. An empty function turns it
// off.
void setRegistryStoreFailure(std::function<void(const std::string& file, int error)> heard) {
  std::lock_guard lock(registryMutex());
  storeFailure() = std::move(heard);
}

// A value of another type counts as missing. REG_EXPAND_SZ text comes back as stored, its
// variables not expanded.
std::optional<std::string> regGetString(HKEY root, std::string_view path, std::string_view name) {
  RegistryStore* store = registryHive(root);
  if (!store) return std::nullopt;
  auto v = store->value(path, name);
  if (!v || (v->type != REG_SZ && v->type != REG_EXPAND_SZ)) return std::nullopt;
  return v->asString();
}

std::optional<DWORD> regGetDword(HKEY root, std::string_view path, std::string_view name) {
  RegistryStore* store = registryHive(root);
  if (!store) return std::nullopt;
  auto v = store->value(path, name);
  // The length is checked because the hive can hold a REG_DWORD of other sizes, written as hex(4),
  // for which asDword would give 0 or a part.
  if (!v || v->type != REG_DWORD || v->data.size() != 4) return std::nullopt;
  return v->asDword();
}

// Creates the key if it is missing, then sets the value. These are two separate changes, so a
// failure in the second leaves the new key behind.
bool regSetString(HKEY root, std::string_view path, std::string_view name, std::string_view value) {
  RegistryStore* store = registryHive(root);
  if (!store) return false;
  std::string key = store->createKey(path);
  // An empty answer is a failure only if a key was asked for: for the top of the hive it is the
  // right path.
  if (key.empty() && !splitKeyPath(path).empty()) return false;
  RegValue v = RegValue::string(value);
  return store->setValue(key, name, REG_SZ, v.data.data(), v.data.size());
}

bool regSetDword(HKEY root, std::string_view path, std::string_view name, DWORD value) {
  RegistryStore* store = registryHive(root);
  if (!store) return false;
  std::string key = store->createKey(path);
  if (key.empty() && !splitKeyPath(path).empty()) return false;
  RegValue v = RegValue::dword(value);
  return store->setValue(key, name, REG_DWORD, v.data.data(), v.data.size());
}

}  // namespace win

// --- Reg* adapters: handles and result codes -----------------------------------------------------
namespace {

// Holds a path and not a Key pointer, because a refresh replaces the tree while handles stay open.
struct OpenKey {
  win::RegistryStore* store;
  std::string path;   // stored spelling, relative to the hive
};

struct KeyTable {
  std::map<uintptr_t, OpenKey> keys;
  // Handles are numbers and point to nothing. They rise by 8 and are not given out again, so a
  // closed handle stays invalid instead of meaning some later key.
  uintptr_t next = 0x10000;
};

KeyTable& keyTable() {
  static auto* table = new KeyTable;
  return *table;
}

// Includes two roots that have no hive here, so that lookup answers "not found" for them and not
// "invalid handle", and RegCloseKey accepts them.
bool isPredefined(HKEY key) {
  return key == HKEY_CURRENT_USER || key == HKEY_LOCAL_MACHINE || key == HKEY_CLASSES_ROOT ||
         key == HKEY_USERS || key == HKEY_PERFORMANCE_DATA;
}

// Resolves a handle; answers ERROR_SUCCESS, ERROR_INVALID_HANDLE, ERROR_FILE_NOT_FOUND (a root
// not kept here) or ERROR_KEY_DELETED (the key went away while open).
LSTATUS lookup(HKEY key, OpenKey& out) {
  if (isPredefined(key)) {
    win::RegistryStore* store = win::registryHive(key);
    if (!store) return ERROR_FILE_NOT_FOUND;
    out = OpenKey{store, ""};
    return ERROR_SUCCESS;
  }
  auto& table = keyTable().keys;
  auto it = table.find(reinterpret_cast<uintptr_t>(key));
  if (it == table.end()) return ERROR_INVALID_HANDLE;
  out = it->second;
  // Looked up again at each use, since this or another process may have deleted the key since it
  // was opened. A key recreated under the same path makes the handle work again.
  auto spelled = out.store->findKey(out.path);
  if (!spelled) return ERROR_KEY_DELETED;
  // A recreated key may be spelled in another case, so the copy takes the present spelling.
  out.path = *spelled;
  return ERROR_SUCCESS;
}

// Each call makes a new entry, even for a key that is already open, and it stays in the table
// until RegCloseKey.
HKEY addKey(const OpenKey& key) {
  KeyTable& table = keyTable();
  uintptr_t value = table.next;
  table.next += 8;
  table.keys[value] = key;
  return reinterpret_cast<HKEY>(value);
}

// No subkey means the base itself. At the top of a hive the base is empty, and the subkey is used
// without a backslash in front.
std::string joinKey(const std::string& base, LPCSTR sub) {
  if (!sub || !*sub) return base;
  return base.empty() ? std::string(sub) : base + "\\" + sub;
}

// Copies a value's data with the RegQueryValueEx rules.
LSTATUS copyData(const win::RegValue& value, LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData) {
  // Set before the size checks, so the caller learns the type even when the buffer is too small.
  if (lpType) *lpType = value.type;
  DWORD size = static_cast<DWORD>(value.data.size());
  // Without a size only the type can be asked for; a buffer of unknown size is refused.
  if (!lpcbData) return lpData ? ERROR_INVALID_PARAMETER : ERROR_SUCCESS;
  if (!lpData) {
    *lpcbData = size;
    return ERROR_SUCCESS;
  }
  // Nothing is copied into a buffer that is too small: 10 bytes of data and room for 4 give
  // ERROR_MORE_DATA with the size set to 10, for the caller to try again.
  if (*lpcbData < size) {
    *lpcbData = size;
    return ERROR_MORE_DATA;
  }
  // A value without bytes may have a null data pointer, which memcpy must not be given.
  if (size) std::memcpy(lpData, value.data.data(), size);
  *lpcbData = size;
  return ERROR_SUCCESS;
}

// Copies a name with the enumeration rules (*lpcch: buffer size in, length out).
LSTATUS copyKeyName(const std::string& name, LPSTR lpName, LPDWORD lpcch) {
  if (!lpName || !lpcch) return ERROR_INVALID_PARAMETER;
  // Equal is too small as well, because the NUL needs room: "abc" takes a size of 4 and reports 3.
  // On failure the size is left unchanged and does not tell how much is needed.
  if (*lpcch <= name.size()) return ERROR_MORE_DATA;
  std::memcpy(lpName, name.c_str(), name.size() + 1);
  *lpcch = static_cast<DWORD>(name.size());
  return ERROR_SUCCESS;
}

}  // namespace

// The options and the access rights are ignored: a handle opened for reading can also write. The
// result is set to null first, so a failed open leaves no stale handle.
LSTATUS RegOpenKeyEx(HKEY hKey, LPCSTR lpSubKey, DWORD, REGSAM, PHKEY phkResult) {
  if (!phkResult) return ERROR_INVALID_PARAMETER;
  std::lock_guard lock(registryMutex());
  *phkResult = nullptr;
  OpenKey base;
  if (LSTATUS rc = lookup(hKey, base); rc != ERROR_SUCCESS) return rc;
  auto spelled = base.store->findKey(joinKey(base.path, lpSubKey));
  if (!spelled) return ERROR_FILE_NOT_FOUND;
  *phkResult = addKey(OpenKey{base.store, *spelled});
  return ERROR_SUCCESS;
}

LSTATUS RegOpenKey(HKEY hKey, LPCSTR lpSubKey, PHKEY phkResult) {
  return RegOpenKeyEx(hKey, lpSubKey, 0, KEY_ALL_ACCESS, phkResult);
}

LSTATUS RegCreateKeyEx(HKEY hKey, LPCSTR lpSubKey, DWORD, LPSTR, DWORD, REGSAM, LPSECURITY_ATTRIBUTES,
                       PHKEY phkResult, LPDWORD lpdwDisposition) {
  if (!phkResult) return ERROR_INVALID_PARAMETER;
  std::lock_guard lock(registryMutex());
  *phkResult = nullptr;
  OpenKey base;
  if (LSTATUS rc = lookup(hKey, base); rc != ERROR_SUCCESS) return rc;
  bool created = false;
  const std::string wanted = joinKey(base.path, lpSubKey);
  // Checked here so that a bad name is told apart from a failed write; createKey answers an empty
  // string for both.
  if (!win::RegistryStore::writableName(wanted)) return ERROR_INVALID_PARAMETER;
  std::string path = base.store->createKey(wanted, &created);
  // An empty path is right only when the base itself was asked for. The second lookup makes sure
  // that the handle about to be given out refers to a key that exists.
  if ((path.empty() && !wanted.empty()) || !base.store->findKey(path)) return ERROR_CANTWRITE;
  if (lpdwDisposition) *lpdwDisposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
  *phkResult = addKey(OpenKey{base.store, path});
  return ERROR_SUCCESS;
}

LSTATUS RegCreateKey(HKEY hKey, LPCSTR lpSubKey, PHKEY phkResult) {
  return RegCreateKeyEx(hKey, lpSubKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, phkResult, nullptr);
}

LSTATUS RegCloseKey(HKEY hKey) {
  std::lock_guard lock(registryMutex());
  if (isPredefined(hKey)) return ERROR_SUCCESS;
  // erase answers how many entries it removed, so closing a handle twice gives
  // ERROR_INVALID_HANDLE the second time.
  return keyTable().keys.erase(reinterpret_cast<uintptr_t>(hKey)) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

LSTATUS RegQueryValueEx(HKEY hKey, LPCSTR lpValueName, LPDWORD, LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData) {
  std::lock_guard lock(registryMutex());
  OpenKey key;
  if (LSTATUS rc = lookup(hKey, key); rc != ERROR_SUCCESS) return rc;
  // A null name means the default value, the same as an empty one; the other value functions do
  // likewise.
  auto value = key.store->value(key.path, lpValueName ? lpValueName : "");
  if (!value) return ERROR_FILE_NOT_FOUND;
  return copyData(*value, lpType, lpData, lpcbData);
}

LSTATUS RegSetValueEx(HKEY hKey, LPCSTR lpValueName, DWORD, DWORD dwType, const BYTE* lpData, DWORD cbData) {
  std::lock_guard lock(registryMutex());
  OpenKey key;
  if (LSTATUS rc = lookup(hKey, key); rc != ERROR_SUCCESS) return rc;
  // Null data is accepted only with a count of 0. Together with the name check, this leaves
  // ERROR_CANTWRITE for failures of the store.
  if ((!lpData && cbData) || !win::RegistryStore::writableName(lpValueName ? lpValueName : "")) return ERROR_INVALID_PARAMETER;
  return key.store->setValue(key.path, lpValueName ? lpValueName : "", dwType, lpData, cbData) ? ERROR_SUCCESS
                                                                                                : ERROR_CANTWRITE;
}

LSTATUS RegDeleteValue(HKEY hKey, LPCSTR lpValueName) {
  std::lock_guard lock(registryMutex());
  OpenKey key;
  if (LSTATUS rc = lookup(hKey, key); rc != ERROR_SUCCESS) return rc;
  // deleteValue answers false both for a missing value and for a failed write, so the missing one
  // is ruled out first.
  if (!key.store->value(key.path, lpValueName ? lpValueName : "")) return ERROR_FILE_NOT_FOUND;
  return key.store->deleteValue(key.path, lpValueName ? lpValueName : "") ? ERROR_SUCCESS : ERROR_CANTWRITE;
}

LSTATUS RegDeleteKey(HKEY hKey, LPCSTR lpSubKey) {
  std::lock_guard lock(registryMutex());
  // A subkey must be named; otherwise joinKey would give the path of the open key itself and that
  // would be deleted.
  if (!lpSubKey || !*lpSubKey) return ERROR_INVALID_PARAMETER;
  OpenKey key;
  if (LSTATUS rc = lookup(hKey, key); rc != ERROR_SUCCESS) return rc;
  std::string path = joinKey(key.path, lpSubKey);
  if (!key.store->findKey(path)) return ERROR_FILE_NOT_FOUND;
  // Only a key without subkeys can be deleted, so callers remove a tree from its leaves up.
  // Handles still open on the deleted key answer ERROR_KEY_DELETED from then on.
  if (!key.store->subkeys(path).empty()) return ERROR_ACCESS_DENIED;
  return key.store->deleteKey(path) ? ERROR_SUCCESS : ERROR_CANTWRITE;
}

LSTATUS RegEnumKeyEx(HKEY hKey, DWORD dwIndex, LPSTR lpName, LPDWORD lpcchName, LPDWORD, LPSTR lpClass,
                     LPDWORD lpcchClass, PFILETIME lpftLastWriteTime) {
  std::lock_guard lock(registryMutex());
  OpenKey key;
  if (LSTATUS rc = lookup(hKey, key); rc != ERROR_SUCCESS) return rc;
  const std::optional<std::string> name = key.store->subkeyAt(key.path, dwIndex);
  if (!name) return ERROR_NO_MORE_ITEMS;
  if (LSTATUS rc = copyKeyName(*name, lpName, lpcchName); rc != ERROR_SUCCESS) return rc;
  // Keys have no class here, so an empty one is reported; likewise no write time is kept and the
  // time is zero.
  if (lpClass && lpcchClass && *lpcchClass > 0) {
    *lpClass = '\0';
    *lpcchClass = 0;
  }
  if (lpftLastWriteTime) *lpftLastWriteTime = FILETIME{0, 0};
  return ERROR_SUCCESS;
}

LSTATUS RegEnumValue(HKEY hKey, DWORD dwIndex, LPSTR lpValueName, LPDWORD lpcchValueName, LPDWORD, LPDWORD lpType,
                     LPBYTE lpData, LPDWORD lpcbData) {
  std::lock_guard lock(registryMutex());
  OpenKey key;
  if (LSTATUS rc = lookup(hKey, key); rc != ERROR_SUCCESS) return rc;
  const std::optional<win::RegValue> value = key.store->valueAt(key.path, dwIndex);
  if (!value) return ERROR_NO_MORE_ITEMS;
  if (LSTATUS rc = copyKeyName(value->name, lpValueName, lpcchValueName); rc != ERROR_SUCCESS) return rc;
  // The name has been copied by now, so ERROR_MORE_DATA here leaves a valid name next to the data
  // size needed.
  return copyData(*value, lpType, lpData, lpcbData);
}

LSTATUS RegQueryInfoKey(HKEY hKey, LPSTR lpClass, LPDWORD lpcchClass, LPDWORD, LPDWORD lpcSubKeys,
                        LPDWORD lpcbMaxSubKeyLen, LPDWORD lpcbMaxClassLen, LPDWORD lpcValues,
                        LPDWORD lpcbMaxValueNameLen, LPDWORD lpcbMaxValueLen, LPDWORD lpcbSecurityDescriptor,
                        PFILETIME lpftLastWriteTime) {
  std::lock_guard lock(registryMutex());
  OpenKey key;
  if (LSTATUS rc = lookup(hKey, key); rc != ERROR_SUCCESS) return rc;
  std::vector<std::string> names = key.store->subkeys(key.path);
  std::vector<win::RegValue> values = key.store->values(key.path);
  DWORD maxKey = 0, maxName = 0, maxData = 0;
  // Name lengths leave out the NUL: subkeys ab and abcd give 4, and the caller needs a buffer of
  // 5. The data size further down is in bytes and includes a string's stored NUL.
  for (const auto& n : names) maxKey = std::max<DWORD>(maxKey, static_cast<DWORD>(n.size()));
  for (const auto& v : values) {
    maxName = std::max<DWORD>(maxName, static_cast<DWORD>(v.name.size()));
    maxData = std::max<DWORD>(maxData, static_cast<DWORD>(v.data.size()));
  }
  if (lpClass && lpcchClass && *lpcchClass > 0) *lpClass = '\0';
  if (lpcchClass) *lpcchClass = 0;
  if (lpcSubKeys) *lpcSubKeys = static_cast<DWORD>(names.size());
  if (lpcbMaxSubKeyLen) *lpcbMaxSubKeyLen = maxKey;
  if (lpcbMaxClassLen) *lpcbMaxClassLen = 0;
  if (lpcValues) *lpcValues = static_cast<DWORD>(values.size());
  if (lpcbMaxValueNameLen) *lpcbMaxValueNameLen = maxName;
  if (lpcbMaxValueLen) *lpcbMaxValueLen = maxData;
  if (lpcbSecurityDescriptor) *lpcbSecurityDescriptor = 0;
  if (lpftLastWriteTime) *lpftLastWriteTime = FILETIME{0, 0};
  return ERROR_SUCCESS;
}
