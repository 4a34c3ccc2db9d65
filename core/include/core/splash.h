// The splash window: the installation's picture in a borderless window in the middle of the
// screen while the kernel initialises a drawing ([General] ShowSplash of the module INI).
#pragma once

#include "core/dib.h"
#include "mfc/wnd.h"

class CTQSplashWnd : public CWnd {
 public:
  CTQSplashWnd();
  ~CTQSplashWnd() override;

  CDIB dib;
  CTQDibPalette palette;

  // The picture of the kernel's splash file in a popup of its size; 0 when the picture cannot be
  // loaded or the window not made.
  BOOL create(CWnd* parent);
  // Draws the picture at the window's origin (what WM_PAINT does); answers the rows drawn.
  int paint();

  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void PostNcDestroy() override;
};

// The one splash window, null when none is shown.
CTQSplashWnd*& tqSplashWindow();
// Shows the splash (nothing when the picture is missing); hideSplash closes it.
void showSplash();
void hideSplash();
