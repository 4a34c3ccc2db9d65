// The start check of a calculation program: which starts run and the usage of the others.
#include "shell/start_usage.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ostream>

#include "vbrt/strings.h"
#include "win/resolve.h"
#include "win/root.h"
#include "win/standard_output.h"

namespace Common {

namespace {

// Why the run's socket folder (that of TORQVANE_CALCHOST) holds no host of this user, when what
// stands under its name says more than that none runs: "" when it is there, a folder of the user
// alone, or no run named it. Looked at from its parent folder held, never through what stands there.
std::string UnreachedHostFolder() {
    const char* variable = std::getenv("TORQVANE_CALCHOST");
    const std::string socket = variable ? variable : "";
    const size_t slash = socket.find_last_of('/');
    if (slash == std::string::npos || slash == 0) return "";
    const std::string folder = socket.substr(0, slash);
    const std::string named = "its host's socket folder " + folder + " (TORQVANE_CALCHOST=" + socket + ")";
    std::string last, refusal;
    const win::resolve::Trust trust = win::resolve::rootTrust();
    const win::resolve::Fd parent(win::resolve::openParent(folder, last, trust, &refusal));
    struct stat st {};
    if (!parent || ::fstatat(parent.get(), last.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno == ENOENT) return named + " is gone: it was removed or renamed while the run lasted";
        return named + " cannot be reached: " + (refusal.empty() ? std::strerror(errno) : refusal);
    }
    // A host listens only in a folder of its user alone: anything else is another's, or was put there.
    if (win::resolve::ownPrivateFolder(st)) return "";
    return named + " was moved or replaced: " + win::resolve::kindAndOwner(st) +
           " stands under its name now, which it does not use";
}

}  // namespace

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
        const std::string why = UnreachedHostFolder();
        err << program << ": \"" << args << "\" is the calculation host's start, and "
            << (why.empty() ? "no calculation host is running" : why) << "\n"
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
