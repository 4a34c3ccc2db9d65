/* The outside library "boundary.dll": the closed loop of lines and arcs around a point, and the
 * islands inside it. C entry points; every coordinate is a double, every angle in radians.
 *
 *   InitArray(count)       starts a new set of `count` pieces (frees every earlier answer); a
 *                          negative or absurd count is refused and the set stays unusable
 *   AddLine(x1, y1, x2, y2)
 *   AddArc(cx, cy, r, start, end)   counter-clockwise from start to end; a circle is two arcs
 *                          Adds beyond the announced count are refused (never stored) and spoil
 *                          the set: the next FindBoundary answers null and frees it.
 *   FindBoundary(x, y, progress)    the loop around (x, y) first, then one loop per island;
 *                          null when no closed loop holds the point, when it lies on a boundary
 *                          or when the set was refused; errno is ENOMEM then when memory ran
 *                          out (for the set or the search). `progress` (may be null) is called on
 *                          the caller's thread during the search.
 *   ClearBoundary()        frees the set and every answer.
 *
 * Answers belong to the library: they stay readable until the next InitArray or ClearBoundary.
 * Records, little-endian, for 64-bit Linux (pointers of 8 bytes):
 *
 *   BoundarySegment, 112 bytes          BoundaryLoop, 24 bytes
 *     0  double x1, y1, x2, y2  (line)    0  BoundarySegment* segments
 *    32  double cx, cy          (arc)     8  int32 count (0 or less: no segment)
 *    48  double start, end      (arc)    12  int32 reserved (0)
 *    64  double radius          (arc)    16  BoundaryLoop* next (null after the last)
 *    72  24 bytes reserved (0)
 *    96  int32 kind: 1 line, 2 arc (start..end counter-clockwise); the loop runs from
 *        (x1, y1) to (x2, y2), which an arc fills too
 *   100  12 bytes reserved (0)
 */
#ifndef BOUNDARY_BOUNDARY_H
#define BOUNDARY_BOUNDARY_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

enum { BOUNDARY_LINE = 1, BOUNDARY_ARC = 2 };

typedef struct BoundarySegment {
  double x1, y1, x2, y2;
  double cx, cy;
  double startAngle, endAngle;
  double radius;
  unsigned char reserved1[24];
  int32_t kind;
  unsigned char reserved2[12];
} BoundarySegment;

typedef struct BoundaryLoop {
  BoundarySegment* segments;
  int32_t count;
  int32_t reserved;
  struct BoundaryLoop* next;
} BoundaryLoop;

typedef void (*BoundaryProgress)(void);

#if defined(__GNUC__)
#define BOUNDARY_API __attribute__((visibility("default")))
#else
#define BOUNDARY_API
#endif

BOUNDARY_API void InitArray(int count);
BOUNDARY_API void AddLine(double x1, double y1, double x2, double y2);
BOUNDARY_API void AddArc(double cx, double cy, double radius, double startAngle, double endAngle);
BOUNDARY_API BoundaryLoop* FindBoundary(double x, double y, BoundaryProgress progress);
BOUNDARY_API void ClearBoundary(void);

#ifdef __cplusplus
}
#endif

#endif
