// The stand-in of the parts program's main program "Rundholm.exe": the installation keeps it in
// the shared-tools folder (<root>/Oxtrelle), where the plug-ins look for that folder by it. The
// parts program itself is not part of this installation; started, it says so and ends.
#include <cstdio>

int main() {
  std::fputs("Rundholm.exe: the outside parts program is not part of this installation.\n", stderr);
  return 1;
}
