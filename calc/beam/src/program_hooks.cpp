// The beam program's start-up log, view filter and measured cross-section.

#include "beam/program_hooks.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "beam/calculation.h"
#include "forms/dialogs.h"
#include "forms/error.h"
#include "shell/common.h"
#include "shell/protocol.h"
#include "shell/tools0.h"
#include "vbrt/numtext.h"
#include "win/clock.h"
#include "win/files.h"
#include "win/folderlock.h"
#include "win/paths.h"
#include "win/root.h"

namespace Loader {

namespace {

std::string Now() {
    SYSTEMTIME t{};
    GetLocalTime(&t);
    char text[64];
    std::snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u:%02u", t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute,
                  t.wSecond);
    return text;
}

}  // namespace

std::string LogPath() { return Common::GetTempFolder() + "BeamStart.log"; }

void WriteLog(const std::string& text) {
    const std::string line = Now() + ": " + text + "\r\n";
    try {
        const std::string path = LogPath();
        const std::string native = win::nativePath(path);
        // One beam at a time reads the log, keeps its last lines and replaces it whole (never
        // through a link planted in the shared tmp/).
        const win::FolderLock lock(native.substr(0, native.find_last_of('/')));
        if (!lock.held())
            throw forms::Error(forms::kPathFileAccessError, "Path/File access error: " + path +
                                                                " cannot be written: " + win::fileFailure(lock.error()));
        std::string kept;
        win::readFile(path, kept);   // none when missing, or not the program's own file in tmp/
        if (kept.size() + line.size() > kLogLimit) {
            const size_t end = kept.find("\r\n", kept.size() + line.size() - kLogLimit);
            kept.erase(0, end == std::string::npos ? kept.size() : end + 2);
        }
        errno = 0;
        if (!win::writeFileAtomic(path, kept + line))
            forms::Raise(forms::kPathFileAccessError, "The start-up log " + native + " cannot be written: " +
                                                          std::strerror(errno ? errno : EIO) + ".");
    } catch (const forms::Error& e) {
        // The start-up log is not kept: said once in a run (every start writes it more than
        // once), in a message, or on standard error in quiet mode.
        static std::string said;
        if (e.Description() == said) return;
        said = e.Description();
        if (!Common::GlobalQuiet)
            forms::MsgBox(e.Description(), forms::vbExclamation);
        else
            Tools0::SayOnStandardError(e.Description());
    }
}

}  // namespace Loader

namespace PFunctions {

bool IsOtherModelView(const std::string& viewKey, int currentShape) {
    const std::string prefix = "MODEL_";
    if (viewKey.compare(0, prefix.size(), prefix) != 0) return false;
    return viewKey != prefix + std::to_string(currentShape);
}

bool ApplyMeasuredSection(const std::string& answerProtocol, BeamModel& model, BeamMessages& messages) {
    double value[5] = {};
    bool all = !model.Elements.empty();
    const char* keys[] = {"S", "WoX", "WoY", "Jx", "Jy"};
    for (int i = 0; i < 5 && all; ++i) {
        std::string text;
        Protocol::GetKeyWord(answerProtocol, "PylarnCallParam", keys[i], text);
        value[i] = vbrt::Val(text);
        all = value[i] > 0 && std::isfinite(value[i]);
    }
    if (!all) {
        messages.Warning(kMsgMeasureFailed, "");
        return false;
    }
    const double S = value[0], Jx = value[3], Jy = value[4], Ip = Jx + Jy;
    BeamElement& e = model.Element(model.CurrentElement);
    e.S = S;
    e.W[0] = value[1];
    e.W[1] = value[2];
    e.J[0] = Jx;
    e.J[1] = Jy;
    e.Jk = std::min(S * S * S * S / 40 / Ip, 4 * Jx * Jy / Ip);
    e.Wk = 0;
    e.Beta = 1.2;
    model.CurrentElement = 1;
    return true;
}

}  // namespace PFunctions
