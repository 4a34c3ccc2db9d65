// Test helper: writes each argument after the first on its own line into the file named by the
// first, then the TORQVANE_ROOT it was given; prints "hello" on standard output; exits with 7.
// With "--sleep" as the first argument it sleeps five seconds instead. The file must be named by
// an absolute path (a test's temporary folder): anything else, such as the option a test runner
// hands every program it finds ("--gtest_list_tests"), is refused (exit 2), so that nothing is
// written into the folder it was started in.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "--sleep") == 0) {
    std::this_thread::sleep_for(std::chrono::seconds(5));
    return 0;
  }
  std::printf("hello\n");
  if (argc < 2) return 1;
  if (argv[1][0] != '/') {
    std::fprintf(stderr, "argdump: the file to write must be an absolute path, not \"%s\"\n", argv[1]);
    return 2;
  }
  std::FILE* out = std::fopen(argv[1], "w");
  if (!out) return 2;
  for (int i = 2; i < argc; ++i) std::fprintf(out, "[%s]\n", argv[i]);
  const char* root = std::getenv("TORQVANE_ROOT");
  std::fprintf(out, "root=%s\n", root ? root : "");
  std::fclose(out);
  return 7;
}
