// The core's service registry in a test's process: bound to the common library's service hooks
// before the test and swept after it, with the host's editor fresh and every drawing closed.
#pragma once

#include "cad/commandline.h"
#include "cad/documents.h"
#include "common/moduleapp.h"
#include "core/registry.h"

namespace testsupport {

// The host's editor fresh and the core's registry behind the common library's hooks.
inline void bindServiceRegistry() {
  cad::resetEditorState();
  tqAddSrvToList = TQAddSrvToList;
  tqGetSrv = TQGetSrv;
  tqDelSrvFromList = TQDelSrvFromList;
}

// The registered services deleted, the hooks unbound, every drawing closed, the editor fresh.
inline void releaseServiceRegistry() {
  tqSweepServiceRegistry();
  tqAddSrvToList = nullptr;
  tqGetSrv = nullptr;
  tqDelSrvFromList = nullptr;
  cad::closeAllDocuments();
  cad::resetEditorState();
}

}  // namespace testsupport
