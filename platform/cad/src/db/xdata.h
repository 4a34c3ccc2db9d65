// Extended data of objects: stored per object as 1001 sections in order; validated when set
// (registered applications, value kinds of 1000-1071, the lengths of 1000 strings and 1004 chunks,
// 1002 braces balanced within a section, the bytes per object by the host's counting rule: all
// within cad/budgets.h).
#pragma once

#include <string>
#include <vector>

#include "db/core.h"

namespace cad {

// Byte count of items by the host's rule (2 per group code plus the value's size).
size_t xdataSize(const ItemList& items);
// The sections of all applications (apps empty or "*") or of the listed ones.
ItemList xdataSections(const ObjectCore& core, const std::vector<std::string>& apps);
// Replaces the sections of the applications named in `sections` (a section without items
// removes the application's data). checkApps: every application must be registered.
Acad::ErrorStatus applyXData(AcDbObject* obj, const ItemList& sections, bool checkApps);
// Validation alone (codes, balance, lengths).
Acad::ErrorStatus validateXData(const ItemList& sections);
// The extended data that follows its entity's transformation: world positions (1011) are
// transformed, displacements (1012) transformed without the translation, directions (1013)
// rotated and mirrored but kept unit length, distances (1041) and scale factors (1042) scaled.
// Answers eOk, so that a transformBy can end with it.
Acad::ErrorStatus xdataFollows(AcDbObject* obj, const AcGeMatrix3d& m);

}  // namespace cad
