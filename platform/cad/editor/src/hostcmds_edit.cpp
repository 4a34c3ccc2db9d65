// The host's editing, drawing-state and file commands: ERASE, MOVE, COPY, -LAYER, UNDO, U, ZOOM
// (the view only), REGEN, REDRAW, CONVERT (old 2D polylines made lightweight), HIDE, PLOT and
// PREVIEW (announced only), QSAVE and SAVEAS (the drawing as DXF).
#include <algorithm>
#include <cmath>
#include <cctype>
#include <cstdlib>
#include <memory>

#include "cad/clone.h"
#include "cad/convert.h"
#include "cad/database.h"
#include "cad/editorreactors.h"
#include "cad/entlist.h"
#include "cad/input.h"
#include "cad/polylines.h"
#include "cad/selection.h"
#include "cad/sysvars.h"
#include "cad/tables.h"
#include "cad/terminal.h"
#include "db/core.h"
#include "hostcmds.h"
#include "internal.h"
#include "selection_internal.h"
#include "win/files.h"
#include "win/paths.h"

namespace cad {

namespace {

// Erases the selected entities and passes the ids that were really erased to cmd::rememberRemoved.
// An entity that cannot be opened or that refuses the erase is skipped and left out of that list.
// Only a cancel is answered as Cancelled; an empty selection runs through both steps without
// effect and ends normally.
CommandResult eraseCommand() {
  std::vector<AcDbObjectId> ids;
  int rc = cmd::selectToChange(ids);
  if (rc == RTCAN) return CommandResult::Cancelled;
  std::vector<AcDbObjectId> erased;
  for (AcDbObjectId id : ids) {
    AcDbEntity* e = nullptr;
    if (acdbOpenObject(e, id, AcDb::kForWrite) != Acad::eOk) continue;
    if (e->erase() == Acad::eOk) erased.push_back(id);
    e->close();
  }
  if (!erased.empty()) cmd::rememberRemoved(erased);
  return CommandResult::Ended;
}

// The displacement typed as a point (Displacement, or Enter at the base point): its
// coordinates are the vector, in the UCS; answered in WCS.
int typedDisplacement(AcGeVector3d& d) {
  AcGePoint3d p;
  // RSG_NONULL refuses an empty answer here, because at this prompt there is no default vector
  // left to fall back on.
  const int rc = cmd::point("\nSpecify displacement: ", nullptr, p, RSG_NONULL);
  // The coordinates go through the vector conversion, not the point one, so the origin of the UCS
  // does not enter the result. Typing 3,4 means a shift of 3 along the UCS X axis and 4 along its
  // Y axis wherever that UCS lies. d is written only on RTNORM.
  if (rc == RTNORM) d = ucsToWcsVector(p.asVector());
  return rc;
}

// Base point and second point of MOVE/COPY, or the displacement itself; in WCS.
int displacement(const char* basePrompt, AcGeVector3d& d) {
  AcGePoint3d base, second;
  std::string kw;
  int rc = cmd::point(basePrompt, nullptr, base, 0, "Displacement", &kw);
  // Enter and the keyword Displacement mean the same thing, as the <Displacement> default in the
  // prompt says. Both drop the base point and ask for the vector itself.
  if (rc == RTKWORD || rc == RTNONE) return typedDisplacement(d);
  if (rc != RTNORM) return rc;
  rc = cmd::point("\nSpecify second point of displacement or\n<use first point as displacement>: ", &base, second);
  if (rc == RTNONE) {
    // With no second point, the first one is reread as a displacement: a base of 5,2 followed by
    // Enter moves by (5,2), not from 5,2 to somewhere.
    d = ucsToWcsVector(base.asVector());
    return RTNORM;
  }
  if (rc != RTNORM) return rc;
  // Both points are in the UCS, so their difference is a UCS vector and is turned to WCS as one.
  // From base 1,1 to second 4,5 it is (3,4) before the conversion.
  d = ucsToWcsVector(second - base);
  return RTNORM;
}

// Transforms the entities; those of a kind that cannot be transformed are counted and said
// (copies of them are erased again rather than left on their originals).
void transform(const std::vector<AcDbObjectId>& ids, const AcGeMatrix3d& m, bool eraseRefused = false) {
  int refused = 0;
  for (AcDbObjectId id : ids) {
    AcDbEntity* e = nullptr;
    // An id that does not open is passed over and does not count as refused; the printed number
    // covers only entities whose transformBy failed.
    if (acdbOpenObject(e, id, AcDb::kForWrite) != Acad::eOk) continue;
    if (e->transformBy(m) != Acad::eOk) {
      ++refused;
      // The entity is still open for write at this point, so it can be erased directly; the close
      // below is needed in either case.
      if (eraseRefused) e->erase();
    }
    e->close();
  }
  if (refused) printText("\n" + std::to_string(refused) + " object(s) of a kind that cannot be transformed.");
}

// Both prompts are finished before the first entity is touched, so a cancel at either one leaves
// the drawing as it was. The selected entities themselves are transformed, and one that refuses
// stays in place because eraseRefused keeps its default of false.
CommandResult moveCommand() {
  std::vector<AcDbObjectId> ids;
  int rc = cmd::selectToChange(ids);
  if (rc != RTNORM) return cmd::resultOf(rc);
  AcGeVector3d d;
  rc = displacement("\nSpecify base point or [Displacement] <Displacement>: ", d);
  if (rc != RTNORM) return cmd::resultOf(rc);
  transform(ids, AcGeMatrix3d::translation(d));
  return CommandResult::Ended;
}

// COPY: one copy, or as many as second points are given (Multiple, or the mode Multiple for
// this run); Displacement copies once by a typed vector.
CommandResult copyCommand() {
  std::vector<AcDbObjectId> ids;
  int rc = cmd::selectToChange(ids);
  if (rc != RTNORM) return cmd::resultOf(rc);
  AcGePoint3d base;
  std::string kw;
  bool multiple = false;
  // Asks for the base point again after each mode change. Only a point, Enter, Displacement or a
  // failed input leaves the loop, and rc then tells the code below which of them it was. Once
  // multiple is set, the Multiple keyword is dropped from both the prompt and the accepted list,
  // while mOde can still switch back to Single.
  for (;;) {
    rc = cmd::point(multiple ? "\nSpecify base point or [Displacement/mOde] <Displacement>: "
                             : "\nSpecify base point or [Displacement/mOde/Multiple] <Displacement>: ",
                    nullptr, base, 0, multiple ? "Displacement mOde" : "Displacement mOde Multiple", &kw);
    if (rc == RTKWORD && kw == "mOde") {
      std::string mode;
      rc = cmd::keyword(multiple ? "\nEnter a copy mode option [Single/Multiple] <Multiple>: "
                                 : "\nEnter a copy mode option [Single/Multiple] <Single>: ",
                        "Single Multiple", mode);
      // Enter at the mode prompt answers RTNONE and keeps the mode shown as the default; other
      // results than these two end the command.
      if (rc == RTNORM) multiple = mode == "Multiple";
      else if (rc != RTNONE) return cmd::resultOf(rc);
      continue;
    }
    if (rc == RTKWORD && kw == "Multiple") {
      multiple = true;
      continue;
    }
    break;
  }
  if (rc == RTKWORD || rc == RTNONE) {
    AcGeVector3d d;
    if ((rc = typedDisplacement(d)) != RTNORM) return cmd::resultOf(rc);
    // The clones are made where their originals lie and then shifted, which is why transform is
    // told to erase those it cannot move: they would otherwise stay hidden on top of the
    // originals.
    transform(cmd::cloneInto(ids), AcGeMatrix3d::translation(d), true);
    return CommandResult::Ended;
  }
  if (rc != RTNORM) return cmd::resultOf(rc);
  // Every round clones the original ids again and measures from the same base, so the shifts do
  // not add up. With base 0,0 and second points 5,0 and 10,0 the copies end 5 and 10 from the
  // originals, not 5 and 15.
  for (;;) {
    AcGePoint3d second;
    rc = cmd::point(multiple ? "\nSpecify second point of displacement or <use first point as displacement>: "
                             : "\nSpecify second point of displacement or\n<use first point as displacement>: ",
                    &base, second);
    AcGeVector3d d;
    if (rc == RTNONE) {
      // Enter has two meanings here. In multiple mode it ends the command without a further copy;
      // for a single copy it takes the base point's coordinates as the displacement.
      if (multiple) return CommandResult::Ended;
      d = ucsToWcsVector(base.asVector());
    } else if (rc != RTNORM) {
      return cmd::resultOf(rc);
    } else {
      d = ucsToWcsVector(second - base);
    }
    transform(cmd::cloneInto(ids), AcGeMatrix3d::translation(d), true);
    if (!multiple) return CommandResult::Ended;
    acedKeepRound();
  }
}

// ROTATE: the objects turned about a base point in the UCS plane, by an angle or from a
// reference angle to a new one.
CommandResult rotateCommand() {
  std::vector<AcDbObjectId> ids;
  int rc = cmd::selectToChange(ids);
  if (rc != RTNORM) return cmd::resultOf(rc);
  AcGePoint3d base;
  if ((rc = cmd::point("\nSpecify base point: ", nullptr, base, RSG_NONULL)) != RTNORM) return cmd::resultOf(rc);
  double angle = 0.0;
  std::string kw;
  // The angle can be typed, shown from the base point, or replaced by the keyword Reference. Enter
  // is refused, since the prompt offers no default.
  rc = cmd::angle("\nSpecify rotation angle or [Reference]: ", &base, angle, RSG_NONULL, "Reference", &kw);
  if (rc == RTKWORD) {
    double from = 0.0, to = 0.0;
    rc = cmd::angle("\nSpecify the reference angle <0>: ", nullptr, from);
    // Enter at the reference angle accepts the <0> in the prompt: from keeps its initial 0, and
    // the result is turned into RTNORM so that the new angle is still asked for.
    if (rc == RTNONE) rc = RTNORM;
    if (rc == RTNORM) rc = cmd::angle("\nSpecify the new angle: ", &base, to, RSG_NONULL);
    // The turn is the difference of the two: a reference of 30 degrees and a new angle of 90
    // rotate by 60. After a cancelled prompt the value is meaningless, but the check of rc below
    // returns before it is used.
    angle = to - from;
  }
  if (rc != RTNORM) return cmd::resultOf(rc);
  // The axis is a direction and the base a location, so the first takes the vector conversion and
  // the second the point conversion. Mixing them up would let the UCS origin tilt the axis or drop
  // out of the centre.
  transform(ids, AcGeMatrix3d::rotation(angle, ucsToWcsVector(AcGeVector3d::kZAxis), ucsToWcs(base)));
  return CommandResult::Ended;
}

// --- -LAYER ---

bool validSymbolName(const std::string& n) { return acdbSNValid(n.c_str(), 1) == RTNORM; }

// Splits a comma list into trimmed names and leaves out empty parts, so "A, ,B," gives A and B. An
// empty text gives an empty list. The order is that of the text, and repeated names are kept.
std::vector<std::string> nameList(const std::string& text) {
  std::vector<std::string> out;
  size_t start = 0;
  for (;;) {
    size_t c = text.find(',', start);
    std::string part = trim(text.substr(start, c == std::string::npos ? std::string::npos : c - start));
    if (!part.empty()) out.push_back(part);
    if (c == std::string::npos) break;
    start = c + 1;
  }
  return out;
}

// The layers whose names match a comma list of patterns (without case).
std::vector<AcDbObjectId> matchingLayers(const std::string& patterns) {
  std::vector<AcDbObjectId> out;
  AcDbDatabase* db = currentDatabase();
  AcDbLayerTable* table = nullptr;
  if (!db || db->getLayerTable(table, AcDb::kForRead) != Acad::eOk) return out;
  // The ids are copied out so that the table can be closed before the records are opened one by
  // one.
  std::vector<AcDbObjectId> all = table->recordIds();
  table->close();
  for (AcDbObjectId id : all) {
    if (id.isErased()) continue;
    AcDbLayerTableRecord* rec = nullptr;
    if (acdbOpenObject(rec, id, AcDb::kForRead) != Acad::eOk) continue;
    std::string n = rec->name();
    rec->close();
    for (const std::string& pat : nameList(patterns))
      if (wcMatch(n, pat, true)) {
        out.push_back(id);
        // Stops at the first pattern that fits, so a layer matching several of them is listed
        // once: "W*,WALL" yields WALL a single time. layerCommand depends on this when it takes
        // the current layer out of the result with one erase.
        break;
      }
  }
  return out;
}

// Returns the id of the layer with this name, creating the layer with the continuous linetype if
// the table has none. An existing layer comes back unchanged, so Make can also be used to switch
// to it. The id is null when there is no database or the table cannot be opened for write. Names
// are not checked here; callers run validSymbolName first.
AcDbObjectId makeLayer(const std::string& name) {
  AcDbDatabase* db = currentDatabase();
  AcDbObjectId id;
  AcDbLayerTable* table = nullptr;
  if (!db || db->getLayerTable(table, AcDb::kForWrite) != Acad::eOk) return id;
  if (table->getAt(name.c_str(), id) != Acad::eOk) {
    auto* rec = new AcDbLayerTableRecord;
    rec->setName(name.c_str());
    rec->setLinetypeObjectId(db->continuousLinetype());
    // Once the table has accepted the record, the database owns it and it must be closed, not
    // deleted. A record that was refused still belongs to this function and has to be freed.
    if (table->add(id, rec) == Acad::eOk) rec->close();
    else delete rec;
  }
  table->close();
  return id;
}

// Runs fn on each layer record opened for write and closes it afterwards, so fn must not close the
// record itself. Layers that do not open are skipped without a message.
template <class Fn>
void eachLayer(const std::vector<AcDbObjectId>& ids, Fn fn) {
  for (AcDbObjectId id : ids) {
    AcDbLayerTableRecord* rec = nullptr;
    if (acdbOpenObject(rec, id, AcDb::kForWrite) != Acad::eOk) continue;
    fn(rec);
    rec->close();
  }
}

// The name is copied before the record is closed, since the record's own text should not be used
// after that. An id that cannot be opened gives an empty string.
std::string layerName(AcDbObjectId id) {
  AcDbLayerTableRecord* rec = nullptr;
  if (acdbOpenObject(rec, id, AcDb::kForRead) != Acad::eOk) return {};
  std::string n = rec->name();
  rec->close();
  return n;
}

// Loops over the option prompt until Enter ends it or a cancel breaks it off. "?", Make, Set and
// New finish in their own branches; the remaining options first collect their value, then share
// one prompt for the layer names and one eachLayer pass. Changes are written as each option
// completes, before the prompt returns, not gathered for the end. Invalid input prints a message
// and asks for an option again.
CommandResult layerCommand() {
  AcDbDatabase* db = currentDatabase();
  if (!db) return CommandResult::Failed;
  printStatus("\nCurrent layer:  \"" + layerName(db->clayer()) + "\"");
  for (;;) {
    std::string option;
    int rc = cmd::keyword(
        "\nEnter an option [?/Make/Set/New/ON/OFF/Color/Ltype/LWeight/Plot/Freeze/Thaw/LOck/Unlock]: ",
        "? Make Set New ON OFF Color Ltype LWeight Plot Freeze Thaw LOck Unlock", option);
    if (rc == RTNONE) return CommandResult::Ended;
    if (rc != RTNORM) return cmd::resultOf(rc);
    std::string names;
    if (option == "?") {
      rc = cmd::text("\nEnter layer name(s) to list <*>: ", false, names);
      if (rc == RTCAN) return CommandResult::Cancelled;
      for (AcDbObjectId id : matchingLayers(names.empty() ? "*" : names)) {
        AcDbLayerTableRecord* rec = nullptr;
        if (acdbOpenObject(rec, id, AcDb::kForRead) != Acad::eOk) continue;
        // The colour index may be negative, as DXF writes it for a layer that is off, so the list
        // prints it without its sign; the Off/On column shows that state.
        short c = rec->color().colorIndex();
        printText(std::string("\n") + rec->name() + "  " + (rec->isOff() ? "Off" : "On") + " " +
                  (rec->isFrozen() ? "Frozen" : "Thawed") + " " + (rec->isLocked() ? "Locked" : "Unlocked") + " " +
                  std::to_string(c < 0 ? -c : c));
        rec->close();
      }
    } else if (option == "Make" || option == "Set") {
      std::string name;
      std::string p = option == "Make" ? "\nEnter name for new layer (becomes the current layer) <" + layerName(db->clayer()) + ">: "
                                       : "\nEnter layer name to make current or <select object>: ";
      rc = cmd::text(p.c_str(), false, name);
      if (rc == RTCAN) return CommandResult::Cancelled;
      if (name.empty()) continue;
      AcDbObjectId id;
      if (option == "Make") {
        if (!validSymbolName(name)) {
          printText("\nInvalid layer name.");
          continue;
        }
        id = makeLayer(name);
      } else {
        std::vector<AcDbObjectId> found = matchingLayers(name);
        // Set needs one definite layer, but matchingLayers reads its argument as a pattern list.
        // Text with wildcard characters or a comma is therefore refused even if something matched;
        // "W*" does not pick the first layer starting with W.
        if (found.empty() || name.find_first_of("*?#@.~[`,") != std::string::npos) {
          printText("\nCannot find layer \"" + name + "\".");
          continue;
        }
        id = found.front();
      }
      AcDbLayerTableRecord* rec = nullptr;
      bool frozen = false;
      if (acdbOpenObject(rec, id, AcDb::kForRead) == Acad::eOk) {
        frozen = rec->isFrozen();
        rec->close();
      }
      // The current layer must not be frozen. This covers Make as well, because makeLayer can
      // return an existing layer that is frozen. Freeze keeps the same rule from the other side by
      // leaving out the current layer.
      if (frozen) printText("\nCannot set current layer to a frozen layer.");
      else db->setClayer(id);
    } else if (option == "New") {
      rc = cmd::text("\nEnter name list for new layer(s): ", false, names);
      if (rc == RTCAN) return CommandResult::Cancelled;
      // Names are handled one at a time: an invalid one is reported and the others in the list are
      // still created. A name that already exists changes nothing.
      for (const std::string& n : nameList(names)) {
        if (validSymbolName(n)) makeLayer(n);
        else printText("\nInvalid layer name \"" + n + "\".");
      }
    } else {
      std::string what;
      int color = 0;
      AcDbObjectId linetype;
      AcDb::LineWeight weight = AcDb::kLnWtByLwDefault;
      bool plot = true;
      if (option == "Color") {
        std::string c;
        rc = cmd::text("\nEnter color name or number (1-255): ", false, c);
        if (rc != RTNORM) return cmd::resultOf(rc);
        static const char* const names7[] = {"red", "yellow", "green", "cyan", "blue", "magenta", "white"};
        // The position in the table gives the colour number, counted from 1: "green" is at index 2
        // and becomes 3. Case does not matter.
        for (int k = 0; k < 7; ++k)
          if (equalsNoCase(c, names7[k])) color = k + 1;
        // Text that is not one of the seven names is read as a number. atoi answers 0 for text
        // without leading digits, and the range check below then rejects it.
        if (!color) color = std::atoi(c.c_str());
        if (color < 1 || color > 255) {
          printText("\nInvalid color.");
          continue;
        }
        what = "for color " + std::to_string(color);
      } else if (option == "Ltype") {
        std::string lt;
        AcDbLinetypeTable* table = nullptr;
        for (;;) {  // "?" lists the linetypes and asks again
          rc = cmd::text("\nEnter a loaded linetype name or [?] <CONTINUOUS>: ", false, lt);
          if (rc == RTCAN) return CommandResult::Cancelled;
          if (trim(lt) != "?" || db->getLinetypeTable(table, AcDb::kForRead) != Acad::eOk) break;
          cmd::listNames(table, "Loaded linetypes:");
          table->close();
        }
        if (lt.empty()) lt = "CONTINUOUS";
        if (db->getLinetypeTable(table, AcDb::kForRead) == Acad::eOk) {
          table->getAt(lt.c_str(), linetype);
          table->close();
        }
        // The id starts out null, so a null id after the lookup means that no such linetype is
        // loaded or that the table could not be opened.
        if (linetype.isNull()) {
          printText("\nLinetype " + lt + " not found.  Use LINETYPE command to load it.");
          continue;
        }
        what = "for linetype \"" + upper(lt) + "\"";
      } else if (option == "LWeight") {
        double mm = 0;
        rc = cmd::distance("\nEnter lineweight (0.0mm-2.11mm): ", nullptr, mm, RSG_NONEG | RSG_NONULL);
        if (rc != RTNORM) return cmd::resultOf(rc);
        // Lineweights are held in hundredths of a millimetre, and the nearest standard one is
        // taken. Rounding matters because 0.29 * 100 comes out slightly below 29 in floating
        // point, and a plain cast would make it 28.
        weight = AcDbDatabase::getNearestLineWeight(static_cast<int>(std::lround(mm * 100)));
        // to_string writes six decimals, so weight 25 becomes "0.250000" and its first four
        // characters give "0.25".
        what = "for lineweight " + std::to_string(static_cast<int>(weight) / 100.0).substr(0, 4) + "mm";
      } else if (option == "Plot") {
        std::string pref;
        rc = cmd::keyword("\nEnter a plotting preference [Plot/No plot] <Plot>: ", "Plot No", pref);
        if (rc == RTCAN) return CommandResult::Cancelled;
        plot = pref != "No";
        what = "for this plot preference";
      } else {
        static const struct { const char* opt; const char* text; } verbs[] = {
            {"ON", "to turn on"}, {"OFF", "to turn off"}, {"Freeze", "to freeze"},
            {"Thaw", "to thaw"}, {"LOck", "to lock"}, {"Unlock", "to unlock"}};
        for (const auto& v : verbs)
          if (option == v.opt) what = v.text;
      }
      // Options that set a value offer the current layer as the default. The on/off, freeze and
      // lock pairs offer none, so Enter there goes back to the option prompt.
      std::string p = "\nEnter name list of layer(s) " + what +
                      (option == "Color" || option == "Ltype" || option == "LWeight" || option == "Plot"
                           ? " <" + layerName(db->clayer()) + ">: "
                           : ": ");
      rc = cmd::text(p.c_str(), false, names);
      if (rc == RTCAN) return CommandResult::Cancelled;
      if (names.empty()) {
        if (option == "Color" || option == "Ltype" || option == "LWeight" || option == "Plot") names = layerName(db->clayer());
        else continue;
      }
      std::vector<AcDbObjectId> layers = matchingLayers(names);
      if (layers.empty()) {
        printText("\nNo matching layer names found.");
        continue;
      }
      AcDbObjectId current = db->clayer();
      // Turning off the current layer has to be confirmed. Any answer but Yes, Enter included,
      // takes just that layer out of the list, and the other matching layers are still turned off.
      if (option == "OFF" && std::find(layers.begin(), layers.end(), current) != layers.end()) {
        std::string answer;
        std::string q = "\nReally want layer " + layerName(current) + " (the CURRENT layer) off? <N>: ";
        rc = cmd::keyword(q.c_str(), "Yes No", answer);
        if (rc == RTCAN) return CommandResult::Cancelled;
        if (answer != "Yes") layers.erase(std::find(layers.begin(), layers.end(), current));
      }
      if (option == "Freeze" && std::find(layers.begin(), layers.end(), current) != layers.end()) {
        printText("\nCannot freeze layer \"" + layerName(current) + "\".  It is the CURRENT layer.");
        layers.erase(std::find(layers.begin(), layers.end(), current));
      }
      eachLayer(layers, [&](AcDbLayerTableRecord* rec) {
        if (option == "ON") rec->setIsOff(false);
        else if (option == "OFF") rec->setIsOff(true);
        else if (option == "Freeze") rec->setIsFrozen(true);
        else if (option == "Thaw") rec->setIsFrozen(false);
        else if (option == "LOck") rec->setIsLocked(true);
        else if (option == "Unlock") rec->setIsLocked(false);
        else if (option == "Color") {
          // The off state is saved and put back around the colour change, because colour and off
          // state can share one signed number. Recolouring a layer that is off must not turn it
          // on.
          bool off = rec->isOff();
          AcCmColor c;
          c.setColorIndex(static_cast<short>(color));
          rec->setColor(c);
          rec->setIsOff(off);
        } else if (option == "Ltype") rec->setLinetypeObjectId(linetype);
        else if (option == "LWeight") rec->setLineWeight(weight);
        else if (option == "Plot") rec->setIsPlottable(plot);
      });
    }
  }
}

// --- UNDO ---

CommandResult undoSteps(int n) {
  AcDbDatabase* db = currentDatabase();
  if (!db) return CommandResult::Failed;
  UndoJournal& j = db->undoJournal();
  // An open group is closed first, so that the steps recorded so far form a finished group before
  // the journal starts going back.
  if (j.groupOpen()) j.endGroup();
  int done = j.undoSteps(n);
  // The journal reports how many steps it really undid. Asking for 5 with only 3 recorded undoes
  // those 3 and prints the message.
  if (done < n) printText("\nEverything has been undone");
  return CommandResult::Ended;
}

// Shows the recording state, then takes either a number of steps or a keyword. RSG_NOZERO and
// RSG_NONEG keep the number at 1 or more, and Enter undoes one step. Group is accepted as another
// word for BEgin although the prompt does not list it.
CommandResult undoCommand() {
  AcDbDatabase* db = currentDatabase();
  if (!db) return CommandResult::Failed;
  UndoJournal& j = db->undoJournal();
  printStatus(std::string("\nCurrent settings: Auto = On, Control = ") +
              (!j.userRecording() ? "None" : j.singleStep() ? "One" : "All") + ", Combine = Yes");
  int n = 1;
  std::string kw;
  int rc = cmd::integer("\nEnter the number of operations to undo or [Auto/Control/BEgin/End/Mark/Back] <1>: ", n,
                        RSG_NOZERO | RSG_NONEG, "Auto Control BEgin End Mark Back Group", &kw);
  if (rc == RTCAN) return CommandResult::Cancelled;
  if (rc == RTNONE) return undoSteps(1);
  if (rc == RTNORM) return undoSteps(n);
  if (kw == "BEgin" || kw == "Group") {
    // Groups do not nest here: beginning a new one ends the group that is still open.
    if (j.groupOpen()) j.endGroup();
    j.beginGroup();
  } else if (kw == "End") {
    j.endGroup();
  } else if (kw == "Mark") {
    j.mark();
  } else if (kw == "Back") {
    // A mark inside the open group keeps the group open; going back past its start closes it.
    if (!j.backToMark()) printText("\nEverything has been undone");
  } else if (kw == "Auto") {
    std::string a;
    rc = cmd::keyword("\nEnter UNDO Auto mode [ON/OFF] <On>: ", "ON OFF", a);
    if (rc == RTCAN) return CommandResult::Cancelled;
  } else if (kw == "Control") {
    std::string c;
    rc = cmd::keyword("\nEnter an UNDO control option [All/None/One/Combine] <All>: ", "All None One Combine", c);
    if (rc == RTCAN) return CommandResult::Cancelled;
    // None stops recording; All, One and plain Enter start it. Combine matches neither this test
    // nor the one for single steps below, so it leaves both settings as they were.
    if (c == "None") j.setRecording(false);
    else if (c == "All" || c == "One" || rc == RTNONE) j.setRecording(true);
    if (c == "One") {
      j.setSingleStep(true);
      j.newStep();  // the steps before go at once
    } else if (c != "Combine") {
      j.setSingleStep(false);
    }
  }
  return CommandResult::Ended;
}

CommandResult uCommand() { return undoSteps(1); }

// --- ZOOM ---

void setView(const AcGePoint3d& centre, double height) {
  AcApDocument* doc = curDoc();
  if (!doc || height <= 0) return;
  DocumentImpl& d = doc->impl();
  // The view being left is saved before it is overwritten, and the list holds at most ten: the
  // eleventh push drops the oldest. A height of zero or less returned earlier, so a rejected view
  // leaves no entry behind.
  d.previousViews.push_back(d.view);
  if (d.previousViews.size() > 10) d.previousViews.erase(d.previousViews.begin());
  d.view.center = centre;
  d.view.height = height;
}

void zoomWindow(const AcGePoint3d& a, const AcGePoint3d& b) {
  double w = std::fabs(b.x - a.x), h = std::fabs(b.y - a.y);
  // The view must hold the whole window, so its height is the larger of the window's own height
  // and the height its width needs at the screen's proportions. On a screen twice as wide as high,
  // a window 20 by 4 needs a height of 10.
  double height = std::max(h, w * kScreenHeight / kScreenWidth);
  // Two equal corners give a height of 0. The view then keeps its current height and only moves
  // its centre to that point.
  setView(AcGePoint3d((a.x + b.x) / 2, (a.y + b.y) / 2, 0), height > 0 ? height : getSysVarReal("VIEWSIZE", 9));
}

// The extents of the current space, each block measured once; false when there are none or the
// cancel point stopped the walk.
bool drawingExtents(AcGePoint3d& lo, AcGePoint3d& hi) {
  AcDbExtents all;
  bool any = false;
  BlockExtentsScope blocks;
  for (AcDbObjectId id : spaceEntities(false)) {
    // The cancel point is checked before the entity is opened, so leaving here leaves nothing
    // open. The caller also gets false for an empty drawing and must ask loopCancelled to tell the
    // two apart.
    if (cancelPoint()) return false;
    AcDbEntity* e = nullptr;
    if (acdbOpenObject(e, id, AcDb::kForRead) != Acad::eOk) continue;
    AcDbExtents ext;
    if (e->getGeomExtents(ext) == Acad::eOk && !ext.isEmpty()) {
      all.addExt(ext);
      any = true;
    }
    e->close();
  }
  if (!any) return false;
  lo = wcsToUcs(all.minPoint());
  hi = wcsToUcs(all.maxPoint());
  return true;
}

// "2", "2X" (relative to the view) or "2XP": the view height for a scale text.
bool scaleHeight(const std::string& text, double& height) {
  std::string t = upper(trim(text));
  bool relative = false;
  // The comma joins two actions under one if: the suffix is cut off and the scale marked as
  // relative. The size tests make sure some text is left before the suffix, so a bare "X" is not
  // taken for one.
  if (t.size() > 2 && t.compare(t.size() - 2, 2, "XP") == 0) t.resize(t.size() - 2), relative = true;
  else if (t.size() > 1 && t.back() == 'X') t.pop_back(), relative = true;
  double f = 0;
  // Zero and negative factors are refused here, before the division below.
  if (!stringToDistance(t, 2, f) || f <= 0) return false;
  AcDbDatabase* db = currentDatabase();
  double limits = db ? db->limmax().y - db->limmin().y : 9;
  // A larger factor gives a smaller height and so a closer view. With VIEWSIZE 10, "2X" gives 5;
  // with limits 12 high, a plain "2" gives 6 whatever the present view is.
  height = (relative ? getSysVarReal("VIEWSIZE", 9) : limits) / f;
  return true;
}

CommandResult zoomCommand() {
  std::string kw;
  // RSG_OTHER lets through text that is neither a point nor a listed keyword. That is how a scale
  // such as "2X" typed at this prompt reaches the last scaleHeight test below.
  setInitGet(RSG_OTHER, "All Center Dynamic Extents Previous Scale Window");
  InputValue v;
  int rc = readInput(Want::Point, nullptr,
                     "\nSpecify corner of window, enter a scale factor (nX or nXP), or\n"
                     "[All/Center/Dynamic/Extents/Previous/Scale/Window] <real time>: ",
                     v);
  if (rc == RTCAN) return CommandResult::Cancelled;
  if (rc == RTNONE) return CommandResult::Ended;
  AcDbDatabase* db = currentDatabase();
  if (!db) return CommandResult::Failed;
  // A point at the first prompt is already one corner of a window, so only the opposite corner is
  // still needed.
  if (rc == RTNORM) {
    AcGePoint3d q;
    rc = cmd::point("\nSpecify opposite corner: ", &v.point, q, RSG_NONULL);
    if (rc != RTNORM) return cmd::resultOf(rc);
    zoomWindow(v.point, q);
    return CommandResult::Ended;
  }
  kw = v.text;
  double height = 0;
  if (kw == "Window") {
    AcGePoint3d a, b;
    if ((rc = cmd::point("\nSpecify first corner: ", nullptr, a, RSG_NONULL)) != RTNORM) return cmd::resultOf(rc);
    if ((rc = cmd::point("\nSpecify opposite corner: ", &a, b, RSG_NONULL)) != RTNORM) return cmd::resultOf(rc);
    zoomWindow(a, b);
  } else if (kw == "Extents" || kw == "All") {
    AcGePoint3d lo, hi;
    bool any = drawingExtents(lo, hi);
    // This has to come before the test of any: a stopped walk also answers false and would
    // otherwise be taken for an empty drawing and zoomed to the limits.
    if (loopCancelled()) return CommandResult::Cancelled;  // the view as it was
    if (kw == "All" || !any) {
      AcGePoint2d l = db->limmin(), h = db->limmax();
      // Without extents, both Extents and All show the drawing limits. With them, All shows the
      // box around limits and extents together: limits 0 to 12 and extents 5 to 20 in X give 0 to
      // 20.
      if (!any) lo = AcGePoint3d(l.x, l.y, 0), hi = AcGePoint3d(h.x, h.y, 0);
      else {
        lo = AcGePoint3d(std::min(lo.x, l.x), std::min(lo.y, l.y), 0);
        hi = AcGePoint3d(std::max(hi.x, h.x), std::max(hi.y, h.y), 0);
      }
    }
    zoomWindow(lo, hi);
  } else if (kw == "Previous") {
    AcApDocument* doc = curDoc();
    if (!doc || doc->impl().previousViews.empty()) {
      printText("\nNo previous view saved.");
    } else {
      // The saved view is put back directly, not through setView, which would push the view being
      // left onto the list. Repeated Previous would then swap between two views instead of going
      // further back.
      doc->impl().view = doc->impl().previousViews.back();
      doc->impl().previousViews.pop_back();
    }
  } else if (kw == "Center") {
    AcGePoint3d c;
    if ((rc = cmd::point("\nSpecify center point: ", nullptr, c, RSG_NONULL)) != RTNORM) return cmd::resultOf(rc);
    std::string t;
    std::string prompt = "\nEnter magnification or height <" + cmd::distText(getSysVarReal("VIEWSIZE", 9)) + ">: ";
    rc = cmd::text(prompt.c_str(), false, t);
    if (rc == RTCAN) return CommandResult::Cancelled;
    // A number is the height; nX magnifies the view.
    double h = getSysVarReal("VIEWSIZE", 9);
    // The last character decides how the text is read, in either case. With VIEWSIZE 10, "2x"
    // gives a height of 5 while "2" gives a height of 2. Enter skips the conversion, so h keeps
    // the current height and only the centre changes.
    bool magnification = !t.empty() && std::toupper(static_cast<unsigned char>(trim(t).back())) == 'X';
    if (!t.empty() && !(magnification ? scaleHeight(t, h) : stringToDistance(t, currentUnits().lunits, h))) {
      printText("\nRequires a distance, numberX, or option keyword.");
      return CommandResult::Failed;
    }
    setView(c, h);
  } else if (kw == "Scale") {
    std::string t;
    rc = cmd::text("\nEnter a scale factor (nX or nXP): ", false, t);
    if (rc != RTNORM) return cmd::resultOf(rc);
    if (!scaleHeight(t, height)) {
      printText("\nRequires a distance, numberX, or option keyword.");
      return CommandResult::Failed;
    }
    setView(curDoc()->impl().view.center, height);
  } else if (kw == "Dynamic") {
    // Nothing to show.
  } else if (scaleHeight(kw, height)) {
    setView(curDoc()->impl().view.center, height);
  } else {
    printText("\nRequires a distance, numberX, or option keyword.");
    return CommandResult::Failed;
  }
  return CommandResult::Ended;
}

// Differs from REDRAW only in the message; both ask acedRedraw, with no entity named, to redraw
// the whole viewport.
CommandResult regenCommand() {
  printText("\nRegenerating model.");
  acedRedraw(nullptr, 1);
  return CommandResult::Ended;
}

CommandResult redrawCommand() {
  acedRedraw(nullptr, 1);
  return CommandResult::Ended;
}

// --- HIDE, PLOT, PREVIEW ---

// This host draws nothing: the hidden view and the plot are announced on the command line.
CommandResult hideCommand() {
  printText("\nRegenerating model - hidden lines removed.");
  return CommandResult::Ended;
}

CommandResult plotCommand() {
  printText("\nNo plotter is configured; nothing was plotted.");
  return CommandResult::Ended;
}

CommandResult previewCommand() {
  printText("\nPlot preview of the current layout.");
  return CommandResult::Ended;
}

// --- QSAVE, SAVEAS ---

}  // namespace

// Fits the view to the drawing without leaving an entry for ZOOM Previous: zoomWindow saves the
// old view through setView, and that entry is taken off again. Returns false, with the view
// unchanged, if there is no document, nothing with extents, or the walk was stopped.
bool showDrawingExtents() {
  AcGePoint3d lo, hi;
  if (!curDoc() || !drawingExtents(lo, hi)) {
    takeLoopCancel();  // stopped: the view stays where it was
    return false;
  }
  zoomWindow(lo, hi);
  curDoc()->impl().previousViews.pop_back();  // no view was shown before
  return true;
}

// Gives a name the extension used for saving: "plan" becomes "plan.dxf" and "Plan.DWG" becomes
// "Plan.dxf", while another extension such as "plan.bak" is kept. The dot is looked for in the
// file part alone, so a dot in a folder name, as in "v1.2/plan", does not pass for an extension.
std::string cmd::dxfName(std::string name) {
  std::string file = win::fileNameOf(name);
  size_t dot = file.rfind('.');
  if (dot == std::string::npos) return name + ".dxf";
  if (equalsNoCase(file.substr(dot), ".dwg")) name.replace(name.size() - 4, 4, ".dxf");
  return name;
}

namespace {

// Declared ahead because saved and askAndSave call each other: a save that meets someone else's
// newer file asks for another name, and the answer is saved in turn.
CommandResult askAndSave(AcApDocument* doc, const std::string& prompt, const std::string& def);

// The first name "NAME-2.dxf", "NAME-3.dxf", ... beside `file` that no file has.
std::string freeNameBeside(const std::string& file) {
  std::string stem = win::nativePath(file);
  const size_t slash = stem.rfind('/'), dot = stem.rfind('.');
  // The extension is cut only if its dot comes after the last slash. "/jobs/plan.dxf" leads to
  // "/jobs/plan-2.dxf", and "/jobs.old/plan" keeps its folder and gives "/jobs.old/plan-2.dxf".
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) stem.resize(dot);
  for (int k = 2;; ++k) {
    std::string name = stem + "-" + std::to_string(k) + ".dxf";
    if (!win::fileExists(name)) return name;
  }
}

// Saves the drawing and reports the path; a null name means the drawing's own file. The check for
// a save made elsewhere comes before the attempt, so that it describes the file as the attempt
// found it. Its answer matters only after a failure: it separates that conflict, which offers a
// free name, from other errors, which end as Failed.
CommandResult saved(AcApDocument* doc, const char* name) {
  const bool overAnothersSave = savedElsewhereSinceRead(doc, name);
  if (saveDocument(doc, name)) {
    printText("\nSaved the drawing as \"" + win::nativePath(doc->fileName()) + "\".");
    return CommandResult::Ended;
  }
  if (!overAnothersSave) return CommandResult::Failed;
  // The other's file stays; this drawing can still be kept under a name of its own.
  const std::string def = freeNameBeside(name && *name ? std::string(name) : doc->fileName());
  return askAndSave(doc, "\nSave drawing under another name <" + def + ">: ", def);
}

// Asks for a file name and saves under it. An empty answer takes def as it stands, so callers pass
// it with its extension; a typed name goes through dxfName first. Declining to replace an existing
// file ends the command normally without saving.
CommandResult askAndSave(AcApDocument* doc, const std::string& prompt, const std::string& def) {
  std::string name;
  int rc = cmd::text(prompt.c_str(), true, name);
  if (rc != RTNORM) return cmd::resultOf(rc);
  name = trim(name);
  name = name.empty() ? def : cmd::dxfName(name);
  // Saving onto the drawing's own file needs no question about replacing it. That holds only for a
  // drawing that already has a file; an unnamed one whose proposed name exists on disk is still
  // asked about it.
  bool same = doc->impl().named && equalsNoCase(win::nativePath(name), win::nativePath(doc->fileName()));
  if (!same && win::fileExists(name)) {
    std::string answer;
    rc = cmd::keyword("\nA drawing with this name already exists.\nDo you want to replace it? <N>: ", "Yes No", answer);
    if (rc == RTCAN) return CommandResult::Cancelled;
    if (answer != "Yes") return CommandResult::Ended;
  }
  return saved(doc, name.c_str());
}

CommandResult saveAs(bool askAlways) {
  AcApDocument* doc = curDoc();
  if (!doc) return CommandResult::Failed;
  // QSAVE writes straight to the known file. A drawing that has none falls through to the same
  // prompt as SAVEAS.
  if (!askAlways && doc->impl().named) return saved(doc, nullptr);
  // A drawing with a file offers its path as the system writes it; a new one its name.
  std::string def = cmd::dxfName(doc->fileName());
  if (doc->impl().named) def = win::nativePath(def);
  return askAndSave(doc, "\nSave drawing as <" + def + ">: ", def);
}

CommandResult qsaveCommand() { return saveAs(false); }
CommandResult saveasCommand() { return saveAs(true); }

// --- CONVERT ---

// An old-style 2D polyline as a lightweight polyline in the same block, with the same
// properties, vertices (object coordinates), bulges, widths, elevation and normal; the old one
// is erased. Curve- and spline-fitted polylines stay as they are. True when converted.
bool convertPolyline(AcDbObjectId id) {
  AcDb2dPolyline* old = nullptr;
  if (acdbOpenObject(old, id, AcDb::kForWrite) != Acad::eOk) return false;
  if (old->polyType() != AcDb::k2dSimplePoly || (old->polyFlags() & 2)) {
    old->close();
    return false;
  }
  auto* lw = new AcDbPolyline();
  lw->setPropertiesFrom(old);
  // The iterator belongs to the caller, and unique_ptr frees it when the function returns.
  std::unique_ptr<AcDbObjectIterator> vertices(old->vertexIterator());
  unsigned int n = 0;
  for (vertices->start(); !vertices->done(); vertices->step()) {
    AcDb2dVertex* v = nullptr;
    if (acdbOpenObject(v, vertices->objectId(), AcDb::kForRead) != Acad::eOk) continue;
    // n goes up with each vertex added, not with each one visited, so the indexes of the new
    // polyline run without gaps.
    lw->addVertexAt(n++, AcGePoint2d(v->position().x, v->position().y), v->bulge(), v->startWidth(), v->endWidth());
    v->close();
  }
  lw->setClosed(old->isClosed());
  lw->setElevation(old->elevation());
  lw->setNormal(old->normal());
  AcDbBlockTableRecord* owner = nullptr;
  bool converted = false;
  if (acdbOpenObject(owner, old->ownerId(), AcDb::kForWrite) == Acad::eOk) {
    converted = owner->appendAcDbEntity(lw) == Acad::eOk;
    owner->close();
  }
  // After a successful append the database owns the new polyline, so it is closed, and only then
  // is the old one erased. If the append failed, the new one is deleted and the old one stays, so
  // the drawing does not lose the object.
  if (converted) {
    lw->close();
    old->erase();
  } else {
    delete lw;
  }
  old->close();
  return converted;
}

// Old-style 2D polylines of the drawing become lightweight polylines; hatches are kept in
// their current form.
CommandResult convertCommand() {
  std::string kind, how;
  int rc = cmd::keyword("\nEnter type of objects to convert [Hatch/Polyline/All] <All>: ", "Hatch Polyline All", kind);
  if (rc == RTCAN) return CommandResult::Cancelled;
  // Enter leaves kind and how empty. The tests below compare with "Hatch" and "Select", so an
  // empty answer falls on the side of All, as both prompts promise.
  rc = cmd::keyword("\nEnter object selection preference [Select/All] <All>: ", "Select All", how);
  if (rc == RTCAN) return CommandResult::Cancelled;
  std::vector<AcDbObjectId> ids;
  if (how == "Select") {
    if (cmd::selectToChange(ids) == RTCAN) return CommandResult::Cancelled;
  } else {
    ads_name ss;
    resbuf* filter = acutBuildList(RTDXF0, "POLYLINE", RTNONE);
    // "X" searches the whole drawing, not just what is visible. The DXF name POLYLINE also covers
    // 3D polylines and meshes; those fail to open as AcDb2dPolyline in convertPolyline and are not
    // counted.
    if (acedSSGet("X", nullptr, nullptr, filter, ss) == RTNORM) {
      int32_t count = 0;
      acedSSLength(ss, &count);
      for (int32_t i = 0; i < count; ++i) {
        ads_name name;
        AcDbObjectId id;
        if (acedSSName(ss, i, name) == RTNORM && acdbGetObjectId(id, name) == Acad::eOk) ids.push_back(id);
      }
      acedSSFree(ss);
    }
    // The filter list is released whether or not anything was found, while the selection set is
    // freed only where acedSSGet produced one.
    acutRelRb(filter);
    // A search with "X" also finds objects on locked layers, so these are taken out before
    // anything is changed.
    cmd::leaveOutLocked(ids);
  }
  int converted = 0;
  if (kind != "Hatch") {
    for (AcDbObjectId id : ids) converted += convertPolyline(id) ? 1 : 0;
  }
  printText("\n" + std::to_string(converted) + " polyline(s) converted from 2D to optimized.");
  return CommandResult::Ended;
}

}  // namespace

// Deep-clones the entities into the current space and returns the ids of the copies in the order
// of their originals. The result is empty without a database, without ids or when cloning fails,
// and shorter than ids if the map holds no copy for some of them. The copies lie exactly on their
// originals until the caller transforms them.
std::vector<AcDbObjectId> cmd::cloneInto(const std::vector<AcDbObjectId>& ids) {
  std::vector<AcDbObjectId> out;
  AcDbDatabase* db = currentDatabase();
  if (!db || ids.empty()) return out;
  AcDbObjectIdArray src;
  for (AcDbObjectId id : ids) src.append(id);
  AcDbIdMapping map;
  // Reactors are told before the cloning starts and receive the same map that deepCloneObjects
  // then fills.
  notifyBeginDeepClone(db, map);
  if (db->deepCloneObjects(src, db->currentSpaceId(), map) != Acad::eOk) return out;
  for (AcDbObjectId id : ids) {
    AcDbIdPair pair(id, AcDbObjectId(), false);
    // compute looks up the source id set in the pair and fills in the id of its copy; a source
    // without one is left out.
    if (map.compute(pair) && !pair.value().isNull()) out.push_back(pair.value());
  }
  return out;
}

void registerEditCommands() {
  addHostCommand("ERASE", eraseCommand);
  addHostCommand("MOVE", moveCommand);
  addHostCommand("COPY", copyCommand);
  addHostCommand("ROTATE", rotateCommand);
  addHostCommand("-LAYER", layerCommand);
  // Run from a program or a script, LAYER asks on the command line as -LAYER does.
  addHostCommand("LAYER", layerCommand);
  addHostCommand("UNDO", undoCommand);
  addHostCommand("U", uCommand);
  // ZOOM and REDRAW are the two registered as transparent, to be run while another command is
  // active. Both touch the view or the screen and leave the entities alone.
  addHostCommand("ZOOM", zoomCommand, kTransparent);
  addHostCommand("REGEN", regenCommand);
  addHostCommand("REDRAW", redrawCommand, kTransparent);
  addHostCommand("CONVERT", convertCommand);
  addHostCommand("HIDE", hideCommand);
  addHostCommand("PLOT", plotCommand);
  addHostCommand("PREVIEW", previewCommand);
}

void registerFileCommands() {
  addHostCommand("QSAVE", qsaveCommand);
  addHostCommand("SAVEAS", saveasCommand);
}

}  // namespace cad
