// Dimensions made by the host's own dimension commands with the module's settings: the command
// family DIMLIN to DIMORDORG (sent to run after the module's command), DIMRAD6 and DIMDIAM6 (an
// arc, also one nested in a block or polyline, with an extension arc), the synchronous creation
// routines of the other dimensioning commands and two readers of dimension settings.
#pragma once

#include "cad/resbuf.h"
#include "common/geometry.h"
#include "mfc/cstring.h"

class CTQEntity;

// The commands of the family (no arguments, no value for the host).
void cmdDimlin();
void cmdDimali();
void cmdDimrot();
void cmdDimrad1();
void cmdDimrad2();
void cmdDimrad3();
void cmdDimrad4();
void cmdDimrad5();
void cmdDimdiam1();
void cmdDimdiam2();
void cmdDimdiam3();
void cmdDimdiam4();
void cmdDimdiam5();
void cmdDimang();
void cmdDimord();
void cmdDimordx();
void cmdDimordy();
void cmdDimordorg();
void cmdDimrad6();
void cmdDimdiam6();

// The variable list a family command asks for while its host command runs (the caller owns it;
// null for a command without variables or unknown).
resbuf* tqDimFamilyVariables(const char* command);

// Synchronous creation: the host command runs to its end inside the call, with the module's
// settings and the caller's list (owned from now on). Points are in the UCS; the new dimension
// is the drawing's last entity.
void tqDimLinear(const CTQPoint3d& a, const CTQPoint3d& b, const CTQPoint3d& line, const char* keyword,
                 resbuf* variables);
void tqDimAligned(const CTQPoint3d& a, const CTQPoint3d& b, const CTQPoint3d& line, resbuf* variables);
void tqDimDiameter(const CTQPoint3d& onCircle, const CTQPoint3d& line, resbuf* variables);
void tqDimRadius(const CTQPoint3d& onCircle, const CTQPoint3d& line, resbuf* variables);
void tqDimRotated(const CTQPoint3d& a, const CTQPoint3d& b, const CTQPoint3d& line, double angle, resbuf* variables);
void tqDimAngular(const CTQPoint3d& vertex, const CTQPoint3d& a, const CTQPoint3d& b, const CTQPoint3d& line,
                  resbuf* variables);
// A diameter dimension of the circle or arc picked at the world point, with no object snap.
void tqDimDiameterAt(CTQEntity& curve, const CTQPoint3d& worldPoint, resbuf* variables);

// DIMLFAC as a factor: its absolute value in paper space; 1.0 when not above 0 or unreadable.
double tqGetDimLfac();
// The arrow settings of runs: the origin block ([Dimstyle] _zlq_dimblk_origin, "_DOTBLANK"), the
// end arrow (_zlq_dimblk_earrow; empty or "-1": the host's DIMBLK2) and the simplified ISO flag
// (_zlq_dimsimpariso), whose read's success is answered.
int tqReadRunArrowSettings(CString& originBlock, CString& endArrow, int& simplified);

// The extension arc of an arc from S to E (radians) of radius R for a radial dimension whose
// chord point lies at angle a from its centre, the host's DIMEXO and DIMEXE turned into angles;
// 0 when the chord point lies on the arc (no extension arc), else 1 with the arc's angles.
int tqExtensionArcAngles(double start, double end, double chordAngle, double radius, double dimexo, double dimexe,
                         double& from, double& to);
