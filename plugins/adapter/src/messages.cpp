// "TQMessageSrv": message files of host applications, one table entry each. A handle is the
// entry's index; an unloaded entry stays empty, so handles are never given out twice.
#include <cstdio>

#include "services_impl.h"

namespace {

// The text of a missing number, shared by every file; the next miss overwrites it.
char gNotFound[43];

}  // namespace

int MessageRxSrv::loadMessageFile(const char* path) {
  const std::string wanted = path ? path : "";
  for (size_t i = 0; i < m_files.size(); ++i)
    if (m_files[i] && m_files[i]->path() == wanted) return static_cast<int>(i);
  auto file = std::make_unique<CTQMessageFile>();
  if (!file->load(wanted.c_str())) return -1;
  m_files.push_back(std::move(file));
  return static_cast<int>(m_files.size()) - 1;
}

int MessageRxSrv::unloadMessageFile(int handle) {
  if (handle < 0 || handle >= static_cast<int>(m_files.size())) return 0;
  m_files[handle].reset();
  return 1;
}

int MessageRxSrv::getMessage(int handle, int number, const char** text) {
  if (handle < 0 || handle >= static_cast<int>(m_files.size()) || !m_files[handle]) return 0;
  const char* found = m_files[handle]->lookup(number);
  if (!found) {
    std::snprintf(gNotFound, sizeof gNotFound, "Msg no. %d not found", number);
    found = gNotFound;
  }
  if (text) *text = found;
  return 1;
}
