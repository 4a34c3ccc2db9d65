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
// again and again after the input ended would never stop.
inline constexpr int kInputEnds = 1000;

}  // namespace cad::budget
