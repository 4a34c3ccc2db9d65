// The commands that place balloons, leaders and leader notes, and their entries in the command
// table (the list editor's open window stops those that change the bill).
#include "partslist/ballooncommands.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "balloonprivate.h"
#include "cad/blocks.h"
#include "cad/commands.h"
#include "cad/entlist.h"
#include "cad/input.h"
#include "cad/selection.h"
#include "cad/tables.h"
#include "common/blockref.h"
#include "common/kernelsrv.h"
#include "common/moduleapp.h"
#include "common/pickfirst.h"
#include "common/uisrv.h"
#include "common/utilssrv.h"
#include "filing.h"
#include "partslist/balloonlayout.h"
#include "partslist/bomcommands.h"
#include "partslist/bomdicts.h"
#include "partslist/bomobjects.h"
#include "partslist/dialogs.h"
#include "partslist/drawing.h"
#include "partslist/partedit.h"

namespace {

constexpr int kMsgBalloonSelectPart = 12;
constexpr int kMsgBalloonNotABalloon = 15;
constexpr int kMsgBalloonManualText = 22;
constexpr int kMsgBalloonSelectParts = 43;
constexpr int kMsgBalloonSettingsMissing = 44;
constexpr int kMsgBalloonNoRow = 47;
constexpr int kMsgBalloonNoPart = 48;
constexpr int kMsgBalloonFirstPosition = 50;
constexpr int kMsgBalloonSpacing = 68;
constexpr int kMsgBalloonNoAttributeSets = 71;
constexpr int kMsgBalloonUnreadable = 86;
constexpr int kMsgBalloonBlockFailed = 87;
constexpr int kMsgBalloonNextPosition = 88;
constexpr int kMsgBalloonPickBalloon = 95;
constexpr int kMsgBalloonLeadersMeet = 131;
constexpr int kMsgBalloonNothingFound = 137;
constexpr int kMsgBalloonNoPartSelected = 147;

void say(int number) { acutPrintf("%s", tqBomMessage(number)); }

// The inserts crossing the pick box around the point (user coordinates), nearest first as the
// host lists them.
AcDbObjectIdArray insertsUnderPick(const ads_point at) {
  AcDbObjectIdArray ids;
  AcGeTol tolerance;
  TQUtilsSrv* utils = tqUtilsSrv();
  const double box = utils && utils->getPickboxTolerance(tolerance) ? tolerance.equalPoint() : 0.0;
  if (!(box > 0)) return ids;
  const ads_point low = {at[X] - box, at[Y] - box, at[Z]};
  const ads_point high = {at[X] + box, at[Y] + box, at[Z]};
  resbuf* filter = acutBuildList(0, "INSERT", RTNONE);
  ads_name set;
  const int rc = acedSSGet("_C", low, high, filter, set);
  acutRelRb(filter);
  if (rc != RTNORM) return ids;
  long length = 0;
  if (acedSSLength(set, &length) == RTNORM)
    for (long i = 0; i < length; ++i) {
      ads_name name;
      AcDbObjectId id;
      if (acedSSName(set, i, name) == RTNORM && acdbGetObjectId(id, name) == Acad::eOk) ids.append(id);
    }
  acedSSFree(set);
  return ids;
}

// A part picked with message 12 that `accept` takes (the id and the pick point in world
// coordinates): the picked entity, else (a leader starting on the part was taken) a part insert
// under the pick box. A pick that finds nothing says so and asks again, as the host's picks do.
// 1 taken, -1 refused, 0 when the user ends the picking.
template <typename Accept>
int pickPart(Accept accept) {
  for (;;) {
    ads_name picked;
    ads_point at;
    const int rc = tqEntSel(tqBomMessage(kMsgBalloonSelectPart), picked, at);
    if (rc == RTERROR) {
      say(kMsgBalloonNothingFound);
      continue;
    }
    if (rc != RTNORM) return 0;
    AcDbObjectId id;
    if (acdbGetObjectId(id, picked) != Acad::eOk) {
      say(kMsgBalloonUnreadable);
      continue;
    }
    AcGePoint3d world;
    tqBalloonToWorld(at, world);
    if (accept(id, world)) return 1;
    for (const AcDbObjectId& under : insertsUnderPick(at))
      if (under != id && accept(under, world)) return 1;
    return -1;
  }
}

// The part picked with message 12 as a target of the open bill (of an assembly, its part nearest
// the pick); 0 when the user picks nothing.
int pickBalloonTarget(CTQBalloonCommand& command, CTQBalloonTarget& target) {
  for (;;) {
    const int picked = pickPart([&](AcDbObjectId id, const AcGePoint3d& at) {
      return command.targetFromReference(id, target, AcDbObjectId::kNull, &at) != 0;
    });
    if (picked >= 0) return picked;
    say(kMsgBalloonNoRow);
  }
}

// The point a member of the set was picked at (user coordinates); false for members selected
// otherwise (windows, fences).
bool pickPointOf(const ads_name set, long i, ads_point at) {
  resbuf* info = nullptr;
  if (acedSSNameX(&info, set, i) != RTNORM) return false;
  bool found = false;
  for (const resbuf* rb = info; rb; rb = rb->rbnext)
    if (rb->restype == RT3DPOINT) {
      tqBalloonToUcs(AcGePoint3d(rb->resval.rpoint[0], rb->resval.rpoint[1], rb->resval.rpoint[2]), at);
      found = true;
      break;
    }
  acutRelRb(info);
  return found;
}

// Targets of the selected parts with a row, each part once; 0 when the selection cannot be read.
// A member that is no part but was picked at a point (a balloon's leader starting on the part)
// gives way to the part under the pick. anyPart tells whether the selection held a part at all.
int selectPartsForBalloons(CTQBalloonCommand& command, std::vector<std::unique_ptr<CTQBalloonTarget>>& targets,
                           bool& anyPart) {
  anyPart = false;
  say(kMsgBalloonSelectParts);
  ads_name set;
  if (tqSSGet(nullptr, set) != RTNORM) return 1;
  long length = 0;
  if (acedSSLength(set, &length) != RTNORM) {
    acedSSFree(set);
    say(kMsgBalloonUnreadable);
    return 0;
  }
  // Every part of a selected assembly, each occurrence once.
  std::set<std::pair<AcDbObjectId, AcDbObjectId>> taken;
  auto take = [&](AcDbObjectId id) {
    std::vector<std::unique_ptr<CTQBalloonTarget>> found;
    if (!command.targetsFromReference(id, found)) {
      std::unique_ptr<TQPartPlace> place;
      if (command.makePlace(id, place)) anyPart = true;
      return false;
    }
    anyPart = true;
    for (auto& target : found)
      if (taken.emplace(target->idReference, target->idLink).second) targets.push_back(std::move(target));
    return true;
  };
  for (long i = 0; i < length; ++i) {
    ads_name name;
    AcDbObjectId id;
    if (acedSSName(set, i, name) != RTNORM || acdbGetObjectId(id, name) != Acad::eOk) continue;
    if (take(id)) continue;
    ads_point at;
    if (!pickPointOf(set, i, at)) continue;
    for (const AcDbObjectId& under : insertsUnderPick(at))
      if (under != id && take(under)) break;
  }
  acedSSFree(set);
  return 1;
}

// The balloons placed, each linked to its target's row; a row is opened once for all of its
// balloons (a row of many parts is costly to open for write).
void linkBalloonsToRows(std::vector<std::pair<const CTQBalloonTarget*, AcDbObjectId>>& placed) {
  std::stable_sort(placed.begin(), placed.end(),
                   [](const auto& a, const auto& b) { return a.first->rowId < b.first->rowId; });
  for (size_t first = 0; first < placed.size();) {
    const AcDbObjectId rowId = placed[first].first->rowId;
    size_t end = first;
    while (end < placed.size() && placed[end].first->rowId == rowId) ++end;
    TQPBomRow* row = nullptr;
    const Acad::ErrorStatus es = acdbOpenObject(row, rowId, AcDb::kForWrite);
    if (es != Acad::eOk) {
      tqBalloonPrintStatus("\nOpen entity  failed [es==%d %s]", es);
    } else {
      for (size_t i = first; i < end; ++i)
        row->addBalloon(placed[i].first->idLink, placed[i].first->idReference, placed[i].second);
      row->close();
    }
    first = end;
  }
}

// The row or column for the first position; the anchors and balloon points go back to targets.
int layOut(const AcGePoint3d& p0, std::vector<std::unique_ptr<CTQBalloonTarget>>& targets,
           const TQBalloonRowSizes& sizes, bool byY) {
  std::vector<AcGePoint3d> anchors, balloons;
  for (const auto& t : targets) anchors.push_back(t->anchor);
  const int apart = byY ? tqLayoutAlongY(p0, anchors, balloons, sizes) : tqLayoutAlongX(p0, anchors, balloons, sizes);
  for (size_t i = 0; i < targets.size(); ++i) {
    targets[i]->anchor = anchors[i];
    targets[i]->balloonPoint = balloons[i];
  }
  return apart;
}

// The current bill opened for a balloon command; 0 when the command is to end. The settings and
// the type block come first, so that no bill is asked for when no balloon can be made.
int openForBalloons(CTQBalloonCommand& command) {
  if (tqActivateListEditor()) return 0;
  if (!command.readBalloonSettings()) {
    say(kMsgBalloonSettingsMissing);
    return 0;
  }
  if (!command.haveTypeBlock()) return 0;
  AcDbObjectId bomId;
  if (!tqChooseBom(bomId)) return 0;
  return command.openBom(bomId);
}

}  // namespace

// --- Bodies -----------------------------------------------------------------------------------

namespace {

// Balloons each picked target: its balloon block placed by `place` (false: the placing was left)
// and linked to the target's row, until no target is picked.
template <typename Place>
void balloonEachTarget(CTQBalloonCommand& command, Place place) {
  if (!command.loadKeyDefinition()) return;
  CTQBalloonTarget target;
  while (pickBalloonTarget(command, target)) {
    AcDbObjectId block, typeReference;
    if (!command.makeBalloonBlock(target.attributes, block, typeReference)) {
      say(kMsgBalloonBlockFailed);
      return;
    }
    if (!place(block, target)) {  // the placing was left: its block goes, as an Escape takes it
      CTQBalloonCommand::eraseBalloonBlock(block, typeReference);
      return;
    }
    command.linkBalloonToRow(target, typeReference);
    acedKeepRound();
    target = CTQBalloonTarget();
  }
}

}  // namespace

void tqBalloonsByPicking(CTQBalloonCommand& command) {
  balloonEachTarget(command, [&command](AcDbObjectId block, const CTQBalloonTarget&) {
    return static_cast<bool>(command.style.placeBalloonByPicking(block));
  });
}

void tqBalloonsFromParts(CTQBalloonCommand& command) {
  balloonEachTarget(command, [&command](AcDbObjectId block, const CTQBalloonTarget& target) {
    return command.style.placeBalloonFromPoint(block, target.anchor) == kBalloonPlaced;
  });
}

void tqManualBalloons(CTQBalloonCommand& command) {
  if (!command.readBalloonSettings()) {
    say(kMsgBalloonSettingsMissing);
    return;
  }
  if (!command.haveTypeBlock()) return;
  CStringArray tags;
  if (!tqGetBlockAttributeTags(command.typeBlock, tags)) {
    say(kMsgBalloonBlockFailed);
    return;
  }
  const CString tag = tags.GetSize() > 0 ? tags[0] : CString(kBalloonDefaultTag);
  CString text = "1";
  for (;;) {
    char prompt[512];
    std::snprintf(prompt, sizeof prompt, tqBomMessage(kMsgBalloonManualText), text.GetString());
    std::string answer;
    if (acedGetString(0, prompt, answer) != RTNORM) return;
    if (!answer.empty()) text = answer.c_str();
    CMapStringToString attributes;
    attributes.SetAt(tag, text);
    AcDbObjectId block, typeReference;
    if (!command.makeBalloonBlock(attributes, block, typeReference)) {
      say(kMsgBalloonBlockFailed);
      return;
    }
    if (!command.style.placeBalloonByPicking(block)) {
      CTQBalloonCommand::eraseBalloonBlock(block, typeReference);
      return;
    }
    acedKeepRound();
    if (const int number = std::atoi(text)) {
      char next[32];
      std::snprintf(next, sizeof next, "%i", number + 1);
      text = next;
    }
  }
}

void tqBalloonsForMissing(CTQBalloonCommand& command) {
  if (!command.loadKeyDefinition() || !command.bom) return;
  std::vector<std::string> names;
  tqCollectBalloonBlockNames(names);
  AcDbObjectIdArray parts, carriers;
  command.bom->pruneBalloons(names, parts, &carriers);
  std::vector<std::unique_ptr<CTQBalloonTarget>> targets;
  for (int i = 0; i < parts.length(); ++i) {
    auto target = std::make_unique<CTQBalloonTarget>();
    if (command.targetFromReference(parts[i], *target, carriers[i])) targets.push_back(std::move(target));
  }
  for (const auto& target : targets) {
    AcDbObjectId block, typeReference;
    if (!command.makeBalloonBlock(target->attributes, block, typeReference)) {
      say(kMsgBalloonBlockFailed);
      continue;
    }
    const int placed = command.style.placeBalloonFromPoint(block, target->anchor);
    if (placed == kBalloonPlaced) {
      command.linkBalloonToRow(*target, typeReference);
      acedKeepRound();
      continue;
    }
    CTQBalloonCommand::eraseBalloonBlock(block, typeReference);
    if (placed != kBalloonTooFewPoints) return;
  }
}

void tqAutomaticBalloons(CTQBalloonCommand& command, bool byY) {
  if (!command.loadKeyDefinition()) return;
  std::vector<std::unique_ptr<CTQBalloonTarget>> picked;
  bool anyPart = false;
  if (!selectPartsForBalloons(command, picked, anyPart)) return;
  if (picked.empty()) {
    say(anyPart ? kMsgBalloonNoRow : kMsgBalloonNoPartSelected);
    return;
  }
  std::vector<AcGePoint3d> anchors;
  for (const auto& t : picked) anchors.push_back(t->anchor);
  std::vector<std::unique_ptr<CTQBalloonTarget>> targets;
  for (int i : tqBalloonOrder(anchors, byY)) targets.push_back(std::move(picked[i]));

  TQBalloonRowSizes sizes;
  sizes.nominalWidth = command.nominalWidth;
  sizes.radius = command.radius;
  sizes.spacing = !byY ? command.nominalWidth * 0.5
                  : command.radius > 0 ? command.nominalWidth * 1.25
                                       : tqDrawingScale() * command.poscale * 2.5;
  char prompt[512];
  std::snprintf(prompt, sizeof prompt, tqBomMessage(kMsgBalloonSpacing), sizes.spacing);
  ads_real distance = 0;
  const int asked = acedGetDist(nullptr, prompt, &distance);
  if (asked == RTCAN) return;
  if (asked == RTNORM && distance > 0) sizes.spacing = distance;
  command.spacing = sizes.spacing;

  ads_point first;
  if (acedGetPoint(nullptr, tqBomMessage(kMsgBalloonFirstPosition), first) != RTNORM) return;
  AcGePoint3d p0;
  tqBalloonToWorld(first, p0);
  int apart = layOut(p0, targets, sizes, byY);
  std::vector<AcDbObjectId> lines;
  for (const auto& t : targets) {
    AcDbObjectId line;
    if (tqAddLine(t->anchor, t->balloonPoint, line)) lines.push_back(line);
  }
  ads_point base;
  std::copy(first, first + 3, base);
  int rc = RTNORM;
  for (;;) {
    ads_point next;
    rc = acedGetPoint(base, tqBomMessage(kMsgBalloonNextPosition), next);
    if (rc != RTNORM) break;
    std::copy(next, next + 3, base);
    tqBalloonToWorld(next, p0);
    apart = layOut(p0, targets, sizes, byY);
    for (size_t i = 0; i < lines.size() && i < targets.size(); ++i)
      tqMoveLine(lines[i], targets[i]->anchor, targets[i]->balloonPoint);
  }
  for (const AcDbObjectId& line : lines) tqEraseObject(line);
  tqFlushGraphics();
  if (rc != RTNONE) return;
  if (!apart) say(kMsgBalloonLeadersMeet);
  std::vector<std::pair<const CTQBalloonTarget*, AcDbObjectId>> placed;
  command.prepareBalloonBlocks(static_cast<int>(targets.size()));
  for (const auto& target : targets) {
    AcDbObjectId block, typeReference;
    if (!command.makeBalloonBlock(target->attributes, block, typeReference)) {
      say(kMsgBalloonBlockFailed);
      continue;
    }
    if (command.style.placeBalloonAt(block, target->anchor, target->balloonPoint)) {
      placed.emplace_back(target.get(), typeReference);
      continue;
    }
    CTQBalloonCommand::eraseBalloonBlock(block, typeReference);
    if (byY) say(kMsgBalloonBlockFailed);
  }
  command.dropPreparedBlocks();
  linkBalloonsToRows(placed);
}

void tqBalloonLeaders(CTQBalloonCommand& command) {
  if (!command.readBalloonSettings()) {
    say(kMsgBalloonSettingsMissing);
    return;
  }
  while (command.style.leaderStep()) acedKeepRound();
}

void tqBalloonNotes(CTQBalloonCommand& command) {
  if (!command.readBalloonSettings()) {
    say(kMsgBalloonSettingsMissing);
    return;
  }
  command.style.readTextStyle();
  if (!command.loadKeyDefinition() || !command.loadAttributeMap()) return;
  TQKernelSrv* kernel = tqKernelSrv();
  CStringList keys;
  if (!kernel || !kernel->getSectionKeys("BomAttribs", &keys)) {
    say(kMsgBalloonNoAttributeSets);
    return;
  }
  if (keys.IsEmpty()) return;
  std::vector<CString> variables;
  CTQPositionAttributesDlg dialog;
  for (POSITION pos = keys.GetHeadPosition(); pos;) {
    const CString key = keys.GetNext(pos);
    CString prompt;
    if (!kernel->getProfileString("BomAttribsPrompt", key, prompt, nullptr) || prompt.IsEmpty()) prompt = key;
    variables.push_back(key);
    dialog.names.Add(prompt);
  }
  CTQResourceOverride resources;
  for (;;) {
    std::unique_ptr<TQPartPlace> place;
    const int picked = pickPart([&](AcDbObjectId id, const AcGePoint3d&) { return command.makePlace(id, place) && place; });
    if (picked == 0) break;
    if (picked < 0) {
      say(kMsgBalloonNoPart);
      continue;
    }
    CMapStringToString values;
    command.readValues(place->idLink, values);
    dialog.chosen.RemoveAll();
    if (dialog.DoModal() != IDOK) break;  // Cancel ends the command, as Escape does at its prompt
    if (dialog.chosen.GetSize() == 0) continue;
    CString text;
    for (int i = 0; i < dialog.chosen.GetSize(); ++i) {
      const int index = dialog.chosen[i];
      CString value;
      if (index < 0 || index >= static_cast<int>(variables.size()) || !values.Lookup(variables[index], value)) continue;
      if (!text.IsEmpty()) text += " ";
      text += tqMTextLiteral(value);
    }
    if (text.IsEmpty()) continue;
    if (!command.style.textStep(text)) break;
    acedKeepRound();
  }
}

// --- The command table's entries ---------------------------------------------------------------

void tqCmdBall2() {
  CTQBalloonCommand command;
  if (openForBalloons(command)) tqBalloonsByPicking(command);
}

void tqCmdBall1() {
  CTQBalloonCommand command;
  if (openForBalloons(command)) tqBalloonsFromParts(command);
}

void tqCmdAutomaticBallX() {
  CTQBalloonCommand command;
  if (openForBalloons(command)) tqAutomaticBalloons(command, false);
}

void tqCmdAutomaticBallY() {
  CTQBalloonCommand command;
  if (openForBalloons(command)) tqAutomaticBalloons(command, true);
}

void tqCmdCheckBall() {
  CTQBalloonCommand command;
  if (openForBalloons(command)) tqBalloonsForMissing(command);
}

void tqCmdHorCollect() {
  if (tqActivateListEditor()) return;
  CTQBalloonCommand command;
  tqCollectBalloons(command, false);
}

void tqCmdVerCollect() {
  if (tqActivateListEditor()) return;
  CTQBalloonCommand command;
  tqCollectBalloons(command, true);
}

void tqCmdBallLeader() {
  CTQBalloonCommand command;
  tqBalloonLeaders(command);
}

void tqCmdBallInfo() {
  CTQBalloonCommand command;
  tqBalloonNotes(command);
}

void tqCmdManualBall() {
  CTQBalloonCommand command;
  tqManualBalloons(command);
}

void tqCmdBallMirror() {
  CTQBalloonCommand command;
  tqMirrorBalloon(command);
}

void tqCmdEditBallRow() {
  if (tqActivateListEditor()) return;
  ads_name picked;
  ads_point at;
  AcDbObjectId balloon, block;
  CTQBalloonStyle style;
  for (;;) {
    if (tqBalloonEntSel(tqBomMessage(kMsgBalloonPickBalloon), picked, at) != RTNORM) return;
    if (acdbGetObjectId(balloon, picked) != Acad::eOk) return;
    if (style.findBalloonBlock(balloon, block)) break;
    say(kMsgBalloonNotABalloon);
  }
  AcDbObjectId nested;
  if (!tqNearestNestedReference(block, balloon, AcGePoint3d(at[X], at[Y], at[Z]), nested)) return;
  AcDbObjectId rowId;
  if (tqFindRowByEntity(nested, rowId)) {
    AcDbObjectId bomId;
    AcDbObject* row = nullptr;
    if (acdbOpenObject(row, rowId, AcDb::kForRead) != Acad::eOk) return;
    bomId = row->ownerId();
    row->close();
    CTQPartEdit edit;
    edit.editFromRow(bomId, rowId);
    return;
  }
  ads_name name;
  TQUISrv* ui = tqUISrv();
  if (!ui || acdbGetAdsName(name, nested) != Acad::eOk) return;
  CTQBlock reference;
  if (!reference.open(CTQEname(name))) return;
  if (ui->editAttributes(&reference, 0)) tqRedrawReferencesOfOwnerBlock(nested);
}
