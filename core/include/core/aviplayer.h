// CTQAviPlayer: a static control that plays a video file inside itself through the media
// control interface: open (the playback window a child of the control, centred in it), start
// (play and pause in turn) and close (also when the control is destroyed).
#pragma once

#include "mfc/controls.h"
#include "win/mci.h"

class CTQAviPlayer : public CStatic {
 public:
  // Closes an open file first. 1 when the file opened; 0 (nothing open) when MCI refused it.
  int open(const char* path);
  // open, then the control repainted with its background.
  int openAndRefresh(const char* path);
  // The playback window centred in the control at the video's size (only while open).
  void centre();
  // Plays when paused, pauses when playing.
  void start();
  void close();

  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

  int playing = 0;
  HWND videoWindow = nullptr;
  MCIDEVICEID deviceId = 0;
  int isOpen = 0;
  // Where centre put the playback window, in the control's client coordinates.
  CRect videoRect;
};
