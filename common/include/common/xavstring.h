// XavString: the message service of the core module, registered as "XavString". It loads message
// files (".msg", one per module), hands out a small integer handle per file and answers message
// texts by number. Modules reach it through the registry; the core builds and owns the object.
#pragma once

#include "common/moduleapp.h"
#include "mfc/collections.h"

class CTQMessageFile;

class XavString : public CTQSrv {
 public:
  // Registers the service under "XavString".
  XavString();
  // Deletes every loaded message file.
  ~XavString() override;

  // The handle of the file: the slot already holding this exact path when it was loaded
  // successfully, else a new slot (also for a file that cannot be opened or parsed: its texts
  // then read "MsgFile is not valid ").
  virtual int loadMessageFile(const char* path);                    // slot 1
  // Deletes the file of a handle; the handle stays taken. 0 for a handle outside the table.
  virtual int unloadMessageFile(int handle);                        // slot 2
  // The text of a message number (borrowed; valid until the file is unloaded): the stored text,
  // "MsgFile is not valid ", or "Msg no. <n> not found" (one buffer, overwritten by the next
  // miss). 0 for a handle outside the table or an unloaded slot.
  virtual int getMessage(int handle, int number, const char** text);  // slot 3

 private:
  CArray<CTQMessageFile*, CTQMessageFile*> m_files;
  char m_notFound[32];
};
