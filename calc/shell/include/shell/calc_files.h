// A whole calculation moved between the program and the outside: loading it from the protocol
// and saving it back, calculation files (.cal: the protocol's whole text and a line end), the
// shared clipboard protocol, the parts program's object, and the hand-back to the host.
#pragma once

#include <exception>
#include <memory>
#include <string>

#include "vbrt/error.h"

namespace forms {
class CommonDialog;
}
namespace automation {
class Object;
}

namespace Common {

// Reads the calculation: shell items, wizard level, data-library handle, the program's load hook
// (GlobalLoading set meanwhile); an automatic host run then hands back and ends. An error of the
// load hook refuses the load (RefuseLoad, shown as a warning); other errors are ignored.
void LoadFromProtocol(std::string& protocol);
// A protocol the host hands over that holds another program's calculation is converted only
// when the user agrees (quiet and automatic runs never convert one); a new protocol or one of
// this program is taken as it is. False: the load is refused (RefuseLoad; RefuseLoadUnanswered
// when nobody answered the question, or nobody was asked) and nothing is read.
bool TakeForeignProtocol(const std::string& protocol);
// A protocol that cannot be written (error kPathFileAccessError, naming the protocol and the
// system's reason).
class ProtocolWriteError : public vbrt::Error {
public:
    using vbrt::Error::Error;
};

// Writes the shell's items and the program's data; errors go to the caller, also a protocol
// that cannot be written or does not read as a protocol (ProtocolWriteError).
void SaveToProtocol(const std::string& protocol);
// A save of the calculation that failed: its description as a warning outside quiet mode, and on
// standard error in every mode (the run's failure says why: a warning's box is said there as it
// shows); the program then ends with exit code 1.
void ReportFailedSave(const std::exception& e);
// Whether a save failed in this run.
bool SaveFailed();

// The file's calculation replaces the current one in the current protocol (the dialog asks for
// the file unless path names an existing one); the link sections and the Drawn mark of the
// current protocol stay. False when cancelled, refused or failed; the current calculation and
// protocol are then as before.
bool OpenCalcFile(forms::CommonDialog& dialog, std::string& path);
// The file's content in a new protocol (left open; the caller closes or erases it).
bool OpenCalcFileToProtocol(forms::CommonDialog& dialog, std::string& protocol, std::string& path);
// Saves the calculation and writes it to the file chosen in the save dialog.
void SaveCalcFile(forms::CommonDialog& dialog);

// Forgets the remembered paths and the default save name (tests).
void ResetCalcFiles();

}  // namespace Common

namespace Cbase {

// The calculation copied into the clipboard protocol "XAVCLIP" for the CAD side.
void CopyToClipboardProtocol(const std::string& description);
// The parts program's object (running, else new); nullptr when neither works.
std::shared_ptr<automation::Object> GetRundholmObject();
void ShowDialog(const std::string& protocol);
void ShowPage(const std::string& page);
// True when measuring is switched off by the settings or by bit 32 of GetShowType.
bool IsMeasureDisabled();
// True when bit 16 of GetShowType is clear or the parts program cannot be reached.
bool IsShowTypeFlag16Clear();
// The views valid for the protocol (comma list); empty on error.
std::string GetValidViewsFor(const std::string& protocol);

}  // namespace Cbase

namespace WizUtils {

// Saves the calculation, writes DDErrCode 1, closes the protocol, and asks the parts program to
// show its dialog for it.
void ReturnToHost();
// DDErrCode 0 and the protocol closed without saving.
void CancelToHost();

}  // namespace WizUtils
