// Buffers for the outside libraries: a text of blanks whose length is the room the library may
// fill, with a NUL behind it. A value that does not fit comes back without a NUL inside the
// room; the readers then grow the buffer and call again, so that every value is read whole.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "shell/strings_utils.h"

namespace LibraryBuffers {

// Largest room a read grows to.
constexpr size_t kMaxRoom = size_t{64} << 20;

// A buffer of `room` blanks with a NUL behind them.
inline std::vector<char> Blank(size_t room) {
    std::vector<char> buffer(room + 1, ' ');
    buffer[room] = '\0';
    return buffer;
}

// The room of a buffer made by Blank.
inline size_t RoomOf(const std::vector<char>& buffer) { return buffer.size() - 1; }

// The buffer's room as a text (NULs included).
inline std::string TextOf(const std::vector<char>& buffer) { return std::string(buffer.data(), RoomOf(buffer)); }

// True when the library filled the room without a NUL: the value did not fit. A buffer of
// blanks only was left untouched unless the library answered 1 (found): then the value starts
// with at least a room of blanks.
inline bool Overflowed(const std::vector<char>& buffer, short code) {
    std::string text = TextOf(buffer);
    return text.find('\0') == std::string::npos && RoomOf(buffer) < kMaxRoom &&
           (code == 1 || text.find_first_not_of(' ') != std::string::npos);
}

// The next room after `room` for a buffer that started with `base`: base × 2, × 3 ... up to
// × 128, then doubling.
inline size_t NextRoom(size_t room, size_t base) { return room < base * 128 ? room + base : room * 2; }

// Calls read(buffer) with a blank buffer of `base` characters, growing it until the value fits.
// Answers the buffer's text (not cut); *code gets the last result.
template <class Read>
std::string ReadWhole(size_t base, Read read, short* code = nullptr) {
    for (size_t room = base;; room = NextRoom(room, base)) {
        std::vector<char> buffer = Blank(room);
        short rc = read(buffer.data());
        if (code) *code = rc;
        if (!Overflowed(buffer, rc)) return TextOf(buffer);
    }
}

// ReadWhole, then the cut of StringsUtils::TrimAtNul.
template <class Read>
std::string ReadCut(size_t base, Read read, short* code = nullptr) {
    std::string text = ReadWhole(base, read, code);
    StringsUtils::TrimAtNul(text);
    return text;
}

// ReadWhole for a call with N out-buffers: every buffer that overflowed grows and the call is
// repeated until all fit. Answers the buffers' texts (not cut).
template <size_t N, class Read>
std::array<std::string, N> ReadWholeN(const std::array<size_t, N>& bases, Read read, short* code = nullptr) {
    std::array<size_t, N> rooms = bases;
    for (;;) {
        std::array<std::vector<char>, N> buffers;
        std::array<char*, N> pointers;
        for (size_t i = 0; i < N; ++i) {
            buffers[i] = Blank(rooms[i]);
            pointers[i] = buffers[i].data();
        }
        short rc = read(pointers);
        if (code) *code = rc;
        bool again = false;
        for (size_t i = 0; i < N; ++i) {
            if (Overflowed(buffers[i], rc)) {
                rooms[i] = NextRoom(rooms[i], bases[i]);
                again = true;
            }
        }
        if (again) continue;
        std::array<std::string, N> texts;
        for (size_t i = 0; i < N; ++i) texts[i] = TextOf(buffers[i]);
        return texts;
    }
}

}  // namespace LibraryBuffers
