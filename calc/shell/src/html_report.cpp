// HTML: the report generator: mark delimiters from REPORTS.INI, the template chosen in the
// report list, the fixed marks, the condition blocks, the value loop over the program's hooks
// (a mark met again inside its own value is left as it stands), and the output file.

#include "shell/html_report.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <random>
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
#include "win/folderlock.h"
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

// The files of the report being written (pictures, the style sheet, the template's files) go to a
// folder of their own made beside the page for this report ("PAGE_files-XXXXXX"), and the page
// links into it; the page then replaces the earlier one by one rename. A report killed or failing
// on the way leaves the earlier page with its own folder untouched. Once the page is in place the
// folders of earlier reports of that page (and of killed runs) are removed, but for one whose
// writer is still at work (it holds a lock on its folder).
struct ReportFiles {
    std::string folder;   // native, without a trailing "/"
    std::string link;     // the folder's name as the page links it, with a trailing "/"
    std::string page;     // the page (native)
    int lock = -1;        // the folder, locked while it is written
};
ReportFiles gFiles;
bool gStaging = false;

// The reason, as the file roads say it: a planted file or link is named with its owner.
std::string Reason(int error) { return win::fileFailure(error ? error : EIO); }

std::string PageFailure(const std::string& page, const std::string& what) { return page + ": " + what; }

// The system's reason of a write error ("... cannot be written: REASON").
std::string ReasonOf(const std::string& description) {
    static const std::string kSaid = "cannot be written: ";
    const size_t at = description.rfind(kSaid);
    return at == std::string::npos ? description : description.substr(at + kSaid.size());
}

// The prefix of the files folders of the page `page` (native): "DIR/STEM_files-".
std::string FilesPrefix(const std::string& page) {
    const std::filesystem::path p(page);
    return (p.parent_path() / (p.stem().string() + "_files-")).string();
}

void ReleaseFiles(bool remove) {
    std::error_code ec;
    if (remove && !gFiles.folder.empty()) std::filesystem::remove_all(gFiles.folder, ec);
    if (gFiles.lock >= 0) ::close(gFiles.lock);
    gFiles = ReportFiles{};
}

// Makes the files folder of a new report of the page `page` (native), locked; false with the
// reason said.
bool MakeFilesFolder(const std::string& page, std::string& failure) {
    const std::string prefix = FilesPrefix(page);
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::random_device random;
    int error = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = prefix;
        for (int i = 0; i < 6; ++i) name += kLetters[random() % (sizeof kLetters - 1)];
        // The user's alone in their own temporary folder, as its files are.
        if (win::makeNewFolder(name) != 0) {
            error = errno;
            if (error == EEXIST) continue;
            break;
        }
        gFiles.lock = ::open(name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        // Never waited for: a lock another took on it meanwhile keeps it from removal all the same.
        if (gFiles.lock >= 0) ::flock(gFiles.lock, LOCK_EX | LOCK_NB);
        gFiles.folder = name;
        gFiles.link = std::filesystem::path(name).filename().string() + "/";
        gFiles.page = page;
        return true;
    }
    failure = PageFailure(page, "the folder of its files cannot be made beside it: " + Reason(error));
    return false;
}

// Removes the files folders of the page other than the current one whose writers are gone.
void RemoveEarlierFolders() {
    namespace fs = std::filesystem;
    const fs::path prefix(FilesPrefix(gFiles.page));
    const std::string start = prefix.filename().string();
    std::error_code ec;
    std::vector<fs::path> earlier;
    for (const auto& entry : fs::directory_iterator(prefix.parent_path(), ec)) {
        const std::string name = entry.path().filename().string();
        if (name.size() != start.size() + 6 || name.compare(0, start.size(), start) != 0) continue;
        if (entry.path().string() == gFiles.folder || !entry.is_directory(ec) || entry.is_symlink(ec)) continue;
        earlier.push_back(entry.path());
    }
    for (const fs::path& folder : earlier) {
        const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0) continue;
        // Only a folder of this user's own reports: not one another user made under such a name.
        struct stat st {};
        if (::fstat(fd, &st) == 0 && st.st_uid == ::geteuid() && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            fs::remove_all(folder, ec);
        ::close(fd);
    }
}

// Puts the page in place (one rename) and removes the earlier reports' folders; false with the
// reason said.
bool CommitPage(const std::string& bytes, std::string& failure) {
    // One writer at a time switches a page of this folder, so that none removes the folder of a
    // page another has just put in place.
    const std::string parent = std::filesystem::path(gFiles.page).parent_path().string();
    const win::FolderLock lock(parent.empty() ? "." : parent);
    if (!lock.held() && lock.error() != ENOENT) {
        failure = PageFailure(gFiles.page, win::fileFailure(lock.error()));
        return false;
    }
    errno = 0;
    const bool written = Common::WriteReport(gFiles.page, bytes);
    if (!written) failure = PageFailure(gFiles.page, Reason(errno));
    if (written) RemoveEarlierFolders();
    return written;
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

// The folder of the page written outside a report (Windows form, with its trailing "\").
std::string PageFolder() {
    const std::string page = Common::ReportFile("htm");
    const size_t last = page.find_last_of("\\/");
    return last == std::string::npos ? std::string() : page.substr(0, last + 1);
}

// Notes the first file the report could not be written without.
void NoteFailure(const std::string& failure) {
    if (gWriteFailure.empty()) gWriteFailure = failure;
}

// The failure of a file of the report: the page, the file and the reason.
std::string FileFailure(const std::string& name, const std::string& reason) {
    return PageFailure(gFiles.page, "its file " + name + " cannot be written: " + reason);
}

// Copies a file the template refers to (a Windows path) into the report's folder under `name`;
// the link to it. A file that cannot be copied fails the report.
std::string CopyBesidePage(const std::string& source, const std::string& name) {
    if (!gStaging) return RelativeLink(name);
    if (name.empty() || name.front() == '/' || name.find(':') != std::string::npos || name.find('\\') != std::string::npos ||
        ("/" + name + "/").find("/../") != std::string::npos) {
        NoteFailure(PageFailure(gFiles.page, "its file " + name + " would leave the report's folder"));
        return RelativeLink(name);
    }
    std::string contents;
    errno = 0;
    if (!win::readFile(source, contents)) {
        NoteFailure(win::nativePath(source) + " cannot be read: " + std::strerror(errno ? errno : ENOENT));
        return RelativeLink(name);
    }
    const std::string target = gFiles.folder + "/" + name;
    // Its folders below the report's are made as the report's own folder is.
    for (size_t slash = name.find('/'); slash != std::string::npos; slash = name.find('/', slash + 1))
        win::makeNewFolder(gFiles.folder + "/" + name.substr(0, slash));
    try {
        forms::WriteWholeFile(target, contents);
    } catch (const forms::Error& e) {
        NoteFailure(FileFailure(name, ReasonOf(e.Description())));
    }
    return RelativeLink(gFiles.link + name);
}

}  // namespace

std::string SaveReportPicture(const forms::Picture& picture, const std::string& name) {
    if (!gStaging) {
        forms::SavePicture(picture, PageFolder() + name);
        return RelativeLink(name);
    }
    try {
        forms::SavePicture(picture, gFiles.folder + "/" + name);
    } catch (const forms::Error& e) {
        forms::Raise(forms::kPathFileAccessError, FileFailure(name, ReasonOf(e.Description())));
    }
    return RelativeLink(gFiles.link + name);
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
            const std::string value = HTML::PageText(Common::RequireProgram().GetReportValue(name.substr(3), state));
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
            const std::string output = Common::ReportFile("htm");
            if (!output.empty() && MakeFilesFolder(win::nativePath(output), failure)) {
                gStaging = true;
                try {
                    FillTemplate(text, templatePath);
                } catch (...) {
                    gStaging = false;
                    ReleaseFiles(true);
                    throw;
                }
                gStaging = false;
                // Written in the code page that the page declares; a page that cannot be written,
                // or whose files could not be, is a failure, not a report: the earlier page and
                // its folder stay as they were.
                const std::string charset = ReportCharset(Common::GetLanguage(false));
                if (gWriteFailure.empty() && CommitPage(EncodePage(text + "\r\n", charset), failure)) {
                    path = output;
                    result = true;
                }
                ReleaseFiles(!result);
            } else if (output.empty()) {
                failure = Common::ReportNotWritten(output, "htm", EACCES);
            }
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
    ReplaceMark(text, "picpath", gStaging ? RelativeLink(gFiles.link) : "");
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

std::string PageText(const std::string& value) {
    // The first character of the mark start (one UTF-8 sequence) as a character reference, so that
    // no mark can begin in the text.
    size_t lead = 0;
    uint32_t code = 0;
    if (!gMarkStart.empty()) {
        const auto c = static_cast<unsigned char>(gMarkStart[0]);
        lead = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        lead = std::min(lead, gMarkStart.size());
        code = lead == 1 ? c : c & (0x7F >> lead);
        for (size_t k = 1; k < lead; ++k) code = code << 6 | (static_cast<unsigned char>(gMarkStart[k]) & 0x3F);
    }
    std::string text;
    for (size_t i = 0; i < value.size(); ++i) {
        if (lead > 0 && value.compare(i, lead, gMarkStart, 0, lead) == 0) {
            text += "&#" + std::to_string(code) + ";";
            i += lead - 1;
            continue;
        }
        switch (value[i]) {
            case '&': text += "&amp;"; break;
            case '<': text += "&lt;"; break;
            case '>': text += "&gt;"; break;
            case '"': text += "&quot;"; break;
            case '\'': text += "&#39;"; break;
            default: text += value[i];
        }
    }
    return text;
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
