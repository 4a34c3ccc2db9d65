// MOVEX/Y/Z, MOVEANDROT, COPYANDROT and MIRROR. Each command is one undo step; a
// COPYANDROT that is cancelled erases the copies it made, so nothing is left on the originals.
#include "moverotate.h"

#include <cstring>

#include "cad/commands.h"
#include "cad/selection.h"
#include "common/optbarsrv.h"
#include "common/uisrv.h"
#include "common/wrapperarrays.h"
#include "keywordprompt.h"
#include "mechapp.h"

namespace {

constexpr int kMsgBasePoint = 1, kMsgSecondPoint = 4, kMsgRotation = 7, kMsgMoveTo = 13, kMsgMoveOr = 14,
              kMsgMoveKeywords = 15, kMsgMirrorFirst = 52, kMsgEraseSource = 77, kMsgEraseKeywords = 78;
constexpr int kDragMove = 0, kDragRotate = 1;

// The answer to one prompt, with the command's toolbar shown meanwhile when the toolbar is
// loaded: its buttons answer that prompt (a distance, an angle), none the selection.
template <class Ask>
int askWithToolbar(const char* toolbarName, Ask ask) {
  if (OptbarSrv* optbar = tqOptbarSrv()) optbar->showMenuForPrompt(nullptr, toolbarName, nullptr, nullptr, 0);
  const int r = ask();
  if (OptbarSrv* optbar = tqOptbarSrv()) optbar->hide();
  return r;
}

// Moves along one UCS axis (drag kind 2, 3 or 4).
void moveAlongAxis(int kind, const char* toolbarName) {
  TQUISrv* ui = tqUISrv();
  CTQSelectionSet set;
  if (!ui || !set.selectToChange() || set.GetSize() == 0) return;
  ads_point base, result;
  if (!ui->getPointNoBase(tqDraftMessage(kMsgBasePoint), base)) return;
  askWithToolbar(toolbarName,
                 [&] { return ui->dragObjects(kind, tqDraftMessage(kMsgMoveTo), nullptr, &set, base, result, nullptr, 1); });
}

// Move then rotate about the new point; on the keyword rotate about the base point, then move.
// The toolbar's angles serve the rotation. RTNORM when every drag was accepted.
int moveAndRotate(TQUISrv* ui, const char* toolbarName, CTQSelectionSet& set, const ads_point base) {
  ads_point moved, turned;
  int keyword = 0;
  const int r = ui->dragObjects(kDragMove, tqKeywordPrompt(tqDraftMessage(kMsgMoveOr), tqDraftMessage(kMsgMoveKeywords)),
                                tqDraftMessage(kMsgMoveKeywords), &set, base,
                                moved, &keyword, 1);
  auto rotate = [&](const ads_point about) {
    return askWithToolbar(toolbarName, [&] {
      return ui->dragObjects(kDragRotate, tqDraftMessage(kMsgRotation), nullptr, &set, about, turned, nullptr, 1);
    });
  };
  if (r == RTNORM) return rotate(moved);
  if (r != RTKWORD) return r;
  const int rotated = rotate(base);
  if (rotated != RTNORM) return rotated;
  return ui->dragObjects(kDragMove, tqDraftMessage(kMsgMoveTo), nullptr, &set, base, moved, nullptr, 1);
}

// The ends (groups 10 and 11) of a straight segment's list; false for any other list (an arc's or
// a circle's list holds its centre and a point on it as 10 and 11).
bool segmentEnds(const resbuf* list, ads_point first, ads_point second) {
  bool have10 = false, have11 = false;
  if (!list || list->restype != 0 || !list->resval.rstring || std::strcmp(list->resval.rstring, "LINE") != 0)
    return false;
  for (const resbuf* rb = list; rb; rb = rb->rbnext) {
    double* target = rb->restype == 10 ? first : rb->restype == 11 ? second : nullptr;
    if (!target) continue;
    for (int i = 0; i < 3; ++i) target[i] = rb->resval.rpoint[i];
    (rb->restype == 10 ? have10 : have11) = true;
  }
  return have10 && have11;
}

}  // namespace

void cmdMoveX() { moveAlongAxis(2, "MOVEX"); }
void cmdMoveY() { moveAlongAxis(3, "MOVEY"); }
void cmdMoveZ() { moveAlongAxis(4, "MOVEZ"); }

void cmdMoveAndRotate() {
  TQUISrv* ui = tqUISrv();
  CTQSelectionSet set;
  if (!ui || !set.selectToChange() || set.GetSize() == 0) return;
  ads_point base;
  if (!ui->getPointNoBase(tqDraftMessage(kMsgBasePoint), base)) return;
  moveAndRotate(ui, "MOVEANDROT", set, base);
}

void cmdCopyAndRotate() {
  TQUISrv* ui = tqUISrv();
  CTQEntityArray entities;
  if (!ui || !entities.selectToChange() || entities.GetSize() == 0) return;
  ads_point base;
  if (!ui->getPointNoBase(tqDraftMessage(kMsgBasePoint), base)) return;
  entities.duplicateAllWithXData();
  CTQSelectionSet copies;
  for (int i = 0; i < entities.GetSize(); ++i) copies.Add(entities[i]->getEntityName());
  entities.deleteAll();
  if (moveAndRotate(ui, "COPYANDROT", copies, base) != RTNORM) {
    // Abandoned: the copies would lie on the originals.
    for (int i = 0; i < copies.GetSize(); ++i) {
      CTQEntity copy;
      if (copy.open(copies[i])) copy.erase();
    }
  }
}

void cmdMirror() {
  TQUISrv* ui = tqUISrv();
  CTQSelectionSet set;
  if (!ui || !set.selectToChange() || set.GetSize() == 0) return;
  ads_point first, second;
  const int r = ui->getPointEx(nullptr, tqDraftMessage(kMsgMirrorFirst), first, 0);
  if (r == RTNORM) {
    if (!ui->getPoint(first, tqDraftMessage(kMsgSecondPoint), second, 0)) return;
  } else if (r == RTNONE) {
    resbuf* segment = ui->nentSelPSegment(nullptr);
    const bool straight = segment && segmentEnds(segment, first, second);
    if (segment) acutRelRb(segment);
    if (!straight) return;
  } else {
    return;
  }
  int k = 0;
  if (!ui->getKword(tqKeywordPrompt(tqDraftMessage(kMsgEraseSource), tqDraftMessage(kMsgEraseKeywords)),
                    tqDraftMessage(kMsgEraseKeywords), &k, nullptr, nullptr, 1))
    return;
  ads_name ss;
  if (!set.addToSelectionSet(ss)) return;
  acedCommand(RTSTR, "_mirror", RTPICKS, ss, RTSTR, "", RTSTR, "_none", RT3DPOINT, first, RTSTR, "_none", RT3DPOINT,
              second, RTSTR, k == 1 ? "_Y" : "_N", RTNONE);
  acedSSFree(ss);
}
