// Old drawing lists converted: the search of the two old entries, the run over all old lists
// (paper space first), the format file of each list, the old balloon groups rebuilt as balloons,
// and the removal of what is left only when every list converted whole.
#include "partslist/oldlists.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <map>
#include <optional>
#include <set>

#include "cad/blocks.h"
#include "cad/database.h"
#include "cad/dimensions.h"
#include "cad/entlist.h"
#include "cad/input.h"
#include "cad/polylines.h"
#include "cad/tables.h"
#include "common/kernelsrv.h"
#include "common/uisrv.h"
#include "common/zelkoxdata.h"
#include "filing.h"
#include "mfc/app.h"
#include "partslist/bomcommands.h"
#include "partslist/bomdicts.h"
#include "partslist/bomobjects.h"
#include "partslist/drawing.h"
#include "partslist/formatfile.h"

namespace {

constexpr int kMsgNoBalloonSettings = 44;
constexpr int kMsgOldListsNotConverted = 138;
constexpr int kMsgNoOldLists = 103;
constexpr int kMsgOldListsConverted = 104;
constexpr int kMsgNoFormatFolder = 133;
constexpr char kOldBalloonPrefix[] = "ZELKPP";

// The counts of the latest run. convertOldLists resets them at its start and convertOldList adds
// to them; tqLastOldListsRun hands out a reference to this same object, so its contents change
// with the next run.
OldListsRun g_run;
// Keeps the message about the missing folder to one per run. Both the configuration and the list
// conversion clear it through tqStartNoFormatFolderRun.
bool g_folderSaid = false;

// The old balloon groups of the run in array order, and for each entity of a balloon block the
// first of them that holds it.
struct OldGroupIndex {
  // Holds the same ids as the converter's m_oldBalloonGroups, for quick lookup. Whatever takes a
  // group out of one must take it out of the other.
  std::set<AcDbObjectId> inArray;
  // Entries stay here after their group has been dealt with, so a hit counts only while the group
  // is still in inArray.
  std::map<AcDbObjectId, AcDbObjectId> groupOfEntity;
};
OldGroupIndex g_groups;

AcDbDatabase* oldListsDatabase() { return acdbHostApplicationServices()->workingDatabase(); }

void printOldListsMessage(int message) { acutPrintf("%s", tqBomMessage(message)); }

// The block name of a block reference; false when the entity is no block reference.
bool blockNameOfReference(AcDbObjectId entity, std::string& name, AcDbObjectId* blockId = nullptr) {
  // Each object is closed before the next is opened, and the outputs are set only after both opens
  // have succeeded.
  AcDbBlockReference* ref = nullptr;
  if (acdbOpenObject(ref, entity, AcDb::kForRead) != Acad::eOk) return false;
  const AcDbObjectId block = ref->blockTableRecord();
  ref->close();
  AcDbBlockTableRecord* record = nullptr;
  if (acdbOpenObject(record, block, AcDb::kForRead) != Acad::eOk) return false;
  name = record->name();
  record->close();
  if (blockId) *blockId = block;
  return true;
}

// The ids are copied out so that the group is closed before its members are opened. A group that
// cannot be opened looks like an empty one.
std::vector<AcDbObjectId> oldGroupMembers(AcDbObjectId groupId) {
  std::vector<AcDbObjectId> members;
  AcDbGroup* group = nullptr;
  if (acdbOpenObject(group, groupId, AcDb::kForRead) != Acad::eOk) return members;
  AcDbObjectIdArray ids;
  group->allEntityIds(ids);
  group->close();
  for (const AcDbObjectId& id : ids) members.push_back(id);
  return members;
}

// An id from a handle text of the drawing; null when it names nothing.
AcDbObjectId idOfPartHandle(const CString& handle) {
  // The false argument asks for existing objects only: an unknown handle fails instead of getting
  // a new id.
  AcDbObjectId id;
  if (handle.IsEmpty() || oldListsDatabase()->getAcDbObjectId(id, false, AcDbHandle(handle.GetString())) != Acad::eOk)
    return AcDbObjectId::kNull;
  return id;
}

// The two part ids of a balloon's type reference (extended data 200); the second stands in for a
// missing first.
void partIdsOfTypeReference(AcDbObjectId source, AcDbObjectId& first, AcDbObjectId& second) {
  // Both ids start null, so each early return leaves them null. If the first handle names nothing
  // and the second names part P, both end up as P; if neither resolves, both stay null.
  first = second = AcDbObjectId::kNull;
  ads_name name = {0, 0};
  if (acdbGetAdsName(name, source) != Acad::eOk) return;
  CTQZelkoXData xdata(CTQEname{name});
  CString a, b;
  if (!xdata.getHandles200(a, b)) return;
  first = idOfPartHandle(a);
  second = idOfPartHandle(b);
  if (first.isNull()) first = second;
}

void relinkRowToClone(AcDbObjectId rowId, AcDbObjectId link, AcDbObjectId reference, AcDbObjectId source,
               AcDbObjectId clone) {
  // The row must not be open elsewhere, since an object open for reading cannot be opened for
  // writing. A row that does not open is left with its old links.
  TQPBomRow* row = nullptr;
  if (acdbOpenObject(row, rowId, AcDb::kForWrite) != Acad::eOk) return;
  row->relink(link, reference, source, clone);
  row->close();
}

// What the members of an old balloon group draw.
struct OldBalloonGroup {
  // Null when the group holds no block reference; with several, the last one read is kept.
  AcDbObjectId reference;
  AcGePoint3dArray points;
  // The dimensions and polylines, erased once the balloon is rebuilt. The block reference is left
  // out because it lives on as the balloon.
  std::vector<AcDbObjectId> leaders;
};

// The leader points of an old group: from the part to the balloon. A polyline runs from the part
// to the balloon or back; it is turned so that its end nearer the balloon's centre comes last,
// and that end gives way to the centre, where attaching the balloon ends the leader.
// A group without a polyline keeps its dimensions' chord point and centre.
AcGePoint3dArray oldLeaderPoints(const AcGePoint3dArray& dimensionPoints,
                                 std::vector<std::vector<AcGePoint3d>>& polylines, const AcGePoint3d& centre) {
  // With the centre at (10,0), a polyline (9,0), (5,0), (0,0) starts nearer the centre, 1 against
  // 10, and is reversed. Its last point (9,0) is then dropped and the centre added, which gives
  // (0,0), (5,0), (10,0).
  if (polylines.empty()) return dimensionPoints;
  AcGePoint3dArray points;
  for (std::vector<AcGePoint3d>& vertices : polylines) {
    // A single vertex has no direction and is skipped. If no polyline has two vertices, the
    // dimension points are used after all.
    if (vertices.size() < 2) continue;
    if (vertices.front().distanceTo(centre) < vertices.back().distanceTo(centre))
      std::reverse(vertices.begin(), vertices.end());
    // The condition stops one short of the end, which leaves out the vertex next to the balloon.
    // The centre is added once after the loop, however many polylines there are.
    for (size_t i = 0; i + 1 < vertices.size(); ++i) points.append(vertices[i]);
  }
  if (points.isEmpty()) return dimensionPoints;
  points.append(centre);
  return points;
}

// The members are sorted by class in one pass. The leader points can be worked out only after the
// loop, because the centre may come from the last member.
OldBalloonGroup readOldBalloonGroup(AcDbObjectId groupId) {
  OldBalloonGroup b;
  AcGePoint3dArray dimensionPoints;
  std::vector<std::vector<AcGePoint3d>> polylines;
  bool haveCentre = false;
  AcGePoint3d centre;
  for (const AcDbObjectId& id : oldGroupMembers(groupId)) {
    AcDbEntity* entity = nullptr;
    if (acdbOpenObject(entity, id, AcDb::kForRead) != Acad::eOk) continue;
    if (auto* dim = AcDbRadialDimension::cast(entity)) {
      dimensionPoints.append(dim->chordPoint());
      dimensionPoints.append(dim->center());
      // The first radial dimension settles the centre. The position of a block reference serves
      // only as long as no dimension has been met, and a later dimension replaces it.
      if (!haveCentre) centre = dim->center();
      haveCentre = true;
      b.leaders.push_back(id);
    } else if (auto* poly = AcDb2dPolyline::cast(entity)) {
      polylines.emplace_back();
      poly->getVertices(polylines.back());
      b.leaders.push_back(id);
    } else if (auto* reference = AcDbBlockReference::cast(entity)) {
      b.reference = id;
      if (!haveCentre) centre = reference->position();
    }
    entity->close();
  }
  b.points = oldLeaderPoints(dimensionPoints, polylines, centre);
  return b;
}

// Erases the group object alone; its member entities stay in the drawing and are erased separately
// where needed.
void eraseOldGroup(AcDbObjectId groupId) {
  AcDbGroup* group = nullptr;
  if (acdbOpenObject(group, groupId, AcDb::kForWrite) != Acad::eOk) return;
  if (!group->isErased()) group->erase();
  group->close();
}

// The identity matrix moves nothing. Opening the entity for writing and transforming it marks it
// as changed, so that it is drawn anew when closed.
void refreshOldBalloon(AcDbObjectId entityId) {
  AcDbEntity* entity = nullptr;
  if (acdbOpenObject(entity, entityId, AcDb::kForWrite) != Acad::eOk) return;
  entity->transformBy(AcGeMatrix3d::kIdentity);
  entity->close();
}

// Takes the entry out of the named-object dictionary and erases the dictionary it named.
void removeOldListsEntry(const char* name) {
  // Does nothing when the entry is absent, so the caller can name both old dictionaries although
  // the drawing may have had just one.
  AcDbDictionary* nod = nullptr;
  if (oldListsDatabase()->getNamedObjectsDictionary(nod, AcDb::kForWrite) != Acad::eOk) return;
  AcDbObjectId id;
  if (nod->getAt(name, id) == Acad::eOk) {
    AcDbObject* entry = nullptr;
    if (acdbOpenObject(entry, id, AcDb::kForWrite) == Acad::eOk) {
      entry->erase();
      entry->close();
    }
    nod->remove(name);
  }
  nod->close();
}

// A value that is not finite has no meaningful rounding and becomes 0; 9.6 becomes 10.
long roundedMargin(double value) { return std::isfinite(value) ? std::lround(value) : 0; }

}  // namespace

// ---------------------------------------------------------------------------------------------
// Old records copied by meaning

void tqCopyOldLayout(const ZelkoBomLayout& old, TQPartsListLayout& layout) {
  // Starting from a fresh layout matters because the same object is filled for one list after
  // another: a height the old record lacks would otherwise carry over from the list before.
  layout = TQPartsListLayout();
  layout.insertType = old.flags1[0] ? 1 : 0;
  layout.headingShown = old.flags1[1] ? 1 : 0;
  layout.headingAbove = old.flags1[2] ? 1 : 0;
  layout.rowsAscending = old.flags1[3] ? 1 : 0;
  layout.boldFrame = old.flags1[4] ? 1 : 0;
  layout.headingTextStyle = old.text1.c_str();
  layout.rowTextStyle = old.text2.c_str();
  layout.partsListBlock = old.text3.c_str();
  // Zero and negative heights leave the default in place. A word3 of 0, for example, keeps the row
  // height a new TQPartsListLayout has.
  const auto height = [](Adesk::Int16 value, double& field) {
    if (value > 0) field = value;
  };
  height(old.word1, layout.headingTextHeight);
  height(old.word2, layout.rowTextHeight);
  height(old.word3, layout.rowHeight);
  height(old.word4, layout.headingRowHeight);
}

void tqCopyOldPageSetup(const ZelkoBomPageSetup& old, TQBomPrintSet& printSet) {
  printSet = TQBomPrintSet();
  printSet.setMargins(10);
  printSet.titleText = old.text1.c_str();
  // The title height and the two fonts replace their defaults only when the old record has a
  // usable value. The title text is copied even when it is empty.
  if (old.word1 > 0) printSet.titleHeight = old.word1;
  if (!old.text2.empty()) printSet.headingFont = old.text2.c_str();
  if (!old.text3.empty()) printSet.rowFont = old.text3.c_str();
  for (int i = 0; i < 4; ++i) printSet.margins[i] = roundedMargin(old.reals[i]);
  printSet.titleShown = old.flags[0] ? 1 : 0;
  printSet.titleAbove = old.flags[1] ? 1 : 0;
  printSet.headingShown = old.flags[2] ? 1 : 0;
  printSet.centred = old.flags[3] ? 1 : 0;
}

// The sizeof counts the closing NUL, so one is taken off and six characters are compared.
// "ZELKPP12" matches, the shorter "ZELKP" does not, and a null name gives false. Case matters.
bool tqIsOldBalloonBlockName(const char* name) {
  return name && std::string(name).compare(0, sizeof kOldBalloonPrefix - 1, kOldBalloonPrefix) == 0;
}

// Shows the message on the first call of a run and stays silent afterwards.
void tqSayNoFormatFolder() {
  if (g_folderSaid) return;
  g_folderSaid = true;
  printOldListsMessage(kMsgNoFormatFolder);
}

void tqStartNoFormatFolderRun() { g_folderSaid = false; }

const OldListsRun& tqLastOldListsRun() { return g_run; }

// ---------------------------------------------------------------------------------------------
// Finding the old lists and balloon groups

int CTQBomConverter::findOldLists() {
  // The ids are appended to the converter's arrays, so this is meant for a fresh converter; a
  // second call would enter the same lists twice. The drawing is only read.
  const struct {
    const char* name;
    AcDbObjectIdArray* into;
  } entries[] = {{kOldBomPaperDictionary, &m_oldPaperLists}, {kOldBomModelDictionary, &m_oldModelLists}};
  for (const auto& e : entries) {
    AcDbDictionary* nod = nullptr;
    if (!oldListsDatabase() || oldListsDatabase()->getNamedObjectsDictionary(nod, AcDb::kForRead) != Acad::eOk) return 0;
    AcDbObjectId id;
    const bool found = nod->getAt(e.name, id) == Acad::eOk;
    nod->close();
    AcDbDictionary* lists = nullptr;
    // A missing or unreadable dictionary is passed over, since the other may still hold lists.
    // Having no database or no named-object dictionary ends the search with 0.
    if (!found || acdbOpenObject(lists, id, AcDb::kForRead) != Acad::eOk) continue;
    for (const auto& [key, listId] : lists->entries())
      if (bomfile::isLive(listId)) e.into->append(listId);
    lists->close();
  }
  return m_oldPaperLists.isEmpty() && m_oldModelLists.isEmpty() ? 0 : 1;
}

void CTQBomConverter::collectOldBalloonGroups() {
  // Must run before the lists are converted, because findBalloonGroups answers from this index
  // alone. The index is emptied first, so nothing from an earlier run or another drawing remains.
  g_groups = OldGroupIndex();
  AcDbDictionary* groups = nullptr;
  if (oldListsDatabase()->getGroupDictionary(groups, AcDb::kForRead) != Acad::eOk) return;
  // The ids are copied so that the group dictionary is closed before the groups and their members
  // are opened.
  std::vector<AcDbObjectId> groupIds;
  for (const auto& [key, id] : groups->entries()) groupIds.push_back(id);
  groups->close();
  for (const AcDbObjectId& groupId : groupIds) {
    bool old = false;
    // One reference to a block with the old prefix makes the whole group old. The blocks of its
    // other references are then indexed as well.
    std::vector<AcDbObjectId> blocks;
    for (const AcDbObjectId& member : oldGroupMembers(groupId)) {
      std::string name;
      AcDbObjectId block;
      if (!blockNameOfReference(member, name, &block)) continue;
      blocks.push_back(block);
      old = old || tqIsOldBalloonBlockName(name.c_str());
    }
    if (!old) continue;
    m_oldBalloonGroups.append(groupId);
    g_groups.inArray.insert(groupId);
    for (const AcDbObjectId& block : blocks) {
      AcDbBlockTableRecord* record = nullptr;
      if (acdbOpenObject(record, block, AcDb::kForRead) != Acad::eOk) continue;
      // emplace does not overwrite, so an entity of a block shared by two groups stays with the
      // group collected first.
      for (const AcDbObjectId& entity : record->entityIds()) g_groups.groupOfEntity.emplace(entity, groupId);
      record->close();
    }
  }
}

// Adds at most one group. The result tells whether the array holds something, so the caller has to
// pass an empty one. The group is opened just to make sure that it still exists.
int CTQBomConverter::findBalloonGroups(AcDbObjectId entity, AcDbObjectIdArray& groups) {
  const auto found = g_groups.groupOfEntity.find(entity);
  if (found != g_groups.groupOfEntity.end() && g_groups.inArray.count(found->second)) {
    AcDbGroup* group = nullptr;
    if (acdbOpenObject(group, found->second, AcDb::kForRead) == Acad::eOk) {
      group->close();
      groups.append(found->second);
    }
  }
  return groups.isEmpty() ? 0 : 1;
}

// ---------------------------------------------------------------------------------------------
// Balloon groups

void CTQBomConverter::convertBalloonGroups(AcDbObjectId bomId) {
  // Runs after the new bill exists and follows its rows to the old balloons: each id in a row's
  // idsB leads to a group, the group is rebuilt, and the rows are relinked to the cloned type
  // references. m_spaceBlock must already name the space of the list.
  if (!tqBalloonSettingsReadable()) {
    printOldListsMessage(kMsgNoBalloonSettings);
    // Without settings no balloon is rebuilt, so no group may go.
    m_oldBalloonGroups.removeAll();
    g_groups.inArray.clear();
    return;
  }
  TQPBom* bom = nullptr;
  if (acdbOpenObject(bom, bomId, AcDb::kForRead) != Acad::eOk) return;
  // The row ids are copied and the bill is closed, because the bill and its rows are opened again
  // further down.
  const AcDbObjectIdArray rows = bom->rowIds();
  bom->close();
  for (const AcDbObjectId& rowId : rows) {
    if (!bomfile::isLive(rowId)) continue;
    TQPBomRow* row = nullptr;
    if (acdbOpenObject(row, rowId, AcDb::kForRead) != Acad::eOk) continue;
    // Copied for the same reason: relinkRowToClone later needs this row open for writing.
    const AcDbObjectIdArray idsB = row->idsB();
    row->close();
    for (const AcDbObjectId& idB : idsB) {
      AcDbObjectIdArray groups;
      // Several ids may lead to the same balloon. The first one rebuilds it and takes its group
      // out of the index, so the others find nothing here and are skipped.
      if (!findBalloonGroups(idB, groups)) continue;
      for (const AcDbObjectId& groupId : groups) {
        // Read before the rebuild, while the group still names its members; the leader points and
        // the entities to erase come from here.
        const OldBalloonGroup old = readOldBalloonGroup(groupId);
        // The group leaves the array either way: a balloon that cannot be rebuilt keeps its group
        // and entities as they are.
        m_oldBalloonGroups.remove(groupId);
        g_groups.inArray.erase(groupId);
        AcDbObjectIdArray sources, clones;
        if (old.reference.isNull() ||
            !tqRebuildOldBalloon(old.reference, m_spaceBlock, old.points, sources, clones))
          continue;
        // Reached only after a successful rebuild.
        eraseOldGroup(groupId);
        // sources[i] and clones[i] belong together, so the loop ends with the shorter array.
        for (int i = 0; i < sources.length() && i < clones.length(); ++i) {
          AcDbObjectId first, second;
          // The part handles sit in the extended data of the old reference and must be read before
          // that reference is erased below.
          partIdsOfTypeReference(sources[i], first, second);
          // One balloon can carry type references of several rows. This row is tried first; when
          // it does not hold the source, the whole bill is searched and target becomes the row
          // found.
          AcDbObjectId target = rowId;
          TQPBomRow* check = nullptr;
          bool here = false;
          if (acdbOpenObject(check, rowId, AcDb::kForRead) == Acad::eOk) {
            here = check->hasIdB(sources[i]);
            check->close();
          }
          if (!here) {
            TQPBom* list = nullptr;
            if (acdbOpenObject(list, bomId, AcDb::kForRead) != Acad::eOk) continue;
            const bool found = list->findRowWithIdsB(sources[i], target);
            list->close();
            // With no row holding the source there is nothing to relink; the source is still
            // erased after the loop.
            if (!found) continue;
          }
          relinkRowToClone(target, second, first, sources[i], clones[i]);
        }
        // The old references go only after the loop has relinked the rows to their clones.
        for (const AcDbObjectId& source : sources) tqEraseObject(source);
        for (const AcDbObjectId& leader : old.leaders) tqEraseObject(leader);
        // The block reference is kept through the rebuild and redrawn last, once its old leaders
        // are gone.
        refreshOldBalloon(old.reference);
      }
    }
  }
  // Releases the balloon settings; the next list reads them afresh.
  tqEndOldBalloons();
}

// Takes the groups that no converted row led to. Those that could not be rebuilt have already left
// the array and therefore stay in the drawing.
void CTQBomConverter::eraseOldBalloonGroups() {
  for (const AcDbObjectId& groupId : m_oldBalloonGroups) eraseOldGroup(groupId);
  m_oldBalloonGroups.removeAll();
  g_groups = OldGroupIndex();
}

// ---------------------------------------------------------------------------------------------
// The conversion run

bool CTQBomConverter::writeOldListFormat(const OldListSettings& old, const CString& convertString,
                                         const CString& standard) {
  // An empty description marks a file that has not been named yet: it gets the convert string as
  // both key and description. A file that has a description keeps both entries.
  const std::optional<std::string> description = m_format.get("General", "Description");
  if (!description || description->empty()) {
    m_format.set("General", "ConvertString", convertString.str());
    m_format.set("General", "Description", convertString.str());
  }
  // The pointers refer into old.columns and are valid only while old is unchanged; they are used
  // at once.
  std::vector<const ZelkoBomColumn*> columns;
  for (const ZelkoBomColumn& column : old.columns) columns.push_back(&column);
  writeListColumns(columns);
  writeGeneral(standard);
  // The layout and the print set go through members: each is filled from the old record just
  // before the write call that follows it.
  tqCopyOldLayout(old.layout, m_layout);
  writeLayout();
  tqCopyOldPageSetup(old.pageSetup, m_printSet);
  writePrintSet();
  if (saveFormatFile()) return true;
  // errno has to be passed on before another call changes it.
  tqSayFormatFileNotWritten(m_formatPath, errno);
  printOldListsMessage(kMsgOldListsNotConverted);
  return false;
}

// A result of 0 stops the whole run. A list whose rows converted only in part still gives 1 and is
// counted as incomplete, which later keeps the old dictionaries.
int CTQBomConverter::convertOldList(AcDbObjectId oldListId, const char* dictionaryName) {
  TQKernelSrv* kernel = tqKernelSrv();
  const CString standard = kernel ? kernel->getStandardName() : CString();
  OldListSettings settings;
  {
    // The settings are copied out and the old list is closed again, as tqConvertOldBom takes the
    // same list by its id.
    ZelkoBom* old = nullptr;
    if (acdbOpenObject(old, oldListId, AcDb::kForRead) != Acad::eOk) {
      AfxMessageBox(tqBomMessage(96), MB_OK | MB_ICONINFORMATION);
      return 0;
    }
    settings.name = old->name;
    settings.settingsName = old->settingsName;
    settings.columns = old->columns;
    settings.layout = old->layout();
    settings.pageSetup = old->pageSetup();
    old->close();
  }
  // Settings "A3" under standard "ISO" give "Convert_A3.ISO".
  const CString convertString = CString("Convert_") + settings.settingsName.c_str() + "." + standard;
  const bool haveFolder = !m_formatFolder.IsEmpty();
  // Cleared for every list, so that without a folder the new bill gets an empty format name and
  // not that of the list before.
  m_formatName.Empty();
  m_formatPath.Empty();
  // The format file is in place whole before a bill names it; one that cannot be written leaves
  // the old list as it is for a later run.
  if (haveFolder) {
    findOrCreateFormatFile(convertString);
    if (!writeOldListFormat(settings, convertString, standard)) return 0;
  }
  BomConversion done;
  if (!tqConvertOldBom(oldListId, dictionaryName, m_formatName, &done)) return 0;
  // The balloons need the id of the new bill, whose rows lead to the old groups, so this cannot
  // come before the conversion.
  convertBalloonGroups(done.newBomId);
  if (TQUISrv* ui = tqUISrv()) ui->restoreStatusBar();
  if (!haveFolder) tqSayNoFormatFolder();
  if (done.failed > 0)
    ++g_run.listsIncomplete;
  else
    ++g_run.listsConverted;
  return 1;
}

void CTQBomConverter::convertOldLists() {
  // The run goes from paper space to model space and stops at the first list that fails. The old
  // dictionaries and the remaining groups are removed only at the very end. After an early return
  // they are still there, and a later run can find the remaining lists.
  g_run = OldListsRun();
  tqStartNoFormatFolderRun();
  collectOldBalloonGroups();
  // The result is not tested here; convertOldList checks whether m_formatFolder is empty and then
  // converts without format files.
  tqGetListFormatFolder(m_formatFolder);
  // The columns of the old lists name the count variable of the active configuration.
  if (TQKernelSrv* kernel = tqKernelSrv()) {
    // The count variable keeps its present name when the configuration has no BOMCOUNT entry.
    CString count;
    if (kernel->getProfileString("BomVariables", "BOMCOUNT", count, nullptr)) m_countVariable = count;
  }
  const struct {
    AcDbObjectId space;
    const AcDbObjectIdArray& lists;
    const char* dictionary;
  } spaces[] = {{oldListsDatabase()->paperSpaceId(), m_oldPaperLists, kBomPaperDictionary},
                {oldListsDatabase()->modelSpaceId(), m_oldModelLists, kBomModelDictionary}};
  for (const auto& s : spaces) {
    // Set before the lists of this space are converted, since the balloon rebuild takes its space
    // from this member.
    m_spaceBlock = s.space;
    for (const AcDbObjectId& listId : s.lists)
      if (!convertOldList(listId, s.dictionary)) return;
  }
  // A list that kept rows it could not convert keeps its dictionary, and the run is not done.
  if (g_run.listsIncomplete > 0) return;
  eraseOldBalloonGroups();
  removeOldListsEntry(kOldBomPaperDictionary);
  removeOldListsEntry(kOldBomModelDictionary);
  // Set nowhere else, so it tells a finished clean-up from a run that ended early.
  g_run.removed = true;
  printOldListsMessage(kMsgOldListsConverted);
}

// ---------------------------------------------------------------------------------------------
// Entry points

bool tqHasOldDrawingLists() {
  // Only searches; the converter and the ids it found are dropped on return.
  CTQBomConverter converter;
  return converter.findOldLists() != 0;
}

// Returns 1 as soon as old lists were found, even if their conversion stopped early; how far it
// got is in tqLastOldListsRun. With no old lists, the record of the previous run stays as it was.
int tqConvertOldDrawingLists() {
  CTQBomConverter converter;
  if (!converter.findOldLists()) return 0;
  converter.convertOldLists();
  return 1;
}

void tqCmdConvertOldLists() {
  // A nonzero answer from tqActivateListEditor ends the command before the drawing is searched.
  if (tqActivateListEditor()) return;
  if (!tqConvertOldDrawingLists()) AfxMessageBox(tqBomMessage(kMsgNoOldLists), MB_OK | MB_ICONINFORMATION);
}
