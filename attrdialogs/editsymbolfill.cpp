/*
 * Lets the user edit a copy of a symbol fill from a gallery and store the result as a new or
 * replaced entry. OnInitDialog clones the chosen entry into m_fill and loads the controls from it,
 * then DispatchEvent writes each control change back into m_fill and asks for a redraw. The draw
 * event paints from a further copy in the caller's colours, through a preview task that Close and
 * the destructor cancel. The gallery stays untouched until Add or Replace runs, and both put the
 * default colours into the fill first. m_filling marks the times when code, not the user, sets the
 * controls, so that the resulting events are not taken as edits.
 */
#include "attrdialogs/editsymbolfill.h"

#include <algorithm>
#include <cstdio>

#include "attrdialogs/fillpages.h"
#include "attrdialogs/namedfills.h"
#include "dialoglib/dial.h"
#include "dialoglib/spinner.h"
#include "dialogs/dialogcommands.h"
#include "dialogs/eventdispatch.h"
#include "document/groupsymbol.h"

namespace attrdialogs {

namespace {

using framework::EVT_DRAWITEM;

// Set by the constructor and cleared by the destructor only while it still names that dialog, so
// destroying an older dialog leaves a newer one registered.
CEditSymbolFillDialog* g_dialog = nullptr;

// The order matters twice: kRanges is read by the same index, and FillControls sends its values to
// the entries from index 1 on, after the angle.
constexpr uint16_t kSpinners[] = {ESF_ANGLE,     ESF_WIDTH,   ESF_HEIGHT,  ESF_X_SPACING,
                                  ESF_Y_SPACING, ESF_X_SHIFT, ESF_Y_SHIFT, ESF_STAGGER};
constexpr int16_t kRanges[][2] = {{0, 360},   {1, 999},    {1, 999},    {-99, 999},
                                  {-99, 999}, {-100, 100}, {-100, 100}, {0, 100}};

}  // namespace

// Step 0 is actual size and each step adds one to one side of the ratio: step 2 gives "3:1" and
// step -2 gives "1:3".
std::string SymbolFillZoomText(int16_t step) {
  char text[24];
  if (step > 0) {
    std::snprintf(text, sizeof text, "%u:%u", unsigned(step + 1), 1u);
  } else if (step < 0) {
    std::snprintf(text, sizeof text, "%u:%u", 1u, unsigned(1 - step));
  } else {
    return "1:1";
  }
  return text;
}

// A null gallery selects the shared symbol fill list. The dialog keeps a pointer to the list and
// does not delete it, so the list must outlive the dialog.
CEditSymbolFillDialog::CEditSymbolFillDialog(CNamedFillList* gallery)
    : CQmModalDialog(kEditSymbolFillTemplate, &m_map[1], 0x22, 0),
      m_gallery(gallery ? gallery : &NamedFillList(NAMEDLIST_SYMBOL_FILLS)) {
  foreground = DefaultForeColor();
  background = DefaultBackColor();
  framework::InitEventMapEntry(0, nullptr, 0, &m_map[0]);
  framework::InitEventMapEntry(8, dialogs::GetHelpButtonCommand(), 0, &m_map[1]);
  framework::InitEventMapEnd(&m_map[2]);
  // The target is assigned after the end entry is initialised, so the initialisation cannot
  // overwrite it.
  m_map[2].target = &m_member;
  g_dialog = this;
}

CEditSymbolFillDialog::~CEditSymbolFillDialog() {
  m_preview.Cancel();
  if (g_dialog == this) g_dialog = nullptr;
}

// The cast to 16 bits keeps the sign of negative settings, such as a spacing of -99.
int16_t CEditSymbolFillDialog::Value(uint16_t id) const {
  return int16_t(SendMessage(Item(id), quilmar::SPM_GETVALUE, 0, 0));
}

void CEditSymbolFillDialog::SetChecked(uint16_t id, bool on) const {
  SendMessage(Item(id), WM_USER + 1, on ? 1 : 0, 0);
}

// Only the low word counts, and only the value 1 is taken as checked.
bool CEditSymbolFillDialog::Checked(uint16_t id) const {
  return (SendMessage(Item(id), WM_USER + 0, 0, 0) & 0xFFFF) == 1;
}

int16_t CEditSymbolFillDialog::OnInitDialog(HWND focus) {
  framework::InitEventMapEntry(8, dialogs::GetHelpButtonCommand(), 0, &m_map[1]);
  const int16_t answer = CQmModalDialog::OnInitDialog(focus);
  for (size_t i = 0; i < std::size(kSpinners); ++i) {
    SendMessage(Item(kSpinners[i]), quilmar::SPM_SETMIN, WPARAM(kRanges[i][0]), 0);
    SendMessage(Item(kSpinners[i]), quilmar::SPM_SETMAX, WPARAM(kRanges[i][1]), 0);
  }
  galleryChanged = 0;
  m_fill.reset();
  LoadNamedFillList(*m_gallery);
  // galleryIndex counts from 1 while the list counts from 0, so 3 reads Fill(2). An index out of
  // range or an entry of another kind leaves m_fill null, and the edit controls then change
  // nothing.
  if (galleryIndex >= 1 && galleryIndex <= m_gallery->Count()) {
    const graphics::CInteriorFill* fill = m_gallery->Fill(uint16_t(galleryIndex - 1));
    if (fill && fill->Kind() == graphics::FILLKIND_SYMBOL)
      m_fill =
          std::make_unique<document::CSymbolFill>(static_cast<const document::CSymbolFill&>(*fill));
  }
  // Built-in entries cannot be replaced. If the last built-in index is 4, galleryIndex 5 is still
  // built in and 6 is the first that enables the button.
  EnableWindow(Item(ESF_REPLACE), galleryIndex > GetLastBuiltinIndex(*m_gallery) + 1 &&
                                      galleryIndex <= m_gallery->Count());
  if (m_fill) {
    m_fill->SetForeColor(foreground);
    m_fill->SetBackColor(background);
    FillControls();
    EnableByArrangement();
  }
  SetWindowText(Item(ESF_ZOOM_TEXT), "1:1");
  // The focus starts on Add: a radio button that took it would choose itself.
  if (HWND add = Item(ESF_ADD)) {
    SetFocus(add);
    // By the WM_INITDIALOG convention, 0 tells the system that the focus has already been set.
    return 0;
  }
  return answer;
}

// Needs a non-null m_fill. The radio loops rely on consecutive control ids, and an arrangement
// other than single or rows is shown as columns.
void CEditSymbolFillDialog::FillControls() {
  const document::SymbolTileParams& t = m_fill->tile;
  m_filling = true;
  const uint16_t arrangement = t.arrangement == document::SYMFILL_SINGLE ? ESF_CENTER
                               : t.arrangement == document::SYMFILL_ROWS ? ESF_TILE_ROWS
                                                                         : ESF_TILE_COLUMNS;
  for (uint16_t id = ESF_CENTER; id <= ESF_TILE_COLUMNS; ++id) SetChecked(id, id == arrangement);
  const uint16_t flip = t.flipMode == 0   ? ESF_FLIP_NONE
                        : t.flipMode == 1 ? ESF_FLIP_ALL
                        : t.flipMode == 2 ? ESF_FLIP_EVERY_OTHER
                                          : ESF_FLIP_ROWS;
  for (uint16_t id = ESF_FLIP_NONE; id <= ESF_FLIP_ROWS; ++id) SetChecked(id, id == flip);
  SetChecked(ESF_ROTATE_PATTERN, t.rotationMode == 0);
  SetChecked(ESF_ROTATE_SYMBOL, t.rotationMode != 0);
  SetChecked(ESF_ABOUT_X, t.flipAxes & 1);
  SetChecked(ESF_ABOUT_Y, t.flipAxes & 2);
  SetChecked(ESF_MODIFY_FILL, m_fill->recolorFlags & document::SYMFILL_RECOLOR_FILLS);
  SetChecked(ESF_MODIFY_LINE, m_fill->recolorFlags & document::SYMFILL_RECOLOR_LINES);
  // Rotation is stored in tenths of a degree and the controls show whole degrees: 450 shows as 45,
  // and 455 also shows as 45.
  const auto degrees = int16_t(t.rotation / 10);
  SendMessage(Item(ESF_DIAL), quilmar::DLM_SETVALUE, WPARAM(degrees), 0);
  SendMessage(Item(ESF_ANGLE), quilmar::SPM_SETVALUE, WPARAM(degrees), 0);
  // These must stay in the order of kSpinners without its first entry, since value i goes to
  // spinner i + 1.
  const int16_t values[] = {t.scaleX,  t.scaleY,  t.columnSpacing, t.rowSpacing,
                            t.offsetX, t.offsetY, t.stagger};
  for (size_t i = 0; i < std::size(values); ++i)
    SendMessage(Item(kSpinners[i + 1]), quilmar::SPM_SETVALUE, WPARAM(values[i]), 0);
  m_filling = false;
}

void CEditSymbolFillDialog::EnableByArrangement() {
  if (!m_fill) return;
  const bool centre = m_fill->tile.arrangement == document::SYMFILL_SINGLE;
  // Setting the radios tells the dialog nothing.
  const bool filling = m_filling;
  // The earlier value is put back at the end instead of false, so a call made during another fill
  // does not end that fill's guard.
  m_filling = true;
  // A stored flipMode of 3 appears as Flip All while centred; going back to a tiled arrangement
  // shows the rows choice again, because m_fill was not changed.
  if (centre) {
    // The radios show what a single copy does; the stored modes stay.
    for (uint16_t id = ESF_FLIP_NONE; id <= ESF_FLIP_ROWS; ++id)
      SetChecked(id, id == (m_fill->tile.flipMode == 0 ? ESF_FLIP_NONE : ESF_FLIP_ALL));
    SetChecked(ESF_ROTATE_PATTERN, false);
    SetChecked(ESF_ROTATE_SYMBOL, true);
  } else {
    const uint16_t flip = m_fill->tile.flipMode == 0   ? ESF_FLIP_NONE
                          : m_fill->tile.flipMode == 1 ? ESF_FLIP_ALL
                          : m_fill->tile.flipMode == 2 ? ESF_FLIP_EVERY_OTHER
                                                       : ESF_FLIP_ROWS;
    for (uint16_t id = ESF_FLIP_NONE; id <= ESF_FLIP_ROWS; ++id) SetChecked(id, id == flip);
    SetChecked(ESF_ROTATE_PATTERN, m_fill->tile.rotationMode == 0);
    SetChecked(ESF_ROTATE_SYMBOL, m_fill->tile.rotationMode != 0);
  }
  for (uint16_t id :
       {uint16_t(ESF_FLIP_EVERY_OTHER), uint16_t(ESF_FLIP_ROWS), uint16_t(ESF_ROTATE_PATTERN),
        uint16_t(ESF_X_SPACING), uint16_t(ESF_Y_SPACING), uint16_t(ESF_STAGGER),
        uint16_t(ESF_STAGGER_LABEL), uint16_t(ESF_X_SPACING_LABEL), uint16_t(ESF_Y_SPACING_LABEL)})
    EnableWindow(Item(id), !centre);
  m_filling = filling;
}

void CEditSymbolFillDialog::ShowZoom() {
  SetWindowText(Item(ESF_ZOOM_TEXT), SymbolFillZoomText(m_zoom).c_str());
}

// No background erase is requested, because the draw handler fills the whole item white itself.
void CEditSymbolFillDialog::Repaint() {
  if (HWND preview = Item(ESF_PREVIEW)) InvalidateRect(preview, nullptr, FALSE);
}

// The colours go into a copy, so drawing the preview leaves m_fill as it is. Null when there is no
// fill to edit.
std::unique_ptr<document::CSymbolFill> CEditSymbolFillDialog::PreviewFill() const {
  if (!m_fill) return nullptr;
  auto copy = std::make_unique<document::CSymbolFill>(*m_fill);
  copy->SetForeColor(foreground);
  copy->SetBackColor(background);
  return copy;
}

// The default colours are set before the search, so the comparison and the stored sample both use
// them. When an equal fill is already in the list nothing is added and galleryChanged stays as it
// was.
void CEditSymbolFillDialog::Add() {
  if (!m_fill) return;
  m_fill->SetForeColor(DefaultForeColor());
  m_fill->SetBackColor(DefaultBackColor());
  for (uint16_t i = 0; i < m_gallery->Count(); ++i) {
    const graphics::CInteriorFill* fill = m_gallery->Fill(i);
    if (fill && fill->Kind() == graphics::FILLKIND_SYMBOL && fill->Equals(*m_fill)) return;
  }
  if (AddNamedFill(NewNamedFillSymbol(*m_fill), *m_gallery)) galleryChanged = 1;
}

// The entry's own symbol is copied and just its fill exchanged, which keeps the sample's other
// attributes; a new sample is built only if no copy can be had. The range is checked here, but
// built-in entries are kept out by the disabled button alone.
void CEditSymbolFillDialog::Replace() {
  if (!m_fill || galleryIndex < 1 || galleryIndex > m_gallery->Count()) return;
  m_fill->SetForeColor(DefaultForeColor());
  m_fill->SetBackColor(DefaultBackColor());
  const document::CSymbol* sample = m_gallery->Symbol(uint16_t(galleryIndex - 1));
  foundation::SharedRef<document::CSymbol> clone;
  if (sample) {
    if (document::CSymbol* copy = sample->Copy()) clone.Share(copy);
  }
  if (!clone) clone = NewNamedFillSymbol(*m_fill);
  if (!clone) return;
  clone.Mutable()->SetAttr3(m_fill.get(), 0);
  if (ReplaceNamedFill(uint16_t(galleryIndex - 1), clone, *m_gallery)) galleryChanged = 1;
}

void CEditSymbolFillDialog::Close(int16_t result) {
  m_preview.Cancel();
  CQmModalDialog::Close(result);
}

// The base class sees each event first, and its answer is returned for events not handled here.
// Drawing, the closing buttons and zoom come before the m_fill test, so they work without a fill.
int16_t CEditSymbolFillDialog::DispatchEvent(uint16_t id, uint16_t code, CWnd* control,
                                             framework::CEventTarget* target) {
  const int16_t answer = CQmModalDialog::DispatchEvent(id, code, control, target);
  if (code == EVT_DRAWITEM) {
    if (id != ESF_PREVIEW) return answer;
    const DRAWITEMSTRUCT* item = dialogs::CurrentDrawItem();
    std::unique_ptr<document::CSymbolFill> shown = PreviewFill();
    if (item && shown) {
      // White at once; the task draws the fill over it.
      FillRect(item->hDC, &item->rcItem, HBRUSH(GetStockObject(WHITE_BRUSH)));
      m_preview.Start(*item, *shown, m_zoom);
    } else if (item) {
      FillRect(item->hDC, &item->rcItem, HBRUSH(GetStockObject(WHITE_BRUSH)));
    }
    return 1;
  }
  switch (id) {
    case IDCANCEL:
    case ESF_ADD:
    case ESF_REPLACE:
      // Code 0 is the click; other notifications of these buttons are consumed without effect.
      if (code != 0) return 1;
      if (id == ESF_ADD) Add();
      if (id == ESF_REPLACE) Replace();
      // The button's id becomes the dialog result, even when Add found a duplicate or Replace did
      // nothing.
      Close(int16_t(id));
      return 1;
    case ESF_ZOOM_IN:
    case ESF_ZOOM_OUT:
      if (code != 0) return 1;
      // The limits correspond to "100:1" at 99 and "1:100" at -99.
      m_zoom = int16_t(std::clamp(m_zoom + (id == ESF_ZOOM_IN ? 1 : -1), -99, 99));
      ShowZoom();
      Repaint();
      return 1;
    case ESF_REPAINT:
      Repaint();
      return 1;
    default:
      break;
  }
  // Everything below edits m_fill, so it needs a fill and must ignore events caused by setting
  // controls in code.
  if (!m_fill || m_filling) return answer;
  document::SymbolTileParams& t = m_fill->tile;
  bool repaint = false;
  switch (id) {
    case ESF_CENTER:
    case ESF_TILE_ROWS:
    case ESF_TILE_COLUMNS:
      // A radio button counts only if it is on after the click.
      if (code != 0 || !Checked(id)) break;
      t.arrangement = id == ESF_CENTER      ? document::SYMFILL_SINGLE
                      : id == ESF_TILE_ROWS ? document::SYMFILL_ROWS
                                            : document::SYMFILL_COLUMNS;
      EnableByArrangement();
      repaint = true;
      break;
    case ESF_FLIP_NONE:
    case ESF_FLIP_ALL:
    case ESF_FLIP_EVERY_OTHER:
    case ESF_FLIP_ROWS:
      if (code != 0 || !Checked(id)) break;
      // The subtraction relies on the four flip ids following each other in the order of the
      // flipMode values 0 to 3.
      t.flipMode = uint16_t(id - ESF_FLIP_NONE);
      // A flip needs an axis, so choosing one with neither axis checked turns on both: 1 for X
      // plus 2 for Y gives 3.
      if (id != ESF_FLIP_NONE && !Checked(ESF_ABOUT_X) && !Checked(ESF_ABOUT_Y)) {
        SetChecked(ESF_ABOUT_X, true);
        SetChecked(ESF_ABOUT_Y, true);
        t.flipAxes = 3;
      }
      repaint = true;
      break;
    case ESF_ABOUT_X:
    case ESF_ABOUT_Y:
      if (code != 0) break;
      t.flipAxes = uint16_t((Checked(ESF_ABOUT_X) ? 1 : 0) + (Checked(ESF_ABOUT_Y) ? 2 : 0));
      repaint = true;
      break;
    case ESF_ROTATE_PATTERN:
    case ESF_ROTATE_SYMBOL:
      if (code != 0 || !Checked(id)) break;
      t.rotationMode = id == ESF_ROTATE_PATTERN ? 0 : 1;
      repaint = true;
      break;
    case ESF_DIAL:
      // Turning the dial updates the spinner and the stored rotation, 45 becoming 450, but
      // requests no redraw here.
      if (code != 1 && code != 2) break;
      {
        const auto value = int16_t(SendMessage(Item(ESF_DIAL), quilmar::DLM_GETVALUE, 0, 0));
        m_filling = true;
        SendMessage(Item(ESF_ANGLE), quilmar::SPM_SETVALUE, WPARAM(value), 0);
        m_filling = false;
        t.rotation = int16_t(value * 10);
      }
      break;
    case ESF_ANGLE:
      // Both codes store the angle and move the dial, but only SPINNER_CHANGED redraws the
      // preview.
      if (code != SPINNER_CHANGED && code != SPINNER_CHANGED + 1) break;
      {
        const int16_t value = Value(ESF_ANGLE);
        m_filling = true;
        SendMessage(Item(ESF_DIAL), quilmar::DLM_SETVALUE, WPARAM(value), 0);
        m_filling = false;
        t.rotation = int16_t(value * 10);
        repaint = code == SPINNER_CHANGED;
      }
      break;
    case ESF_WIDTH:
    case ESF_HEIGHT:
      if (code != SPINNER_CHANGED) break;
      {
        int16_t value = Value(id);
        // Keeps a scale below 1 out of the fill and corrects the spinner to match; the guard stops
        // that correction from counting as another edit.
        if (value < 1) {
          value = 1;
          m_filling = true;
          SendMessage(Item(id), quilmar::SPM_SETVALUE, 1, 0);
          m_filling = false;
        }
        (id == ESF_WIDTH ? t.scaleX : t.scaleY) = value;
        repaint = true;
      }
      break;
    case ESF_X_SPACING:
    case ESF_Y_SPACING:
      if (code != SPINNER_CHANGED) break;
      // Both spacings are read again whichever spinner changed; the shifts below work the same
      // way.
      t.columnSpacing = Value(ESF_X_SPACING);
      t.rowSpacing = Value(ESF_Y_SPACING);
      repaint = true;
      break;
    case ESF_X_SHIFT:
    case ESF_Y_SHIFT:
      if (code != SPINNER_CHANGED) break;
      t.offsetX = Value(ESF_X_SHIFT);
      t.offsetY = Value(ESF_Y_SHIFT);
      repaint = true;
      break;
    case ESF_STAGGER:
      if (code != SPINNER_CHANGED) break;
      t.stagger = Value(ESF_STAGGER);
      repaint = true;
      break;
    case ESF_MODIFY_FILL:
    case ESF_MODIFY_LINE:
      if (code != 0) break;
      // The flags are rebuilt from both boxes, so clearing a box removes its flag.
      m_fill->recolorFlags =
          uint16_t((Checked(ESF_MODIFY_FILL) ? document::SYMFILL_RECOLOR_FILLS : 0) |
                   (Checked(ESF_MODIFY_LINE) ? document::SYMFILL_RECOLOR_LINES : 0));
      repaint = true;
      break;
    default:
      return answer;
  }
  if (repaint) Repaint();
  return 1;
}

// Null when no dialog is registered. The caller does not own the result, which is valid only until
// the dialog is destroyed.
CEditSymbolFillDialog* GetEditSymbolFillDialog() {
  return g_dialog;
}

}  // namespace attrdialogs
