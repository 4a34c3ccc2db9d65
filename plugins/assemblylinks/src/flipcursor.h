// The flip cursor: loaded at start when the installation has "lmflip.ani", and shown over the
// drawing while a direction is chosen.
#pragma once

class TQKernelRxSrv;

// Loads the cursor file the kernel finds in the installation (never the current folder or the
// drawing's); a missing or unreadable file leaves none.
void loadFlipCursor(TQKernelRxSrv* kernel);
void releaseFlipCursor();

// While one lives (and the cursor is loaded), the drawing's window shows the flip cursor and its
// mouse moves reach the host at (3333, 3333), far off the drawing; the window's own procedure
// comes back when it goes, whatever ended the choice. Nested ones keep the outermost in place.
class FlipCursorShown {
 public:
  FlipCursorShown();
  ~FlipCursorShown();
  FlipCursorShown(const FlipCursorShown&) = delete;
  FlipCursorShown& operator=(const FlipCursorShown&) = delete;

 private:
  bool m_placed = false;
};
