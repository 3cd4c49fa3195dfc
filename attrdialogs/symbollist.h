// The symbol list: the distinct texts of one property of the drawing's symbols, each with the
// number of symbols that carry it, and its three written forms: a column-aligned plain-text
// table, DIF and SYLK. The same forms go to a file, to the clipboard and (the header of each
// printed page) to the printer.
//
// Values and titles come from drawings, so they are outside text: every form replaces control
// characters (CR and LF among them) with blanks, DIF doubles the double quotes of a string and
// SYLK the semicolons of a text cell, so that no value can end its field or record early or add
// records of its own.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "document/symbol.h"
#include "win/windows.h"

namespace attrdialogs {

// The list's four title texts; an empty one stands for its default (strings 115 to 118).
struct ListTitles {
  std::string mainTitle;
  std::string valueTitle;
  std::string quantityTitle;
  std::string separator;
};

// Each getter first fills an empty title from the string table.
const std::string& GetSymbolListTitle(ListTitles& titles);      // 115 "Symbol List"
const std::string& GetQuantityColumnTitle(ListTitles& titles);  // 116 "Quantity"
const std::string& GetColumnSeparator(ListTitles& titles);      // 117 " "
const std::string& GetValueColumnTitle(ListTitles& titles);     // 118 "Value"

struct SymbolList {
  ListTitles titles;
  // The values in the order of the list (each once).
  std::vector<std::string> rows;
  // The number of symbols of each value.
  std::map<std::string, uint32_t> quantities;
  // Symbols without the property: shown by the dialog, written by none of the forms.
  uint32_t other = 0;
  // The text width in characters.
  int32_t width = 0;
};

// w = -1 resets the width to the larger of the main title's length and the two column
// titles' lengths + 8; any other w raises the width to w when it is larger.
void WidenSymbolList(SymbolList& list, int32_t w);
// The value's count, 0 for a value not in the list.
uint32_t GetValueQuantity(const SymbolList& list, const std::string& value);
// Counts one value: a new value enters the rows with 1, a known one goes up by one (never
// past the largest 32-bit count); the width grows to hold the value with its count.
void AddSymbolValue(SymbolList& list, const std::string& value);
// Counts the symbol by its chosen property (index 0 the name, n the named property names[n]);
// a symbol without it counts as other.
void CountSymbolValue(SymbolList& list, const document::CSymbol& symbol,
                      const std::vector<std::string>& names, int16_t index);

// Each appends its form to out. The text form ends with a NUL byte that belongs to it.
void WriteSymbolListText(std::string& out, SymbolList& list);
void WriteSymbolListDif(std::string& out, SymbolList& list);
void WriteSymbolListSylk(std::string& out, SymbolList& list);

// The forms by the index of the Save As dialog's file types.
enum : int16_t { SYMBOLLIST_TEXT = 0, SYMBOLLIST_DIF = 1, SYMBOLLIST_SYLK = 2 };
// The chosen form (another index: nothing) as the whole of the file at path. The file is
// written beside the target and takes its name only once it is complete (the old file becomes
// the backup when backups are on), so a failed write leaves the old file as it was. 1 on
// success, 0 on failure.
int16_t SaveSymbolListFile(const std::string& path, int16_t form, SymbolList& list);

// One row as printed and as the text form writes it: the value, the separator repeated to
// fill the width, the quantity.
std::string SymbolListRow(SymbolList& list, const std::string& value);
// A value as a row shows it: control characters as blanks.
std::string SymbolListValueText(const std::string& value);
// The heading line: value title, blanks up to the width, quantity title.
std::string SymbolListHeading(SymbolList& list);
// The header of a printed page: the main title on the page's top line and, two lines lower,
// the heading line, each centred between the page's left and right by its text extent.
void DrawSymbolListPageHeader(HDC dc, int16_t lineHeight, const RECT& page, SymbolList& list);

}  // namespace attrdialogs
