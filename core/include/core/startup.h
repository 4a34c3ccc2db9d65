// The core's start-up: the kernel initialisation in its fixed steps (each failure prints its
// text) and the modules of the module list file (the core's path with ".rx").
#pragma once

// Answers 1 when every step succeeded (the kernel is then initialised).
int tqInitKernel();
// Loads the listed modules that the kernel's file search finds (message 9 announces each when
// [General] LoadInfo is set); a missing list loads nothing.
void tqLoadModuleList();
// The LT host loads no menu group while a drawing opens: a timer of the message loop (no window,
// 100 ms) sends "_TQPOSTINITDWG " once, which loads the groups queued during the drawing start.
void tqStartPostInitTimer();
