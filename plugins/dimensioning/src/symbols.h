// Dimension and technical symbols: a modifier of geometrical tolerancing written into a dimension
// text with the GD&T shape font, or its block when the font is missing; bar and section symbols
// placed as blocks beside a dimension or text, scaled to its lettering.
#pragma once

#include "cad/commands.h"

// Whether the shape font xavgdt.shx is found (looked for once while the module is loaded).
bool tqGdtFontFound();
// Toggles the symbol group of `code` in a picked dimension's text (null: removes any); 1 when
// the text was written, 3 otherwise (font missing, nothing picked, an unclosed group).
int tqToggleGdtSymbol(const char* code);
// Inserts the library block beside a picked dimension or text (or at the UCS origin) and drags
// it into place; 1 when placed, 0 when the block is missing or the drag was cancelled.
int tqInsertSymbolBlock(const char* block);
// The handler of a symbol command `name` (without "TQ"), or null.
AcRxFunctionPtr tqDimSymbolCommand(const char* name);
