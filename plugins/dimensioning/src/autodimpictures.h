// The pictures of the quick dimensioning settings dialog (bitmaps 154-164), drawn in code as
// one-bit rasters: the six arrangements on a stepped shaft, two fillet radius forms and three
// circle diameter forms.
#pragma once

#include <string>
#include <vector>

#include "mfc/resources.h"

// One picture's rows ('#' drawn, '.' empty); empty for an unknown id.
std::vector<std::string> tqAutoDimPicture(int id);
// Adds the bitmaps 154-164 with their pictures.
void tqAddAutoDimPictures(mfc::ResourceSet& set);
