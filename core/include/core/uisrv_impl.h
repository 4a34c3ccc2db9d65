// CTQUISrv: the core's implementation of the interaction service TQUISrv, and the per-document
// input state it keeps (armed initget values, the last unhandled keyword, the running drag).
#pragma once

#include "common/uisrv.h"

class AcApDocument;

// One record per open drawing, made on first use and dropped when the drawing is destroyed.
struct CTQUIDocState {
  CString m_keywords;
  CString m_lastKeyword;
  int m_initFlags = 0;
  int m_dragKind = 0;
  CTQPoint3d m_dragBase;
  CTQPoint3d m_dragLast;
  CTQMatrix3d m_dragMatrix;
  int m_rubberBand = 1;
  int m_firstSample = 1;
  double m_scaleRef = 0.0;
  int m_dragRedrawMode = -1;
  CTQPoint3d m_dragRefDir{1, 0, 0};
  TQDragCallback m_dragCallback = nullptr;
};

// The keyword list of a specification ("Yes/<No>" gives "Yes  No "; the text after "=" is shown
// only); the default index is set only when the specification marks one with "<".
CString tqParseKeywordSpec(const char* spec, int* defaultIndex);
// Number of the option whose keyword equals the input (without case), else the default, else 0.
int tqMatchKeyword(const char* input, const char* spec);

// The prompt format with the specification in place of its first "%s" ("%%" gives "%"); other
// conversions stay as text.
CString tqFormatWithSpec(const char* format, const char* spec);

class CTQUISrv : public TQUISrv {
 public:
  // Registers the service under "TQUISrv".
  CTQUISrv();

  // The record of the host's current document (made on first use).
  static CTQUIDocState& docData();
  // Number of documents that have a record.
  static int docStateCount();

  int entSel(const char* prompt, CTQEntity** out, ads_point pickPoint) override;
  int nentSelP(const char* prompt, CTQEntity** out, ads_point pickPoint, CTQMatrix3d* xform,
               resbuf** containers) override;
  resbuf* nentSelPSegment(const char* prompt) override;
  int initGet(int flags, const char* keywords) override;
  int getLastKeyword(CString* out) override;
  int getPoint(const ads_point base, const char* prompt, ads_point out, int corner) override;
  int getPointNoBase(const char* prompt, ads_point out) override;
  int getPointEx(const double* base, const char* prompt, ads_point out, int corner) override;
  int getRelativePoint(const ads_point base, ads_point out) override;
  int getRelativePointFrom(ads_point out) override;
  int getPolarPoint(ads_point out) override;
  int getIntersectionPoint(ads_point out) override;
  int getMidPoint(ads_point out) override;
  int getDist(const ads_point base, const char* prompt, double* out, const char* menuSection) override;
  int getDistNoBase(const char* prompt, double* out, const char* menuSection) override;
  int getAngle(const ads_point base, const char* prompt, double* out, const char* menuSection) override;
  int getAngleNoBase(const char* prompt, double* out, const char* menuSection) override;
  int invokePointKeyword(const char* keyword, ads_point out) override;
  int redrawSS(const ads_name ss, int mode) override;
  int dragObjects(int kind, const char* prompt, const char* keywordSpec, CTQSelectionSet* set,
                  const ads_point base, ads_point result, int* keywordIndex, int rubberBand) override;
  int dragGen(int kind, const char* prompt, const char* keywordSpec, const ads_name ss, const ads_point base,
              ads_point result, int* keywordIndex, int rubberBand) override;
  void setDragScaleRef(double reference) override;
  void setDragMode(int redrawMode) override;
  void setDragRefDirection(const CTQPoint3d& direction) override;
  int updateDisplay() override;
  int getKword(const char* promptFormat, const char* keywordSpec, int* index, const char* toolbarText,
               const char* toolbarKeywords, int hideFlag) override;
  int matchKeyword(const char* input, const char* keywordSpec) override;
  void parseKeywordPrompt(const char* keywordSpec, CString* keywords, int* defaultIndex) override;
  int askYesNo(const char* text) override;
  int selectFromList(const CStringList& items, const char* caption, const char* label, int* index,
                     CString* text) override;
  int chooseScale(const char* caption, double current, double* out) override;
  int getString(const char* prompt, CString* out) override;
  int setProgressMeter() override;
  int setProgressMeterPos(int position) override;
  void restoreStatusBar() override;
  int editStringMap(const char* title, const char* keyHeading, const char* valueHeading, CStringList* keys,
                    CStringList* values, const CArray<int, int>* editFlags) override;
  int editAttributes(CTQBlock* reference, int filter) override;
  void setDragCallback(TQDragCallback callback) override;
  int getStringRt(const char* prompt, CString* out) override;
  void setNextListOption(int option) override;

 private:
  // "Value must be positive and nonzero.": a size of nothing, or a value the prompt's flags refuse.
  static constexpr int kMsgSizeNotZero = 132;
  // Distance (angle = 0) or angle (angle = 1) typed as text or shown by points; a value the
  // prompt's RSG_NOZERO / RSG_NONEG refuse is asked again, however it was given.
  int getValue(int angle, const double* base, const char* prompt, double* out, const char* menuSection);
};
