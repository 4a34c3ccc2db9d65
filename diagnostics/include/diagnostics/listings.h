// Report listings: file versions of a wildcard, a search for a text inside files, and text and
// INI files copied line by line into the report tree. Each appends items at the end of a parent
// item and drains the window's posted messages once per file or line.
#pragma once

#include "mfc/cstring.h"
#include "mfc/treectrl.h"

// One line per entry of the wildcard, in the order the file system returns them, "." and ".."
// left out: name + " " + size + " " + version (the version empty when the file has none; with a
// search text found in the file, the marker follows the version after a blank, or stands alone).
void listFileVersions(CTreeCtrl& tree, HTREEITEM parent, const char* wildcardPath, const char* searchText,
                      const char* marker);

// Whether the file holds the text, compared without regard to ASCII letter case (every byte,
// the first included). Read in chunks of 1 MiB that overlap, so a text across a chunk boundary is
// found. A file that does not open holds nothing.
bool fileContainsText(const char* path, const char* text);
constexpr size_t kContentChunkSize = 1024 * 1024;

// The file as a node named caption with one child per line, trimmed at both ends, its secrets
// masked (maskSecrets); lines starting with the comment prefix are left out, empty lines kept. A
// file that does not open gives caption + " NOT FOUND" when reportMissing is set, and failure.
bool listTextFile(CTreeCtrl& tree, HTREEITEM parent, const char* path, const char* caption, bool reportMissing,
                  const char* commentPrefix);

// A file listed by name alone, for one that may hold anything a user typed or another program
// keeps (a log, a CAD system's environment file): "caption: 1234 bytes, not shown (a log)" with
// `what` in the parentheses. A file that does not open gives caption + " NOT FOUND" when
// reportMissing is set, and failure.
bool listFileByName(CTreeCtrl& tree, HTREEITEM parent, const char* path, const char* caption, const char* what,
                    bool reportMissing);

// An INI file as a node named caption: section headers as its children, entries under their
// section (or under the file node before the first header), a secret's value masked
// (shownValue) and every other line's secrets (maskSecrets); empty and ";" lines left out.
// A file that does not open gives caption + " NOT FOUND" and failure.
bool listIniFile(CTreeCtrl& tree, HTREEITEM parent, const char* path, const char* caption);
// listIniFile for every entry of the wildcard ("." and ".." left out), named by its file name.
void listIniFiles(CTreeCtrl& tree, HTREEITEM parent, const char* wildcardPath);

// A value as the report shows it: masked whole (kMaskedValue) when its name says it is a secret,
// else with the secrets in its text masked (maskSecrets). A name says so when it holds
// "password", "passwd", "passphrase", "secret", "token" or "credential" in any letter case, or
// has "pwd", "pw", "pass", "key" or "auth" as a word of its own (words part at characters other
// than letters and digits, and where a capital follows a small letter: "DbPass", "ApiKey", "PWD",
// "auth_header"; not "Keyboard" nor "Author").
constexpr const char* kMaskedValue = "********";
bool namesSecret(const CString& name);
CString shownValue(const CString& name, const CString& value);
// The text with its secrets masked: the value after a name that says it is a secret and "=" or
// ":" ("Server=db;Password=x;" gives "Server=db;Password=********;", "password: x" gives
// "password: ********"), up to ";", "&", a blank or the end (a value in braces or quotes whole),
// and the password of a user in an address ("https://user:********@host").
CString maskSecrets(const CString& text);
// A value shown whole up to kLongestShownValue bytes, else its start and a notice of its length:
// "xxxx... (cut: 3000 bytes in all)".
constexpr int kLongestShownValue = 2047;
CString shownCut(const CString& text);

// Lets the window handle what was posted to it while a listing runs.
void drainMessages();
