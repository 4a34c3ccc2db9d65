/* An outside caller of "boundary.dll": loads it by path with dlopen, feeds a plate with a round
 * hole and a slot, asks for the loop around a point and prints what it got. Exit 0 when the
 * answer is the plate with two islands. Usage: boundary_client PATH/boundary.dll */
#include <dlfcn.h>
#include <math.h>
#include <stddef.h>
#include <stdio.h>

#include "boundary/boundary.h"

_Static_assert(sizeof(BoundarySegment) == 112, "BoundarySegment is 112 bytes");
_Static_assert(offsetof(BoundarySegment, kind) == 96, "kind at 96");
_Static_assert(offsetof(BoundaryLoop, next) == 16, "next at 16");

static int calls;
static void spinner(void) { ++calls; }

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: boundary_client PATH/boundary.dll\n");
    return 2;
  }
  void* lib = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
  if (!lib) {
    fprintf(stderr, "%s\n", dlerror());
    return 2;
  }
  void (*initArray)(int) = (void (*)(int))dlsym(lib, "InitArray");
  void (*addLine)(double, double, double, double) = (void (*)(double, double, double, double))dlsym(lib, "AddLine");
  void (*addArc)(double, double, double, double, double) =
      (void (*)(double, double, double, double, double))dlsym(lib, "AddArc");
  BoundaryLoop* (*findBoundary)(double, double, BoundaryProgress) =
      (BoundaryLoop * (*)(double, double, BoundaryProgress)) dlsym(lib, "FindBoundary");
  void (*clearBoundary)(void) = (void (*)(void))dlsym(lib, "ClearBoundary");
  if (!initArray || !addLine || !addArc || !findBoundary || !clearBoundary) {
    fprintf(stderr, "an entry point is missing\n");
    return 2;
  }
  const double pi = 3.141592653589793;
  initArray(10);
  addLine(0, 0, 100, 0);
  addLine(100, 0, 100, 60);
  addLine(100, 60, 0, 60);
  addLine(0, 60, 0, 0);
  addArc(30, 30, 10, 0, pi); /* a circle: two arcs */
  addArc(30, 30, 10, pi, 0);
  addLine(60, 20, 80, 20); /* a slot */
  addArc(80, 30, 10, -pi / 2, pi / 2);
  addLine(80, 40, 60, 40);
  addArc(60, 30, 10, pi / 2, 3 * pi / 2);
  BoundaryLoop* loop = findBoundary(5, 5, spinner);
  int loops = 0, ok = 1;
  for (BoundaryLoop* l = loop; l; l = l->next, ++loops) {
    double area = 0;
    printf("loop %d: %d segments\n", loops, l->count);
    for (int i = 0; i < l->count; ++i) {
      const BoundarySegment* s = &l->segments[i];
      if (s->kind == BOUNDARY_LINE) {
        printf("  line %g,%g %g,%g\n", s->x1, s->y1, s->x2, s->y2);
      } else {
        printf("  arc %g,%g r %g from %g to %g\n", s->cx, s->cy, s->radius, s->startAngle * 180 / pi,
               s->endAngle * 180 / pi);
        double sweep = fmod(s->endAngle - s->startAngle + 4 * pi, 2 * pi);
        double seg = s->radius * s->radius * (sweep - sin(sweep)) / 2;
        /* the loop runs counter-clockwise along the arc when it starts at the start angle */
        int ccw = fabs(s->x1 - (s->cx + s->radius * cos(s->startAngle))) < 1e-6 &&
                  fabs(s->y1 - (s->cy + s->radius * sin(s->startAngle))) < 1e-6;
        area += ccw ? seg : -seg;
      }
      area += (s->x1 * s->y2 - s->x2 * s->y1) / 2;
    }
    printf("  area %.6f\n", fabs(area));
    if (loops == 0 && fabs(fabs(area) - 6000) > 1e-6) ok = 0;
    if (loops == 1 && fabs(fabs(area) - 100 * pi) > 1e-6) ok = 0;
    if (loops == 2 && fabs(fabs(area) - (400 + 100 * pi)) > 1e-6) ok = 0;
  }
  printf("%d loops, progress called %d times\n", loops, calls);
  clearBoundary();
  return ok && loops == 3 && calls > 0 ? 0 : 1;
}
