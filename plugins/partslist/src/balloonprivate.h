// Small helpers shared by the balloon sources.
#pragma once

#include "cad/adscodes.h"
#include "cad/geometry.h"
#include "cad/status.h"

inline constexpr int kBalloonRestoreLayer = 99;

// Prints the format with the status number and its text.
void tqBalloonPrintStatus(const char* format, Acad::ErrorStatus es);
// acedEntSel, with a pick that finds nothing said (message 137) and asked again.
int tqBalloonEntSel(const char* prompt, ads_name picked, ads_point at);
void tqBalloonToWorld(const ads_point ucs, AcGePoint3d& world);
void tqBalloonToUcs(const AcGePoint3d& world, ads_point ucs);
bool tqSamePointExactly(const AcGePoint3d& a, const AcGePoint3d& b);
