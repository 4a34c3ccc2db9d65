// The beam's readers on any bytes: the bytes as a beam protocol (loaded over the section library,
// calculated, saved into a second protocol and loaded again), as a section-type menu file and as
// a standard-section data file the section library reads.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "beam/beam_model.h"
#include "beam/beam_storage.h"
#include "beam/calculation.h"
#include "beam/multicbf.h"
#include "beam/section_library.h"
#include "forms/app.h"
#include "forms/controls.h"
#include "forms/form.h"
#include "forms/runtime.h"
#include "calc_protocols.h"
#include "shell/common.h"
#include "shell/multimsg.h"
#include "shell/protocol.h"
#include "shell/xavcbf.h"
#include "win/paths.h"
#include "win/testing.h"

namespace {

class QuietMessages : public BeamMessages {
 public:
  std::string Text(int) override { return {}; }
  void Warning(int, const std::string&) override {}
  void InputError(int, int, const std::string&) override {}
};

struct Session {
  Session() : form("frmMain"), combo(form, "cboSections") {
    forms::App().SetEXEName("beam");
    root.copyFromInstall("bin/beam.lng");
    root.copyFromInstall("bin/calc.lng");
    root.copyFromInstall("tools");
    root.write("data/.keep", "");
    Common::GlobalQuiet = true;
    MultiMsg::LoadMessages();
    XavCBF::InitData(Common::GlobalDataHandle, 0);
  }
  forms::Runtime runtime;   // made first: the forms and the program's name live in it
  win::test::TempRoot root;
  forms::Form form;
  forms::ComboBox combo;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Session session;
  const std::string bytes(reinterpret_cast<const char*>(data), size);

  // The bytes as a standard-section data file and as a menu file of the database.
  session.root.write("data/fuzz.cbf", bytes);
  SectionLibrary sections;
  sections.SetDataFile(session.root.native("data/fuzz.cbf"));
  for (int row = 0; row <= 2 && row <= sections.PartCount(); ++row) {
    sections.SetCurrentPart(row);
    for (int i = 0; i <= 2 && i <= sections.VarCount(); ++i) {
      (void)sections.VarValue(i);
      (void)sections.VarUnit(i);
    }
    (void)sections.CurrentPartKey();
  }
  session.root.write("data/MENU.000", bytes);
  int entries = 0;
  session.combo.Clear();
  MultiCBF::ReadMenuSection(session.combo, "[PROFIL]", session.root.native("data/MENU.000"), entries, "XavData|");
  MultiCBF::ResetMenu();

  // The bytes as a beam protocol.
  std::string stored = "BEAMFUZZ", again = "BEAMFUZZ2";
  Protocol::OpenProtocol(stored);
  if (Protocol::SetWholeProtocol(stored, bytes + std::string(1, '\0')) != 1) return 0;
  if (!fuzzcalc::CountsWithinReach(stored)) return 0;
  BeamModel model;
  model.Unit = "mm";
  if (!fuzzcalc::RunStep([&] {
        BeamGlb::LoadBeamFromProtocol(stored, model, sections, {"Steel", nullptr});
        return true;
      }))
    return 0;
  QuietMessages messages;
  fuzzcalc::RunStep([&] {
    return Vypocet::ComputeAbsolutePositions(model, messages, false) && Vypocet::CheckBeamInput(model, messages) &&
           Vypocet::CalculateBeam(model, messages);
  });
  Protocol::OpenProtocol(again);
  BeamGlb::SaveBeamToProtocol(again, model, sections, 0);
  BeamModel reloaded;
  reloaded.Unit = "mm";
  if (!fuzzcalc::RunStep([&] {
        BeamGlb::LoadBeamFromProtocol(again, reloaded, sections, {"Steel", nullptr});
        return true;
      }))
    std::abort();   // saved, yet unreadable
  if (reloaded.ElementCount() != model.ElementCount()) std::abort();   // saved, yet another beam
  Protocol::EraseProtocol(again);
  return 0;
}
