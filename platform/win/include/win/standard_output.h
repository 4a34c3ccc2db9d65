// A program's standard output at its end: written out, or the failure said on standard error.
#pragma once

#include <string_view>

#include "win/types.h"

namespace win {

// Writes out what the program printed on standard output (stdio and iostreams). False when it
// could not be written (a full disk, a closed pipe), after "PROGRAM: cannot write the standard
// output[: REASON]" on standard error: without it the run would end as a success whose output
// nobody got.
TQWIN bool flushStandardOutput(std::string_view program);
// From now on a standard output whose reader has gone fails its writes (EPIPE) instead of ending
// the program by SIGPIPE without a word, so that flushStandardOutput says it at the end. The
// programs it starts get SIGPIPE's default back (process.h).
TQWIN void sayBrokenOutput();

}  // namespace win
