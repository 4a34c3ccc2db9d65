// What most dimensioning commands reach through the module's application object: its numbered
// messages, the current drawing's event handler and the watch flag around a command's own edits.
#pragma once

#include "dimapp.h"
#include "eventhandler.h"

// "No dimension selected." after a pick that found none.
inline constexpr int kMsgNoDimensionSelected = 67;

// The text of a message of the module's file; "" before the module started.
inline const char* tqDimMessage(int number) {
  CTQDimApp* app = tqDimApp();
  const char* text = app ? app->getMessage(number) : nullptr;
  return text ? text : "";
}

// The module's event handler; null before the module started.
inline CTQDimEventHandler* tqDimHandler() { return tqDimApp() ? tqDimApp()->eventHandler() : nullptr; }

// The watch flag off while a command edits dimensions itself, and on again after.
inline void tqDimWatchOff() {
  if (CTQDimEventHandler* h = tqDimHandler()) h->setWatch(0);
}
inline void tqDimWatchOn() {
  if (CTQDimEventHandler* h = tqDimHandler()) h->resumeWatch();
}
