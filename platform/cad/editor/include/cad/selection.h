// Picking entities and selection sets.
//
// A pick answer is a point (the nearest entity within the pick box wins, the newest on a tie;
// entities of off or frozen layers and invisible ones are not picked) or a handle "#2F",
// optionally with a pick point "#2F@10,5". The pick box is PICKBOX pixels of a screen showing
// VIEWSIZE drawing units on kScreenHeight pixels.
//
// acedSSGet modes: null (the user selects until Enter: picks, handles, "W p1 p2", "C p1 p2",
// "WP p1 p2 ... Enter", "CP p1 p2 ... Enter", "F p1 p2 ... Enter", "L", "P", "ALL", "R" to remove
// and "A" to add again; a pick in empty space starts a window whose direction decides window or
// crossing), null with a point (one pick there), "X" (the whole drawing), "W"/"C" with two points,
// "WP"/"CP"/"F" with a point list (a resbuf chain of points), "L" (last), "P" (previous), "I"
// (the pick-first set), ":S" (one pick or window, then done). A "_" prefix is allowed. The filter
// selects by the entities' DXF groups: strings with wildcards (without case), numbers and points
// with relational operators (-4 "<", "<=", ">", ">=", "!=", "/=", "<>", "=", "*", "&", "&="),
// logical groups (-4 "<AND" ... "AND>", "<OR", "<XOR", "<NOT"), and -3 with application names.
// An empty result answers RTERROR, Escape RTCAN.
#pragma once

#include "cad/geometry.h"
#include "cad/ids.h"
#include "cad/resbuf.h"

int acedEntSel(const char* str, ads_name entres, ads_point ptres);
// Nested pick: the innermost entity under the point. xformres maps the entity's coordinates to
// WCS (identity when not nested); refstkres lists the block references, innermost first (null
// when not nested; the caller frees it). pickflag 1 with ptres given: pick there without prompt.
int acedNEntSelP(const char* str, ads_name entres, ads_point ptres, int pickflag, ads_matrix xformres,
                 struct resbuf** refstkres);
int acedNEntSel(const char* str, ads_name entres, ads_point ptres, ads_point xformres[4], struct resbuf** refstkres);

int acedSSGet(const char* str, const void* pt1, const void* pt2, const struct resbuf* filter, ads_name ss);
int acedSSFree(const ads_name sname);
int acedSSLength(const ads_name sname, long* len);
int acedSSLength(const ads_name sname, int* len);
int acedSSName(const ads_name ss, long i, ads_name entres);
// ename null and ss null: a new empty set; ss null: a new set with the entity; else the entity
// is added to ss (result = ss).
int acedSSAdd(const ads_name ename, const ads_name sname, ads_name result);
int acedSSDel(const ads_name ename, const ads_name ss);
int acedSSMemb(const ads_name ename, const ads_name ss);
// How member i was selected: ((method ename ...)) as in the host (1 pick with the point, 2
// window, 3 crossing, 0 otherwise).
int acedSSNameX(struct resbuf** rbpp, const ads_name ss, long i);
// The pick-first set (and the grip set, kept the same here).
int acedSSSetFirst(const ads_name pset, const ads_name unused);
int acedSSGetFirst(struct resbuf** gset, struct resbuf** pset);
// Transforms every member of the set. RTERROR, nothing changed, for a matrix that is not finite,
// has an entry beyond a drawing's reach (cad::kNumberReach) or flattens (determinant 0).
int acedXformSS(const ads_name ssname, ads_matrix genmat);

namespace cad {

// Host internals and helpers for host commands.
bool selectionIds(const ads_name ss, AcDbObjectIdArray& ids);
int newSelection(const AcDbObjectIdArray& ids, ads_name ss);
// True when the entity's list matches the filter (an empty filter matches everything).
bool filterMatches(AcDbObjectId id, const struct resbuf* filter);
// The entity under a WCS point within the pick box (none: the null id).
AcDbObjectId pickAt(const AcGePoint3d& wcsPoint);
// Pick box half size in drawing units.
double pickTolerance();
int openSelectionCount();

}  // namespace cad
