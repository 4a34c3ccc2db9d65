/* The outside limits-and-fits library "DuDezUri.Dll": ISO tolerance grades, the deviations of
 * hole and shaft zones, the usual zones and fits, general tolerances and angular grades, and its
 * three dialogs. C entry points, looked up by name. Sizes and linear deviations in millimetres,
 * angles in degrees unless a unit says otherwise. Results: 0 found or accepted, 1 not found or
 * cancelled, 2 a refused argument (a null pointer); a call that does not answer 0 writes nothing.
 *
 * Lists (grades, symbols) are one block the caller frees with FreeGrades or FreeSymbols.
 * Text answers go into the caller's buffer, which the caller fills with blanks: its room is the
 * length of that text and the answer with its NUL must fit the room plus the caller's NUL.
 *
 *   GetValidGrades(size, letters, &list, &count)   the grades "01", "0", "1".."18" valid at the
 *                      size (letters null or ""), or the grades of the zones offered with letters
 *   GetGradeSize(size, grade, &it)                 the standard tolerance of grade "7" or "IT7"
 *   GetDeviations(size, symbol, &upper, &lower)    the signed deviations of "H7", "g6", ...
 *   GetShaftSymbols / GetHoleSymbols(size, &list, &count)   the zones offered at the size
 *   GetValidAngleGrades(&list, &count)              "AT1".."AT12"
 *   GetAngleDeviation(grade, length, &upper, &lower)        +-AT/2 of a cone of that length
 *   CurrentStandard() / SetCurrentStandard(name)    "ISO" (at start), "DIN" or "ANSI" (any case;
 *                      another name leaves the standard); all three give the same metric values
 *   ShowDevDialog(&size, symbol, flags)             a hole or shaft zone, at most 9 characters
 *   ShowFitDialog(&size, symbol, flags)             a fit "H7/g6", at most 9 characters
 *   ShowFitDialog2(&size, symbol, flags, &holeUpper, &holeLower, &shaftUpper, &shaftLower)
 *   ShowAngleDevDialog(angle, length, &unit, &upper, &lower, &limits, &decimals)
 *                      unit: 0 degrees, 1 degrees/minutes/seconds (values in degrees), 2 grads,
 *                      3 radians; upper and lower in that unit
 *   GetUsualFitBaseShaft / GetUsualFitBaseHole / GetUsualDeviations(buffer)   "," lists
 *   GetEqFitSymbol(size, upper, lower, buffer)      the zone of a deviation pair, at most 4
 *                      characters (the buffer of 5 blanks of the callers)
 *   GetDimDevUntoler(size, class, &upper, &lower)   general tolerance f, m, c, v of a length
 *   GetAngDevUntoler(shorterSide, class, &upper, &lower)   the same of an angle (degrees)
 *   GetCurrUnit()                                  0: millimetres (the only unit built)
 *   SetHlpCmdPtr(help)                             help(context) is called when the user asks
 *                      for help in a dialog (F1 or its Help button); context: 2001 zone, 2002 fit,
 *                      2003 angle dialog
 * The standard and the help callback are the only state the library keeps between calls.
 */
#ifndef FITS_DUDEZURI_H
#define FITS_DUDEZURI_H

#ifdef __cplusplus
extern "C" {
#endif

#if defined(__GNUC__)
#define DUDEZURI_API __attribute__((visibility("default")))
#else
#define DUDEZURI_API
#endif

enum { DUDEZURI_HELP_ZONE = 2001, DUDEZURI_HELP_FIT = 2002, DUDEZURI_HELP_ANGLE = 2003 };

typedef void (*DuDezUriHelpProc)(int context);

/* The 23 entry points in the order the callers look them up. */
static const char* const kDuDezUriNames[23] = {
    "GetValidGrades",      "GetGradeSize",        "GetDeviations",      "GetShaftSymbols",   "GetHoleSymbols",
    "FreeSymbols",         "FreeGrades",          "GetValidAngleGrades", "GetAngleDeviation", "CurrentStandard",
    "SetCurrentStandard",  "ShowFitDialog",       "ShowFitDialog2",     "ShowDevDialog",     "ShowAngleDevDialog",
    "GetUsualFitBaseShaft", "GetUsualFitBaseHole", "GetUsualDeviations", "GetEqFitSymbol",    "GetDimDevUntoler",
    "GetAngDevUntoler",    "GetCurrUnit",         "SetHlpCmdPtr"};

DUDEZURI_API int GetValidGrades(double size, const char* letters, char*** grades, int* count);
DUDEZURI_API int GetGradeSize(double size, const char* grade, double* tolerance);
DUDEZURI_API int GetDeviations(double size, const char* symbol, double* upper, double* lower);
DUDEZURI_API int GetShaftSymbols(double size, char*** symbols, int* count);
DUDEZURI_API int GetHoleSymbols(double size, char*** symbols, int* count);
DUDEZURI_API void FreeSymbols(char** symbols, int count);
DUDEZURI_API void FreeGrades(char** grades, int count);
DUDEZURI_API int GetValidAngleGrades(char*** grades, int* count);
DUDEZURI_API int GetAngleDeviation(const char* grade, double length, double* upper, double* lower);
DUDEZURI_API const char* CurrentStandard(void);
DUDEZURI_API void SetCurrentStandard(const char* name);
DUDEZURI_API int ShowFitDialog(double* size, char* symbol, int flags);
DUDEZURI_API int ShowFitDialog2(double* size, char* symbol, int flags, double* holeUpper, double* holeLower,
                                double* shaftUpper, double* shaftLower);
DUDEZURI_API int ShowDevDialog(double* size, char* symbol, int flags);
DUDEZURI_API int ShowAngleDevDialog(double angle, double length, int* unit, double* upper, double* lower,
                                    int* limits, int* decimals);
DUDEZURI_API int GetUsualFitBaseShaft(char* buffer);
DUDEZURI_API int GetUsualFitBaseHole(char* buffer);
DUDEZURI_API int GetUsualDeviations(char* buffer);
DUDEZURI_API int GetEqFitSymbol(double size, double upper, double lower, char* buffer);
DUDEZURI_API int GetDimDevUntoler(double size, const char* tolClass, double* upper, double* lower);
DUDEZURI_API int GetAngDevUntoler(double shorterSide, const char* tolClass, double* upper, double* lower);
DUDEZURI_API int GetCurrUnit(void);
DUDEZURI_API void SetHlpCmdPtr(DuDezUriHelpProc help);

#ifdef __cplusplus
}
#endif

#endif
