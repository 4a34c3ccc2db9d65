// The About dialog's video player over mciSendCommand.
#include "core/aviplayer.h"

#include "mfc/window.h"

// Plays a video file inside a static control through the MCI device that the open command returns.
// open() closes a device that is still open, opens the file with its video window as a child of
// this control, then lets centre() work out where the picture belongs. start() switches between
// play and pause, and close() gives the device back and resets the flags. deviceId means something
// only while isOpen is 1, so isOpen is set before centre() is called.
int CTQAviPlayer::open(const char* path) {
  if (isOpen) close();
  MCI_ANIM_OPEN_PARMS openParms{};
  openParms.lpstrElementName = path;
  openParms.dwStyle = WS_CHILD;
  openParms.hWndParent = m_hWnd;
  if (mciSendCommand(0, MCI_OPEN, MCI_OPEN_ELEMENT | MCI_ANIM_OPEN_WS | MCI_ANIM_OPEN_PARENT,
                     reinterpret_cast<DWORD_PTR>(&openParms)) != 0) {
    isOpen = 0;
    return 0;
  }
  deviceId = openParms.wDeviceID;
  isOpen = 1;
  MCI_ANIM_WINDOW_PARMS window{};
  window.nCmdShow = SW_SHOW;
  mciSendCommand(deviceId, MCI_WINDOW, MCI_ANIM_WINDOW_STATE, reinterpret_cast<DWORD_PTR>(&window));
  MCI_STATUS_PARMS status{};
  status.dwItem = MCI_ANIM_STATUS_HWND;
  mciSendCommand(deviceId, MCI_STATUS, MCI_STATUS_ITEM, reinterpret_cast<DWORD_PTR>(&status));
  videoWindow = reinterpret_cast<HWND>(status.dwReturn);
  centre();
  Invalidate(FALSE);
  UpdateWindow();
  return 1;
}

// open() returns early on failure without repainting, so the erase is requested here whatever the
// result.
int CTQAviPlayer::openAndRefresh(const char* path) {
  const int opened = open(path);
  Invalidate(TRUE);
  return opened;
}

void CTQAviPlayer::centre() {
  if (!isOpen) return;
  CRect client;
  GetClientRect(&client);
  MCI_ANIM_RECT_PARMS where{};
  mciSendCommand(deviceId, MCI_WHERE, MCI_ANIM_WHERE_DESTINATION, reinterpret_cast<DWORD_PTR>(&where));
  // MCI_WHERE reports width and height in right and bottom. A 160 x 80 video in a 200 x 100 client
  // area gets x = 20 and y = 10.
  const int width = where.rc.right, height = where.rc.bottom;
  const int x = client.right / 2 - width / 2, y = client.bottom / 2 - height / 2;
  videoRect = CRect(x, y, x + width, y + height);
}

void CTQAviPlayer::start() {
  playing = !playing;
  MCI_PLAY_PARMS play{};
  MCI_GENERIC_PARMS pause{};
  if (playing) mciSendCommand(deviceId, MCI_PLAY, 0, reinterpret_cast<DWORD_PTR>(&play));
  else mciSendCommand(deviceId, MCI_PAUSE, 0, reinterpret_cast<DWORD_PTR>(&pause));
}

void CTQAviPlayer::close() {
  MCI_GENERIC_PARMS parms{};
  if (isOpen) mciSendCommand(deviceId, MCI_CLOSE, 0, reinterpret_cast<DWORD_PTR>(&parms));
  playing = 0;
  isOpen = 0;
  videoWindow = nullptr;
  Invalidate(TRUE);
  UpdateWindow();
}

LRESULT CTQAviPlayer::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  // The device is closed while the window still exists, because close() also repaints it.
  if (msg == WM_DESTROY) close();
  return CStatic::WindowProc(msg, wParam, lParam);
}
