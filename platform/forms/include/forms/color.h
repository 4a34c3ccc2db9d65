// Colours as the forms runtime keeps them: 0x00BBGGRR values (RGB(255,0,0) is &HFF), system
// colours &H800000nn resolved through a fixed table (classic Windows scheme), QBColor.
#pragma once

#include <cstdint>

namespace forms {

using Color = uint32_t;

constexpr Color(RGB)(int r, int g, int b) {  // the parentheses keep a window RGB macro out
  return static_cast<Color>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr int RedOf(Color c) { return static_cast<int>(c & 0xFF); }
constexpr int GreenOf(Color c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int BlueOf(Color c) { return static_cast<int>((c >> 16) & 0xFF); }

constexpr Color vbBlack = 0x000000;
constexpr Color vbRed = 0x0000FF;
constexpr Color vbGreen = 0x00FF00;
constexpr Color vbYellow = 0x00FFFF;
constexpr Color vbBlue = 0xFF0000;
constexpr Color vbMagenta = 0xFF00FF;
constexpr Color vbCyan = 0xFFFF00;
constexpr Color vbWhite = 0xFFFFFF;

// System colours.
constexpr Color vbScrollBars = 0x80000000;
constexpr Color vbDesktop = 0x80000001;
constexpr Color vbActiveTitleBar = 0x80000002;
constexpr Color vbMenuBar = 0x80000004;
constexpr Color vbWindowBackground = 0x80000005;
constexpr Color vbWindowFrame = 0x80000006;
constexpr Color vbMenuText = 0x80000007;
constexpr Color vbWindowText = 0x80000008;
constexpr Color vbTitleBarText = 0x80000009;
constexpr Color vbHighlight = 0x8000000D;
constexpr Color vbHighlightText = 0x8000000E;
constexpr Color vbButtonFace = 0x8000000F;
constexpr Color vbButtonShadow = 0x80000010;
constexpr Color vbGrayText = 0x80000011;
constexpr Color vbButtonText = 0x80000012;
constexpr Color vb3DHighlight = 0x80000014;
constexpr Color vbInfoText = 0x80000017;
constexpr Color vbInfoBackground = 0x80000018;

// The pixel value of a colour (system colours looked up, others masked to 24 bits).
Color ResolveColor(Color c);
// The 16 QuickBasic colours.
Color QBColor(int index);

}  // namespace forms
