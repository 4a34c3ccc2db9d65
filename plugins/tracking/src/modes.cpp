// The tracker's settings: the stored modes and the locator's mode in the core's configuration,
// switching modes with Tab, the hotkeys that toggle single settings, and the status text.
#include <cstdio>

#include "cad/input.h"
#include "common/kernelsrv.h"
#include "common/moduleapp.h"
#include "common/utilssrv.h"
#include "messages.h"
#include "tracker.h"
#include "win/settingsfiles.h"

// Moves the tracker's settings between memory and the profile, and words them for display. mode_
// and currentMode_ select the profile section; loadMode fills settings_ from it, saveMode writes
// it back, and nextMode steps currentMode_ and loads again. The 3d switch is the exception: its
// value lives in the global g_pointaid3d, and settings_ holds a copy that has to be refreshed
// whenever the global changes. Message texts come back as "" when there are none, so callers can
// use them without a null test.
const char* pointaidMessage(int number) {
  CTQModuleApp* app = tqGetApp();
  const char* text = app ? app->getMessage(number) : nullptr;
  return text ? text : "";
}

namespace {

// Keys of a mode section in reading and writing order, with the setting each fills.
struct ModeKey {
  // The same table serves loadMode and saveMode, so a key added here is both read and written.
  const char* key;
  int setting;
};
// clang-format off
const ModeKey kModeKeys[] = {
    {"Int", kSetInt},     {"End", kSetEnd},     {"Cen", kSetCen},         {"Qua", kSetQua},
    {"Nea", kSetNea},     {"Mid", kSetMid},     {"ActiveAng", kSetActiveAng}, {"Per", kSetPer},
    {"Par", kSetPar},     {"Tan", kSetTan},     {"XEnts", kSetXEnts},     {"VEnts", kSetVEnts},
    {"CogEnts", kSetCogEnts}, {"Ins", kSetIns}, {"3d", kSet3d},
};
// clang-format on

// A message used as a format must hold exactly one %s and no other conversion.
bool isNameFormat(const char* format) {
  // "Mode %s, 100%%" passes, because the doubled percent sign is skipped as a pair. "%5s" fails at
  // the 5, a lone % at the end fails on the terminator, and an empty text fails with a count of 0.
  int strings = 0;
  for (const char* p = format; *p; ++p) {
    if (*p != '%') continue;
    if (p[1] == '%') {
      ++p;
      continue;
    }
    if (p[1] != 's') return false;
    ++strings;
    ++p;
  }
  return strings == 1;
}

// Mode 1 with currentMode 2 gives "PointaidMode_2"; every other mode shares the locator's section,
// whatever currentMode is.
CString sectionName(int mode, int currentMode) {
  if (mode != 1) return CString("PointaidMode_Locator");
  char text[40];
  std::snprintf(text, sizeof text, "PointaidMode_%d", currentMode);
  return CString(text);
}

}  // namespace

void CPointaidTracker::loadMode() {
  TQKernelSrv* kernel = tqKernelSrv();
  if (!kernel) return;
  const CString section = sectionName(mode_, currentMode_);
  CString name;
  if (kernel->getProfileString(section, "Name", name)) {
    // The format comes from a message file, so it is checked before acutPrintf uses it; otherwise
    // the name is printed on a line of its own.
    const char* format = pointaidMessage(6);
    if (isNameFormat(format)) acutPrintf(format, name.GetString());
    else acutPrintf("\n%s", name.GetString());
  }
  for (const ModeKey& k : kModeKeys) {
    int& target = k.setting == kSet3d ? g_pointaid3d : settings_[k.setting];
    kernel->getProfileBool(section, k.key, &target);
  }
  // The loop put the 3d key into the global only, so the copy is brought into step here.
  settings_[kSet3d] = g_pointaid3d;
  double angle = 0.0;
  if (kernel->getProfileDist(section, "Angle", &angle)) setAngleStep(angle);
}

void CPointaidTracker::saveMode() {
  // Only the numbered modes are stored; the locator's section is read by loadMode but not written
  // here.
  if (mode_ != 1) return;
  TQKernelSrv* kernel = tqKernelSrv();
  if (!kernel) return;
  win::UserStateWrites userState;  // the aid's modes are the user's: no command takes them back
  kernel->writeProfileInt("PointaidModes", "CurrentMode", currentMode_);
  kernel->writeProfileInt("PointaidModes", "CountModes", countModes_);
  const CString section = sectionName(mode_, currentMode_);
  for (const ModeKey& k : kModeKeys)
    kernel->writeProfileBool(section, k.key, k.setting == kSet3d ? g_pointaid3d : settings_[k.setting]);
  kernel->writeProfileReal(section, "Angle", angleStep_);
}

// With three modes the index runs 0, 1, 2, 0. Nothing is saved before the switch, so a caller that
// wants to keep toggled settings has to call saveMode first.
void CPointaidTracker::nextMode() {
  ++currentMode_;
  if (currentMode_ >= countModes_) currentMode_ = 0;
  loadMode();
}

// The position is an index into settings_, except that kSetClear is an action and changes no
// setting.
void CPointaidTracker::toggleHotkey(int position) {
  if (position == kSetClear) {
    clearTracking();
    return;
  }
  if (position == kSet3d) {
    g_pointaid3d = g_pointaid3d ? 0 : 1;
    settings_[kSet3d] = g_pointaid3d;
    return;
  }
  settings_[position] = settings_[position] ? 0 : 1;
}

CString CPointaidTracker::statusText() {
  std::string text = "[";
  auto word = [&](int on, int message) {
    if (on) text += std::string(pointaidMessage(message)) + ",";
  };
  word(settings_[kSetInt], 7);
  word(settings_[kSetEnd], 8);
  word(settings_[kSetCen], 9);
  word(settings_[kSetQua], 10);
  word(settings_[kSetMid], 11);
  word(settings_[kSetNea], 12);
  word(settings_[kSetIns], 13);
  // These kinds need a base point, and evaluateSnaps ignores them without one, so the text leaves
  // them out as well.
  if (basePointSet_) {
    word(settings_[kSetPer], 14);
    word(settings_[kSetTan], 15);
    word(settings_[kSetPar], 16);
    if (settings_[kSetActiveAng]) {
      TQUtilsSrv* utils = tqUtilsSrv();
      // A step of 0.7853981633974483 radians is shown as 45.00; the factor 180 / pi does the
      // conversion when the utility service is not there.
      const double degrees = utils ? utils->rad2Deg(angleStep_) : angleStep_ * 57.29577951308232;
      char angle[64];
      std::snprintf(angle, sizeof angle, "%.2f", degrees);
      text += std::string(pointaidMessage(17)) + "(" + angle + "),";
    }
  }
  word(settings_[kSetXEnts], 18);
  word(settings_[kSetVEnts], 19);
  word(settings_[kSetCogEnts], 20);
  word(g_pointaid3d, 21);
  // Every word before this one ends with a comma, so message 22 always closes the list.
  text += std::string(pointaidMessage(22)) + "]";
  return CString(text.c_str());
}
