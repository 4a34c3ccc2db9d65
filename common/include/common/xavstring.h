// XavString: the message service of the core module as every module sees it, registered as
// "XavString". It loads message files (".msg", one per module), hands out a small integer handle
// per file and answers message texts by number. The operations are the service's slot table;
// the core module holds the implementation (so every module can call it through the registry).
#pragma once

#include "common/moduleapp.h"

class XavString : public CTQSrv {
 public:
  // The handle of the file: the slot already holding this exact path when it was loaded
  // successfully, else a new slot (also for a file that cannot be opened or parsed: its texts
  // then read "MsgFile is not valid ").
  virtual int loadMessageFile(const char* path) = 0;                        // slot 1
  // Deletes the file of a handle; the handle stays taken. 0 for a handle outside the table.
  virtual int unloadMessageFile(int handle) = 0;                            // slot 2
  // The text of a message number (borrowed; valid until the file is unloaded): the stored text,
  // "MsgFile is not valid ", or "Msg no. <n> not found" (one buffer, overwritten by the next
  // miss). 0 for a handle outside the table or an unloaded slot.
  virtual int getMessage(int handle, int number, const char** text) = 0;    // slot 3
};
