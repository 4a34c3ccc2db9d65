// The report sections that fill the nodes of the live report, one function per fillable node.
// A fill appends its lines under its node; the main window then removes the node's placeholder.
// The standard table holds the product's sections; tests put their own fills in its place.
// Sections describe the machine the program runs on: where Windows keeps a fact that this system
// keeps elsewhere, the section reads it there; what only Windows has is reported as such.
#pragma once

#include <functional>

#include <vector>

#include "mfc/treectrl.h"
#include "win/hostsystem.h"
#include "win/version.h"

class DiagnosticsDialog;
class RegistryKey;

// The words of a line about something only Windows has.
constexpr const char* kNotAvailable = "not available on this system";
// The edition folder of the Solid Edge add-in (below the installation root, and below "Fylgar"
// beside a Solid Edge installation).
constexpr const char* kSolidEdgeEdition = "TQSE";

struct SectionFills {
  using Fill = std::function<void(DiagnosticsDialog&, HTREEITEM)>;
  Fill operatingSystem;   // may add the InstallShield, Installer and File Versions nodes
  Fill hardware;
  Fill fileVersions;      // may add the System and System32 nodes
  Fill system;
  Fill system32;
  Fill installShield;
  Fill installer;
  Fill localMachine;
  Fill currentUser;
  Fill classesRoot;
  Fill cadSystems;
  Fill installations;
  Fill knowledgeBase;

  static SectionFills standard();
};

// The standard sections (sections_*.cpp).
void fillOperatingSystem(DiagnosticsDialog& dialog, HTREEITEM node);
void fillHardware(DiagnosticsDialog& dialog, HTREEITEM node);
void fillFileVersions(DiagnosticsDialog& dialog, HTREEITEM node);
void fillSystemFileVersions(DiagnosticsDialog& dialog, HTREEITEM node);
void fillSystem32FileVersions(DiagnosticsDialog& dialog, HTREEITEM node);
void fillInstallShield(DiagnosticsDialog& dialog, HTREEITEM node);
void fillInstaller(DiagnosticsDialog& dialog, HTREEITEM node);
void fillLocalMachine(DiagnosticsDialog& dialog, HTREEITEM node);
void fillCurrentUser(DiagnosticsDialog& dialog, HTREEITEM node);
void fillClassesRoot(DiagnosticsDialog& dialog, HTREEITEM node);
void fillCadSystems(DiagnosticsDialog& dialog, HTREEITEM node);
void fillInstallations(DiagnosticsDialog& dialog, HTREEITEM node);
void fillKnowledgeBase(DiagnosticsDialog& dialog, HTREEITEM node);

// --- Building blocks of the sections ------------------------------------------------------------

// The operating system line: "Debian GNU/Linux 12 (bookworm) (Linux 6.1.0-18-amd64 x86_64)";
// the kernel alone when the distribution is unknown, "Unknown" when nothing is known.
CString systemLine(const win::HostSystem& system);
// The operating system line of Windows's version information: "Windows 98 4.10 (Build: 2222 A)",
// "Windows XP (Build: 2600 Service Pack 2)", "Windows NT 4.0 (Build: 1381)", "Windows 5.3";
// "Unknown" for other platforms or without the information (null).
CString windowsVersionLine(const OSVERSIONINFO* version);
// "%02X-%02X-%02X-%02X-%02X-%02X" of a hardware address of six bytes, not all zero; else "".
CString adapterAddress(const std::vector<BYTE>& address);
// A drive line: "Fixed / 1234 KB Free", "Removable /media/usb" (not accessed), or "Remote /net
// Drive Not Found!" when its free space cannot be read; "" for types that are not listed.
CString driveLine(const win::HostMount& mount);
// The processor's clock measured against the performance counter over 50 ms at raised priority
// (MHz); 0 where the processor has no readable time-stamp counter.
int measureProcessorMHz();

// Copies a registry key under parent: with recurse, each subkey as a node (before the key's own
// values), then "name=value" for every value ("(default)" for the unnamed one; its secrets masked,
// see shownValue; a name or value past kLongestShownValue cut with a notice, see shownCut).
void dumpRegistryKey(CTreeCtrl& tree, HTREEITEM parent, const RegistryKey& key, bool recurse);
// A value as text: a string (REG_SZ, REG_EXPAND_SZ) up to its first NUL, a REG_DWORD as a signed
// number, the strings of a REG_MULTI_SZ parted by ", ", any other as regedit writes it
// ("hex:01,02", "hex(b):...").
CString registryValueText(DWORD type, const BYTE* data, DWORD size);

// The edition node under "Torqvane": caption, with the first line of spinfo.txt in parentheses
// when there is one, and the readme's name and version lines under it.
HTREEITEM addEditionNode(DiagnosticsDialog& dialog, HTREEITEM torqvane, const char* folder, const char* caption);
void readReadmeInfo(CTreeCtrl& tree, const char* folder, HTREEITEM node);
