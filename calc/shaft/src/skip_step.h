// SkipStep lives with the calculation shell, for every calculation program.
#pragma once

#include "shell/skip_step.h"
