// CTQXavString: the table of loaded message files behind the handles, and the texts it answers.
#include "core/xavstring_impl.h"

#include <cstdio>
#include <cstring>

#include "common/msgfile.h"

CTQXavString::CTQXavString() : m_notFound{} { registerAs("XavString"); }

CTQXavString::~CTQXavString() {
  for (int i = 0; i < m_files.GetSize(); ++i) delete m_files[i];
  m_files.RemoveAll();
}

// The handle is the index in m_files. A file that failed to load still takes a handle but is never
// matched again, so a repeated call makes a new attempt in a new slot.
int CTQXavString::loadMessageFile(const char* path) {
  const char* wanted = path ? path : "";
  for (int i = 0; i < m_files.GetSize(); ++i) {
    CTQMessageFile* file = m_files[i];
    if (file && file->isValid() && file->path() == wanted) return i;
  }
  auto* file = new CTQMessageFile;
  file->load(wanted);
  return m_files.Add(file);
}

int CTQXavString::unloadMessageFile(int handle) {
  if (handle < 0 || handle >= m_files.GetSize()) return 0;
  delete m_files[handle];
  // The slot stays, since removing it would shift the handles after it.
  m_files[handle] = nullptr;
  return 1;
}

int CTQXavString::getMessage(int handle, int number, const char** text) {
  if (handle < 0 || handle >= m_files.GetSize() || !m_files[handle]) return 0;
  const CTQMessageFile* file = m_files[handle];
  const char* found = nullptr;
  if (!file->isValid()) {
    found = "MsgFile is not valid ";
  } else if (!(found = file->lookup(number))) {
    // The text lives in a buffer shared by all handles, so the next missing number overwrites it.
    // The call still returns 1; only a bad or unloaded handle gives 0.
    std::snprintf(m_notFound, sizeof m_notFound, "Msg no. %d not found", number);
    found = m_notFound;
  }
  if (text) *text = found;
  return 1;
}
