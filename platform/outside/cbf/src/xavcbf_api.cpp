// The Cbf_ entry points of "XavCBF.dll": adapters from the C calling conventions (blank
// buffers, 16-bit codes, 32-bit out-values) to the sessions of the library.
#include "xavcbf/xavcbf.h"

#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "outside/buffers.h"
#include "xavcbf/library.h"

namespace {

// Held through the whole body of an entry point, the copy into the caller's buffer included, so
// Cbf_CloseData on another thread cannot run between finding a session and its last use. The mutex
// is not recursive: a body that called another Cbf_ function would lock it twice.
std::mutex gMutex;   // the library is used from one thread at a time

// A text with a NUL inside the caller's room, or the room filled when it does not fit.
void writeOut(char* buffer, std::string_view text) { outside::writeNulInside(buffer, text); }

// Runs the body of an entry point under the lock and turns an exception into the code 0, since C++
// exceptions must not cross into a C caller. The lock is taken inside the try, so a failure to
// lock ends as 0 too. The lambdas spell out their int16_t result because they mix a plain 0 with
// int16_t values, which type deduction would reject.
template <class F>
int16_t guarded(F&& body) {
  try {
    std::lock_guard<std::mutex> lock(gMutex);
    return body();
  } catch (...) {
    return 0;
  }
}

// The session of a handle with a data file.
cbf::Session* withFile(int32_t handle) {
  // An unknown handle and a handle without a file both give null, so callers see the same 0 for
  // both. Cbf_SetDataFile, Cbf_SetStandard and Cbf_SetLanguage look the session up directly,
  // because they may run before a file is set.
  cbf::Session* s = cbf::library().session(handle);
  return s && s->hasFile() ? s : nullptr;
}

// An empty string is still a value and gives 1; with no value the answer is 0 and the buffer stays
// as the caller left it. A plain string argument becomes a temporary optional that lives until the
// call returns.
int16_t text(char* out, const std::optional<std::string>& value) {
  if (!out || !value) return 0;
  // No length is passed on, so the room has to be told from the buffer itself: callers hand it
  // over filled with blanks.
  writeOut(out, *value);
  return 1;
}

// Answers 1 even when the number is 0, so "none" and "failed" stay apart.
int16_t count(int32_t* out, int value) {
  if (!out) return 0;
  *out = value;
  return 1;
}

}  // namespace

extern "C" {

int16_t Cbf_OpenProcess(int32_t* process, const char*) {
  return guarded([&]() -> int16_t { return count(process, cbf::library().openProcess()); });
}

int16_t Cbf_CloseProcess(int32_t process) {
  return guarded([&]() -> int16_t { return cbf::library().closeProcess(process) ? 1 : 0; });
}

int16_t Cbf_InitData(int32_t* handle, int32_t process) {
  return guarded([&]() -> int16_t {
    auto h = cbf::library().initData(process);
    // A process the library refuses gives no handle, and the caller's variable is left untouched.
    return h ? count(handle, *h) : 0;
  });
}

int16_t Cbf_CloseData(int32_t handle) {
  return guarded([&]() -> int16_t { return cbf::library().closeData(handle) ? 1 : 0; });
}

int16_t Cbf_SetDataFile(int32_t handle, const char* file) {
  return guarded([&]() -> int16_t {
    cbf::Session* s = cbf::library().session(handle);
    // The order of the tests matters: a null file name must stop the chain before it is handed to
    // setDataFile.
    return s && file && s->setDataFile(file) ? 1 : 0;
  });
}

int16_t Cbf_SetStandard(int32_t handle, const char* standard) {
  return guarded([&]() -> int16_t {
    cbf::Session* s = cbf::library().session(handle);
    return s && standard && s->setStandard(standard) ? 1 : 0;
  });
}

int16_t Cbf_SetLanguage(int32_t handle, const char* language) {
  return guarded([&]() -> int16_t {
    cbf::Session* s = cbf::library().session(handle);
    if (!s || !language) return 0;
    s->setLanguage(language);
    // setLanguage reports nothing back, so 1 means only that the handle and the text were
    // accepted, not that the data file has texts in that language.
    return 1;
  });
}

// The return code tells a found keyword from the fallback: the default text is written with the
// code 0, a keyword from the file with 1.
int16_t Cbf_GetKeyWord(int32_t handle, const char* key, char* value, int32_t index, const char* defaultText) {
  return guarded([&]() -> int16_t {
    cbf::Session* s = withFile(handle);
    // A bad handle or a null key ends as "not found" instead of returning at once, so the default
    // text is written in those cases as well.
    auto found = s && key ? s->keyword(key, index) : std::nullopt;
    if (found) return text(value, found);
    if (value && defaultText) writeOut(value, defaultText);
    return 0;
  });
}

int16_t Cbf_GetAnyItem(int32_t handle, const char* section, const char* key, char* value) {
  return guarded([&]() -> int16_t {
    cbf::Session* s = withFile(handle);
    // An item that exists but is empty gives 1 and an empty text; a missing item gives 0 and an
    // untouched buffer.
    return s && section && key ? text(value, s->anyItem(section, key)) : 0;
  });
}

int16_t Cbf_GetTable(int32_t handle, const char* table, char* file) {
  return guarded([&]() -> int16_t {
    cbf::Session* s = withFile(handle);
    // The text is the name of another data file, such as "XavData|keys.cbf", which the caller then
    // passes to Cbf_SetDataFile on a second handle.
    return s && table ? text(file, s->table(table)) : 0;
  });
}

int16_t Cbf_GetCalc(int32_t handle, int32_t index, char* name, char* description) {
  return guarded([&]() -> int16_t {
    cbf::Session* s = withFile(handle);
    auto calc = s ? s->calc(index) : std::nullopt;
    // Both buffers are checked before the first write, so a null one cannot leave the other filled
    // with half an answer.
    if (!calc || !name || !description) return 0;
    writeOut(name, calc->first);
    writeOut(description, calc->second);
    return 1;
  });
}

int16_t Cbf_GetPartCount(int32_t handle, int32_t* n) {
  return guarded([&]() -> int16_t {
    cbf::Session* s = withFile(handle);
    return s ? count(n, s->partCount()) : 0;
  });
}

int16_t Cbf_SetCurrPartIdx(int32_t handle, int32_t index) {
  return guarded([&]() -> int16_t {
    cbf::Session* s = withFile(handle);
    // Parts count from 1; with three parts, 0 and 4 are refused.
    return s && s->setCurrentPart(index) ? 1 : 0;
  });
}

int16_t Cbf_GetCurrPartIdx(int32_t handle, int32_t* index) {
  return guarded([&]() -> int16_t {
    cbf::Session* s = withFile(handle);
    return s ? count(index, s->currentPart()) : 0;
  });
}

int16_t Cbf_GetCurrPartKey(int32_t handle, char* key) {
  return guarded([&]() -> int16_t {
    cbf::Session* s = withFile(handle);
    // A current part of 0 means that none is selected, and there is no key to build then.
    // Otherwise the key joins the values of the key variables with semicolons, such as "100;55".
    return s && s->currentPart() > 0 ? text(key, s->currentPartKey()) : 0;
  });
}

int16_t Cbf_SetCurrPartKey(int32_t handle, const char* key) {
  return guarded([&]() -> int16_t {
    cbf::Session* s = withFile(handle);
    // A key that matches no part gives 0 and leaves the current part as it was.
    return s && key && s->setCurrentPartKey(key) ? 1 : 0;
  });
}

int16_t Cbf_GetVarCount(int32_t handle, int32_t* n) {
  return guarded([&]() -> int16_t {
    cbf::Session* s = withFile(handle);
    return s ? count(n, s->variableCount()) : 0;
  });
}

int16_t Cbf_GetVarIndex(int32_t handle, int32_t* index, const char* name) {
  return guarded([&]() -> int16_t {
    cbf::Session* s = withFile(handle);
    // 0 stands for "no such variable", which works because variables count from 1. The caller's
    // index is not written in that case.
    const int i = s && name ? s->variableIndex(name) : 0;
    return i > 0 ? count(index, i) : 0;
  });
}

// The expression is pasted into the lambda and may use its names s and v and the parameters handle
// and variable; renaming one of them here breaks the uses below. An index without a variable gives
// 0 before the expression is evaluated.
#define XAVCBF_VARIABLE_TEXT(Function, expression)                                 \
  int16_t Function(int32_t handle, int32_t variable, char* out) {                 \
    return guarded([&]() -> int16_t {                                              \
      cbf::Session* s = withFile(handle);                                          \
      const cbf::Variable* v = s ? s->variable(variable) : nullptr;               \
      return v ? text(out, expression) : 0;                                       \
    });                                                                            \
  }

// Name, symbol, type and unit are read from the variable itself. Description and value go through
// the session, because they depend on its language and on its current part.
XAVCBF_VARIABLE_TEXT(Cbf_GetVarName, v->name)
XAVCBF_VARIABLE_TEXT(Cbf_GetVarSymbol, v->symbol)
XAVCBF_VARIABLE_TEXT(Cbf_GetVarDescript, s->description(variable))
XAVCBF_VARIABLE_TEXT(Cbf_GetVarType, v->type)
XAVCBF_VARIABLE_TEXT(Cbf_GetVarUnit, v->unit)
XAVCBF_VARIABLE_TEXT(Cbf_GetVarValue, s->value(variable))
#undef XAVCBF_VARIABLE_TEXT

int16_t Cbf_SetVarValue(int32_t handle, int32_t variable, const char* value, int32_t* result) {
  return guarded([&]() -> int16_t {
    cbf::Session* s = withFile(handle);
    const bool ok = s && value && s->setValue(variable, value);
    // The outcome is reported twice, and the out-value is optional: a null result does not make
    // the call fail.
    if (result) *result = ok ? 1 : 0;
    return ok ? 1 : 0;
  });
}

int16_t Cbf_GetVarListCount(int32_t handle, int32_t variable, int32_t* n) {
  return guarded([&]() -> int16_t {
    cbf::Session* s = withFile(handle);
    // The variable is checked first so that an unknown one gives 0, while a known one without list
    // items gives 1 and a count of 0.
    return s && s->variable(variable) ? count(n, static_cast<int>(s->listValues(variable).size())) : 0;
  });
}

int16_t Cbf_GetVarListItem(int32_t handle, int32_t variable, int32_t item, char* out) {
  return guarded([&]() -> int16_t {
    cbf::Session* s = withFile(handle);
    if (!s) return 0;
    const auto values = s->listValues(variable);
    // The test for less than 1 must stay: 0 would pass the size test, and 0 - 1 as size_t would
    // wrap to a huge index.
    if (item < 1 || static_cast<size_t>(item) > values.size()) return 0;
    return text(out, values[static_cast<size_t>(item) - 1]);
  });
}

int16_t Cbf_GetKeyVarCount(int32_t handle, int32_t* n) {
  return guarded([&]() -> int16_t {
    cbf::Session* s = withFile(handle);
    return s ? count(n, static_cast<int>(s->keyVariables().size())) : 0;
  });
}

int16_t Cbf_GetKeyVarName(int32_t handle, int32_t index, char* name) {
  return guarded([&]() -> int16_t {
    cbf::Session* s = withFile(handle);
    if (!s) return 0;
    const auto keys = s->keyVariables();
    if (index < 1 || static_cast<size_t>(index) > keys.size()) return 0;
    // The key list holds variable numbers, not names. With keys h and b as variables 1 and 2,
    // index 2 reads the number 2 and then the name "b".
    return text(name, s->variable(keys[static_cast<size_t>(index) - 1])->name);
  });
}

// The index counts key variables only, so it is not interchangeable with the number that
// Cbf_GetVarIndex gives. The value is that of the current part.
int16_t Cbf_GetKeyVarValue(int32_t handle, int32_t index, char* value) {
  return guarded([&]() -> int16_t {
    cbf::Session* s = withFile(handle);
    if (!s) return 0;
    const auto keys = s->keyVariables();
    if (index < 1 || static_cast<size_t>(index) > keys.size()) return 0;
    return text(value, s->value(keys[static_cast<size_t>(index) - 1]));
  });
}

int16_t Cbf_GetViewCount(int32_t handle, int32_t* n) {
  return guarded([&]() -> int16_t {
    cbf::Session* s = withFile(handle);
    return s ? count(n, static_cast<int>(s->views().size())) : 0;
  });
}

int16_t Cbf_GetViewEx(int32_t handle, int32_t view, char* key, char* name, char* description, char* picture,
                      int32_t) {
  return guarded([&]() -> int16_t {
    cbf::Session* s = withFile(handle);
    // All four texts are required; the check comes before the first write, so a refused call
    // leaves the buffers alone. The last parameter is unnamed and has no effect.
    if (!s || !key || !name || !description || !picture) return 0;
    // The list is kept in a local because v below refers into it until the last text is written.
    const auto views = s->views();
    if (view < 1 || static_cast<size_t>(view) > views.size()) return 0;
    const cbf::View& v = views[static_cast<size_t>(view) - 1];
    writeOut(key, v.key);
    writeOut(name, v.name);
    writeOut(description, v.text);
    writeOut(picture, v.picture);
    return 1;
  });
}

}  // extern "C"
