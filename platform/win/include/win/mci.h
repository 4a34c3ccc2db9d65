// The media control interface for video files: mciSendCommand opens an AVI file (read here:
// its frame size, frame count and frame time), gives the playback window a parent, answers
// its status and destination, plays, pauses and closes. Every command is recorded ("mci"), and
// nothing is shown. A file that is missing or no AVI file answers an error and opens nothing.
#pragma once

#include "win/types.h"

typedef UINT MCIDEVICEID;
typedef DWORD MCIERROR;

// Commands
#define MCI_OPEN 0x0803
#define MCI_CLOSE 0x0804
#define MCI_PLAY 0x0806
#define MCI_PAUSE 0x0809
#define MCI_STATUS 0x0814
#define MCI_WINDOW 0x0841
#define MCI_WHERE 0x0843

// Flags
#define MCI_OPEN_ELEMENT 0x00000200L
#define MCI_STATUS_ITEM 0x00000100L
#define MCI_ANIM_OPEN_WS 0x00010000L
#define MCI_ANIM_OPEN_PARENT 0x00020000L
#define MCI_ANIM_WINDOW_STATE 0x00040000L
#define MCI_ANIM_WHERE_DESTINATION 0x00040000L
#define MCI_ANIM_STATUS_HWND 0x00004001L

// Errors (0 is success)
#define MCIERR_INVALID_DEVICE_ID 257
#define MCIERR_FILE_NOT_FOUND 275
#define MCIERR_UNRECOGNIZED_COMMAND 261
#define MCIERR_INVALID_FILE 304
#define MCIERR_MISSING_PARAMETER 273

struct MCI_RECT {
  LONG left, top, right, bottom;
};

struct MCI_GENERIC_PARMS {
  DWORD_PTR dwCallback;
};

struct MCI_ANIM_OPEN_PARMS {
  DWORD_PTR dwCallback;
  MCIDEVICEID wDeviceID;
  LPCSTR lpstrDeviceType;
  LPCSTR lpstrElementName;
  LPCSTR lpstrAlias;
  DWORD dwStyle;
  HWND hWndParent;
};

struct MCI_ANIM_WINDOW_PARMS {
  DWORD_PTR dwCallback;
  HWND hWnd;
  UINT nCmdShow;
  LPCSTR lpstrText;
};

struct MCI_STATUS_PARMS {
  DWORD_PTR dwCallback;
  DWORD_PTR dwReturn;
  DWORD dwItem;
  DWORD dwTrack;
};

// dwReturn of MCI_WHERE with MCI_ANIM_WHERE_DESTINATION: rc is (0, 0, width, height).
struct MCI_ANIM_RECT_PARMS {
  DWORD_PTR dwCallback;
  MCI_RECT rc;
};

struct MCI_PLAY_PARMS {
  DWORD_PTR dwCallback;
  DWORD dwFrom;
  DWORD dwTo;
};

TQWIN MCIERROR mciSendCommand(MCIDEVICEID device, UINT message, DWORD_PTR flags, DWORD_PTR parameters);
