// User input at the command line. Every prompt is printed on the command line (the transcript)
// and answered from the one input queue: a script, the terminal, or the arguments of a running
// acedCommand. An input that has run out answers like Escape.
//
// Answers, as typed:
//   Enter           an empty answer (a blank or a line end in a script; "" from acedCommand)
//   ^C              Escape (cancel); typed at the terminal also Ctrl-C, Escape on a line of its
//                   own, and Ctrl-D at a line start (which at the Command prompt runs QUIT)
//   x,y[,z]         a point in the current UCS; @dx,dy[,dz] relative to LASTPOINT; d<a and @d<a
//                   polar (distance, angle in the current angle units); @ alone is LASTPOINT
//   a number        a number in the current units (distances, reals, integers)
//   a word          a keyword of acedInitGet (its capitals are the shortest form; "_" prefix for
//                   the global names), or any text where initget flag 128 allows it
//   'NAME           a transparent command, run before the prompt is asked again
//   (expr ...)      an AutoLISP expression whose value is the answer
//   ~x,y[,z]        a cursor position (a drag sample for acedDragGen, an event for acedGrRead)
// For acedGrRead also: !text (the characters of text, then Enter, as keyboard events), &T:V
// (an event of type T with the short value V, e.g. &11:1001 for an auxiliary button), and a
// bare point (a pick, type 3); a cursor position counts only when tracking (track bit 1).
//
// acedInitGet flags: 1 no empty answer, 2 no zero, 4 no negative number, 64 distances in the XY
// plane, 128 arbitrary text answered as RTKWORD, RSG_NUMBER (see there). They apply to the next
// input call only. Numbers are read by cad::readNumber (cad/convert.h): beyond +-1e10 (the reach
// of a drawing) a value is refused with the reason and asked again, and so is a decimal-comma
// text ("2,5", "1,000") at a prompt armed with RSG_NUMBER.
// Results: RTNORM, RTNONE (Enter), RTCAN (Escape), RTKWORD (keyword or arbitrary text; read it
// with acedGetInput), RTERROR.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "cad/resbuf.h"

class AcDbDatabase;

#define RSG_NONULL 0x0001
#define RSG_NOZERO 0x0002
#define RSG_NONEG 0x0004
#define RSG_NOLIM 0x0008
#define RSG_GETZ 0x0010
#define RSG_DASH 0x0020
#define RSG_2D 0x0040
#define RSG_OTHER 0x0080
// The prompt asks for a number and takes a point only to show a distance: a decimal-comma text
// ("2,5", digits with one comma) is then no point but text, refused as no number (a point is
// typed there with a decimal point or a z: "2.0,5", "2,5,0").
#define RSG_NUMBER 0x8000

int acedInitGet(int val, const char* kwl);
int acedGetPoint(const ads_point pt, const char* prompt, ads_point result);
int acedGetCorner(const ads_point pt, const char* prompt, ads_point result);
int acedGetDist(const ads_point pt, const char* prompt, ads_real* result);
int acedGetAngle(const ads_point pt, const char* prompt, ads_real* result);
int acedGetOrient(const ads_point pt, const char* prompt, ads_real* result);
int acedGetReal(const char* prompt, ads_real* result);
int acedGetInt(const char* prompt, int* result);
// cronly non-zero: the answer runs to the end of the line (blanks allowed). The short form
// assumes a buffer of 133 bytes (132 characters); a longer answer is cut and RTINPUTTRUNCATED
// answered.
int acedGetString(int cronly, const char* prompt, char* result);
int acedGetString(int cronly, const char* prompt, char* result, size_t bufLen);
// The whole answer, however long (the string form of the newer host API).
int acedGetString(int cronly, const char* prompt, std::string& result);
int acedGetKword(const char* prompt, char* result);
int acedGetKword(const char* prompt, char* result, size_t bufLen);
// The keyword (its global form) or arbitrary text of the last RTKWORD answer.
int acedGetInput(char* str);
int acedGetInput(char* str, size_t bufLen);

// Events for interactive loops: type 2 keyboard (character code, RTSHORT), 3 picked point,
// 5 cursor position (with track bit 1), 11 auxiliary button (RTSHORT), 12 pointer button,
// 25 (RTSHORT). RTNORM, or RTCAN on Escape or at the end of the input.
int acedGrRead(int track, int* type, struct resbuf* result);
// Temporary graphics, recorded (see cad::graphics()): colour -1 draws with XOR ink (drawing the
// same vector again erases it), 0 erases.
int acedGrDraw(const ads_point from, const ads_point to, int color, int hl);
// Vectors: colour items (RTSHORT; 256 XOR ink, negative highlighted, 0 erase) followed by pairs
// of points; with a matrix the points are transformed first.
int acedGrVecs(const struct resbuf* vlist, ads_matrix mat);
// Modes 1 redraw, 2 undraw, 3 highlight, 4 unhighlight; a null name redraws the screen (the
// temporary vectors go).
int acedRedraw(const ads_name ent, int mode);
// Drags a selection: the sampler gets every cursor position (~x,y) and the final point and
// fills the transformation shown. RTNORM (point set), RTNONE, RTCAN, RTKWORD (a keyword of
// acedInitGet), RTSTR (other text with initget flag 128; read it with acedGetInput), RTERROR
// when the sampler fails.
int acedDragGen(const ads_name ss, const char* pmt, int cursor, int (*scnf)(ads_point pt, ads_matrix mt),
                ads_point p);

// Points between coordinate systems: from/to are RTSHORT 0 WCS, 1 UCS, 2 DCS (the view), 3
// paper-space DCS, or RT3DPOINT (the OCS of that normal), or RTENAME (the entity's OCS). disp
// non-zero converts a displacement.
int acedTrans(const ads_point pt, const struct resbuf* from, const struct resbuf* to, int disp, ads_point result);

// The object snap of a point (UCS): mode names "_end", "_mid", "_cen", "_node", "_qua", "_int",
// "_ins", "_per", "_tan", "_nea" (three letters or more, several joined by ","). The result is
// the nearest snap point of those modes of the shown objects (nested ones too) within APERTURE
// pixels of the point (VIEWSIZE high on a screen of SCREENSIZE); "_nea" only when no other mode
// has a point within the aperture; perpendicular and tangent points from LASTPOINT. RTNORM, or
// RTERROR when there is none or the mode is unknown.
int acedOsnap(const ads_point pt, const char* mode, ads_point result);

// The command line.
int acutPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
int acedPrompt(const char* str);
// The status-bar progress meter (recorded as "progress" events).
int acedSetStatusBarProgressMeter(const char* label, int minPos, int maxPos);
int acedSetStatusBarProgressMeterPos(int pos);
void acedRestoreStatusBar();
int acedUpdateDisplay();

namespace cad {

// The record of temporary graphics: one line per call ("grdraw 0,0,0 10,0,0 -1", "grvecs 2",
// "redraw 2F 3", "drag sample 5,0,0", "xform 3"...), and the vectors on the screen now (those
// drawn and not erased again, until a redraw of the screen).
const std::vector<std::string>& graphicsLog();
int screenVectorCount();
// Highlight state of an entity from acedRedraw (3 highlighted, 4 or 1 normal, 2 undrawn).
int redrawState(const ads_name ent);
void clearGraphics();
// A drawing closes: the screen is drawn anew (its record and vectors go) and the highlight
// states of the drawing's entities are dropped.
void dropGraphicsOf(AcDbDatabase* db);

}  // namespace cad
