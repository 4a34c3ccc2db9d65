// The core's message service behind the XavString slot table: the loaded message files by
// handle (slots are appended and never reused) and the buffer of the "not found" text.
#pragma once

#include "common/xavstring.h"
#include "mfc/collections.h"

class CTQMessageFile;

class CTQXavString final : public XavString {
 public:
  // Registers the service under "XavString".
  CTQXavString();
  // Deletes every loaded message file.
  ~CTQXavString() override;

  int loadMessageFile(const char* path) override;
  int unloadMessageFile(int handle) override;
  int getMessage(int handle, int number, const char** text) override;

 private:
  CArray<CTQMessageFile*, CTQMessageFile*> m_files;
  char m_notFound[32];
};
