// "XavLink.dll": link entries of [LinksFrom] and [LinksTo] in the protocols of the store, read
// and changed through the Link_ functions.
#include "xavlink/xavlink.h"

#include <charconv>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "outside/buffers.h"
#include "xavcomm/store.h"

using xavcomm::Protocol;

namespace {

// Keeps each link as one text entry of a protocol section and offers C functions to read, set,
// change, delete and rename links. Readers load the protocol and go through links(), which parses
// the entries into Link values; writers work inside the callback of the store's update and put the
// formatted text back. The library holds no state between calls, so every call goes to the store
// again. Null arguments that are required, missing protocols and exceptions all end in the answer
// 0.
constexpr std::string_view kFrom = "LinksFrom";
constexpr std::string_view kTo = "LinksTo";
constexpr std::string_view kInfo = "LinkInfo";

struct Link {
  bool enabled = true;
  int32_t level = 0;
  double value = 0;
  std::string text;   // "<calculation>|<variable>"

  // "enabled;level;value;text" (the text last: it may hold anything).
  static std::optional<Link> parse(std::string_view s) {
    // Cuts three fields at the first semicolons and keeps the rest whole: "1;1;210000;MAT2|E;x"
    // gives enabled, level 1, value 210000 and the text "MAT2|E;x". With fewer than three
    // semicolons the entry is no link.
    Link l;
    std::string_view field[3];
    for (auto& f : field) {
      const size_t semi = s.find(';');
      if (semi == std::string_view::npos) return std::nullopt;
      f = s.substr(0, semi);
      s.remove_prefix(semi + 1);
    }
    // Only an exact "0" disables; anything else, even an empty field, reads as enabled.
    l.enabled = field[0] != "0";
    // A field that is no number leaves the default 0 and doesn't reject the link.
    std::from_chars(field[1].data(), field[1].data() + field[1].size(), l.level);
    std::from_chars(field[2].data(), field[2].data() + field[2].size(), l.value);
    l.text = std::string(s);
    return l;
  }
  std::string format() const {
    char number[64];
    // Writes the shortest digits that read back as the same double, whatever the locale, so 25.5
    // is stored as "25.5" and a value survives repeated parsing and formatting.
    auto [end, ec] = std::to_chars(number, number + sizeof number, value);
    return std::string(enabled ? "1" : "0") + ";" + std::to_string(level) + ";" +
           std::string(number, ec == std::errc() ? end : number) + ";" + text;
  }
  // A text without "|" is taken whole as the calculation, since substr up to npos returns
  // everything.
  std::string parent() const { return text.substr(0, text.find('|')); }
};

xavcomm::ProtocolStore store() { return xavcomm::ProtocolStore::atRoot(); }

template <class R, class F>
R guarded(R failure, F&& body) {
  // Callers come in through a C interface and can't be expected to handle C++ exceptions, so each
  // one becomes the failure value here.
  try {
    return body();
  } catch (...) {
    return failure;
  }
}

// The entries of a section that read as links, in order.
std::vector<std::pair<std::string, Link>> links(const Protocol& p, std::string_view section) {
  // Entries that don't parse are skipped and get no number. Count and look-up by index both use
  // this list, so their numbering agrees. The result holds copies, which lets a caller change the
  // protocol while walking it.
  std::vector<std::pair<std::string, Link>> out;
  if (const auto* s = p.findSection(section))
    for (const auto& [name, text] : s->entries())
      if (auto l = Link::parse(text)) out.emplace_back(name, *l);
  return out;
}

int32_t countOf(const char* protocol, std::string_view section) {
  return guarded<int32_t>(0, [&]() -> int32_t {
    if (!protocol) return 0;
    auto p = store().read(protocol);
    return p ? static_cast<int32_t>(links(*p, section).size()) : 0;
  });
}

// A null output is simply left out. The buffers must come filled with blanks, because their room
// is measured with strlen: one that starts with a NUL has room 0 and receives nothing.
void answer(const std::pair<std::string, Link>& entry, char* name, char* text, int32_t* level, double* value) {
  if (name) outside::writeNulInside(name, entry.first);
  if (text) outside::writeNulInside(text, entry.second.text);
  if (level) *level = entry.second.level;
  if (value) *value = entry.second.value;
}

int16_t getAt(const char* protocol, std::string_view section, int16_t index, char* name, char* text,
              int32_t* level, double* value) {
  return guarded<int16_t>(0, [&]() -> int16_t {
    if (!protocol) return 0;
    auto p = store().read(protocol);
    if (!p) return 0;
    const auto all = links(*p, section);
    // The test for values below 1 comes first, so a negative index never reaches the unsigned
    // cast.
    if (index < 1 || static_cast<size_t>(index) > all.size()) return 0;
    answer(all[static_cast<size_t>(index) - 1], name, text, level, value);
    return 1;
  });
}

int16_t setLink(const char* protocol, std::string_view section, const char* name, const char* text, int32_t level,
                double value) {
  return guarded<int16_t>(0, [&]() -> int16_t {
    if (!protocol || !name || !text) return 0;
    // Setting replaces the whole entry and always enables it: a link that was disabled comes back
    // enabled, with the new level and value.
    const Link l{true, level, value, text};
    return store().update(protocol, [&](Protocol& p) {
      p.put(section, name, l.format());
      return true;
    }) ? 1 : 0;
  });
}

// Changes one link of a variable; 0 when there is none.
template <class F>
int16_t changeLink(const char* protocol, std::string_view section, const char* name, F&& change) {
  return guarded<int16_t>(0, [&]() -> int16_t {
    if (!protocol || !name) return 0;
    return store().update(protocol, [&](Protocol& p) {
      const std::string* text = p.get(section, name);
      // Parsed into a copy, so the put below may replace the stored text that the pointer refers
      // to. A missing or unreadable entry returns false, and the function answers 0.
      auto l = text ? Link::parse(*text) : std::nullopt;
      if (!l) return false;
      change(*l);
      p.put(section, name, l->format());
      return true;
    }) ? 1 : 0;
  });
}

int16_t deleteLink(const char* protocol, std::string_view section, const char* name) {
  return guarded<int16_t>(0, [&]() -> int16_t {
    if (!protocol || !name) return 0;
    // The result of remove is passed on, so deleting a link that isn't there answers 0.
    return store().update(protocol, [&](Protocol& p) { return p.remove(section, name); }) ? 1 : 0;
  });
}

// Distinct calculations of the links of the sections, each followed by ";".
int16_t parentList(const char* protocol, std::vector<std::string_view> sections, bool enabledOnly, char* list) {
  return guarded<int16_t>(0, [&]() -> int16_t {
    if (!protocol || !list) return 0;
    auto p = store().read(protocol);
    if (!p) return 0;
    std::vector<std::string> parents;
    for (auto section : sections)
      for (const auto& [name, l] : links(*p, section)) {
        // Filtered per link, before the search for duplicates: a calculation with one disabled and
        // one enabled link is still listed.
        if (enabledOnly && !l.enabled) continue;
        bool known = false;
        // Compared without case; the spelling met first is the one listed, and the order is that
        // of the sections and their entries.
        for (const auto& q : parents) known = known || xavcomm::namesEqual(q, l.parent());
        if (!known) parents.push_back(l.parent());
      }
    std::string text;
    for (const auto& q : parents) text += q + ";";
    // A list longer than the room is cut without a NUL, and the answer is still 1.
    outside::writeNulInside(list, text);
    return 1;
  });
}

}  // namespace

extern "C" {

int32_t Link_CreateUniquePID(const char* protocol, char* pid) {
  return guarded<int32_t>(0, [&]() -> int32_t {
    if (!protocol || !pid) return 0;
    auto s = store();
    auto p = s.read(protocol);
    if (!p) return 0;
    std::string id = p->value(kInfo, "PID");
    if (id.empty()) {
      // The name is reserved before the update starts; it goes unused when the check inside finds
      // an id already there.
      auto reserved = s.reserveName();
      if (!reserved) return 0;
      // Another process may have made the id meanwhile: the first one stays.
      s.update(protocol, [&](Protocol& q) {
        if (!q.value(kInfo, "PID").empty()) return false;
        q.put(kInfo, "PID", *reserved);
        return true;
      });
      // Read back rather than taken from the reserved name, because another process's id may be
      // the one that stayed. If the protocol is gone by now, the empty default leads to the answer
      // 0.
      id = s.read(protocol).value_or(Protocol{}).value(kInfo, "PID");
      if (id.empty()) return 0;
    }
    outside::writeNulInside(pid, id);
    return 1;
  });
}

int32_t Link_GetLinksFromCount(const char* protocol) { return countOf(protocol, kFrom); }

int16_t Link_GetLinkFrom(const char* protocol, int16_t index, char* name, char* text, int32_t* level, double* value) {
  return getAt(protocol, kFrom, index, name, text, level, value);
}

int16_t Link_GetLinkFrom2(const char* protocol, const char* name, char* text, int32_t* level, double* value) {
  return guarded<int16_t>(0, [&]() -> int16_t {
    if (!protocol || !name) return 0;
    auto p = store().read(protocol);
    if (!p) return 0;
    // Searches the parsed links rather than the raw entry, so an entry that is no link is not
    // found here either.
    for (const auto& entry : links(*p, kFrom))
      if (xavcomm::namesEqual(entry.first, name)) {
        answer(entry, nullptr, text, level, value);
        return 1;
      }
    return 0;
  });
}

int16_t Link_SetLinkFrom(const char* protocol, const char* name, const char* source, int32_t level, double value) {
  return setLink(protocol, kFrom, name, source, level, value);
}

int16_t Link_EnableLinkFrom(const char* protocol, const char* name, int16_t enable) {
  // Any non-zero value enables; level, value and text stay as stored.
  return changeLink(protocol, kFrom, name, [&](Link& l) { l.enabled = enable != 0; });
}

int16_t Link_SetLevelLinkFrom(const char* protocol, const char* name, int32_t level) {
  return changeLink(protocol, kFrom, name, [&](Link& l) { l.level = level; });
}

int16_t Link_DeleteLinkFrom(const char* protocol, const char* name) { return deleteLink(protocol, kFrom, name); }

int16_t Link_GetLinkFromParentList(const char* protocol, char* list) {
  return parentList(protocol, {kFrom}, false, list);
}

int16_t Link_GetLinkFromParentList2(const char* protocol, char* list) {
  return parentList(protocol, {kFrom}, true, list);
}

int16_t Link_GetParentsList(const char* protocol, char* list) {
  return parentList(protocol, {kFrom, kTo}, false, list);
}

int32_t Link_ExistTorqvaneGetLinks(const char* protocol) {
  return guarded<int32_t>(0, [&]() -> int32_t {
    if (!protocol) return 0;
    auto p = store().read(protocol);
    if (!p) return 0;
    // Only links from other calculations count, and the first enabled one settles the answer.
    for (const auto& [name, l] : links(*p, kFrom))
      if (l.enabled) return 1;
    return 0;
  });
}

int32_t Link_GetLinksToCount(const char* protocol) { return countOf(protocol, kTo); }

int16_t Link_GetLinkTo(const char* protocol, int16_t index, char* name, char* text, int32_t* level, double* value) {
  return getAt(protocol, kTo, index, name, text, level, value);
}

int16_t Link_SetLinkTo(const char* protocol, const char* name, const char* target, int32_t level, double value) {
  return setLink(protocol, kTo, name, target, level, value);
}

int16_t Link_DeleteLinkTo(const char* protocol, const char* name) { return deleteLink(protocol, kTo, name); }

int32_t Link_Translate(const char* protocol, const char* from, const char* to) {
  return guarded<int32_t>(0, [&]() -> int32_t {
    if (!protocol || !from || !to) return 0;
    int32_t changed = 0;
    store().update(protocol, [&](Protocol& p) {
      for (auto section : {kFrom, kTo})
        for (auto& [name, l] : links(p, section)) {
          if (!xavcomm::namesEqual(l.parent(), from)) continue;
          // Cuts by the length of the stored name and keeps the rest from "|" on: renaming gear7
          // to GEAR9 turns "GEAR7|d_a" into "GEAR9|d_a".
          l.text = std::string(to) + l.text.substr(l.parent().size());
          p.put(section, name, l.format());
          ++changed;
        }
      // With no matching link the callback reports that nothing changed.
      return changed > 0;
    });
    return changed;
  });
}

}  // extern "C"
