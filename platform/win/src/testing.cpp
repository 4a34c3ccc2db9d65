// Test support: temporary installation roots and the reset of process-wide state.
#include "win/testing.h"
#include "win/recorder.h"

namespace win::test {
void resetState() { recordStub("resetState"); }
TempRoot::TempRoot() { recordStub("TempRoot"); }
TempRoot::~TempRoot() = default;
std::string TempRoot::native(std::string_view) const { return {}; }
bool TempRoot::write(std::string_view, std::string_view) const { return false; }
std::string TempRoot::read(std::string_view) const { return {}; }
bool TempRoot::copyFromInstall(std::string_view) const { return false; }
}  // namespace win::test
