// The budgets of the calculation side: the most a file that may come from anywhere holds when it
// is read whole, checked before it is read (by its size, and by what came should it grow
// meanwhile), one line each with the reason. Past one the file is refused naming it, its size and the budget.
// docs/calchost.md lists them for users.
#pragma once

#include <cstdint>

namespace outside::budget {

// A protocol's whole text (`calchost protocol import`, a calculation file opened in a program, a
// protocol file of the store however it grew, and what a change would write there): a
// beam or shaft of the most elements, supports and loads, with every result and list, holds a few
// hundred kilobytes; a file beyond this is no protocol, and reading it would take its size in
// memory before it could be refused.
inline constexpr uint64_t kProtocolTextBytes = uint64_t{16} << 20;

// A standard-part data file or a table it names (the shaft's and the beam's, which a protocol
// names): the shipped ones hold a few kilobytes, a maker's whole catalogue some hundred; one read
// from beside a protocol may come from anyone.
inline constexpr uint64_t kDataFileBytes = uint64_t{4} << 20;

// An outside table the material editor imports and reads whole (a delimited text, a dBase,
// Paradox or Excel file): its records become a material table, which holds at most as much.
inline constexpr uint64_t kImportBytes = uint64_t{64} << 20;

}  // namespace outside::budget
