// EXPLODE: block references, dimensions, polylines and hatches into their pieces, with the
// layer mode and the attribute mode of CTQExplodeSettings.
#include "explode.h"


#include "cad/clone.h"   // kMostExploded
#include "cad/lisp.h"
#include "common/blockref.h"
#include "common/kernelsrv.h"
#include "common/uisrv.h"
#include "common/wrapperarrays.h"
#include "common/wrappers.h"
#include "keywordprompt.h"
#include "mechapp.h"

namespace {

constexpr int kMsgYes = 31, kMsgNo = 32, kMsgOptions = 35, kMsgOptionKeywords = 36, kMsgBlock = 37;
constexpr int kMsgOneNotExploded = 184, kMsgNotExploded = 185, kMsgTooManyCopies = 189, kMsgUnequal = 191;
constexpr int kMsgLockedPieces = 211;
constexpr char kSection[] = "System";

}  // namespace

CTQExplodeSettings::CTQExplodeSettings() {
  TQKernelSrv* kernel = tqKernelSrv();
  // Without the kernel service the defaults from the class stay: layers kept, attributes off.
  if (!kernel) return;
  kernel->getProfileInt(kSection, "explodeLayerMode", &layerMode);
  kernel->getProfileBool(kSection, "explodeAttribsMode", &attributeMode);
  // The mode steps and texts count on 0 to 2, so a stored 7 becomes 0 here.
  if (layerMode < kKeepLayers || layerMode > kMoveAll) layerMode = kKeepLayers;
}

CTQExplodeSettings::~CTQExplodeSettings() {
  TQKernelSrv* kernel = tqKernelSrv();
  // A cancelled run may already have stepped the modes in askOptions, so they are dropped here. A
  // run that ended with nothing selected still writes, but only the values it read.
  if (!kernel || cancelled) return;
  kernel->writeProfileInt(kSection, "explodeLayerMode", layerMode);
  kernel->writeProfileBool(kSection, "explodeAttribsMode", attributeMode ? 1 : 0);
}

CString CTQExplodeSettings::layerModeText() const {
  return tqDraftMessage(layerMode == kMoveLayerZero ? kMsgYes : layerMode == kMoveAll ? kMsgBlock : kMsgNo);
}

CString CTQExplodeSettings::attributeModeText() const { return tqDraftMessage(attributeMode ? kMsgYes : kMsgNo); }

bool CTQExplodeSettings::askOptions() {
  TQUISrv* ui = tqUISrv();
  if (!ui) return false;
  // Each round shows the modes as they now stand. The choices change the members at once, and a
  // cancel does not undo them; the caller has to set cancelled.
  for (;;) {
    CString prompt;
    prompt.Format(tqDraftMessage(kMsgOptions), layerModeText().GetString(), attributeModeText().GetString(),
                  tqShownKeywords(tqDraftMessage(kMsgOptionKeywords)).GetString());
    int k = 0;
    // The keywords have a default, so only a cancel (or a failed input) answers 0.
    if (!ui->getKword(prompt, tqDraftMessage(kMsgOptionKeywords), &k, nullptr, nullptr, 1)) return false;
    if (k == 3) return true;
    // Steps 0 to 1, 1 to 2, and 2 back to 0.
    if (k == 1) layerMode = layerMode >= kMoveAll ? kKeepLayers : layerMode + 1;
    if (k == 2) attributeMode = !attributeMode;
  }
}

void CTQExplodeSettings::applyLayerMode(CTQEntity& piece, const CString& layer) const {
  // With mode 1 and a reference on layer "WALLS", a piece on "0" goes to "WALLS" while a piece on
  // "DOORS" keeps its layer and colour.
  if (layerMode == kMoveAll || (layerMode == kMoveLayerZero && piece.getLayer() == "0")) {
    piece.setLayer(layer);
    piece.setColor(256);
  }
}

void CTQExplodeSettings::applyLayerModeAll(CTQEntityArray& pieces, const CString& layer) const {
  for (int i = 0; i < pieces.GetSize(); ++i) applyLayerMode(*pieces[i], layer);
}

void CTQExplodeSettings::eraseAttributeDefinitions(CTQEntityArray& pieces) const {
  if (!attributeMode) return;
  for (int i = 0; i < pieces.GetSize(); ++i)
    if (CTQAttributeDef::cast(pieces[i])) pieces[i]->erase();
}

// Reads the attributes from the reference itself, so it has to run before the reference is erased.
void CTQExplodeSettings::attributesToTexts(CTQBlock& reference) const {
  CTQEntityArray attributes;
  if (!attributeMode || !reference.getAttributes(attributes)) return;
  const CString layer = reference.getLayer();
  for (int i = 0; i < attributes.GetSize(); ++i) {
    CTQAttribute* attribute = CTQAttribute::cast(attributes[i]);
    if (!attribute) continue;
    CTQText text(attribute->getPosition(), attribute->getText(), attribute->getStyle(), attribute->getHeight(),
                 attribute->getRotation());
    if (!text.make()) continue;
    text.setHorizontalAlignment(attribute->getHorizontalAlignment());
    // Group 11 is the alignment point; it is copied only when the attribute carries one.
    if (attribute->find(11)) text.setAlignmentPoint(attribute->getAlignmentPoint());
    text.setVerticalAlignment(attribute->getVerticalAlignment());
    text.setNormal(attribute->getNormal());
    text.setObliqueAngle(attribute->getObliqueAngle());
    text.setThickness(attribute->getThickness());
    text.setWidthFactor(attribute->getWidthFactor());
    text.setPropertiesFrom(*attribute);
    // Comes after the properties are copied, so that the layer mode has the last word on layer and
    // colour.
    applyLayerMode(text, layer);
  }
}

void CTQExplodeSettings::run() {
  CTQSelectionSet names;
  if (!names.selectToChange()) return;
  CTQEntityArray selected;
  selected.setFromNameArray(names);
  // Objects of kinds no wrapper stands for cannot be exploded here; neither can those whose
  // explode fails. Both are counted, as the host's EXPLODE counts them.
  int refused = names.GetSize() - selected.GetSize();
  int tooMany = 0;   // multiple inserts of more pieces than are exploded at a time
  int unequal = 0;   // references whose circles or arcs the scaling makes ellipses
  int locked = 0;    // references whose pieces would go to a locked layer
  // Asks once, at the first block reference, and before anything is exploded, so a cancel leaves
  // the drawing untouched. A selection without references goes ahead unasked.
  for (int i = 0; i < selected.GetSize(); ++i) {
    if (!CTQBlock::cast(selected[i])) continue;
    if (!askOptions()) {
      cancelled = true;
      return;
    }
    break;
  }
  CTQEntityArray pieces;
  for (int i = 0; i < selected.GetSize(); ++i) {
    // Emptied for each object, or the previous object's pieces would be moved to this one's layer.
    pieces.deleteAll();
    CTQEntity* entity = selected[i];
    CTQBlock* reference = CTQBlock::cast(entity);
    if (!entity->explode(pieces)) {
      // Every failure counts in refused, and a reference adds at most one reason, the first that
      // fits: one with both a locked layer and unequal scaling counts as locked only. The object
      // itself stays in the drawing.
      ++refused;
      if (reference && !reference->lockedLayerOfPieces().IsEmpty())
        ++locked;
      else if (reference && reference->isScaledUnequally())
        ++unequal;
      else if (reference && reference->copyCount() > 1)
        ++tooMany;
      continue;
    }
    if (reference) {
      applyLayerModeAll(pieces, reference->getLayer());
      eraseAttributeDefinitions(pieces);
      attributesToTexts(*reference);
    } else if (tqCastDimension(entity)) {
      // A dimension's pieces on layer "0" always go to the dimension's layer.
      const int chosen = layerMode;
      // applyLayerMode reads the member, so the mode is lent for this one call. Without putting it
      // back, later references would use mode 1 and the destructor would store it.
      layerMode = kMoveLayerZero;
      applyLayerModeAll(pieces, entity->getLayer());
      layerMode = chosen;
    }
    // Only after a successful explode, and last, since the steps above still read the object's
    // layer and attributes.
    entity->erase();
  }
  pieces.deleteAll();
  // The total comes first and the reasons below are parts of it: three refused, one of them
  // locked, prints 3 and then 1.
  if (refused) acutPrintf(tqDraftMessage(refused == 1 ? kMsgOneNotExploded : kMsgNotExploded), refused);
  if (tooMany) acutPrintf(tqDraftMessage(kMsgTooManyCopies), tooMany, static_cast<int>(cad::kMostExploded));
  if (unequal) acutPrintf(tqDraftMessage(kMsgUnequal), unequal);
  if (locked) acutPrintf(tqDraftMessage(kMsgLockedPieces), locked);
  if (TQUISrv* ui = tqUISrv()) ui->updateDisplay();
}

void cmdExplode() {
  // The settings are written back by the destructor when this function returns, after run has
  // finished.
  CTQExplodeSettings settings;
  settings.run();
  acedRetVoid();
}
