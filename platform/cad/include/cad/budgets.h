// The host's budgets: every size that comes from input (a script, a drawing, an AutoLISP
// program, a module) has its limit here, one line each with the reason, checked where the value is
// made. Past one the host refuses with a message naming the limit (an AutoLISP error inside an
// evaluation); the session and its drawings go on. docs/cadhost.md lists them for users.
#pragma once

#include <cstddef>

namespace cad::budget {

// AutoLISP lists nested deeper than this are refused by the reader and by the functions that
// build lists, so that printing, converting and freeing them stay within the stack.
inline constexpr int kLispNesting = 1000;
// Evaluation levels (user functions calling themselves, LOAD of a file that loads itself); the
// stack bytes evaluation may use are bounded as well (lispeval.cpp).
inline constexpr int kLispEvalDepth = 20000;
// The bytes of one AutoLISP string: a doubling STRCAT in a loop ends here, not at the memory's end.
inline constexpr size_t kLispStringBytes = size_t{16} << 20;
// The items of one AutoLISP list (about 120 bytes each): APPEND or CONS in a loop end here.
inline constexpr size_t kLispListItems = size_t{1} << 20;
// The bytes a value prints (echoed at the prompt, PRINC, PRIN1, PRINT, error messages): a list
// whose tails are shared prints exponentially longer than it is; the text is cut here. As long
// as the longest string, so that PRINC prints any string whole.
inline constexpr size_t kLispPrintedBytes = kLispStringBytes;
// The names one message lists (blocks on a cycle, blocks or linetypes a drawing lacks, objects
// dropped at the open); the others are counted, so the message stays one short line.
inline constexpr size_t kNamesInAMessage = 5;
// A spline's degree: 25 (order 26) is the largest CAD programs make; a point of the curve costs
// as the degree squared, so a degree of thousands would make every flattening take seconds. The
// reader refuses a drawing with a spline beyond it, naming the entity.
inline constexpr int kSplineDegree = 25;
// A spline's control points or fit points: its flattening (made when it is drawn, snapped to,
// hatched or offset) stays within a fraction of a second and some tens of megabytes.
inline constexpr size_t kSplinePoints = size_t{1} << 20;
// Answers of an input that has run out, taken in a row, before the host ends: code that asks
// again and again after the input ended would never stop. The same holds for the prompts a
// cancelled command asks (each answered "cancelled" at once).
inline constexpr int kInputEnds = 1000;
// Prompts the test oracle (%oracle) answers in one command before it answers Escape: code that
// asks on and on would otherwise never end the run.
inline constexpr int kOraclePrompts = 300;
// The bytes of a drawing read from a stream (a pipe, a FIFO, a device), which cannot be mapped: a
// writer that never ends fails the open (EFBIG) instead of taking the memory.
inline constexpr size_t kStreamBytes = size_t{1} << 32;
// The bytes of a name in a table (layers, blocks, linetypes, registered applications ...): the
// format's limit, which other programs keep as well.
inline constexpr size_t kNameBytes = 255;
// The bytes of one object's extended data by the format's counting rule (2 per group code plus
// the value's size), and of one string (1000) and one binary chunk (1004) in it: drawing files
// and other programs hold no more. Past them the data is refused whole (entmake, entmod, setXData).
inline constexpr size_t kXDataBytes = 16383;
inline constexpr size_t kXDataStringBytes = 255;
inline constexpr size_t kXDataBinaryBytes = 127;
// The objects a walk of one block reference takes (picks, selection, snaps, the boundary set): a
// nest of multiple inserts may draw billions; beyond this the rest is left out, with a word.
inline constexpr size_t kBlockLeaves = 100000;
// The entities one reference explodes into (a multiple insert's copies by its definition's
// entities): beyond it the reference is not exploded, with a word.
inline constexpr long kMostExploded = 100000;
// The cubic pieces of one offset curve: a curve whose curvature varies wildly would otherwise be
// cut without end. Beyond it OFFSET refuses the object.
inline constexpr size_t kOffsetPieces = 100000;

}  // namespace cad::budget
