// The texts of the tracking aid's message file, by number ("" while the module's application
// or its message file is not there).
#pragma once

const char* pointaidMessage(int number);
