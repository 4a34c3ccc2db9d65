// Small helpers shared by the balloon sources.
#pragma once

#include "cad/adscodes.h"
#include "cad/geometry.h"
#include "cad/status.h"

inline constexpr int kBalloonRestoreLayer = 99;

// Prints the format with the status number and its text.
void tqBalloonPrintStatus(const char* format, Acad::ErrorStatus es);
void tqBalloonToWorld(const ads_point ucs, AcGePoint3d& world);
void tqBalloonToUcs(const AcGePoint3d& world, ads_point ucs);
bool tqSamePointExactly(const AcGePoint3d& a, const AcGePoint3d& b);
