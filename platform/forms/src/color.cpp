// System colour table (classic Windows scheme) and the QuickBasic colours.
#include "forms/color.h"

namespace forms {

namespace {
//                              index  colour
constexpr Color kSystem[] = {
    RGB(212, 208, 200),  // 0  scroll bars
    RGB(58, 110, 165),   // 1  desktop
    RGB(10, 36, 106),    // 2  active title bar
    RGB(128, 128, 128),  // 3  inactive title bar
    RGB(212, 208, 200),  // 4  menu bar
    RGB(255, 255, 255),  // 5  window background
    RGB(0, 0, 0),        // 6  window frame
    RGB(0, 0, 0),        // 7  menu text
    RGB(0, 0, 0),        // 8  window text
    RGB(255, 255, 255),  // 9  title bar text
    RGB(212, 208, 200),  // 10 active border
    RGB(212, 208, 200),  // 11 inactive border
    RGB(128, 128, 128),  // 12 application workspace
    RGB(10, 36, 106),    // 13 highlight
    RGB(255, 255, 255),  // 14 highlight text
    RGB(212, 208, 200),  // 15 button face
    RGB(128, 128, 128),  // 16 button shadow
    RGB(128, 128, 128),  // 17 grey text
    RGB(0, 0, 0),        // 18 button text
    RGB(212, 208, 200),  // 19 inactive caption text
    RGB(255, 255, 255),  // 20 3D highlight
    RGB(64, 64, 64),     // 21 3D dark shadow
    RGB(212, 208, 200),  // 22 3D light
    RGB(0, 0, 0),        // 23 tooltip text
    RGB(255, 255, 225),  // 24 tooltip background
};
constexpr Color kQB[16] = {
    RGB(0, 0, 0),       RGB(0, 0, 128),     RGB(0, 128, 0),     RGB(0, 128, 128),
    RGB(128, 0, 0),     RGB(128, 0, 128),   RGB(128, 128, 0),   RGB(192, 192, 192),
    RGB(128, 128, 128), RGB(0, 0, 255),     RGB(0, 255, 0),     RGB(0, 255, 255),
    RGB(255, 0, 0),     RGB(255, 0, 255),   RGB(255, 255, 0),   RGB(255, 255, 255),
};
}  // namespace

Color ResolveColor(Color c) {
  if (c & 0x80000000u) {
    unsigned index = c & 0xFFu;
    return index < sizeof kSystem / sizeof kSystem[0] ? kSystem[index] : 0;
  }
  return c & 0xFFFFFFu;
}

Color QBColor(int index) { return kQB[index & 15]; }

}  // namespace forms
