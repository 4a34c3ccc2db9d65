// Test support for the common library: value lists written and read as one line of text
// ("1001 ZELKO | 1002 { | 1070 250 | 1070 2 | 1002 }") and a fresh drawing as the working
// database with entities to hang extended data on.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "cad/database.h"
#include "cad/entlist.h"
#include "cad/resbuf.h"
#include "common/ename.h"
#include "testsupport/drawing.h"

namespace commontest {

// One item as "code value": strings as they are, integers, reals with %.15g, points "x,y,z".
inline std::string describeItem(const resbuf* item) {
  std::string text = std::to_string(item->restype);
  char number[96];
  switch (cad::groupValueKind(item->restype)) {
    case cad::RbKind::String: return text + " " + (item->resval.rstring ? item->resval.rstring : "");
    case cad::RbKind::Short: return text + " " + std::to_string(item->resval.rint);
    case cad::RbKind::Long: return text + " " + std::to_string(item->resval.rlong);
    case cad::RbKind::Real:
      std::snprintf(number, sizeof number, "%.15g", item->resval.rreal);
      return text + " " + number;
    case cad::RbKind::Point:
      std::snprintf(number, sizeof number, "%.15g,%.15g,%.15g", item->resval.rpoint[0], item->resval.rpoint[1],
                    item->resval.rpoint[2]);
      return text + " " + number;
    default: return text;
  }
}

// The chain from `item` as one line, items separated by " | ".
inline std::string describe(const resbuf* item) {
  std::string text;
  for (; item; item = item->rbnext) text += (text.empty() ? "" : " | ") + describeItem(item);
  return text;
}

// A chain from such a line (the inverse of describe).
inline resbuf* parse(std::string_view text) {
  resbuf* head = nullptr;
  resbuf** tail = &head;
  while (!text.empty()) {
    size_t bar = text.find(" | ");
    std::string item(text.substr(0, bar));
    text = bar == std::string_view::npos ? std::string_view() : text.substr(bar + 3);
    size_t blank = item.find(' ');
    int code = std::stoi(item.substr(0, blank));
    std::string value = blank == std::string::npos ? "" : item.substr(blank + 1);
    resbuf* rb = acutNewRb(code);
    switch (cad::groupValueKind(code)) {
      case cad::RbKind::String: acutNewString(value.c_str(), rb->resval.rstring); break;
      case cad::RbKind::Short: rb->resval.rint = static_cast<short>(std::stoi(value)); break;
      case cad::RbKind::Long: rb->resval.rlong = std::stol(value); break;
      case cad::RbKind::Real: rb->resval.rreal = std::stod(value); break;
      case cad::RbKind::Point:
        std::sscanf(value.c_str(), "%lf,%lf,%lf", &rb->resval.rpoint[0], &rb->resval.rpoint[1],
                    &rb->resval.rpoint[2]);
        break;
      default: break;
    }
    *tail = rb;
    tail = &rb->rbnext;
  }
  return head;
}

// A fresh drawing as the working database.
class DrawingTest : public testsupport::DrawingTest {
 protected:
  // A new line in model space.
  CTQEname makeLine(double y = 0.0) {
    const double a[3] = {0, y, 0}, b[3] = {10, y, 0};
    resbuf* list = acutBuildList(RTDXF0, "LINE", 10, a, 11, b, 0);
    ads_name name = {0, 0};
    EXPECT_EQ(acdbEntMakeX(list, name), RTNORM);
    acutRelRb(list);
    return CTQEname(name);
  }

  // The handle of an entity.
  std::string handleOf(const CTQEname& name) {
    resbuf* list = tqEntGet(name);
    std::string handle;
    for (const resbuf* rb = list; rb; rb = rb->rbnext)
      if (rb->restype == 5) handle = rb->resval.rstring;
    acutRelRb(list);
    return handle;
  }

  // The entity's extended data of one application as a line ("" when it has none).
  std::string xdataOf(const CTQEname& name, const char* app) {
    resbuf* apps = acutBuildList(RTSTR, app, RTNONE);
    resbuf* list = tqEntGetX(name, apps);
    acutRelRb(apps);
    const resbuf* marker = list;
    while (marker && marker->restype != -3) marker = marker->rbnext;
    std::string text = marker ? describe(marker->rbnext) : "";
    acutRelRb(list);
    return text;
  }
};

}  // namespace commontest
