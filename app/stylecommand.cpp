/*
 * Answers the style and palette menu commands for the active view's selection. Each handler runs
 * the same checks for a query as for an execute, so an item is offered under the conditions in
 * which it would run, and 0 means it is not available. Copy Style fills m_style and m_empty, and
 * Apply later hands m_style to ApplyStyleToSymbol for each selected symbol, so it answers 0 until
 * a copy has found at least one part. Setting the default style and adding colors to the palette
 * leave the copied style alone.
 */
#include "app/stylecommand.h"

#include <string>

#include "app/editcommands.h"
#include "dialogs/palettecommands.h"
#include "document/metafilesymbol.h"
#include "document/selection.h"
#include "document/symbol.h"
#include "document/viewrecord.h"
#include "foundation/statecontext.h"
#include "framework/mainwindow.h"
#include "framework/tool.h"
#include "imaging/colorpalette.h"

namespace app {

using document::CSelection;
using document::CSymbol;
using framework::EVT_EXECUTE;
using framework::EVT_QUERY;

namespace {

// Moves the bits into the upper half of the flags word: 0x0300 becomes 0x03000000. Widening to
// uint32_t first keeps the shift unsigned.
constexpr uint32_t Overrides(uint16_t bits) {
  return uint32_t{bits} << 16;
}

// The bits go only with a part that exists; a null part is passed on with flags 0.
template <class T>
uint32_t PartFlags(const T* part, uint16_t bits) {
  return part ? Overrides(bits) : 0;
}

// A picture may take a style because its children receive it, but GivesStyle leaves it out, since
// its own parts are cleared. A dimension is the reverse: its style can be copied, not replaced.
bool TakesStyle(uint16_t type) {
  return type == document::SYMTYPE_GROUP || type == document::SYMTYPE_TEXT ||
         type == document::SYMTYPE_METAFILE || type == document::SYMTYPE_SCENE3D;
}

bool GivesStyle(uint16_t type) {
  return type == document::SYMTYPE_GROUP || type == document::SYMTYPE_TEXT ||
         type == document::SYMTYPE_SCENE3D || type == document::SYMTYPE_DIMENSION;
}

void Repaint(document::CViewRecord& view, const CSymbol* symbol) {
  if (symbol) view.InvalidateChangedArea(symbol->GetBounds(document::WALK_BOUNDS), 0);
}

}  // namespace

void ApplyStyleToSymbol(CSymbol& symbol, const document::CAttributeSlots& style) {
  if (symbol.Type() == document::SYMTYPE_METAFILE) {
    auto& children = static_cast<document::CMetafileSymbol&>(symbol).EditChildren();
    // The call recurses, so a picture nested in a picture passes the style down to its own
    // children too.
    for (auto* n = children.GetHeadPosition(); n; n = document::SymbolList::Next(n))
      if (CSymbol* child = n->data.Mutable()) ApplyStyleToSymbol(*child, style);
    symbol.SetAttr1(nullptr, 0);
    symbol.SetAttr2(nullptr, 0);
    symbol.SetAttr3(nullptr, 0);
    symbol.SetAttr4(nullptr, 0);
    symbol.SetAttr5(nullptr, 0);
    return;
  }
  // A part missing from the style is still set, as null: a style copied without a font calls
  // SetAttr5(nullptr, 0) instead of skipping the font.
  symbol.SetAttr1(style.LineFill(), PartFlags(style.LineFill(), 0x0300));
  symbol.SetAttr2(style.LineEnds(), PartFlags(style.LineEnds(), 0x0400));
  symbol.SetAttr3(style.InteriorFill(), PartFlags(style.InteriorFill(), 0x3000));
  symbol.SetAttr4(style.LineStyle(), PartFlags(style.LineStyle(), 0x0800));
  symbol.SetAttr5(style.Font(), PartFlags(style.Font(), 0x4000));
}

int16_t CStyleCommand::HandleEvent(uint16_t id, uint16_t code, CWnd*, framework::CEventRouter*) {
  if (code != EVT_QUERY && code != EVT_EXECUTE) return 0;
  if (!document::GetActiveView()) return 0;
  switch (id) {
    case STYLE_APPLY:
      return Apply(code);
    case STYLE_COPY:
    case STYLE_SET_DEFAULT:
      return Copy(id, code);
    default:
      return 0;
  }
}

int16_t CStyleCommand::Apply(uint16_t code) {
  document::CViewRecord& view = *document::GetActiveView();
  CSelection& selection = view.selection;
  if (m_empty || document::CountSelected(selection) == 0) return 0;
  // The walk stops at the first symbol that cannot take a style, so one dimension among ten groups
  // disables the command for the whole selection.
  const CSymbol* refused = document::ForEachSelected(
      [](CSelection&, const CSymbol* symbol) -> int16_t {
        return symbol && TakesStyle(symbol->Type()) ? 1 : 0;
      },
      selection);
  if (refused) return 0;
  // A query must end here, before marks, tool feedback or the undo record are touched.
  if (code == EVT_QUERY) return 1;

  // Marks and tool feedback are suspended before the symbols change and resumed in the reverse
  // order once the selection is committed.
  CSelection* marks = view.SuspendSelectionMarks();
  framework::CToolBase* tool = framework::GetCurrentTool();
  if (tool) tool->SuspendFeedback(0);
  RecordUndoBySymbolState(selection, kUndoStyleChange);
  document::EnumSelection(
      [&](CSelection& walk, const CSymbol*) -> int16_t {
        CSymbol* own = document::ReplaceCurrentSymbol(walk);
        if (!own) return 1;
        // The area is invalidated before and after the change, because the bounds may differ
        // between the old look and the new one.
        Repaint(view, own);
        ApplyStyleToSymbol(*own, m_style);
        document::ReplaceCurrent(own, walk);
        Repaint(view, own);
        return 1;
      },
      selection);
  selection.Commit();
  if (tool) tool->ResumeFeedback(0);
  view.ResumeSelectionMarks(marks);
  foundation::SelectionStateContext().NotifyChange(nullptr);
  return 1;
}

int16_t CStyleCommand::Copy(uint16_t id, uint16_t code) {
  CSelection& selection = document::GetActiveView()->selection;
  // Parts are taken from one symbol only; with two or more selected there is no single style to
  // copy.
  if (document::CountSelected(selection) != 1) return 0;
  const CSymbol* symbol = document::GetFirst(selection);
  if (!symbol || !GivesStyle(symbol->Type())) return 0;
  if (code == EVT_QUERY) return 1;
  if (id == STYLE_COPY) {
    m_style.SetLineFill(symbol->GetAttr1());
    m_style.SetLineEnds(symbol->GetAttr2());
    m_style.SetInteriorFill(symbol->GetAttr3());
    m_style.SetLineStyle(symbol->GetAttr4());
    m_style.SetFont(symbol->GetAttr5());
    // A symbol without any of the five parts makes the copied style empty, which disables Apply
    // again.
    m_empty = !m_style.LineFill() && !m_style.LineEnds() && !m_style.InteriorFill() &&
                      !m_style.LineStyle() && !m_style.Font()
                  ? 1
                  : 0;
    return 1;
  }
  // The parts new symbols take; a part the symbol lacks leaves the current one.
  if (const auto* fill = symbol->GetAttr3())
    foundation::CurrentFillContext().SetObjectClone(fill, nullptr);
  if (const auto* line = symbol->GetAttr1())
    foundation::CurrentLineContext().SetObjectClone(line, nullptr);
  if (const auto* ends = symbol->GetAttr2())
    foundation::CurrentLineEndsHolder().SetObjectClone(ends, nullptr);
  return 1;
}

int16_t CAddToPaletteCommand::HandleEvent(uint16_t id, uint16_t code, CWnd*,
                                          framework::CEventRouter*) {
  if (id < dialogs::CMD_ADD_FILL_COLOR || id > dialogs::CMD_ADD_ALL_COLORS) return 0;
  if (code != EVT_QUERY && code != EVT_EXECUTE) return 0;
  document::CViewRecord* view = document::GetActiveView();
  if (!view || document::CountSelected(view->selection) == 0) return 0;
  if (code == EVT_QUERY) return 1;
  imaging::CGlobalPalette& palettes = imaging::GetGlobalPalette();
  // A copy of the master palette is not offered a name here: it stays as it is.
  const imaging::PaletteNameProc noName = [] { return std::string(); };
  document::ForEachSelected(
      [&](CSelection&, const CSymbol* symbol) -> int16_t {
        // The result of AddSymbolColors decides whether the walk goes on: 0 ends it before the
        // remaining symbols. A null symbol is passed over.
        return symbol ? dialogs::AddSymbolColors(id, *symbol, palettes, framework::GetMainWindow(),
                                                 noName)
                      : 1;
      },
      view->selection);
  // Listeners are told once, after the walk, not for each color added.
  palettes.NotifyPaletteChange();
  return 1;
}

}  // namespace app
