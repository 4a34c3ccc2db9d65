// The installation and knowledge-base sections of the report: the installed editions of the
// maker's products (with their notes, readme names and file listings), and the knowledge-base
// program with its folder, settings files, the parent company's common files and the maker's
// registered controls.
#include <vector>

#include "diagnostics/app.h"
#include "diagnostics/dialog.h"
#include "diagnostics/listings.h"
#include "diagnostics/lookups.h"
#include "diagnostics/registry_key.h"
#include "diagnostics/version_info.h"
#include "win/files.h"
#include "win/paths.h"
#include "win/root.h"
#include "win/profile.h"

namespace {

// One step of an edition's report, carried out by runListing(), which switches on kind. Which of
// the other fields may be null depends on the kind: caption is read for iniIfPresent alone, and
// installType reads neither path nor caption.
struct Listing {
  enum Kind {
    versions,        // listFileVersions of a wildcard in the folder
    iniIfPresent,    // listIniFile of a file of the folder, only when it exists
    addInDll,        // the Solid Edge add-in DLL: its version line, the target of (un)registering
    installType,     // the knowledge base's installation type from its rundholm.ini
  };
  Kind kind;
  // Starts with a backslash because it is appended directly to a folder name that has none at its
  // end.
  const char* path;      // below the edition folder
  const char* caption;
};

// One subfolder of the installation root. The root already ends in a backslash, so folder must not
// begin with one: "C:\Apps\" and "bin" give "C:\Apps\bin". The order of the table is the order of
// the tree nodes.
struct Edition {
  const char* folder;    // below the installation root
  const char* caption;
  std::vector<Listing> listings;
};

// The maker's editions as this system installs them.
//          folder              caption         listings
const Edition kEditions[] = {
    {"bin",             "Programs",     {{Listing::versions, "\\*.*", nullptr},
                                         {Listing::iniIfPresent, "\\Rundholm.ini", "Rundholm.ini"}}},
    {"data",            "Data files",   {{Listing::versions, "\\*.*", nullptr}}},
    {kSolidEdgeEdition, "TQSE",         {{Listing::versions, "\\*.dll", nullptr},
                                         {Listing::addInDll, "\\fylgar.dll", nullptr},
                                         {Listing::installType, nullptr, nullptr}}},
};

// The class identifier drives the registry lookup; file is just the label of the tree node and is
// not searched for on disk.
struct Control {
  const char* file;
  const char* classId;
};
// The maker's controls as this system installs them.
//                            file            class identifier
const Control kControls[] = {{"xavhead.ocx",  "{8F2B5C1D-4E7A-4C3B-9D21-6A0E5F3B7C48}"},
                             {"xavview.ocx",  "{D065BB1B-237A-4458-9AB0-10245A97FAD4}"},
                             {"xavtable.ocx", "{AD41E135-F99D-4E7C-8BA4-4A58A2487F46}"}};

CString windowsDirectory() {
  char folder[MAX_PATH * 4] = {};
  UINT n = GetWindowsDirectory(folder, sizeof folder);
  // On success the call returns the length without the terminating zero, but for a short buffer it
  // returns the size needed. A result of 0 or one not below the buffer size therefore yields an
  // empty string.
  return n > 0 && n < sizeof folder ? CString(folder) : CString();
}

// Returns the text before the first newline, or an empty string when the path is a folder or
// cannot be opened. The file is read in binary mode, so a carriage return is removed by hand:
// "SP2\r\nmore" gives "SP2".
CString firstLineOf(const CString& path) {
  std::FILE* f = win::isDirectory(path.str()) ? nullptr : win::openFile(path.str(), "rb");
  if (!f) return CString();
  std::string line;
  for (int c; (c = std::fgetc(f)) != EOF && c != '\n';) line += static_cast<char>(c);
  std::fclose(f);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return CString(line);
}

// The installation root: the knowledge-base folder up to and including its last backslash; without
// a knowledge base, the folder that holds the program's folder.
CString installationRoot(DiagnosticsDialog& dialog) {
  CString folder = dialog.app().m_knowledgeBaseFolder;
  if (folder.IsEmpty()) {
    folder = dialog.app().m_programFolder;
    // Without this trim the search below would stop at the closing backslash and return the
    // program's own folder. "C:\Apps\diag\" becomes "C:\Apps\diag", which then gives "C:\Apps\".
    folder.TrimRight('\\');
  }
  int slash = folder.ReverseFind('\\');
  return slash >= 0 ? folder.Left(slash + 1) : CString();
}

// Adds the lines of one table entry under node. The folder comes without a closing backslash, and
// entries whose file is absent add nothing, except for installType, which always adds its line.
void runListing(DiagnosticsDialog& dialog, HTREEITEM node, const CString& folder, const Listing& listing) {
  CTreeCtrl& tree = dialog.m_tree;
  switch (listing.kind) {
    case Listing::versions:
      listFileVersions(tree, node, folder + listing.path, nullptr, nullptr);
      break;
    case Listing::iniIfPresent:
      if (win::fileExists((folder + listing.path).str())) listIniFile(tree, node, folder + listing.path, listing.caption);
      break;
    case Listing::addInDll: {
      CString dll = folder + listing.path, version;
      if (!win::fileExists(dll.str())) break;
      // An unreadable version is cleared, so the line still appears, with the file name alone.
      if (!getFileVersionString(dll, version)) version.Empty();
      // The dialog keeps both the tree item and the path, and they are set here just when the DLL
      // exists.
      dialog.m_addinVersionItem = tree.InsertItem("fylgar.dll " + version, node);
      dialog.m_addinDllPath = dll;
      break;
    }
    case Listing::installType: {
      // This looks in the knowledge-base folder, not in the edition folder passed in.
      CString ini = dialog.app().m_knowledgeBaseFolder + "\\rundholm.ini";
      // UNKNOWN means that there is no folder or no file. A file without the UTType entry shows 0
      // instead, the default of the lookup.
      CString line = "Rundholm installation type: UNKNOWN";
      if (!dialog.app().m_knowledgeBaseFolder.IsEmpty() && win::fileExists(ini.str()))
        line.Format("Rundholm installation type: %u", GetPrivateProfileInt("General", "UTType", 0, ini));
      tree.InsertItem(line, node);
      break;
    }
  }
}

}  // namespace

// Takes the first of four readme names that exists as a file. A readme.txt is read by line
// position, the HTML files by markers inside a line. Without a readable file no nodes are added.
void readReadmeInfo(CTreeCtrl& tree, const char* folder, HTREEITEM node) {
  const CString base(folder);
  CString readme;
  for (const char* name : {"\\readme.txt", "\\readme.htm", "\\ctimne.htm", "\\Liesmich.htm"})
    if (win::fileExists((base + name).str()) && !win::isDirectory((base + name).str())) {
      readme = base + name;
      break;
    }
  if (readme.IsEmpty()) return;
  std::FILE* f = win::openFile(readme.str(), "rb");
  if (!f) return;
  std::vector<std::string> lines;
  std::string line;
  for (int c; (c = std::fgetc(f)) != EOF;) {
    if (c == '\n') {
      lines.push_back(line);
      line.clear();
    } else {
      line += static_cast<char>(c);
    }
  }
  // Keeps a last line that has no newline after it.
  if (!line.empty()) lines.push_back(line);
  std::fclose(f);
  for (std::string& l : lines)
    if (!l.empty() && l.back() == '\r') l.pop_back();

  // The compared ending, backslash included, is 11 characters long.
  if (readme.Right(11).CompareNoCase("\\readme.txt") == 0) {
    // The second line holds the name and the fifth is shown as it is. A file that is too short
    // still gives both nodes, with empty text.
    CString name = lines.size() > 1 ? CString(lines[1]) : CString();
    CString fifth = lines.size() > 4 ? CString(lines[4]) : CString();
    tree.InsertItem("Name: " + name.Trim(), node);
    tree.InsertItem(fifth.Trim(), node);
    return;
  }
  int found = 0;
  for (const std::string& raw : lines) {
    if (found >= 2) break;
    // The search runs on the lower-case copy, while the text shown is cut from the original at the
    // same offsets, which keeps its capitals.
    CString text(raw), lower(raw);
    lower.MakeLower();
    const int lastOpen = lower.ReverseFind('<');
    int at = lower.Find("tqappname>");
    // The last '<' of the line must follow the marker, since it ends the value. In
    // "<TQAppName>Veld</TQAppName>" the marker is found at 1, the value starts at 11 and the last
    // '<' is at 15, which leaves the 4 characters "Veld".
    if (at >= 0 && lastOpen > at) {
      int start = at + 10;
      tree.InsertItem("Name: " + text.Mid(start, lastOpen - start), node);
      ++found;
      // The rest of this line is not searched for a version, so name and version are expected on
      // separate lines.
      continue;
    }
    at = lower.Find("tqappver>");
    if (at >= 0 && lastOpen > at) {
      int start = at + 9;
      tree.InsertItem(text.Mid(start, lastOpen - start), node);
      ++found;
    }
  }
}

HTREEITEM addEditionNode(DiagnosticsDialog& dialog, HTREEITEM torqvane, const char* folder, const char* caption) {
  // The first line of spinfo.txt becomes a suffix: caption "Programs" and note "SP2" give
  // "Programs (SP2)". Without a note the caption stands alone.
  CString note = firstLineOf(CString(folder) + "\\spinfo.txt");
  HTREEITEM node = dialog.m_tree.InsertItem(note.IsEmpty() ? CString(caption) : CString(caption) + " (" + note + ")", torqvane);
  readReadmeInfo(dialog.m_tree, folder, node);
  return node;
}

void fillInstallations(DiagnosticsDialog& dialog, HTREEITEM node) {
  CTreeCtrl& tree = dialog.m_tree;
  // The products' language: the machine's setting, else the user's, else the products' default.
  CString language;
  for (HKEY hive : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER}) {
    RegistryKey key;
    // The user's hive is consulted whenever the machine's gave no text, whether its key was
    // missing or its value empty.
    if (language.IsEmpty() && key.open(hive, "Software\\Dulmo")) key.readString("Language", language);
  }
  tree.InsertItem("Language: " + (language.IsEmpty() ? CString("EN (default)") : language), node);
  const CString root = installationRoot(dialog);
  // The language line is already in the tree by now; without a root the editions are simply left
  // out.
  if (root.IsEmpty()) return;
  for (const Edition& edition : kEditions) {
    drainMessages();
    CString folder = root + edition.folder;
    if (!win::isDirectory(folder.str())) continue;
    HTREEITEM editionNode = addEditionNode(dialog, node, folder, edition.caption);
    for (const Listing& listing : edition.listings) runListing(dialog, editionNode, folder, listing);
  }
}

// Builds three independent parts: the program, the common files and the controls. A missing
// knowledge base is reported by one line and does not stop the other two.
void fillKnowledgeBase(DiagnosticsDialog& dialog, HTREEITEM node) {
  CTreeCtrl& tree = dialog.m_tree;
  const CString folder = dialog.app().m_knowledgeBaseFolder;
  if (folder.IsEmpty() || !win::isDirectory(folder.str())) {
    tree.InsertItem("Location: NOT DETECTED!", node);
  } else {
    CString version;
    if (!getFileVersionString(folder + "\\rundholm.exe", version)) version.Empty();
    tree.InsertItem("Location: " + shownPath(folder), node);
    const bool writable = mayWriteIn(win::nativePath(folder.str()));
    tree.InsertItem(writable ? "Folder Permission: WRITE" : "Folder Permission: READONLY", node);
    // Found separately from the program's path, so it may differ from the location shown above.
    tree.InsertItem("OLE Location: " + shownPath(knowledgeBaseFolder(dialog.app().m_programPath)), node);
    tree.InsertItem("Veldaris: Rundholm.exe " + version, node);
    CString standard;
    RegistryKey key;
    // Here the user's key comes first, and the machine's is tried just when that one cannot be
    // opened. A user key without LastStandard does not lead to a second attempt.
    if (key.open(HKEY_CURRENT_USER, "\\Software\\Dulmo\\Oxtrelle") || key.open(HKEY_LOCAL_MACHINE, "\\Software\\Dulmo\\Oxtrelle"))
      key.readString("LastStandard", standard);
    tree.InsertItem("Standard: " + standard, node);
    listIniFile(tree, node, windowsDirectory() + "\\rundholm.ini", "System Rundholm.ini");
    listIniFiles(tree, node, folder + "\\*.ini");
    HTREEITEM files = tree.InsertItem("File Versions", node);
    // The three patterns share one node, so its entries are grouped as DLLs, programs and then
    // controls.
    for (const char* pattern : {"\\*.dll", "\\*.exe", "\\*.ocx"}) listFileVersions(tree, files, folder + pattern, nullptr, nullptr);
    listFileByName(tree, node, folder + "\\tqccopy.log", "tqccopy.log", "a log", false);
  }
  const CString common = commonFilesFolder();
  if (!win::isDirectory(common.str())) {
    tree.InsertItem("Common Files\\Dulmo: NOT FOUND", node);
  } else {
    // The heading is inserted before the listing runs, so it appears even for an empty folder.
    listFileVersions(tree, tree.InsertItem("Common Files\\Dulmo", node), common + "\\*.*", nullptr, nullptr);
  }
  HTREEITEM components = tree.InsertItem("Components", node);
  for (const Control& control : kControls) {
    HTREEITEM item = tree.InsertItem(control.file, components);
    // A fresh record for each control keeps details of one class from showing under the next.
    ComClassInfo info;
    if (!getComClassInfo(control.classId, info)) {
      tree.InsertItem("Server: COMPONENT IS NOT REGISTERED!", item);
      continue;
    }
    tree.InsertItem("Name: " + info.className, item);
    tree.InsertItem("Server: " + info.server, item);
    tree.InsertItem("Typelib: " + info.typeLib, item);
    tree.InsertItem("ProgId: " + info.progId, item);
    tree.InsertItem("VERSION: " + info.version, item);
  }
}
