// AutoLISP: external functions of modules (acedDefun names a function with a code, acedRegFunc
// binds the code to a handler; without a handler the module gets kInvkSubrMsg and asks
// acedGetFunCode), their arguments and results, calls from code (acedInvoke), symbols, and a
// small evaluator for what scripts and modules queue.
//
// Function names compare without case and belong to the document (each drawing has its own);
// "c:NAME" functions also run as commands NAME. acedGetArgs hands out a copy of the arguments
// that the caller may free with acutRelRb (or keep: the host never frees it).
//
// The evaluator knows numbers, strings, symbols, lists, quote ('), and the functions quote, if,
// progn, setq, setvar, getvar, command, load, menucmd, list, car, cdr, not, princ and T/nil,
// plus every external function. Values pass to and from external functions as result buffers:
// a list of two or three numbers is a point (RTPOINT, RT3DPOINT), other lists are RTLB ... RTLE.
#pragma once

#include <string>

#include "cad/resbuf.h"

int acedDefun(const char* sname, short funcno);
int acedUndef(const char* sname, short funcno);
int acedRegFunc(int (*fhdl)(void), int fcode);
int acedGetFunCode();
struct resbuf* acedGetArgs();
int acedRetInt(int ival);
int acedRetReal(ads_real rval);
int acedRetPoint(const ads_point pt);
int acedRetStr(const char* s);
int acedRetVal(const struct resbuf* rbuf);
int acedRetName(const ads_name aname, int type);
int acedRetList(const struct resbuf* rbuf);
int acedRetNil();
int acedRetT();
int acedRetVoid();
// Calls a function: the first item names it (RTSTR), the others are its arguments. RTNORM and
// the result (the caller frees it), or RTERROR when the function is unknown or fails. Built-in,
// external and AutoLISP-defined (defun) functions are found.
int acedInvoke(const struct resbuf* args, struct resbuf** returnValue);
// Symbols of the current document.
int acedGetSym(const char* sname, struct resbuf** value);
int acedPutSym(const char* sname, struct resbuf* value);
// Queues an AutoLISP expression; it is evaluated when the host is next idle at the command prompt.
int ads_queueexpr(const char* expr);

namespace cad {

// Evaluates every expression of a text in the current document; the printed form of the last
// value goes to `printed`. False (and the error printed as "; error: ...") when evaluation fails.
bool evalLisp(const std::string& text, std::string* printed = nullptr, resbuf** result = nullptr);

}  // namespace cad
