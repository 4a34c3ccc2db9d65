// The interaction service: its registration, the per-document input state, keyword
// specifications and keyword prompts, and strings. Its dialogs are in dialogs/uidialogs.cpp.
#include <algorithm>
#include <vector>

#include "cad/documents.h"
#include "cad/input.h"
#include "common/docstatemap.h"
#include "common/optbarsrv.h"
#include "common/tqstring.h"
#include "core/kernel.h"
#include "core/uisrv_impl.h"

namespace {

// The armed input state of each open document.
CTQDocStateMap<CTQUIDocState> gStateReactor;

}  // namespace

// The prompt format with the specification in place of its "%s" ("%%" gives "%"). Other
// conversions stay as text: a format is never handed more arguments than it has.
CString tqFormatWithSpec(const char* format, const char* spec) {
  CString out;
  if (!format) return out;
  // Only the first "%s" takes the specification: "Mode [%s] 50%% %s" with "A/B" gives "Mode [A/B]
  // 50% %s".
  bool used = false;
  for (const char* c = format; *c; ++c) {
    if (c[0] == '%' && c[1] == '%') {
      out += '%';
      ++c;
    } else if (c[0] == '%' && c[1] == 's' && !used) {
      out += spec ? spec : "";
      used = true;
      ++c;
    } else {
      out += *c;
    }
  }
  return out;
}

// Marks and hidden text become blanks one for one, so the length stays the same and the buffer is
// edited in place. "Line/Arc=2/<Circle>" keeps Line, Arc and Circle and gives default 3: n rises
// at each "/", and "=" hides what follows up to the next "/", "<" or ">". Without a "<"
// defaultIndex is not written, so the caller must set it beforehand.
CString tqParseKeywordSpec(const char* spec, int* defaultIndex) {
  CString list(spec ? spec : "");
  char* text = list.GetBuffer(list.GetLength());
  int hide = 0, n = 1;
  for (char* c = text; *c; ++c) {
    switch (*c) {
      case '=': *c = ' '; hide = 1; break;
      case '/': *c = ' '; hide = 0; ++n; break;
      case '<':
        *c = ' ';
        if (defaultIndex) *defaultIndex = n;
        hide = 0;
        break;
      case '>': *c = ' '; hide = 0; break;
      default:
        if (hide) *c = ' ';
    }
  }
  list.ReleaseBuffer(static_cast<int>(std::char_traits<char>::length(text)));
  return list;
}

// Input that matches no keyword gets the default's number, or 0 when there is no default. With
// "Line/Arc=2/<Circle>", "arc" gives 2 and "x" gives 3.
int tqMatchKeyword(const char* input, const char* spec) {
  int defaultIndex = 0;
  const CTQString list = tqParseKeywordSpec(spec, &defaultIndex);
  CStringList items;
  if (list.split(items, ' ') <= 0) return 0;
  int c = 0;
  for (POSITION pos = items.GetHeadPosition(); pos;) {
    const CString& item = items.GetNext(pos);
    if (input && item.CompareNoCase(input) == 0) return c + 1;
    // Empty items take no number; otherwise the blanks left by hidden text would shift the
    // keywords after them.
    if (!item.IsEmpty()) ++c;
  }
  return defaultIndex;
}

CTQUISrv::CTQUISrv() { registerAs("TQUISrv"); }

CTQUIDocState& CTQUISrv::docData() {
  return gStateReactor.current();
}

int CTQUISrv::docStateCount() { return gStateReactor.count(); }

int CTQUISrv::initGet(int flags, const char* keywords) {
  CTQUIDocState& state = docData();
  state.m_initFlags = flags;
  state.m_keywords = keywords ? keywords : "";
  return acedInitGet(flags, keywords);
}

// Reading consumes the keyword: it is cleared even when out is null, and a second call returns 0
// until another one is stored.
int CTQUISrv::getLastKeyword(CString* out) {
  CTQUIDocState& state = docData();
  if (state.m_lastKeyword.IsEmpty()) return 0;
  if (out) *out = state.m_lastKeyword;
  state.m_lastKeyword.Empty();
  return 1;
}

void CTQUISrv::parseKeywordPrompt(const char* keywordSpec, CString* keywords, int* defaultIndex) {
  const CString list = tqParseKeywordSpec(keywordSpec, defaultIndex);
  if (keywords) *keywords = list;
}

int CTQUISrv::matchKeyword(const char* input, const char* keywordSpec) { return tqMatchKeyword(input, keywordSpec); }

int CTQUISrv::getKword(const char* promptFormat, const char* keywordSpec, int* index, const char* toolbarText,
                       const char* toolbarKeywords, int hideFlag) {
  const CString prompt = tqFormatWithSpec(promptFormat, keywordSpec);
  int defaultIndex = 0;
  CString list;
  parseKeywordPrompt(keywordSpec, &list, &defaultIndex);
  // The host gets the cleaned list, and flags of 0 let Enter through so that the default can
  // apply. This bypasses initGet, so the document's recorded flags and keywords stay as they were.
  if (acedInitGet(0, list) != RTNORM) return 0;
  OptbarSrv* optbar = tqOptbarSrv();
  if (optbar)
    optbar->showForCommand(toolbarKeywords ? toolbarKeywords : keywordSpec,
                           toolbarText ? toolbarText : tqKernel().getMessage(24), 0);
  // Room for any keyword of the list and for the host's longest answer, with the terminator.
  std::vector<char> answer(std::max(list.GetLength(), 132) + 1, '\0');
  const int r = acedGetKword(prompt, answer.data(), answer.size());
  // Hidden before the status is checked, so that a cancelled prompt takes the bar away too.
  if (optbar && hideFlag == 1) optbar->hide();
  if (r == RTERROR || r == RTCAN) return 0;
  if (answer[0]) {
    if (index) *index = matchKeyword(answer.data(), keywordSpec);
    return 1;
  }
  // An empty answer means Enter, which counts as a failure when the specification marks no
  // default.
  if (defaultIndex == 0) return 0;
  if (index) *index = defaultIndex;
  return 1;
}

// out is written whatever the status, so callers must test the result and not the text. The 0
// passed to the host lets a blank end the input.
int CTQUISrv::getStringRt(const char* prompt, CString* out) {
  std::vector<char> text(1025, '\0');
  const int r = acedGetString(0, prompt, text.data(), text.size());
  if (out) *out = text.data();
  return r;
}

int CTQUISrv::getString(const char* prompt, CString* out) { return getStringRt(prompt, out) == RTNORM ? 1 : 0; }
