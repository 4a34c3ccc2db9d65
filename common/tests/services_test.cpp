// The service interfaces other modules call through the core's registry: every operation sits
// at the slot its callers use (slot 0 setActive, then the operations in order). The slot of a
// virtual function is read from its member pointer (the Itanium C++ ABI stores one more than
// the byte offset in the table); CTQSrv's table holds setActive and the two destructor entries.
#include <cstdint>
#include <cstring>

#include <gtest/gtest.h>

#include "common/optbarsrv.h"
#include "common/pbomsrv.h"
#include "common/rhsrv.h"

namespace {

template <class Member>
int slotOf(Member member) {
  static_assert(sizeof(Member) == 2 * sizeof(void*), "a member-function pointer of the Itanium ABI");
  std::uintptr_t raw = 0;
  std::memcpy(&raw, &member, sizeof raw);
  if ((raw & 1) == 0) return -1;   // not virtual
  const int index = static_cast<int>((raw - 1) / sizeof(void*));
  return index == 0 ? 0 : index - 2;
}

}  // namespace

TEST(ServiceSlotsTest, OperationsSitAtTheSlotsTheirCallersUse) {
  struct Row {
    const char* name;
    int slot;
    int expected;
  } rows[] = {
      {"CTQSrv::setActive", slotOf(&CTQSrv::setActive), 0},                           // 1
      {"OptbarSrv::showForCommand", slotOf(&OptbarSrv::showForCommand), 1},           // 2
      {"OptbarSrv::showMenuForPrompt", slotOf(&OptbarSrv::showMenuForPrompt), 2},     // 3
      {"OptbarSrv::hide", slotOf(&OptbarSrv::hide), 3},                               // 4
      {"OptbarSrv::setValue", slotOf(&OptbarSrv::setValue), 4},                       // 5
      {"TQRhSrv::reserved1", slotOf(&TQRhSrv::reserved1), 1},                         // 6
      {"TQRhSrv::convertInfo", slotOf(&TQRhSrv::convertInfo), 2},                     // 7
      {"TQRhSrv::runRequest", slotOf(&TQRhSrv::runRequest), 3},                       // 8
      {"TQRhSrv::getFormatFolder", slotOf(&TQRhSrv::getFormatFolder), 4},             // 9
      {"TQPBOMSrv::processRequest", slotOf(&TQPBOMSrv::processRequest), 1},           // 10
      {"TQPBOMSrv::mirrorBalloons", slotOf(&TQPBOMSrv::mirrorBalloons), 2},           // 11
      {"TQPBOMSrv::findPartReference", slotOf(&TQPBOMSrv::findPartReference), 3},     // 12
      {"TQPBOMSrv::replacePartReference", slotOf(&TQPBOMSrv::replacePartReference), 4},  // 13
      {"TQPBOMSrv::updateRowsForObjects", slotOf(&TQPBOMSrv::updateRowsForObjects), 5},  // 14
      {"TQPBOMSrv::relinkRows", slotOf(&TQPBOMSrv::relinkRows), 6},                   // 15
  };
  for (const Row& row : rows) EXPECT_EQ(row.slot, row.expected) << row.name;
}
