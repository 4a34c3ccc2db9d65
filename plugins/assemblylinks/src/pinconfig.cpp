// Pin settings: the six "Modelling" keys, read through the kernel host service. A key the
// configuration lacks keeps the module's default.
#include "pinconfig.h"

#include "cad/commands.h"
#include "cad/resbuf.h"
#include "pins/cpin.h"
#include "solidlinkapp.h"

namespace {

// Carries the pin settings from the core configuration to CPin and to the module's clone switch. A
// change of pinDraw is written to the profile first; applyPinConfig then reads the keys again and
// a regeneration redraws the drawing. The switch command and PinsVisibleScope both follow that
// order.
constexpr const char* kSection = "Modelling";

int readPinDraw() {
  int draw = 1;
  // Without a kernel service the pins count as shown, so PinsVisibleScope leaves everything alone.
  if (TQKernelRxSrv* kernel = slKernel()) kernel->getProfileBool(kSection, "pinDraw", &draw);
  return draw;
}

void writePinDraw(int draw) {
  if (TQKernelRxSrv* kernel = slKernel()) kernel->writeProfileBool(kSection, "pinDraw", draw);
}

void regen() { acedCommand(RTSTR, "_regen", RTNONE); }

}  // namespace

void applyPinConfig() {
  const CPin::Config defaults;
  double factor3d = defaults.pinFactor3d, factor2d = defaults.pinFactor2d;
  double arrowSide = defaults.pinArrowSideFactor;
  int draw = defaults.pinDraw ? 1 : 0, color = defaults.pinColor, cloneOn = 1;
  if (TQKernelRxSrv* kernel = slKernel()) {
    kernel->getProfileDist(kSection, "pinFactor3d", &factor3d);
    kernel->getProfileDist(kSection, "pinFactor2d", &factor2d);
    kernel->getProfileBool(kSection, "pinDraw", &draw);
    kernel->getProfileInt(kSection, "pinColor", &color);
    kernel->getProfileDist(kSection, "pinArrowSideFactor", &arrowSide);
    kernel->getProfileBool(kSection, "isCloneReactorOn", &cloneOn);
  }
  solidlinkApp().cloneLinksEnabled = cloneOn;
  CPin::SetConfig(draw != 0, color, factor3d, factor2d, arrowSide);
}

void cmdPinOnOff() {
  writePinDraw(readPinDraw() ? 0 : 1);
  applyPinConfig();
  regen();
}

PinsVisibleScope::PinsVisibleScope() : m_entryDraw(readPinDraw()) {
  // With pins already shown, neither end of the scope writes or regenerates; a scope nested in
  // another therefore leaves the hiding to the outer one.
  if (m_entryDraw) return;
  writePinDraw(1);
  applyPinConfig();
  regen();
}

PinsVisibleScope::~PinsVisibleScope() {
  if (m_entryDraw) return;
  writePinDraw(m_entryDraw);
  applyPinConfig();
  regen();
}
