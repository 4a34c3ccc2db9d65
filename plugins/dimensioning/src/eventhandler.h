// The dimensioning module's event handler: per drawing, the host command a dimensioning command
// has requested with the system variables it runs with. While that command runs, defined layer 5
// is current, OSMODE takes the configured object snap and the variables the requested values;
// when it ends (or is cancelled) the user's values come back. At command end every dimension the
// command appended or changed is handed to the adjustments that keep its side entities in step.
#pragma once

#include <memory>

#include "cad/resbuf.h"
#include "common/docstatemap.h"
#include "common/reactors.h"
#include "mfc/cstring.h"

struct CTQDimResbufFree {
  void operator()(resbuf* list) const { acutRelRb(list); }
};

// The state of one drawing: idle (nothing expected) -> requested -> in command (the expected
// command runs) -> idle (it ended or was cancelled, or another command started, or ended while
// not a "TQ" command).
struct CTQDimDocRecord {
  std::unique_ptr<resbuf, CTQDimResbufFree> savedVariables;   // pairs: name (5005), value
  CString expectedCommand;                                    // without "_"; empty: nothing
  int savedOsmode = -1;                                       // -1: OSMODE left alone
  int watch = 1;                                              // 1: adjust at command end
  int inCommand = 0;                                          // 1 while the expected command runs
  int arcLengthPending = 0;                                   // 1: an arc length was asked of the host
  double scaleBefore = 0.0;                                   // DIMSCALE as the scale command started
  long arcLengthBefore[2] = {0, 0};                           // the last entity before it
};

class CTQDimension;

// The steps that keep a dimension's side entities in step, run on a dimension the command
// modified or appended (a copy).
class CTQDimAdjuster {
 public:
  virtual ~CTQDimAdjuster() = default;
  virtual void adjustModified(CTQDimension& dimension) = 0;
  virtual void adjustCopied(CTQDimension& dimension) = 0;
  // A command ended: the dimensions it touched follow (the settings they need can be read once);
  // the next command starts: the adjustments are over.
  virtual void beginAdjustments() {}
  virtual void endAdjustments() {}
};

class CTQDimEventHandler : public CTQAppEventHandler {
 public:
  CTQDimEventHandler();
  ~CTQDimEventHandler() override;

  int onListItem1(const ads_name name) override { return adjustCopiedDimension(name); }   // appended
  int onListItem2(const ads_name name) override { return adjustDimension(name); }         // modified
  void commandWillStart(const char* globalName) override;
  void commandEnded(const char* globalName) override;

  // The current drawing's request: the command (without "_") and the list (owned from now on; null:
  // none); what it held before is dropped.
  virtual void saveCommandVariables(const CString& command, resbuf* variables);
  // Each variable of the request takes the listed value; the list then holds the values they had
  // (an empty DIMBLK, DIMBLK1 or DIMBLK2 as "."), so that a second call gives everything back. A
  // variable the host refuses is neither changed nor restored.
  virtual void applyCommandVariables();

  // A dimension appended (copied) or modified during the command, when watching; RTNORM.
  int adjustDimension(const ads_name name);
  int adjustCopiedDimension(const ads_name name);
  void setWatch(int flag) { record().watch = flag; }
  // The watch flag on again after a command's own edits: what the command changed so far is
  // its own work and is not handed to the adjustments at its end.
  void resumeWatch();

  // The adjustments run on each dimension (null: none; not owned).
  void setAdjuster(CTQDimAdjuster* adjuster) { adjuster_ = adjuster; }

  // The record of the current drawing (made on first use).
  CTQDimDocRecord& record() { return records_.current(); }

 private:
  int adjust(const ads_name name, bool copied);

  CTQDocStateMap<CTQDimDocRecord> records_;
  CTQDimAdjuster* adjuster_ = nullptr;
};
