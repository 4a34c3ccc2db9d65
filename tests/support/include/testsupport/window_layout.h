// A window's control dump (forms/dump.h) read back, and the layout rules its frames must keep:
// every control inside its frame, none over another, each input with its label and unit.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace testsupport {

// One control of a window dump: its name (with index), kind, place in its container, caption.
struct Dumped {
  std::string name, kind, text;
  double left = 0, top = 0, width = 0, height = 0;
  bool hidden = false, disabled = false;
  int depth = 0;
  std::string container;
};

inline std::vector<Dumped> ReadDump(const std::string& dump) {
  std::vector<Dumped> controls;
  std::vector<std::string> containers;
  std::istringstream in(dump);
  std::string line;
  std::getline(in, line);  // the form
  while (std::getline(in, line)) {
    Dumped c;
    const size_t start = line.find_first_not_of(' ');
    if (start == std::string::npos) continue;
    c.depth = static_cast<int>(start / 2);
    std::istringstream fields(line.substr(start));
    std::string place, size;
    fields >> c.name >> c.kind >> place >> size;
    if (std::sscanf(place.c_str(), "%lf,%lf", &c.left, &c.top) != 2 ||
      std::sscanf(size.c_str(), "%lfx%lf", &c.width, &c.height) != 2)
      continue;
    c.hidden = line.find(" hidden") != std::string::npos;
    c.disabled = line.find(" disabled") != std::string::npos;
    size_t quote = line.find(" Caption=\"");
    if (quote == std::string::npos) quote = line.find(" Text=\"");
    if (quote != std::string::npos) {
      quote = line.find('"', quote);
      c.text = line.substr(quote + 1, line.find('"', quote + 1) - quote - 1);
    }
    containers.resize(static_cast<size_t>(c.depth));
    c.container = c.depth > 1 ? containers[static_cast<size_t>(c.depth) - 1] : "";
    containers.push_back(c.name);
    controls.push_back(c);
  }
  return controls;
}

// The layout rules of a window's frames: every control inside its frame, none over another (a
// tab strip holds others on its client area), each input with a label on its row to its left (or
// just above it) unless `unlabelled` names it, each input of `withUnit` with its unit label to its
// right, and no label without a caption. A disabled text (a note) needs no label; `clipped`
// names controls the design keeps wholly outside their frame, out of sight.
inline ::testing::AssertionResult FramesLaidOut(const std::string& dump, const std::vector<std::string>& frames,
                                                const std::set<std::string>& withUnit,
                                                const std::set<std::string>& unlabelled = {},
                                                const std::set<std::string>& clipped = {}) {
  const std::vector<Dumped> all = ReadDump(dump);
  auto find = [&](const std::string& name) -> const Dumped* {
    for (const Dumped& c : all)
      if (c.name == name) return &c;
    return nullptr;
  };
  for (const std::string& name : frames) {
    const Dumped* frame = find(name);
    if (!frame) return ::testing::AssertionFailure() << "no " << name;
    std::vector<const Dumped*> inside;
    for (const Dumped& c : all)
      if (c.container == name && !c.hidden && !clipped.count(c.name)) inside.push_back(&c);
    if (inside.empty()) return ::testing::AssertionFailure() << name << " holds nothing";
    for (const Dumped* c : inside) {
      if (c->left < 0 || c->top < 0 || c->left + c->width > frame->width || c->top + c->height > frame->height)
        return ::testing::AssertionFailure() << c->name << " outside " << name;
      for (const Dumped* o : inside)
        if (o != c && c->kind != "TabStrip" && o->kind != "TabStrip" && c->left < o->left + o->width &&
            o->left < c->left + c->width && c->top < o->top + o->height && o->top < c->top + c->height)
          return ::testing::AssertionFailure() << c->name << " over " << o->name << " in " << name;
      if (c->kind == "Label" && c->text.empty()) return ::testing::AssertionFailure() << c->name << " without caption";
      if ((c->kind != "TextBox" && c->kind != "ComboBox") || c->disabled) continue;
      bool label = false, unit = false;
      const double row = c->top + c->height / 2;
      for (const Dumped* o : inside) {
        if (o->kind != "Label" || o->text.empty()) continue;
        const bool onRow = o->top <= row && row <= o->top + o->height;
        label = label || (onRow && o->left + o->width <= c->left) ||
                (o->left == c->left && o->top + o->height <= c->top && o->top + o->height > c->top - 60);
        unit = unit || (onRow && o->left >= c->left + c->width);
      }
      if (!label && !unlabelled.count(c->name))
        return ::testing::AssertionFailure() << c->name << " without its label in " << name;
      if (withUnit.count(c->name) && !unit) return ::testing::AssertionFailure() << c->name << " without its unit";
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace testsupport
