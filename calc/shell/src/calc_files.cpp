// Common: loading a calculation from the protocol and saving it back, and the calculation files
// (.cal): the file dialogs, opening into the current protocol (with the current protocol kept
// aside until the file's calculation is accepted) or into a new one, and saving.

#include "shell/calc_files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "app_info.h"
#include "forms/dialogs.h"
#include "forms/error.h"
#include "host_library.h"
#include "outside/budgets.h"
#include "shell/assistant_seam.h"
#include "shell/calc_program.h"
#include "shell/common.h"
#include "shell/consent.h"
#include "shell/multimsg.h"
#include "shell/protocol.h"
#include "shell/refusal.h"
#include "shell/settings.h"
#include "shell/startup.h"
#include "shell/strings_utils.h"
#include "shell/tools0.h"
#include "shell/wizard.h"
#include "shell/xavcbf.h"
#include "shell/xavlink.h"
#include "vbrt/error.h"
#include "vbrt/numbers.h"
#include "vbrt/numtext.h"
#include "vbrt/strings.h"
#include "win/files.h"
#include "win/paths.h"

namespace Common {

namespace {

// Remembered per run: the paths chosen in the two open dialogs and the save dialog's name.
std::string gOpenPath;
std::string gOpenToProtocolPath;
std::string gSaveName;
bool gSaveFailed = false;

// Every step of a load runs; errors are ignored.
template <class F>
void LoadStep(F step) {
    try {
        step();
    } catch (const std::exception&) {
    }
}

// Step of the open dialog; false (after a beep) for a name not ending in "cal".
bool ChooseFile(forms::CommonDialog& dialog, std::string& path, std::string& remembered) {
    if (FileExists(path)) return true;
    dialog.CancelError = true;
    dialog.FileName = remembered;
    dialog.InitDir = GetOpenFolder();
    dialog.DefaultExt = "cal";
    dialog.Filter = "*.cal|*.cal";
    dialog.ShowOpen();
    path = dialog.FileName;
    remembered = path;
    if (vbrt::Right(path, 3) != "cal") {
        AppInfo::Beep();
        return false;
    }
    return true;
}

// The whole file as the text of a protocol; a file beyond the budget of a protocol text is
// refused before it is read.
std::string ReadCalcFile(const std::string& path) {
    std::string text;
    if (win::readFile(path, text, outside::budget::kProtocolTextBytes)) return text;
    if (errno != EFBIG) vbrt::Raise(vbrt::kFileNotFound);
    const std::optional<win::FileInfo> info = win::fileInfo(path);
    forms::Raise(forms::kPathFileAccessError,
                 "The file '" + win::nativePath(path) + "' holds " +
                     (info ? std::to_string(info->size) : std::string("more")) +
                     " bytes, more than a calculation may (" + std::to_string(outside::budget::kProtocolTextBytes) +
                     "): it is not read.");
}

bool BelongsToProgram(const std::string& protocol) {
    std::string object;
    Protocol::GetKeyWord(protocol, "Object", "Object", object);
    return vbrt::UCase(object) == vbrt::UCase(RequireProgram().ProgramKey());
}

Consent::Answer AskOpenForeignFile() {
    return Consent::Ask(MultiMsg::GetCalcMessage(189), forms::vbYesNo + forms::vbQuestion);
}

// A failed or cancelled file operation: the dialog's cancel is silent, anything else a warning.
void ReportFileError(const std::exception& e) {
    if (const auto* f = dynamic_cast<const forms::Error*>(&e); f && f->Number() == forms::kCancelSelected) return;
    Tools0::ShowMessage(ErrorText(e), 48, "");
}

// A calculation file comes from anywhere: it names no file of the user's to write. The protocol
// keeps the report file it had (`own`, empty for none) instead of the file's.
void KeepOwnReportFile(const std::string& protocol, bool hadOwn, const std::string& own) {
    std::string brought;
    if (Protocol::GetKeyWord(protocol, "ACAD", "ReportFile", brought) > 0 || hadOwn)
        Protocol::PutKeyWord(protocol, "ACAD", "ReportFile", own);
}

// A file whose content is not protocol text.
void ReportNotACalculation(const std::string& path) {
    Tools0::ShowMessage("The file '" + win::nativePath(path) + "' is not a calculation.", 48, "");
}

}  // namespace

bool TakeForeignProtocol(const std::string& protocol) {
    std::string object;
    Protocol::GetKeyWord(protocol, "Object", "Object", object);
    if (object.empty() || BelongsToProgram(protocol)) return true;
    const Consent::Answer answer = GlobalQuiet || GlobalAutomatic ? Consent::Answer::Unanswered : AskOpenForeignFile();
    if (answer == Consent::Answer::Yes) return true;
    const std::string reason = "the protocol holds another kind of calculation (" + object + "; this program takes " +
                               RequireProgram().ProgramKey() + ")";
    if (answer == Consent::Answer::No)
        RefuseLoad(reason);
    else
        RefuseLoadUnanswered(reason);
    return false;
}

void LoadFromProtocol(std::string& protocol) {
    GlobalCalcState = 0;
    ClearRefusal();
    LoadStep([&] {
        Protocol::GetDataFile(protocol, GlobalDataFile);
        Protocol::GetGlobalData(protocol, "Standard", GlobalStandard);
        Protocol::GetGlobalData(protocol, "Language", GlobalLanguage);
        Protocol::GetGlobalData(protocol, "Unit", GlobalUnit);
        if (GlobalUnit.empty()) GlobalUnit = "mm";
    });
    LoadStep([&] {
        std::string ready;
        Protocol::GetDataParam(protocol, "Ready", ready, "", "");
        GlobalNewCalc = ready.empty();
    });
    LoadStep([&] {
        int32_t level = 2;
        if (GlobalNewCalc) {
            std::string fallback = std::to_string(RequireProgram().GetDefaultWizardMode());
            level = vbrt::CLng(vbrt::Round(vbrt::Val(Settings::GetSetting("WizMode", fallback)), 0));
        } else {
            std::string stored;
            Protocol::GetKeyWord(protocol, "Calc", "WizardMode", stored);
            level = stored == "0" ? 0 : stored == "1" ? 1 : 2;
        }
        Wizard::SetWizardMode(level, false);
    });
    LoadStep([] {
        // A data file the program may not read refuses the protocol, which keeps naming it.
        if (const std::string why = XavCBF::AttachDataFile(GlobalDataHandle, GlobalDataFile); !why.empty()) {
            RefuseLoad(why);
            Tools0::ShowMessage(why, 48, "");
        }
        XavCBF::SetStandard(GlobalDataHandle, GlobalStandard);
        XavCBF::SetLanguage(GlobalDataHandle, GlobalLanguage);
        XavCBF::SetCurrPartIdx(GlobalDataHandle, 1);
    });
    LoadStep([&] {
        SetLoadingProtocol(true);
        try {
            RequireProgram().LoadFromProtocol(protocol);
        } catch (const std::exception& e) {
            // A load that failed half way is refused, not calculated and saved back as it stands.
            RefuseLoad(ErrorText(e));
            Tools0::ShowMessage(ErrorText(e), 48, "");
        }
        SetLoadingProtocol(false);
    });
    if (GlobalAutomatic && !GlobalStandalone) {
        if (CalculationRefusal().empty())
            WizUtils::ReturnToHost();
        else
            HandBackRefusal(protocol);
        ExitApplication();
    }
}

void SaveToProtocol(const std::string& protocol) {
    CalcProgram& program = RequireProgram();
    // One replacement of the protocol's file for the whole save.
    Protocol::ChangeBatch batch(protocol);
    // A protocol removed while the calculation ran is not made anew.
    const std::string gone = "The calculation cannot be saved in the protocol " + protocol +
                             ": it no longer exists (it was removed while the calculation ran).";
    if (!Protocol::ProtocolExists(protocol)) throw ProtocolWriteError(vbrt::kPathFileAccessError, gone);
    // A protocol the program could not load keeps what it stores: what the window shows instead
    // (its default calculation) never replaces it.
    if (protocol == GlobalProtocolName && LoadRefused())
        throw ProtocolWriteError(vbrt::kPathFileAccessError, "The calculation cannot be saved in the protocol " + protocol +
                                                                 ", which keeps what it stores: " +
                                                                 CalculationRefusal());
    // A file that does not read as a protocol takes no change: the save fails rather than vanish.
    if (const std::string why = Protocol::GetReadError(protocol); !why.empty())
        throw ProtocolWriteError(vbrt::kPathFileAccessError, "The calculation cannot be saved in the protocol " +
                                                                 protocol + ": it cannot be read (" + why + ").");
    Protocol::PutDataFile(protocol, GlobalDataFile);
    Protocol::PutGlobalData(protocol, "Standard", GlobalStandard);
    Protocol::PutGlobalData(protocol, "Language", GlobalLanguage);
    Protocol::PutGlobalData(protocol, "Unit", GlobalUnit);
    Protocol::PutKeyWord(protocol, "Object", "Object", program.ProgramKey());
    Protocol::PutKeyWord(protocol, "Calc", "Optim", "1");
    Protocol::PutKeyWord(protocol, "Synchronize", "ChangedVars", "");
    Protocol::PutKeyWord(protocol, "Calc", "WizardMode", std::to_string(Wizard::GetWizardMode()));
    program.SaveToProtocol(protocol);
    AssistantSeam& assistant = Assistant();
    if (assistant.KeepMessageHistory()) assistant.SaveMessagesToProtocol(GlobalProtocolName);
    Protocol::PutKeyWord(protocol, "Acad", "ReCalc", GlobalRecalc ? "2" : "0");
    if (!batch.End()) {
        const int error = errno != 0 ? errno : EIO;
        if (!Protocol::ProtocolExists(protocol)) throw ProtocolWriteError(vbrt::kPathFileAccessError, gone);
        throw ProtocolWriteError(vbrt::kPathFileAccessError,
                          "The calculation cannot be saved in the protocol " + protocol + ": " + std::strerror(error) + ".");
    }
}

void ReportFailedSave(const std::exception& e) {
    gSaveFailed = true;
    // A message box is said on standard error as it shows; a run without one says it here.
    if (Tools0::ShowMessage(ErrorText(e), 48, "")) return;
    Tools0::SayOnStandardError(ErrorText(e));
}

bool SaveFailed() { return gSaveFailed; }

bool OpenCalcFile(forms::CommonDialog& dialog, std::string& path) {
    std::string backup;
    bool replaced = false;
    // Puts the current calculation back and drops the copy (No, or an error on the way).
    auto restore = [&] {
        if (backup.empty()) return;
        if (replaced) Protocol::SetWholeProtocol(GlobalProtocolName, Protocol::GetWholeProtocol(backup));
        Protocol::CloseProtocol(backup);
        Protocol::EraseProtocol(backup);
    };
    try {
        if (!ChooseFile(dialog, path, gOpenPath)) return false;
        Protocol::CopyProtocol(GlobalProtocolName, backup);
        StringsUtils::TrimAtNul(backup);
        Protocol::OpenProtocol(backup);
        bool recalc = GlobalRecalc;
        std::string drawn;
        Protocol::GetKeyWord(GlobalProtocolName, "ACAD", "Drawn", drawn);
        std::string report;
        const bool hadReport = Protocol::GetKeyWord(GlobalProtocolName, "ACAD", "ReportFile", report) > 0;

        std::string text = ReadCalcFile(path);
        if (Protocol::SetWholeProtocol(GlobalProtocolName, text) != 1) {
            // The current calculation stays as it is.
            restore();
            ReportNotACalculation(path);
            return false;
        }
        replaced = true;
        if (!BelongsToProgram(GlobalProtocolName) && AskOpenForeignFile() != Consent::Answer::Yes) {
            // The previous calculation goes on, in the protocol the host knows.
            restore();
            return false;
        }
        Protocol::PutKeyWord(GlobalProtocolName, "ACAD", "Drawn", drawn);
        KeepOwnReportFile(GlobalProtocolName, hadReport, report);
        EraseLinkSections(GlobalProtocolName);
        XavLink::ClearBadVars();
        CopyProtocolSection("LinksFrom", backup, GlobalProtocolName);
        CopyProtocolSection("LinksTo", backup, GlobalProtocolName);
        LoadFromProtocol(GlobalProtocolName);
        GlobalRecalc = recalc;
        if (LoadRefused()) {
            // The program refused the file's calculation and goes on with its own.
            restore();
            return false;
        }
        Protocol::CloseProtocol(backup);
        Protocol::EraseProtocol(backup);
        return true;
    } catch (const std::exception& e) {
        restore();
        ReportFileError(e);
        return false;
    }
}

bool OpenCalcFileToProtocol(forms::CommonDialog& dialog, std::string& protocol, std::string& path) {
    try {
        if (!ChooseFile(dialog, path, gOpenToProtocolPath)) return false;
        std::string text = ReadCalcFile(path);
        protocol.clear();
        Protocol::OpenProtocol(protocol);
        if (Protocol::SetWholeProtocol(protocol, text) != 1) {
            Protocol::CloseProtocol(protocol);
            Protocol::EraseProtocol(protocol);
            protocol.clear();
            ReportNotACalculation(path);
            return false;
        }
        KeepOwnReportFile(protocol, false, "");
        if (!BelongsToProgram(protocol)) return AskOpenForeignFile() == Consent::Answer::Yes;
        return true;
    } catch (const std::exception& e) {
        ReportFileError(e);
        return false;
    }
}

void SaveCalcFile(forms::CommonDialog& dialog) {
    try {
        if (gSaveName.empty()) gSaveName = MultiMsg::GetCalcMessage(192) + ".cal";
        dialog.CancelError = true;
        dialog.FileName = gSaveName;
        dialog.InitDir = GetOpenFolder();
        dialog.DefaultExt = "cal";
        dialog.Filter = "*.cal|*.cal";
        dialog.Flags = 0x8802;
        dialog.ShowSave();
        SaveToProtocol(GlobalProtocolName);
        std::string text = Protocol::GetWholeProtocol(GlobalProtocolName) + "\r\n";
        if (!win::writeFileAtomic(dialog.FileName, text)) vbrt::Raise(vbrt::kPathFileAccessError);
    } catch (const std::exception& e) {
        ReportFileError(e);
    }
}

void ResetCalcFiles() {
    gSaveFailed = false;
    gOpenPath.clear();
    gOpenToProtocolPath.clear();
    gSaveName.clear();
}

}  // namespace Common
