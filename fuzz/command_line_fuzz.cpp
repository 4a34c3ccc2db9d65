// Command lines of any bytes: split by the Windows rules and joined again they give the same
// arguments, and a calculation program's arguments are the end of its command line.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "shell/startup.h"
#include "win/shell.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string line(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> arguments = win::splitCommandLine(line);
    if (arguments.size() > 1 && win::splitCommandLine(win::joinCommandLine(arguments)) != arguments) std::abort();
    const std::string rest = Common::CommandArguments(line);
    if (rest.size() > line.size() || line.compare(line.size() - rest.size(), rest.size(), rest) != 0) std::abort();
    return 0;
}
