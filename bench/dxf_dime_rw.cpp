// libdime's read and write of a drawing file and nothing else, the yardstick of the drawing-file
// benchmark's whole processes (dxf_bench times it from its start to its exit).
//   dxf_dime_rw IN OUT   (exit status 0 when both worked)
#include <dime/Input.h>
#include <dime/Model.h>
#include <dime/Output.h>

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  dimeInput input;
  dimeModel model;
  dimeOutput output;
  if (!input.setFile(argv[1]) || !model.read(&input) || !output.setFilename(argv[2]) || !model.write(&output)) return 1;
  return 0;
}
