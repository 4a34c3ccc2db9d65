// The dimensioning module's application object CTQDimApp (start-up, the registrations made at
// every drawing, the host dimension commands it runs with its own settings) and its presence
// service MeasuraSrv.
#pragma once

#include "cad/resbuf.h"
#include "common/geometry.h"
#include "common/moduleapp.h"
#include "dudezurilib.h"
#include "mfc/collections.h"

class CTQArc;
class CTQDimEventHandler;
class CTQDimension;
class CTQLine;
class CTQText;

class CTQDimApp : public CTQModuleApp {
 public:
  // The presence service; 1.
  BOOL initServices() override;
  // The event handler, the fits library's file name and help; 1.
  BOOL initApplication() override;
  // The command table and the menu group "DimensionMenu"; 1.
  BOOL onLoadDrawing() override;
  // Frees the presence service while the core still holds the registry.
  int ExitInstance() override;

  // Hands the host command (less its leading "_") and the variable list (owned from now on; null:
  // none) to the event handler, then runs it inside the calling command, one undo step with it:
  // its prompts read the user's input. When it ends (not cancelled) the command postText (null:
  // none) runs in the same step.
  void runDimCommand(const CString& command, resbuf* variables, const char* postText = nullptr);
  // runDimCommand with each answer in order as the next input of the command's prompts.
  void runDimCommandWithInputs(const CString& command, const CStringList& answers, resbuf* variables,
                               const char* postText = nullptr);

  CTQDimEventHandler* eventHandler();
  CDUDezUriLib& fitsLibrary() { return fits_; }

  // --- The text model (textmodel.cpp) ---
  // Prefix (with an opening parenthesis), symbol, and suffix (from the first "{" without a
  // stacked part, else from the first ")"); 1.
  static int splitDimensionText(const CString& text, CString& prefix, CString& symbol, CString& suffix);
  // A deviation or limit: " 0" for zero, else the host's decimal form with DIMDSEP for ".", and
  // "+" before a positive value when asked.
  static void formatDeviation(double value, CString& text, int precision, int withSign);
  // The underline erased, DIMLFAC back to the module's factor over the drawing scale, DIMCLRT
  // back to the style's, key 497's first integer 0 and key 498 gone; 1 when there was one.
  static int removeUnderline(CTQDimension& dimension);

  // --- Editing one dimension (textcommands.cpp): each picks the dimension when none is given ---
  static void setDimPrecision(int decimals);
  static void setTolPrecision(int decimals);
  // DIMJUST with DIMTIX on for the centre only; the text goes back home.
  static void setTextJustification(int justification);
  // The prefix or symbol part set, or removed when it already is that text; a changed symbol part
  // dissolves a split fit when asked.
  static void setDimensionPrefix(const CString& text, CTQDimension* dimension);
  static void setDimensionSuffix(const CString& text, CTQDimension* dimension, int dissolve);
  // The arrow block loaded from the library when it is one, then set on a picked dimension.
  static void setFirstArrow(const char* name);
  static void setSecondArrow(const char* name);
  // A changed value: the configured colour and, when configured, an underline (a former one
  // replaced), remembered under keys 497 and 498; 0 without a text to underline.
  static int markChangedValue(CTQDimension& dimension);

  // --- Picking (companions.cpp) ---
  // One pick (message 3); a dimension as a new wrapper, else 0 with nothing handed out (after
  // message 67 when the pick found no dimension; Enter or Escape end it quietly). A dimension to
  // change (toChange) on a locked layer is refused with the reason and asked again.
  static int selectDimension(CTQDimension** out, bool toChange = true);
  // Picks until a dimension or a keyword of the prompt's list; the host status (RTNORM with the
  // wrapper, RTKWORD with the keyword's index, else what ended the pick); one on a locked layer is
  // refused with the reason.
  static int selectDimensionOrKeyword(const char* prompt, CTQDimension** out, const char* keywordPrompt,
                                      int* keyword);

  // --- Companions (companions.cpp): found by their keys; a key whose entity is gone or of
  // another type is removed and there is no companion. Found wrappers belong to the caller. ---
  static CTQLine* findUnderline(CTQDimension& dimension);
  static CTQArc* findArcSymbol(CTQDimension& dimension);
  static CTQArc* findExtensionArc(CTQDimension& dimension);
  static void clearUnderlineRecord(CTQDimension& dimension);
  static void clearArcSymbolRecord(CTQDimension& dimension);
  static void clearExtensionArcRecord(CTQDimension& dimension);
  // The texts of keys 500 and 501 that exist as TEXT (else null).
  static void findToleranceTexts(CTQDimension& dimension, CTQText** upper, CTQText** lower);
  // Geometry from the dimension's text; 0 without a text in its block.
  static int getUnderlinePoints(CTQDimension& dimension, CTQPoint3d& start, CTQPoint3d& end);
  static int getArcSymbolGeometry(CTQDimension& dimension, CTQPoint3d& centre, double& radius, double& start,
                                  double& end);
  // Radius and diameter dimensions: the extension arc's new angles; 0 for other kinds.
  static int getExtensionArcGeometry(CTQDimension& dimension, CTQArc& arc, double& start, double& end);
  static void updateUnderline(CTQDimension& dimension);
  static void updateArcSymbol(CTQDimension& dimension);
  static void updateExtensionArc(CTQDimension& dimension);
  static void copyUnderline(CTQDimension& dimension);
  static void copyArcSymbol(CTQDimension& dimension);
  static void copyExtensionArc(CTQDimension& dimension);
  static void eraseToleranceTexts(CTQDimension& dimension);

  // --- Tolerances (tolerances.cpp) ---
  // The tolerance commands by kind: 0 upper, 1 lower, 2 both deviations, 3 symmetric, 4 remove,
  // 5 limit sizes.
  static void editTolerance(int kind);
  // The fit symbol's deviations or limit sizes stacked after the value when key 497 asks for
  // them; 1 done or nothing to do, 0 without a measurement.
  static int refreshFitTolerance(CTQDimension& dimension);

 private:
  CDUDezUriLib fits_;
};

// The module's application object once it has started (tqGetApp); null before.
CTQDimApp* tqDimApp();

// The presence service "MeasuraSrv": nothing looks it up; it marks that the module runs.
class MeasuraSrv : public CTQSrv {
 public:
  MeasuraSrv() { registerAs("MeasuraSrv"); }
};

// The fits library's help: the core's help at the context, when the core is there.
void tqDimHelpCallback(int context);
