// Services of the shell's user interface that the start-up, the shutdown and the forms call:
// the configured fonts.
#pragma once

#include "shell/font_setting.h"
