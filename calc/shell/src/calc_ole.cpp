// CalcOLE: the automation server of another calculation program (found through Calcs.ini and
// its standard-part data file, registered again when it belongs to another installation) and the
// protocol prepared for it.

#include "shell/calc_ole.h"

#include "automation/automation.h"
#include "forms/dialogs.h"
#include "forms/runtime.h"
#include "shell/common.h"
#include "shell/ini.h"
#include "shell/multimsg.h"
#include "shell/protocol.h"
#include "shell/xavcbf.h"
#include "vbrt/strings.h"
#include "win/files.h"
#include "win/paths.h"
#include "win/shell.h"

namespace CalcOLE {

namespace {

// Turns the name of a calculation program into a running automation server and writes the protocol
// for it. CreateCalcServer goes from the Calcs.ini entry to a data file, from there to a program
// name and then to a class name, handing the first two back through its reference parameters.
// PrepareCalcProtocol is a separate step that takes the data file from its caller.
unsigned gRegistrationTimeoutMs = 30000;

std::shared_ptr<automation::Object> CreateServer(const std::string& className) {
    try {
        return automation::CreateObject(className);
    } catch (const std::exception&) {
        return nullptr;
    }
}

// The folder of the program that serves the object (empty when it cannot be read).
std::string ServerFolder(automation::Object& server) {
    try {
        std::vector<automation::Value> args;
        return automation::toText(server.call("getcalcapppath", args));
    } catch (const std::exception&) {
        return {};
    }
}

void Warn(const std::string& text) { forms::MsgBox(text, forms::vbExclamation); }

// Starts "<program> -reg" in the application folder and waits until the registration ended.
void RegisterServer(const std::string& exeName) {
    try {
        std::string program = Common::GetAppPath() + exeName;
        win::ProcessResult started = win::startProcess({program, "-reg"});
        if (started.started) {
            // Only the process id is used here, so a handle with just the right to wait is opened;
            // when that fails, the wait is skipped.
            HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(started.pid));
            if (process) {
                // The result is not looked at: after a timeout the caller simply tries to create
                // the server again.
                WaitForSingleObject(process, gRegistrationTimeoutMs);
                CloseHandle(process);
            }
        }
        for (int i = 0; i < 6; ++i) forms::DoEvents();
    } catch (const std::exception&) {
    }
}

}  // namespace

std::shared_ptr<automation::Object> CreateCalcServer(const std::string& calcName, std::string& dataFile,
                                                     std::string& exeName) {
    // A missing key reads as empty text, so an unknown name and an empty entry end in the same
    // warning.
    dataFile = vbrt::UCase(ini::ReadString(Common::GetAppPath() + "Calcs.ini", calcName, "CBF", ""));
    if (dataFile.empty()) {
        Warn(vbrt::Replace(MultiMsg::GetProgramMessage(35), "%s", calcName));
        return nullptr;
    }
    // Zero stands for no handle, so it is set before the call and tested after it.
    int16_t handle = 0;
    XavCBF::InitData(handle, 0);
    if (handle == 0) {
        Warn(MultiMsg::GetProgramMessage(36));
        return nullptr;
    }
    if (XavCBF::SetDataFile(handle, "Xavdata|" + dataFile) != 1) {
        Warn(vbrt::Replace(MultiMsg::GetProgramMessage(34), "%s", dataFile));
        return nullptr;
    }
    XavCBF::SetLanguage(handle, "KTR");
    std::string programName, text;
    XavCBF::GetCalc(handle, 1, programName, text);
    exeName = programName + ".EXE";

    // A program name "ABC" gives "ABC.EXE" to start and "ABC.CI" as the class.
    std::string className = vbrt::Replace(exeName, ".EXE", "") + ".CI";
    std::shared_ptr<automation::Object> server = CreateServer(className);
    // ServerFolder returns empty text on failure, which never equals the application path, so an
    // unreadable folder also leads to registration. The comparison is exact, including case and
    // the closing backslash.
    if (!server || ServerFolder(*server) != Common::GetAppPath()) {
        server.reset();
        RegisterServer(exeName);
        server = CreateServer(className);
    }
    if (!server) forms::MsgBox("Can't create OLE object.", forms::vbCritical);
    return server;
}

void PrepareCalcProtocol(std::string& protocol, const std::string& dataFile, const std::string& standard,
                         const std::string& unit) {
    Protocol::OpenProtocol(protocol);
    // A name with a bar already carries its database key and stays as it is; "ABC.CBF" becomes
    // "XAVDATA|ABC.CBF".
    Protocol::PutDataFile(protocol, dataFile.find('|') == std::string::npos ? "XAVDATA|" + dataFile : dataFile);
    Protocol::PutGlobalData(protocol, "Standard", standard);
    Protocol::PutGlobalData(protocol, "Unit", unit);
    Protocol::PutGlobalData(protocol, "Language", "KTR");
    Protocol::CloseProtocol(protocol);
}

// Applies to registrations started afterwards; 0 means no waiting.
void SetRegistrationTimeout(unsigned milliseconds) { gRegistrationTimeoutMs = milliseconds; }

}  // namespace CalcOLE
