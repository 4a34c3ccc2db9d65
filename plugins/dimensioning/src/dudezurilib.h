// The dimensioning module's handle on the outside limits-and-fits library DuDezUri: where the
// library lies and the help callback it gets. The library is loaded on first use and kept until
// the module goes; it counts as there only when all 23 of its entry points are found. Every call
// answers the library's result (0 found or accepted), or 3 when the library is not there.
// Text answers go into buffers of stated capacity: the module never hands the library less room
// than its longest answer.
#pragma once

#include "mfc/collections.h"
#include "mfc/cstring.h"

class CDUDezUriLib {
 public:
  typedef void (*HelpCallback)(int context);
  static constexpr int kUnavailable = 3;
  // Room for the library's answers: a zone or a fit ("H7/g6") of at most 9 characters, a
  // deviation pair's zone of at most 4, the list of usual zones.
  static constexpr int kSymbolRoom = 10, kEqualRoom = 5, kListRoom = 250;

  CDUDezUriLib() = default;
  ~CDUDezUriLib();
  CDUDezUriLib(const CDUDezUriLib&) = delete;
  CDUDezUriLib& operator=(const CDUDezUriLib&) = delete;

  void setFileName(const CString& file) { fileName_ = file; }
  const CString& fileName() const { return fileName_; }
  void setHelpCallback(HelpCallback help) { help_ = help; }
  HelpCallback helpCallback() const { return help_; }

  // Loads the library when it is not loaded; 1 when it is there.
  int load();
  void unload();

  int setCurrentStandard(const char* name);
  // The length of a drawing unit in millimetres (25.4 in inch drawings): sizes and deviations of
  // the calls below are in drawing units, the library's in millimetres.
  void setUnitLength(double millimetres) { unit_ = millimetres > 0.0 ? millimetres : 1.0; }
  // The decimals a pair of the library's deviations needs in drawing units: the fewest that write
  // both exactly (whole or half micrometres in millimetres), at most four (the ten-thousandths of
  // an inch that an inch value converted from millimetres is given in).
  static int deviationDecimals(double upper, double lower);
  // Signed deviations of a zone at a nominal size.
  int getDeviations(double size, const char* symbol, double& upper, double& lower);
  // The zone and fit dialogs: the symbol in, the chosen one out (blanks taken off).
  int showDevDialog(double& size, CString& symbol);
  int showFitDialog(double& size, CString& symbol);
  // unit: 0 degrees, 1 degrees/minutes/seconds, 2 grads; deviations in that unit.
  int showAngleDevDialog(double angle, double length, int& unit, double& upper, double& lower, int& limits,
                         int& decimals);
  // The usual zones, one per item.
  int getUsualDeviations(CStringList& symbols);
  // The zone of a deviation pair at a nominal size.
  int getEqFitSymbol(double size, double upper, double lower, CString& symbol);

 private:
  void* entry(int index) const { return entries_[index]; }
  void giveHelp();

  CString fileName_ = "DUDezUri.dll";
  HelpCallback help_ = nullptr;
  double unit_ = 1.0;
  void* library_ = nullptr;
  void* entries_[23] = {};
};
