// The text files of CInfoWnd: the log file (a UTF-8 text with a four-line header, then one entry
// a line, CR LF line ends; a file that cannot be written is reported once a run and the program
// goes on) and the log window's text saved through its save dialog.

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "assistant/frm_iwnd.h"
#include "assistant/info_wnd.h"
#include "forms/app.h"
#include "forms/error.h"
#include "forms/form.h"
#include "forms/runtime.h"
#include "shell/calc_program.h"
#include "shell/multimsg.h"
#include "shell/tools0.h"
#include "win/clock.h"
#include "win/files.h"
#include "win/folderlock.h"
#include "win/paths.h"

std::string LogTitle(bool keepAccelerator) {
    std::string caption;
    if (CalcProgram* program = Common::Program()) {
        forms::Form& main = program->MainForm();
        caption = main.Caption();
        // A window that has no caption yet shows its name: the log names the program instead.
        if (caption.empty() || caption == main.Name()) caption = MultiMsg::GetProgramMessage(0);
        if (caption.empty()) caption = program->GetProgramName();
        if (!keepAccelerator) caption = MultiMsg::RemoveAccelerator(caption);
    }
    std::string version = "0.0.0";
    if (forms::Runtime::HasCurrent()) {
        const forms::AppObject& app = forms::App();
        version = std::to_string(app.Major()) + "." + std::to_string(app.Minor()) + "." +
                  std::to_string(app.Revision());
    }
    return caption + "  (" + MultiMsg::GetCalcMessage(76) + " " + version + ")";
}

std::string CInfoWnd::FileLine(const CInfoWndMess& entry) {
    std::string line = entry.MessDate + entry.Mess;
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] != '\r' && line[i] != '\n') continue;
        size_t n = (line[i] == '\r' && i + 1 < line.size() && line[i + 1] == '\n') ? 2 : 1;
        line.replace(i, n, " ");
    }
    return line + "\r\n";
}

std::string CInfoWnd::FileHeader() const {
    SYSTEMTIME t{};
    GetLocalTime(&t);
    char date[24];
    std::snprintf(date, sizeof date, "%02u-%02u-%04u", t.wMonth, t.wDay, t.wYear);
    std::string title = std::string(date) + "  " + LogTitle(false);
    std::string rule(title.size(), '-');
    return rule + "\r\n" + title + "\r\n" + rule + "\r\n\r\n";
}

namespace {

// A file of log records kept within kLogFileLimit: the oldest lines go, from the first session's
// header on that leaves the rest within it (one line at a time when a single session is larger).
void KeepWithinLimit(std::string& text) {
    if (text.size() <= kLogFileLimit) return;
    size_t cut = text.size() - kLogFileLimit;
    size_t line = text.find("\r\n", cut == 0 ? 0 : cut - 1);
    line = line == std::string::npos ? text.size() : line + 2;
    // A header: a line of dashes, the title, the same line of dashes.
    for (size_t at = line; at < text.size();) {
        size_t end = text.find("\r\n", at);
        if (end == std::string::npos) break;
        size_t title = end + 2, titleEnd = text.find("\r\n", title);
        if (end > at && text.find_first_not_of('-', at) >= end && titleEnd != std::string::npos &&
            text.compare(titleEnd + 2, end - at + 2, text, at, end - at + 2) == 0) {
            line = at;
            break;
        }
        at = end + 2;
    }
    text.erase(0, line);
}

}  // namespace

bool CInfoWnd::WriteFile(const std::string& path, const std::string& text, bool append) {
    bool written = false;
    int error = 0;
    const std::string native = win::nativePath(path);
    if (append) {
        // One record a write, under the folder's lock, so that sessions appending to one log at
        // the same time keep every record; a file past its limit loses its oldest sessions.
        const win::FolderLock lock(native.substr(0, native.find_last_of('/')));
        std::string kept;
        const auto info = win::fileInfo(path);
        if (!lock.held()) {
            error = lock.error();
        } else if (info && info->size + text.size() > kLogFileLimit && win::readFile(path, kept)) {
            kept += text;
            KeepWithinLimit(kept);
            written = win::writeFileAtomic(path, kept);
        } else if (std::FILE* f = win::openFile(path, "ab")) {
            written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
            if (!written) error = errno;
            if (std::fclose(f) != 0 && written) written = false, error = errno;
        }
        if (!written && error == 0) error = errno;
    } else {
        written = win::writeFileAtomic(path, text);
        if (!written) error = errno;
    }
    if (!written && !failureReported_) {
        failureReported_ = true;
        std::string message = "The message log cannot be written to " + native + ": " +
                              win::fileFailure(error != 0 ? error : EIO) + ".";
        if (reporter_)
            reporter_(message);
        else
            Tools0::ShowMessage(message, 48, "");
    }
    return written;
}

bool CInfoWnd::WriteLogFile(const std::string& path, bool append) {
    std::string text = FileHeader();
    for (const CInfoWndMess& entry : entries_) text += FileLine(entry);
    return WriteFile(path, text, append);
}

void CInfoWnd::SetLogFile(const std::string& path) {
    LogCountsOfBlock();
    logFile_.clear();
    // The runs of a program follow each other in one file; nothing of an earlier run is lost.
    if (path.empty() || !WriteFile(path, "", true)) return;
    logFile_ = path;
    rewriteLogFile_ = true;
}

void CInfoWnd::SaveMessagesToFile() {
    frmIWnd& window = LogWindow();
    forms::CommonDialog& dialog = window.cmd;
    try {
        dialog.DialogTitle = MultiMsg::GetCalcMessage(19);
        dialog.Filter = "*.txt|*.txt";
        dialog.DefaultExt = "txt";
        dialog.Flags = forms::cdlOFNOverwritePrompt | forms::cdlOFNPathMustExist | forms::cdlOFNNoReadOnlyReturn;
        dialog.CancelError = true;
        dialog.FileName.clear();
        dialog.ShowSave();
    } catch (const forms::CancelError&) {
        return;
    }
    if (dialog.FileName.empty()) return;
    // The text goes out as the window shows it, its line ends as CR LF.
    std::string text = window.txtLogs.Text();
    std::string body;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) body += '\r';
        body += text[i];
    }
    if (!win::writeFileAtomic(dialog.FileName, FileHeader() + body + "\r\n"))
        Tools0::ShowMessage("Path/File access error: " + dialog.FileName, 48, "");
}
