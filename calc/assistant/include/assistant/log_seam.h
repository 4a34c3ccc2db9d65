// LogSeam: the former name of the assistant behind the shell's seam, kept for programs written
// against it; new code uses InfoWndSeam.
#pragma once

#include "assistant/info_wnd_seam.h"

using LogSeam = InfoWndSeam;
