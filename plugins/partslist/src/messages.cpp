// The module's message texts, looked up at each use.
#include "common/moduleapp.h"
#include "filing.h"

const char* tqBomMessage(int number) {
  CTQModuleApp* app = tqGetApp();
  return app ? app->getMessage(number) : "";
}
