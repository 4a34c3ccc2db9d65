// EXPLODE with two lasting choices ([System] explodeLayerMode, explodeAttribsMode): which pieces
// move to the exploded object's layer, and whether a block's attributes stay as plain texts.
#pragma once

#include "mfc/cstring.h"

class CTQEntity;
class CTQEntityArray;
class CTQBlock;

// The settings of one EXPLODE run: read when made, written back when destroyed unless the run
// was cancelled.
class CTQExplodeSettings {
 public:
  // Layer modes: pieces keep their layers; pieces on layer "0" move; every piece moves.
  enum { kKeepLayers = 0, kMoveLayerZero = 1, kMoveAll = 2 };

  CTQExplodeSettings();
  ~CTQExplodeSettings();
  CTQExplodeSettings(const CTQExplodeSettings&) = delete;
  CTQExplodeSettings& operator=(const CTQExplodeSettings&) = delete;

  // Explodes the user's selection; the options are asked first when it holds a block reference,
  // and a cancel there leaves every object as it was.
  void run();
  // Asks until Exit: Layers steps the layer mode 0, 1, 2, 0; Attributes toggles. False on cancel.
  bool askOptions();
  CString layerModeText() const;
  CString attributeModeText() const;
  // Moves the piece to the layer (colour BYLAYER) as the layer mode says.
  void applyLayerMode(CTQEntity& piece, const CString& layer) const;
  void applyLayerModeAll(CTQEntityArray& pieces, const CString& layer) const;
  // With the attribute mode on: erases the attribute definitions among the pieces.
  void eraseAttributeDefinitions(CTQEntityArray& pieces) const;
  // With the attribute mode on: one TEXT per attribute of the reference, with its properties.
  void attributesToTexts(CTQBlock& reference) const;

  int layerMode = kKeepLayers;   // a stored value outside 0-2 reads as 0
  int attributeMode = 0;         // nonzero: attributes become texts
  bool cancelled = false;        // true: nothing is written back
};

void cmdExplode();
