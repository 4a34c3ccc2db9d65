// CString: the MFC string of the subset, a value type over UTF-8 bytes ("the system code page").
// Positions and lengths count bytes. Out-of-range arguments are clamped as MFC does (Mid, Left,
// Right, Delete, Insert); searches answer -1 when nothing is found.
#pragma once

#include <cstdarg>
#include <string>
#include <string_view>

#include "mfc/types.h"

#ifndef _T
#define _T(x) x
#endif
typedef char TCHAR;
typedef char* LPTSTR;
typedef const char* LPCTSTR;

class TQMFC CString {
public:
  CString() = default;
  CString(const char* text) : m_s(text ? text : "") {}
  CString(const char* text, int length) : m_s(text ? std::string(text, length > 0 ? length : 0) : "") {}
  CString(char ch, int repeat = 1) : m_s(repeat > 0 ? repeat : 0, ch) {}
  CString(std::string text) : m_s(std::move(text)) {}
  CString(std::string_view text) : m_s(text) {}

  // Access
  int GetLength() const { return static_cast<int>(m_s.size()); }
  bool IsEmpty() const { return m_s.empty(); }
  void Empty() { m_s.clear(); }
  char GetAt(int index) const { return m_s.at(static_cast<size_t>(index)); }
  void SetAt(int index, char ch) { m_s.at(static_cast<size_t>(index)) = ch; }
  char operator[](int index) const { return GetAt(index); }
  operator LPCTSTR() const { return m_s.c_str(); }
  const char* GetString() const { return m_s.c_str(); }
  const std::string& str() const { return m_s; }
  operator std::string_view() const { return m_s; }

  // Assignment and concatenation
  CString& operator=(const char* text) { m_s = text ? text : ""; return *this; }
  CString& operator=(char ch) { m_s.assign(1, ch); return *this; }
  CString& operator+=(const CString& s) { m_s += s.m_s; return *this; }
  CString& operator+=(const char* s) { if (s) m_s += s; return *this; }
  CString& operator+=(char ch) { m_s += ch; return *this; }
  friend CString operator+(const CString& a, const CString& b) { return CString(a.m_s + b.m_s); }
  friend CString operator+(const CString& a, const char* b) { CString r(a); r += b; return r; }
  friend CString operator+(const char* a, const CString& b) { CString r(a); r += b; return r; }
  friend CString operator+(const CString& a, char b) { CString r(a); r += b; return r; }
  friend CString operator+(char a, const CString& b) { CString r(a); r += b; return r; }

  // Comparison (byte order; NoCase folds ASCII letters)
  int Compare(const char* other) const;
  int CompareNoCase(const char* other) const;
  friend bool operator==(const CString& a, const CString& b) { return a.m_s == b.m_s; }
  friend bool operator==(const CString& a, const char* b) { return a.Compare(b) == 0; }
  friend bool operator==(const char* a, const CString& b) { return b.Compare(a) == 0; }
  friend bool operator<(const CString& a, const CString& b) { return a.m_s < b.m_s; }

  // Extraction
  CString Mid(int first) const;
  CString Mid(int first, int count) const;
  CString Left(int count) const;
  CString Right(int count) const;
  CString SpanIncluding(const char* charSet) const;
  CString SpanExcluding(const char* charSet) const;

  // Changing
  CString& MakeUpper();
  CString& MakeLower();
  CString& MakeReverse();
  int Replace(char oldCh, char newCh);
  int Replace(const char* oldText, const char* newText);
  int Remove(char ch);
  int Insert(int index, char ch);
  int Insert(int index, const char* text);
  int Delete(int index, int count = 1);
  void Format(const char* format, ...) __attribute__((format(printf, 2, 3)));
  void FormatV(const char* format, va_list args);
  void AppendFormat(const char* format, ...) __attribute__((format(printf, 2, 3)));

  // Trimming: without arguments blanks, tabs, line ends and other white space.
  CString& Trim();
  CString& Trim(const char* chars);
  CString& TrimLeft();
  CString& TrimLeft(char ch);
  CString& TrimLeft(const char* chars);
  CString& TrimRight();
  CString& TrimRight(char ch);
  CString& TrimRight(const char* chars);

  // Searching
  int Find(char ch, int start = 0) const;
  int Find(const char* text, int start = 0) const;
  int ReverseFind(char ch) const;
  int FindOneOf(const char* charSet) const;

  // Raw buffer: GetBuffer(n) gives at least n writable bytes; ReleaseBuffer(-1) cuts at the first
  // zero byte inside the buffer, ReleaseBuffer(n) sets the length to n.
  char* GetBuffer(int minLength = 0);
  char* GetBufferSetLength(int length);
  void ReleaseBuffer(int newLength = -1);

private:
  std::string m_s;
};
