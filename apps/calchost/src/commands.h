// The two command families of calchost: the protocol tool and the host run.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "answers.h"
#include "xavcomm/store.h"

namespace calchost {

// `calchost protocol VERB ARGS...` (args without "protocol"). Answers the exit status. `import`
// refuses the name of an existing protocol unless `--replace` is among its arguments. A change
// (new, set, erase, import) of a protocol in a run is refused naming the run.
int protocolCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
// Why a protocol could not be read: "no protocol NAME", or that its file is unreadable, with the
// file's path and the reason (the line that cannot be parsed).
std::string whyUnread(const xavcomm::ProtocolStore& store, const std::string& name);
// Why the store's last change of a protocol failed: the file and the system's reason ("No space
// left on device", "Read-only file system", ...).
std::string whyUnwritten(const xavcomm::ProtocolStore& store, const std::string& name);

// Why a change of a protocol or a run on it was refused: "the protocol P is in a run of bob
// (calchost, process 4711); try again when it ends", or why nothing could be held.
std::string whyInUse(const std::string& name, const xavcomm::ProtocolUse& use);
// Why a protocol cannot be made under a name: it is no protocol name, or one that starts with
// "-", which calchost run would take for an option. "" for a good name.
std::string whyNotANewName(const std::string& name);

struct SendRequest {
  int code = 0;
  std::string text;
  bool textGiven = false;   // without a text, 1005 and 1010 name the run's protocol
};

struct RunOptions {
  std::string program;
  std::string protocol;
  std::vector<MeasureAnswer> answers;
  std::vector<SendRequest> sends;
  int timeoutSeconds = 60;
  bool quiet = false;   // start the program with "/OPTIM": no window, no message, only host messages
  bool create = false;  // make the protocol when there is none; else such a run is refused
};

// Refuses a protocol that does not exist (unless `create`) or that another run holds, then holds
// it (and those the messages 1005 and 1010 name) for the run, starts the program with
// "/C_BASE <protocol>", serves its messages, waits for it to end and prints the exit code, the
// DDErrCode and the protocol. Answers the exit status: 0 when the program ended with 0, 1 when
// the protocol was refused, 2 when it could not start or was stopped at the timeout, 3 when it
// failed (a non-zero exit code, killed, ended without logging in or before the messages to send
// reached it) or the protocol was removed meanwhile, and 128 + the signal's number when SIGINT
// or SIGTERM interrupted it: the program is stopped, the protocol the run made removed, and the
// caller ends by that signal (interrupt.h).
int runCommand(const RunOptions& options, std::ostream& out, std::ostream& err);

}  // namespace calchost
