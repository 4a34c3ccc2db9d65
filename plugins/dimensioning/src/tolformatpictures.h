// The pictures of the tolerance format dialog's kind buttons (bitmaps 135-140), drawn in code as
// one-bit rasters of 44 x 32: a size of 8 over its dimension line, written in each format (size
// only, with its fit symbol, with stacked deviations, symbol with deviations or limit sizes in
// brackets, limit sizes).
#pragma once

#include <string>
#include <vector>

#include "mfc/resources.h"

// One picture's rows ('#' drawn, '.' empty); empty for an unknown id.
std::vector<std::string> tqToleranceFormatPicture(int id);
// Adds the bitmaps 135-140 with their pictures.
void tqAddToleranceFormatPictures(mfc::ResourceSet& set);
