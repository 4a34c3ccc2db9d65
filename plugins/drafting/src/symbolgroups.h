// Symbol groups and table stamps: PARTSOFF/PARTSON and ENTSON/ENTSOFF show or hide the block
// references of one kind of the product's symbols in the whole drawing; INSTABLE inserts a
// table stamp of [Tablestamps] at the UCS origin and lets the user place it.
#pragma once

#include "mfc/collections.h"

// The symbol kinds in list order: the caption and the block-name pattern of kind i (0 to 11);
// null outside the list.
constexpr int kTQSymbolKindCount = 12;
const char* tqSymbolKindCaption(int kind);
const char* tqSymbolKindPattern(int kind);

// Sets group 60 of every block reference of the drawing whose block name matches the pattern
// (host wildcards): visible 1 shows them, 0 hides them. References nested in block definitions
// are left alone.
void tqSetBlockVisibility(int visible, const char* pattern);

// The table stamps of the values "block,caption" in order: the block name before the first
// comma, the caption after it (possibly empty). Values that are empty, have no comma or begin
// with one are skipped.
void tqParseTableStamps(const CStringList& values, CStringList& blocks, CStringList& captions);

void cmdPartsOff();
void cmdPartsOn();
void cmdSymbolsOn();
void cmdSymbolsOff();
void cmdInsertTableStamp();
