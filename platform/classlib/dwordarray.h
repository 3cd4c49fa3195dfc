// The class library's growable array of 32-bit values.
#pragma once

#include <vector>

#include "win/windows.h"

class CDWordArray {
 public:
  int GetSize() const { return int(m_data.size()); }
  int GetUpperBound() const { return GetSize() - 1; }
  // New elements are 0; a negative size empties the array.
  void SetSize(int newSize) { m_data.resize(newSize > 0 ? size_t(newSize) : 0, 0); }
  void RemoveAll() { m_data.clear(); }
  // Indices outside the array read 0 and write nothing.
  DWORD GetAt(int index) const { return Valid(index) ? m_data[size_t(index)] : 0; }
  void SetAt(int index, DWORD value) {
    if (Valid(index)) m_data[size_t(index)] = value;
  }
  // Grows the array to hold the index first (a negative index does nothing).
  void SetAtGrow(int index, DWORD value) {
    if (index < 0) return;
    if (index >= GetSize()) SetSize(index + 1);
    m_data[size_t(index)] = value;
  }
  int Add(DWORD value) {
    m_data.push_back(value);
    return GetSize() - 1;
  }
  DWORD operator[](int index) const { return GetAt(index); }

 private:
  bool Valid(int index) const { return index >= 0 && index < GetSize(); }
  std::vector<DWORD> m_data;
};
