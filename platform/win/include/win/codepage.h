// Code pages: the system's texts are UTF-8; a file that must be written in another charset (an
// HTML page declaring "windows-1250", say) is converted here, as WideCharToMultiByte would, and
// one read in a charset it declares as MultiByteToWideChar would.
// Also the code points of UTF-8 texts, for the runtimes that count characters.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "win/types.h"

namespace win {

// `utf8` in the named charset (HTML names: "windows-1250", "Shift_JIS", "iso-8859-1", ...).
// A character the charset lacks becomes "?", as in Windows' conversion; bytes that are not
// UTF-8 are taken as "?" too. nullopt for a charset this system does not know.
TQWIN std::optional<std::string> encodeText(std::string_view utf8, std::string_view charset);
// Bytes in the named charset as UTF-8, as MultiByteToWideChar reads them: a byte the charset
// leaves out (or a sequence cut short) becomes U+FFFD. nullopt for a charset this system does not
// know, whatever the bytes.
TQWIN std::optional<std::string> decodeText(std::string_view bytes, std::string_view charset);

// A text of outside bytes as UTF-8: bytes that are UTF-8 already stay as they are; any other
// text is taken as Windows-1252 (the ANSI code page of Western Windows, a superset of
// Latin-1's printable characters), its five unassigned bytes as U+FFFD.
TQWIN bool isUtf8(std::string_view bytes);
TQWIN std::string textAsUtf8(std::string_view bytes);

// The code point starting at byte `i` of `s`; `i` moves past it. A byte that starts no sequence
// stands for itself; a sequence cut short ends where its continuation bytes end.
TQWIN char32_t utf8Next(std::string_view s, size_t& i);
TQWIN std::u32string utf8Decode(std::string_view s);
TQWIN void utf8Append(std::string& out, char32_t cp);
TQWIN std::string utf8Encode(std::u32string_view s);

}  // namespace win
