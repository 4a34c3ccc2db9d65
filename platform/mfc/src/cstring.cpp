// CString: comparison, extraction, editing, formatting, trimming, searching and the raw buffer.
// Letter case is folded for ASCII letters only; other bytes (UTF-8 sequences) pass unchanged.
#include "mfc/cstring.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
char upperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
// Plain comparisons are defined for negative char values too, which std::isspace does not accept.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// The result may equal size, which is a valid place to insert or to start an empty substring.
int clampIndex(int i, int size) { return i < 0 ? 0 : (i > size ? size : i); }

}  // namespace

// Null counts as the empty string, and the sign of strcmp is reduced to -1, 0 or 1. The comparison
// ends at the first zero byte.
int CString::Compare(const char* other) const {
  int r = std::strcmp(m_s.c_str(), other ? other : "");
  return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

int CString::CompareNoCase(const char* other) const {
  const char* a = m_s.c_str();
  const char* b = other ? other : "";
  for (;; ++a, ++b) {
    // Comparing as unsigned puts bytes above 127 after the ASCII letters. A shorter string ends
    // the loop by itself, because its terminating zero differs from the other string's character.
    unsigned char ca = static_cast<unsigned char>(lowerAscii(*a));
    unsigned char cb = static_cast<unsigned char>(lowerAscii(*b));
    if (ca != cb) return ca < cb ? -1 : 1;
    if (ca == 0) return 0;
  }
}

CString CString::Mid(int first) const { return Mid(first, GetLength()); }

// Out-of-range arguments are cut to fit, since substr throws for a start beyond the end. On
// "hello", Mid(3, 10) gives "lo" and Mid(9, 2) gives an empty string. Comparing with n - first
// avoids the overflow that first + count could cause.
CString CString::Mid(int first, int count) const {
  int n = GetLength();
  first = clampIndex(first, n);
  if (count < 0) count = 0;
  if (count > n - first) count = n - first;
  return CString(m_s.substr(static_cast<size_t>(first), static_cast<size_t>(count)));
}

CString CString::Left(int count) const { return Mid(0, count); }

CString CString::Right(int count) const {
  int n = GetLength();
  count = clampIndex(count, n);
  return Mid(n - count, count);
}

// Returns the leading run of characters that are in the set: "12ab" with "0123456789" gives "12".
// If all of them are, end is npos and substr returns the whole string.
CString CString::SpanIncluding(const char* charSet) const {
  size_t end = m_s.find_first_not_of(charSet ? charSet : "");
  return CString(m_s.substr(0, end));
}

// Returns everything before the first character from the set, or the whole string if none occurs.
// A null set therefore also gives the whole string.
CString CString::SpanExcluding(const char* charSet) const {
  size_t end = m_s.find_first_of(charSet ? charSet : "");
  return CString(m_s.substr(0, end));
}

CString& CString::MakeUpper() {
  for (char& c : m_s) c = upperAscii(c);
  return *this;
}

CString& CString::MakeLower() {
  for (char& c : m_s) c = lowerAscii(c);
  return *this;
}

CString& CString::MakeReverse() {
  std::reverse(m_s.begin(), m_s.end());
  return *this;
}

int CString::Replace(char oldCh, char newCh) {
  int count = 0;
  for (char& c : m_s)
    if (c == oldCh) { c = newCh; ++count; }
  return count;
}

int CString::Replace(const char* oldText, const char* newText) {
  // An empty search text would match at every position without moving pos, so the loop below would
  // not end.
  if (!oldText || !*oldText) return 0;
  std::string from(oldText), to(newText ? newText : "");
  // The result is built apart from m_s, so inserted text is not searched again: replacing "a" with
  // "aa" in "aaa" makes 3 replacements and 6 characters.
  std::string out;
  int count = 0;
  size_t pos = 0;
  for (;;) {
    size_t hit = m_s.find(from, pos);
    if (hit == std::string::npos) break;
    out.append(m_s, pos, hit - pos);
    out += to;
    pos = hit + from.size();
    ++count;
  }
  if (count) {
    out.append(m_s, pos, std::string::npos);
    m_s.swap(out);
  }
  return count;
}

int CString::Remove(char ch) {
  size_t before = m_s.size();
  // std::remove moves the kept characters forward and erase drops the leftover tail. The change in
  // size is the number removed.
  m_s.erase(std::remove(m_s.begin(), m_s.end(), ch), m_s.end());
  return static_cast<int>(before - m_s.size());
}

// An index out of range inserts at the nearer end. The new length is returned.
int CString::Insert(int index, char ch) {
  m_s.insert(static_cast<size_t>(clampIndex(index, GetLength())), 1, ch);
  return GetLength();
}

int CString::Insert(int index, const char* text) {
  m_s.insert(static_cast<size_t>(clampIndex(index, GetLength())), text ? text : "");
  return GetLength();
}

// Unlike Insert, an index out of range changes nothing. A count past the end deletes up to the
// end.
int CString::Delete(int index, int count) {
  int n = GetLength();
  if (index >= 0 && index < n && count > 0) m_s.erase(static_cast<size_t>(index), static_cast<size_t>(count));
  return GetLength();
}

void CString::Format(const char* format, ...) {
  va_list args;
  va_start(args, format);
  FormatV(format, args);
  va_end(args);
}

// Works in two passes: the first measures the text, the second writes it. Measuring uses up a
// va_list, hence the copy. For "%d-%d" with 7 and 42, needed is 4 and the buffer holds 5 bytes
// with the terminator. As m_s changes only at the end, the arguments may point into this string's
// own text.
void CString::FormatV(const char* format, va_list args) {
  va_list copy;
  va_copy(copy, args);
  int needed = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  // A failed conversion leaves the string empty.
  if (needed < 0) {
    m_s.clear();
    return;
  }
  std::vector<char> buffer(static_cast<size_t>(needed) + 1);
  std::vsnprintf(buffer.data(), buffer.size(), format, args);
  m_s.assign(buffer.data(), static_cast<size_t>(needed));
}

void CString::AppendFormat(const char* format, ...) {
  va_list args;
  va_start(args, format);
  // Formatting into a separate string keeps m_s intact while arguments that point into it are
  // read, and a failed format appends nothing.
  CString tail;
  tail.FormatV(format, args);
  va_end(args);
  m_s += tail.m_s;
}

CString& CString::Trim() { return TrimRight().TrimLeft(); }
CString& CString::Trim(const char* chars) { return TrimRight(chars).TrimLeft(chars); }

CString& CString::TrimLeft() {
  size_t i = 0;
  while (i < m_s.size() && isSpace(m_s[i])) ++i;
  m_s.erase(0, i);
  return *this;
}

CString& CString::TrimLeft(char ch) {
  size_t i = 0;
  while (i < m_s.size() && m_s[i] == ch) ++i;
  m_s.erase(0, i);
  return *this;
}

CString& CString::TrimLeft(const char* chars) {
  size_t i = m_s.find_first_not_of(chars ? chars : "");
  // No match means that every character is in the set, so everything goes. An empty or null set
  // matches at 0 and removes nothing.
  m_s.erase(0, i == std::string::npos ? m_s.size() : i);
  return *this;
}

CString& CString::TrimRight() {
  while (!m_s.empty() && isSpace(m_s.back())) m_s.pop_back();
  return *this;
}

CString& CString::TrimRight(char ch) {
  while (!m_s.empty() && m_s.back() == ch) m_s.pop_back();
  return *this;
}

CString& CString::TrimRight(const char* chars) {
  size_t i = m_s.find_last_not_of(chars ? chars : "");
  // i is the last character to keep: for "abc--" and "-" it is 2, and erasing starts at 3.
  m_s.erase(i == std::string::npos ? 0 : i + 1);
  return *this;
}

int CString::Find(char ch, int start) const {
  if (start < 0 || start >= GetLength()) return -1;
  size_t hit = m_s.find(ch, static_cast<size_t>(start));
  return hit == std::string::npos ? -1 : static_cast<int>(hit);
}

int CString::Find(const char* text, int start) const {
  // A start equal to the length is allowed here, unlike in the character version, so an empty text
  // is found at the very end.
  if (start < 0 || start > GetLength()) return -1;
  size_t hit = m_s.find(text ? text : "", static_cast<size_t>(start));
  return hit == std::string::npos ? -1 : static_cast<int>(hit);
}

int CString::ReverseFind(char ch) const {
  size_t hit = m_s.rfind(ch);
  return hit == std::string::npos ? -1 : static_cast<int>(hit);
}

int CString::FindOneOf(const char* charSet) const {
  size_t hit = m_s.find_first_of(charSet ? charSet : "");
  return hit == std::string::npos ? -1 : static_cast<int>(hit);
}

// Grows the string with zero bytes but does not shrink it. After GetBuffer(260) on "ab" the length
// is 260, so a caller that writes a shorter text must call ReleaseBuffer to restore the true
// length. The pointer holds only until the string is next reallocated.
char* CString::GetBuffer(int minLength) {
  if (minLength > GetLength()) m_s.resize(static_cast<size_t>(minLength));
  return m_s.data();
}

char* CString::GetBufferSetLength(int length) {
  m_s.resize(static_cast<size_t>(length > 0 ? length : 0));
  return m_s.data();
}

void CString::ReleaseBuffer(int newLength) {
  // A negative length means up to the first zero byte. The search is bounded by the size, so a
  // buffer filled without a terminator is also handled.
  if (newLength < 0) newLength = static_cast<int>(strnlen(m_s.data(), m_s.size()));
  // Releasing can only shorten the string, as a larger length is cut to the current one.
  m_s.resize(static_cast<size_t>(std::min(newLength, GetLength())));
}
