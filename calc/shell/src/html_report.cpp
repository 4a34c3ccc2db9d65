// HTML: the report generator: mark delimiters from REPORTS.INI, the template chosen in the
// report list, the fixed marks, the condition blocks, the value loop over the program's hooks
// (a mark met again inside its own value is left as it stands), and the output file.

#include "shell/html_report.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <vector>

#include "forms/error.h"
#include "forms/form.h"
#include "forms/picture.h"
#include "shell/calc_program.h"
#include "shell/common.h"
#include "shell/ini.h"
#include "shell/multimsg.h"
#include "shell/protocol.h"
#include "shell/tools0.h"
#include "vbrt/numbers.h"
#include "vbrt/numtext.h"
#include "vbrt/strings.h"
#include "win/codepage.h"
#include "win/files.h"
#include "win/paths.h"
#include "win/root.h"
#include "win/shell.h"
#include "win/version.h"

namespace HTML {

namespace {

constexpr int kHourglass = 11;
// How often one mark may be resolved in a report: marks that keep coming back through each
// other's values stay as they stand after that.
constexpr int kMaxEvaluations = 100;

std::string gMarkStart;
// The first file of the report that could not be written (a picture of a mark), with its reason.
std::string gWriteFailure;
std::string gMarkEnd;

bool gUseColors = false;

// The maker's name in the copyright text and the maker's web pages.
constexpr const char* kMakerShortName = "Dulmo";

// The files of the report being written: each is written under a name of its own beside the file
// it replaces and put in place with the others once all are written, so that a report that fails
// leaves every file of the earlier one as it was.
struct StagedFile {
    std::string staged;  // native
    std::string final;   // native
    std::string shown;   // the name a message gives
};
std::vector<StagedFile> gStaged;
bool gStaging = false;

std::string AccessFailure(const std::string& shown, const std::string& reason) {
    return "Path/File access error: " + shown + " cannot be written: " + reason;
}

// A staged file for `path` (a Windows path); its native name, or empty with the reason said.
std::string StageFile(const std::string& path, std::string& failure) {
    namespace fs = std::filesystem;
    const std::string final = win::nativePath(path);
    const fs::path target(final);
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(target, ec);
    if (fs::is_directory(status)) {
        failure = AccessFailure(path, "it is a folder");
        return {};
    }
    std::string extension = target.extension().string();
    if (!extension.empty()) extension.erase(0, 1);
    errno = 0;
    const std::string staged = win::makeUniqueFile(target.parent_path().string(), target.stem().string(), extension);
    if (staged.empty()) {
        failure = AccessFailure(path, std::strerror(errno ? errno : EIO));
        return {};
    }
    gStaged.push_back({staged, final, path});
    return staged;
}

void DropStaged() {
    std::error_code ec;
    for (const StagedFile& f : gStaged) std::filesystem::remove(f.staged, ec);
    gStaged.clear();
}

// Puts every staged file in place, or none (the files replaced so far are put back): false with
// the file that could not be replaced and the reason.
bool CommitStaged(std::string& failure) {
    namespace fs = std::filesystem;
    struct Replaced {
        std::string final, backup;
    };
    std::vector<Replaced> replaced;
    std::error_code ec;
    auto rollBack = [&] {
        for (auto r = replaced.rbegin(); r != replaced.rend(); ++r) {
            if (r->backup.empty())
                fs::remove(r->final, ec);
            else
                fs::rename(r->backup, r->final, ec);
        }
        DropStaged();
    };
    for (const StagedFile& f : gStaged) {
        std::string backup;
        const fs::file_status status = fs::symlink_status(f.final, ec);
        if (fs::is_directory(status)) {
            failure = AccessFailure(f.shown, "it is a folder");
            rollBack();
            return false;
        }
        if (fs::exists(status)) {
            const fs::path target(f.final);
            backup = win::makeUniqueFile(target.parent_path().string(), target.stem().string(), "old");
            if (backup.empty() || (fs::rename(f.final, backup, ec), ec)) {
                if (!backup.empty()) fs::remove(backup, ec);
                failure = AccessFailure(f.shown, ec ? ec.message() : std::strerror(errno ? errno : EIO));
                rollBack();
                return false;
            }
        }
        fs::rename(f.staged, f.final, ec);
        if (ec) {
            failure = AccessFailure(f.shown, ec.message());
            if (!backup.empty()) fs::rename(backup, f.final, ec);
            rollBack();
            return false;
        }
        replaced.push_back({f.final, backup});
    }
    for (const Replaced& r : replaced)
        if (!r.backup.empty()) fs::remove(r.backup, ec);
    gStaged.clear();
    return true;
}

}  // namespace

// The page's link to a file beside it (folders of the name separated by "/"): bytes other than
// letters, digits, "/", "-", ".", "_" and "~" as %XX. A relative link, so that the page reads the
// same wherever it is copied with its files.
std::string RelativeLink(const std::string& name) {
    std::string link;
    for (unsigned char c : name) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
            link += static_cast<char>(c);
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            link += hex;
        }
    }
    return link;
}

namespace {

// The folder of the page being written (Windows form, with its trailing "\").
std::string gPageFolder;

std::string PageFolder() {
    if (gStaging) return gPageFolder;
    const std::string page = Common::ReportFile("htm");
    const size_t last = page.find_last_of("\\/");
    return last == std::string::npos ? std::string() : page.substr(0, last + 1);
}

// Notes the first file the report could not be written without.
void NoteFailure(const std::string& failure) {
    if (gWriteFailure.empty()) gWriteFailure = failure;
}

// Copies a file the template refers to (a Windows path) beside the page under `name`, put in
// place with the page; the link to it. A file that cannot be copied fails the report.
std::string CopyBesidePage(const std::string& source, const std::string& name) {
    if (!gStaging) return RelativeLink(name);
    std::string windowsName = name;
    for (char& c : windowsName)
        if (c == '/') c = '\\';
    const std::string target = gPageFolder + windowsName;
    if (name.empty() || name.front() == '/' || name.find(':') != std::string::npos ||
        ("/" + name + "/").find("/../") != std::string::npos) {
        NoteFailure(AccessFailure(win::nativePath(target), "its name leaves the report's folder"));
        return RelativeLink(name);
    }
    std::string contents;
    errno = 0;
    if (!win::readFile(source, contents)) {
        NoteFailure("Path/File access error: " + win::nativePath(source) + " cannot be read: " +
                    std::strerror(errno ? errno : ENOENT));
        return RelativeLink(name);
    }
    if (name.find('/') != std::string::npos)
        win::makeDirectories(target.substr(0, target.rfind('\\')));
    std::string failure;
    const std::string staged = StageFile(target, failure);
    try {
        if (!staged.empty()) forms::WriteWholeFile(staged, contents);
    } catch (const forms::Error& e) {
        failure = AccessFailure(target, e.Description());
    }
    if (!failure.empty()) NoteFailure(failure);
    return RelativeLink(name);
}

}  // namespace

std::string SaveReportPicture(const forms::Picture& picture, const std::string& name) {
    const std::string path = PageFolder() + name;
    if (!gStaging) {
        forms::SavePicture(picture, path);
        return RelativeLink(name);
    }
    std::string failure;
    const std::string staged = StageFile(path, failure);
    if (staged.empty()) forms::Raise(forms::kPathFileAccessError, failure);
    try {
        forms::SavePicture(picture, staged);
    } catch (const forms::Error& e) {
        forms::Raise(forms::kPathFileAccessError, AccessFailure(path, e.Description()));
    }
    return RelativeLink(name);
}

std::string MakerPage(const std::string& language) {
    std::string code = vbrt::UCase(language);
    if (code == "CS" || code == "CZ") return "https://www.dulmo.cz/";
    if (code == "GR" || code == "DE") return "https://www.dulmo.de/";
    return "https://www.dulmo.com/";
}

namespace {

std::string ReportCharset(const std::string& language) {
    if (language == "CS" || language == "CZ") return "windows-1250";
    if (language == "RU") return "windows-1251";
    if (language == "JP") return "Shift_JIS";
    if (language == "SC") return "gb2312";
    if (language == "TC") return "big5";
    if (language == "KO") return "ks_c_5601-1987";
    return "iso-8859-1";
}

// The page in its charset; a character the charset lacks (windows-1250 has no "²") is written as
// a character reference, which every browser shows.
std::string EncodePage(const std::string& text, const std::string& charset) {
    if (!win::encodeText("", charset)) return text;
    std::string page;
    for (size_t i = 0; i < text.size();) {
        const size_t start = i;
        const char32_t cp = win::utf8Next(text, i);
        if (cp < 0x80 && static_cast<unsigned char>(text[start]) < 0x80) {
            page += static_cast<char>(cp);
            continue;
        }
        const std::string_view sequence = std::string_view(text).substr(start, i - start);
        const std::string bytes = win::encodeText(sequence, charset).value_or("?");
        // Bytes that are not UTF-8 stay one "?" each, as the conversion makes them.
        const bool lacking = bytes == "?" && win::isUtf8(sequence);
        page += lacking ? "&#" + std::to_string(static_cast<unsigned long>(cp)) + ";" : bytes;
    }
    return page;
}

win::FileVersion ProgramVersion() {
    if (auto version = win::fileVersion(win::windowsPath(win::programPath()))) return *version;
    return win::projectVersion();
}

std::string Copyright() {
    win::FileVersion version = ProgramVersion();
    std::string link = "<a href=\"" + MakerPage(Common::GetLanguage(false)) + "\">" + version.companyName + "</a>";
    size_t at = version.legalCopyright.find(kMakerShortName);
    if (at != std::string::npos) return version.legalCopyright.substr(0, at) + link;
    return version.legalCopyright + " " + link;
}

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// Every occurrence, left to right, in one pass (inserted text is not searched again).
void ReplaceAll(std::string& text, const std::string& find, const std::string& with) {
    if (find.empty()) return;
    std::string out;
    size_t from = 0;
    for (size_t at = text.find(find); at != std::string::npos; at = text.find(find, from)) {
        out.append(text, from, at - from).append(with);
        from = at + find.size();
    }
    if (from == 0) return;
    out.append(text, from, std::string::npos);
    text.swap(out);
}

std::string Mark(const std::string& name) { return gMarkStart + name + gMarkEnd; }

void ReplaceMark(std::string& text, const std::string& name, const std::string& value) {
    ReplaceAll(text, Mark(name), value);
}

int16_t MessageNumber(const std::string& rest) {
    try {
        return vbrt::CInt(vbrt::Val(rest));
    } catch (const std::exception&) {
        return -1;  // beyond 16 bits: no such message
    }
}

// The value of a mark of the value loop.
std::string Replacement(const std::string& name) {
    try {
        if (StartsWith(name, "msg"))
            return MultiMsg::RemoveAccelerator(MultiMsg::GetProgramMessage(MessageNumber(name.substr(3))));
        if (StartsWith(name, "cmsg"))
            return MultiMsg::RemoveAccelerator(MultiMsg::GetCalcMessage(MessageNumber(name.substr(4))));
        if (StartsWith(name, "var")) {
            int16_t state = 0;
            std::string value = Common::RequireProgram().GetReportValue(name.substr(3), state);
            if (!gUseColors) return value;
            if (state == 1) return "<font color=magenta>" + value + "</font>";
            if (state == 2) return "<b><font color=red>" + value + "</font></b>";
            return value;
        }
        if (StartsWith(name, "spc")) return Common::RequireProgram().GetReportBlock(name.substr(3));
        return "**";
    } catch (const forms::Error& e) {
        // A file the report needs that could not be written fails the whole report.
        if (e.Number() == forms::kPathFileAccessError && gWriteFailure.empty()) gWriteFailure = e.Description();
        return {};
    } catch (const std::exception&) {
        return {};  // a failing hook gives nothing
    }
}

bool Condition(const std::string& name) {
    try {
        return Common::RequireProgram().EvaluateReportCondition(name);
    } catch (const std::exception&) {
        return false;
    }
}

// The pieces of a list between commas; an empty list is one empty piece.
std::vector<std::string> Pieces(const std::string& list) {
    std::vector<std::string> pieces;
    size_t from = 0;
    for (size_t comma = list.find(','); comma != std::string::npos; comma = list.find(',', from)) {
        pieces.push_back(list.substr(from, comma - from));
        from = comma + 1;
    }
    pieces.push_back(list.substr(from));
    return pieces;
}

void SetMainPointer(int pointer) {
    try {
        Common::RequireProgram().MainForm().SetMousePointer(pointer);
    } catch (const std::exception&) {
    }
}

}  // namespace

void ShowHtmlReport(bool forced, std::optional<bool> show) {
    std::string path;
    if (!CreateHtmlReport(path, forced)) return;
    if (!(show ? *show : !Common::GlobalQuiet)) return;
    HWND owner = nullptr;
    try {
        owner = reinterpret_cast<HWND>(static_cast<intptr_t>(Common::RequireProgram().MainForm().hWnd()));
    } catch (const std::exception&) {
    }
    ShellExecuteA(owner, nullptr, path.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

bool CreateHtmlReport(std::string& path, bool forced) {
    if (gMarkStart.empty() || gMarkEnd.empty()) {
        std::string reports = Common::GetDatabaseFile(false, false, "Report\\REPORTS.INI");
        gMarkStart = ini::ReadString(reports, "MARKS", "MARK_START", "");
        gMarkEnd = ini::ReadString(reports, "MARKS", "MARK_END", "");
    }
    if (gMarkStart.empty() || gMarkEnd.empty()) {
        Tools0::ShowMessage("Error: Cannot load marks for HTML report.", 48, "");
        return false;
    }
    RepList list;
    bool result = false;
    std::string templatePath, failure;
    if (list.GetSelectedReport(templatePath, forced)) {
        SetMainPointer(kHourglass);
        std::string text;
        if (!win::readFile(templatePath, text)) {
            // A report without its template would hold nothing: that is a failure.
            Tools0::ShowMessage("Error: Cannot read HTML report template '" + win::nativePath(templatePath) + "'.", 48, "");
        } else {
            gWriteFailure.clear();
            DropStaged();
            const std::string output = Common::ReportFile("htm");
            const size_t last = output.find_last_of("\\/");
            gPageFolder = last == std::string::npos ? std::string() : output.substr(0, last + 1);
            gStaging = true;
            FillTemplate(text, templatePath);
            gStaging = false;
            // Written in the code page that the page declares; a page that cannot be written,
            // or whose pictures could not be, is a failure, not a report: the old page and
            // pictures stay, for all of them are put in place together.
            const std::string charset = ReportCharset(Common::GetLanguage(false));
            const std::string bytes = EncodePage(text + "\r\n", charset);
            if (gWriteFailure.empty() && !output.empty()) {
                const std::string staged = StageFile(output, failure);
                try {
                    if (!staged.empty()) forms::WriteWholeFile(staged, bytes);
                } catch (const forms::Error& e) {
                    failure = AccessFailure(output, e.Description());
                }
                if (failure.empty() && CommitStaged(failure)) {
                    path = output;
                    result = true;
                }
            }
            DropStaged();
            if (!gWriteFailure.empty()) failure = gWriteFailure;
        }
    }
    try {
        list.Unload();
    } catch (const std::exception&) {
    }
    SetMainPointer(0);
    if (!failure.empty()) forms::Raise(forms::kPathFileAccessError, "The HTML report was not written: " + failure);
    return result;
}

void FillTemplate(std::string& text, const std::string& templatePath) {
    size_t last = templatePath.rfind('\\');
    std::string folder = last == std::string::npos ? std::string() : templatePath.substr(0, last + 1);
    size_t parent = last == std::string::npos || last == 0 ? std::string::npos : templatePath.rfind('\\', last - 1);
    std::string parentFolder = parent == std::string::npos ? std::string() : templatePath.substr(0, parent + 1);
    // The template's own files and the style sheet are copied beside the page, and linked there.
    const std::string picpath = Mark("picpath");
    std::set<std::string> copied;
    for (size_t at = text.find(picpath); at != std::string::npos; at = text.find(picpath, at + picpath.size())) {
        const size_t start = at + picpath.size();
        const std::string name = text.substr(start, text.find_first_of("\"' <>()\t\r\n", start) - start);
        if (!name.empty() && copied.insert(name).second) CopyBesidePage(folder + name, name);
    }
    ReplaceMark(text, "picpath", "");
    const std::string css = gUseColors ? "colors.css" : "nocolors.css";
    if (text.find(Mark("FullCSSpath")) != std::string::npos)
        ReplaceMark(text, "FullCSSpath", CopyBesidePage(parentFolder + css, css));
    ReplaceMark(text, "Charset", ReportCharset(Common::GetLanguage(false)));
    ReplaceMark(text, "date", vbrt::DateText());
    win::FileVersion version = ProgramVersion();
    ReplaceMark(text, "version",
                std::to_string(version.major) + "." + std::to_string(version.minor) + "." +
                    std::to_string(version.revision));
    ReplaceMark(text, "copyright", Copyright());
    ResolveConditionBlocks(1, text);

    std::map<std::string, int> evaluations;
    std::set<std::string> literal;  // marks left as they stand from now on
    size_t position = 0;
    for (;;) {
        size_t begin = text.find(gMarkStart, position);
        if (begin == std::string::npos) break;
        size_t nameStart = begin + gMarkStart.size();
        size_t end = text.find(gMarkEnd, nameStart);
        if (end == std::string::npos) break;
        std::string name = text.substr(nameStart, end - nameStart);
        if (literal.count(name) || ++evaluations[name] > kMaxEvaluations) {
            literal.insert(name);
            position = end + gMarkEnd.size();
            continue;
        }
        std::string value = Replacement(name);
        ReplaceMark(text, name, value);
        if (value.find(Mark(name)) != std::string::npos) {
            // The value holds its own mark: resolving it again would never end.
            literal.insert(name);
            position = begin + value.size();
        } else {
            position = begin;
        }
    }
}

namespace {

// Resolves the condition block starting at `open`: its mark and end mark go when a term holds,
// else the whole block.
void ResolveConditionBlock(size_t open, std::string& text) {
    static const std::string kOpen = "<!--iif(";
    static const std::string kClose = "iif-->";
    size_t close = text.find(')', open);
    if (close == std::string::npos) return;
    std::string list = text.substr(open + kOpen.size(), close - open - kOpen.size());
    bool result = false;
    for (const std::string& term : Pieces(list)) {
        bool negated = StartsWith(term, "not ");
        bool value = Condition(negated ? term.substr(4) : term);
        result = result || (negated ? !value : value);
    }
    if (result) {
        text.erase(open, close - open + 1);
        size_t end = text.find(kClose, open);
        if (end != std::string::npos) text.erase(end, kClose.size());
    } else {
        size_t end = text.find(kClose, open);
        if (end != std::string::npos) text.erase(open, end + kClose.size() - open);
    }
}

}  // namespace

// Positions are counted in bytes from 1 (0: none). The block starts are found first, each from
// two bytes behind the one before, and resolved from the last to the first, so that the blocks
// inside a block are resolved before it; resolving one changes only the text behind its start.
void ResolveConditionBlocks(long start, std::string& text) {
    static const std::string kOpen = "<!--iif(";
    if (start < 1) start = 1;
    std::vector<size_t> opens;
    for (size_t open = text.find(kOpen, static_cast<size_t>(start - 1)); open != std::string::npos;
         open = text.find(kOpen, open + 2))
        opens.push_back(open);
    for (auto open = opens.rbegin(); open != opens.rend(); ++open) ResolveConditionBlock(*open, text);
}

bool AllConditionsTrue(const std::string& list) {
    bool result = true;
    for (const std::string& name : Pieces(list)) result = Condition(name) && result;
    return result;
}

std::string GetMarkStart() { return gMarkStart; }
std::string GetMarkEnd() { return gMarkEnd; }
void SetUseColors(bool useColors) { gUseColors = useColors; }
bool GetUseColors() { return gUseColors; }

void ResetHtml() {
    gMarkStart.clear();
    gMarkEnd.clear();
    gUseColors = false;
}

}  // namespace HTML
