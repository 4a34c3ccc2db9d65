// Shaft protocols of any text, as a host or a calculation file hands them over: the whole text
// replaces a protocol (what opening a .cal file does), the shaft is loaded from it, checked and
// calculated, saved into a second protocol and loaded again from there.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "forms/app.h"
#include "forms/runtime.h"
#include "shaft/calculation.h"
#include "shaft/graphs.h"
#include "shaft/shaft_model.h"
#include "shaft/shaft_storage.h"
#include "calc_protocols.h"
#include "shell/common.h"
#include "shell/multimsg.h"
#include "shell/protocol.h"
#include "win/testing.h"

namespace {

struct Session {
  Session() {
    forms::App().SetEXEName("rotacalc");
    root.copyFromInstall("bin/rotacalc.lng");
    root.copyFromInstall("bin/calc.lng");
    root.copyFromInstall("tools");
    Common::GlobalQuiet = true;
    MultiMsg::LoadMessages();
  }
  forms::Runtime runtime;   // made first: the forms and the program's name live in it
  win::test::TempRoot root;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Session session;
  std::string text(reinterpret_cast<const char*>(data), size);
  std::string stored = "FUZZ", again = "FUZZ2";
  Protocol::OpenProtocol(stored);
  if (Protocol::SetWholeProtocol(stored, text + std::string(1, '\0')) != 1) return 0;
  if (!fuzzcalc::CountsWithinReach(stored)) return 0;

  CalcMessages messages;
  ShaftModel model;
  if (!fuzzcalc::RunStep([&] { return GlobalHridel::LoadShaftFromProtocol(stored, model, 0, messages); })) return 0;
  ShaftResults results;
  fuzzcalc::RunStep([&] { return Vypocet::CheckInput(model, messages) && Vypocet::Calculate(model, results, messages); });
  Protocol::OpenProtocol(again);
  GlobalHridel::SaveShaftToProtocol(again, model, results, ShaftGraphs{}, 0);
  ShaftModel reloaded;
  if (!fuzzcalc::RunStep([&] { return GlobalHridel::LoadShaftFromProtocol(again, reloaded, 0, messages); }))
    std::abort();   // saved, yet no shaft
  if (reloaded.OuterCount != model.OuterCount) std::abort();
  Protocol::EraseProtocol(again);
  return 0;
}
