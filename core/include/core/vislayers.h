// The defined layers as the visibility code uses them: names by number (with the current layer
// group), system layer names, layer states by number, the group of a layer name and the switch
// of the current layer, answered by the registered layer service (0 without one); the layer
// groups and unique block names.
#pragma once

#include "mfc/cstring.h"

// Item 1 of [Layers] "Layer"+n; with withGroup the current layer's group in front.
int tqVisLayerName(int n, CString& name, int withGroup);
// Item 1 of [SysLayers] "Syslayer"+n.
int tqVisSysLayerName(int n, CString& name);
// State flags of defined layer n (1 frozen, 2 locked, 4 off, 8 frozen in new viewports, 16 not
// plotted); 0 when the layer is not in the drawing.
int tqVisLayerState(int n, int& flags);
int tqVisSetLayerState(int n, int flags);
// The group part of a layer name ("" and 0 without one).
int tqVisLayerGroup(const char* layer, CString& group);
// Makes defined layer n current, creating it in the current group when needed.
int tqVisSetCurrentLayer(int n);
// Makes the layer group current ("*0": the layers without a group) by making one of its
// layers current; 0 when the drawing has none.
int tqVisActivateGroup(const char* group);
// A block name "ZELK" + infix + eight characters that the drawing does not hold.
CString tqVisUniqueBlockName(const char* infix);
