// The beam program's start-up log, view filter and measured cross-section.

#include "beam/program_hooks.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "beam/calculation.h"
#include "forms/dialogs.h"
#include "shell/common.h"
#include "shell/protocol.h"
#include "vbrt/numtext.h"
#include "win/clock.h"
#include "win/files.h"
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

std::string LogPath() {
    char temp[MAX_PATH] = {};
    const DWORD n = GetTempPathA(sizeof temp, temp);
    return std::string(temp, n < sizeof temp ? n : 0) + "Beam.log";
}

void WriteLog(const std::string& text) {
    const std::string line = Now() + ": " + text + "\r\n";
    const std::string path = LogPath();
    std::FILE* file = win::openFile(path, "ab");
    bool written = false;
    int error = file ? 0 : errno;
    if (file) {
        written = std::fwrite(line.data(), 1, line.size(), file) == line.size();
        if (!written) error = errno;
        written = std::fclose(file) == 0 && written;
    }
    if (written || Common::GlobalQuiet) return;
    forms::MsgBox(path + ": " + std::strerror(error ? error : EIO), forms::vbExclamation);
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
