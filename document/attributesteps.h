// Walk steps that read or change one attribute slot of each selected symbol: the three steps
// that give the symbol the attribute of the matching attribute context (line fill, line
// ends, interior fill), the Fill Status step, the step that supplies missing fills, and the
// test steps that ask which colours the selection holds. Change steps make the symbol
// private first (ReplaceCurrentSymbol), so that other holders keep the old one.
#pragma once

#include <cstdint>

#include "document/selection.h"

namespace document {

class CViewRecord;

// The Fill Status commands.
enum : uint16_t {
  FILLSTATUS_FILL_OVERLAPS = 5633,
  FILLSTATUS_SKIP_OVERLAPS = 5634,
  FILLSTATUS_FILL_BEFORE_LINE = 5635,
  FILLSTATUS_FILL_AFTER_LINE = 5636,
};

// Give the symbol the attribute of the context (nothing when the context holds none or the
// symbol has an equal one already); the view repaints the old and the new area. 1.
int16_t ApplyLineFillStep(CSelection& selection, const CSymbol* symbol, CViewRecord* view);
int16_t ApplyLineEndsStep(CSelection& selection, const CSymbol* symbol, CViewRecord* view);
int16_t ApplyInteriorFillStep(CSelection& selection, const CSymbol* symbol, CViewRecord* view);

// The context's attribute given to one symbol (a picture passes it to its children).
void ApplyLineFillToSymbol(CSymbol& symbol, const CSymbol* inPicture = nullptr);
void ApplyLineEndsToSymbol(CSymbol& symbol);
void ApplyInteriorFillToSymbol(CSymbol& symbol, const CSymbol* inPicture = nullptr);

// Fill Status: the fill rule (fill or skip overlaps) or the order of fill and wide line.
// The step passes over a symbol that has no such attribute; it stops the walk only when a
// private copy cannot be made.
int16_t FillStatusStep(CSelection& selection, const CSymbol* symbol, const uint16_t* command);
// 1 when the symbol (or, for a picture without the attribute, its last child) was changed.
int16_t ApplyFillStatus(CSymbol& symbol, uint16_t command);

// Gives a symbol without a line fill or interior fill the model's (or the context's).
int16_t SupplyMissingFillsStep(CSelection& selection, const CSymbol* symbol, const CSymbol* model);

// Test steps: set *passed and stop at the first symbol that passes.
int16_t HasInteriorColor(CSelection& selection, const CSymbol* symbol, int16_t* passed);
int16_t HasLineColor(CSelection& selection, const CSymbol* symbol, int16_t* passed);
int16_t HasAnyColor(CSelection& selection, const CSymbol* symbol, int16_t* passed);
int16_t AcceptsTextAttributes(CSelection& selection, const CSymbol* symbol, int16_t* passed);

}  // namespace document
