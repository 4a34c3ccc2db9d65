// The record of the requests a session wrote into the protocol store, kept so that the next
// session removes what one killed outright left. It is a file of the user's own in their
// temporary folder ("TQBOMREQUESTS-XXXXXX.txt", made new under a name nobody takes ahead, the
// user's alone to write), which its session holds locked while it lives: one whose lock can be
// taken is an ended session's. Its lines: "request NAME" when a request is made, "part NAME"
// before each of its parts is made, "done NAME" once the request has left the store. The file goes
// when no request of its session is open.
#pragma once

#include <string>
#include <vector>

namespace itemroll {

// Notes a line of this session's record, making the record first; false with errno at the
// reason when it cannot be written.
bool recordLine(const std::string& kind, const std::string& name);
// The parts this session's record lists for the request.
std::vector<std::string> recordedParts(const std::string& request);
// Notes the request done; the record goes once no request is open.
void recordDone(const std::string& request);

// A request an ended session left open, with its parts.
struct LeftRequest {
  std::string name;
  std::vector<std::string> parts;
};
// Takes the records of this user's ended sessions: calls `remove` for every request they left
// open, then removes the record. Only a regular file of this user's own is read; another's, a
// link or a FIFO under such a name is left alone.
void takeEndedRecords(void (*remove)(const LeftRequest&));

}  // namespace itemroll
