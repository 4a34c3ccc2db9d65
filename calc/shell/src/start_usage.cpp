// The start check of a calculation program: which starts run and the usage of the others.
#include "shell/start_usage.h"

#include <algorithm>
#include <cstdlib>
#include <ostream>

#include "vbrt/strings.h"
#include "win/files.h"
#include "win/standard_output.h"

namespace Common {

std::string StartUsage(const std::string& program) {
    const std::string pad(program.size(), ' ');
    return "usage: " + program + " /C_BASE NAME   the calculation host's start on the protocol NAME\n" +
           "       " + pad + " /OPTIM         a quiet run: the host's messages name the protocols\n" +
           "       TORQVANE_UI_SCRIPT=FILE " + program + "   alone, the UI script FILE acting as the user\n" +
           "       " + program + " --help\n" +
           "The calculation host runs it: calchost run " + program + " NAME (see calchost --help).\n";
}

int CheckStart(const std::string& program, const std::string& arguments, bool uiScript, std::ostream& out,
               std::ostream& err, const std::function<bool()>& hostListens) {
    const std::string args = vbrt::Trim(arguments);
    const std::string first = args.substr(0, args.find(' '));
    if (first == "--help" || first == "-h" || first == "/?") {
        out << StartUsage(program);
        return 0;
    }
    const std::string head = vbrt::UCase(first);
    if (head == "/C_BASE" && vbrt::Trim(args.substr(first.size())).empty()) {
        err << program << ": /C_BASE needs the name of a protocol\n" << StartUsage(program);
        return 2;
    }
    if (head == "/OPTIM" || head == "/C_BASE") {
        if (hostListens()) return -1;
        // A run's socket whose folder is gone: its host may well run on, the folder taken away.
        const char* socket = std::getenv("TORQVANE_CALCHOST");
        const std::string path = socket ? socket : "";
        const std::string folder = path.substr(0, path.find_last_of('/'));
        if (!folder.empty() && path.find('/') != std::string::npos && !win::fileExists(folder))
            err << program << ": \"" << args << "\" is the calculation host's start, and the folder of its host's socket "
                << path << " (TORQVANE_CALCHOST) is gone: it was removed or renamed while the run lasted\n"
                << StartUsage(program);
        else
            err << program << ": \"" << args << "\" is the calculation host's start, and no calculation host is running\n"
                << StartUsage(program);
        return 2;
    }
    if (uiScript) return -1;
    if (!args.empty())
        err << program << ": unknown argument \"" << first << "\"\n";
    else
        err << program << ": started without the calculation host and without a UI script, it has nothing to "
                          "show and nothing to do\n";
    err << StartUsage(program);
    return 2;
}

int StartEndCode(const std::string& program, int code) {
    return win::flushStandardOutput(program) ? code : std::max(code, 1);
}

}  // namespace Common
