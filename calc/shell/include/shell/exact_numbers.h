// Numbers of a protocol taken strictly and written so that they read back unchanged: a loader
// that refuses what is not a finite number, and a writer that keeps its usual rounded form only
// where that form reads back as the same double.
#pragma once

#include <optional>
#include <string>

namespace ExactNumbers {

// The number a protocol text holds: the whole text (blanks around it allowed, a "," read as "."
// unless it may group thousands) is one decimal number, finite after reading; nothing otherwise
// (an empty text, words, "nan", "inf", "1e999", trailing characters, "1,000").
std::optional<double> FiniteNumber(const std::string& text);

// The text holds a "," that may group thousands, as the installation's own setting does: one
// with one to three digits before it (not a lone 0) and exactly three after it, or a "," beside
// another separator ("12,500.5", "1,000,000"). Such a number is ambiguous.
bool MayGroupThousands(const std::string& text);

// Why FiniteNumber refuses the text: "\",\" may group thousands here: write the number with \".\"
// as the decimal point", else "not a finite number".
std::string RefusalReason(const std::string& text);

// `rounded`, the usual text of value / factor, when reading it back and multiplying by `factor`
// (dividing by it when `divided`, as its reader does) gives the value (within 1e-13 of it, the
// noise of a computed double); otherwise the shortest text that reads back as the value itself.
std::string KeepExact(const std::string& rounded, double value, double factor = 1, bool divided = false);

// For a value a person or a file gave (never computed): `rounded` when it reads back as the
// value itself, else the shortest text that does, where the reader takes the text times
// `factor`, or the text divided by `factor` when `divided`. No digit is taken for noise.
std::string KeepTyped(const std::string& rounded, double value, double factor = 1, bool divided = false);

// The shortest text with "." that reads back as exactly this double ("0.1", "333.3333333333333").
std::string Shortest(double value);

}  // namespace ExactNumbers
