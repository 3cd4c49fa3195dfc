/*
 * Builds a table of keys and type-erased functions and registers it, so that code knowing only a
 * key can ask the question, yield, report an error, make a part or format a value. The table and
 * the question's dialog live in one state part that Kept fetches from the run state.
 * AskMultiPageQuestion makes the dialog on first use, runs it by sending it an execute event and
 * turns its radio choice into the answer.
 */
#include "app/applicationhandlers.h"

#include <cmath>
#include <iterator>
#include <memory>

#include "app/busycursor.h"
#include "app/mainframe.h"
#include "app/runstate.h"
#include "app/settingsbrowser.h"
#include "dialogs/dialogcommands.h"
#include "dialogs/dialogplacement.h"
#include "dialogs/upcalls.h"
#include "foundation/unitformat.h"
#include "foundation/units.h"
#include "framework/mainwindow.h"
#include "nativefile/itemlistpart.h"
#include "nativefile/multimediapart.h"
#include "nativefile/scenelibrary.h"
#include "nativefile/streamerrors.h"
#include "nativefile/thumbnailpart.h"
#include "spelling/frontend.h"
#include "text/textsymbolstream.h"

namespace app {

namespace {

constexpr uint16_t kHelpButton = 8;
constexpr int16_t kCountType = 28;

// The table holds one function type for handlers of different signatures. Whoever fetches a
// handler must cast it back to its exact signature before calling it, since a call through another
// type is undefined.
template <class F>
foundation::TaskHandler Erased(F handler) {
  return reinterpret_cast<foundation::TaskHandler>(handler);
}

int16_t PlaceDialog(RECT* rect, uint16_t templateId, int16_t save) {
  return dialogs::DialogPlacementStore(rect, templateId, save);
}

// What this file keeps for the run, in the program's state.
struct ApplicationHandlersKept : framework::CStatePart {
  // Points at the object that questionDialog owns; it stays set after the question has closed.
  CMultiPageDialog* multiPageDialog = nullptr;
  // One dialog object for every question of the run, made by the first.
  std::unique_ptr<CMultiPageDialog> questionDialog;
  const ApplicationHandler handlers[9] = {
      {kMultiPageQuestionKey, Erased(&AskMultiPageQuestion)},
      {kReaderYieldKey, Erased(&ReaderYieldCallback)},
      {kStreamErrorReportKey, Erased(&nativefile::ReportStreamError)},
      {kThumbnailFactoryKey, Erased(&MakeApplicationThumbnailPart)},
      {kNamedChunkFactoryKey, Erased(&nativefile::NewNamedChunkObject)},
      {kMeasurementTextKey, Erased(&FormatMeasuredValue)},
      {kMeasureLabelFactoryKey, Erased(&text::CreateMeasureLabel)},
      {kItemListFactoryKey, Erased(&nativefile::NewSettingsListPart)},
      {kSceneNoticeKey, Erased(&nativefile::ShowSceneConversionWarning)},
  };
};

ApplicationHandlersKept& Kept() {
  return RunState<ApplicationHandlersKept>(RunPart::kApplicationHandlers);
}

}  // namespace

std::span<const ApplicationHandler> ApplicationHandlers() {
  return Kept().handlers;
}

void AddDialogPlacementCall(dialogs::DialogUpcalls& calls) {
  calls.dialogPlacement = &PlaceDialog;
}

void RegisterApplicationHandlers() {
  for (const ApplicationHandler& h : ApplicationHandlers())
    foundation::RegisterHandler(h.key, h.handler);
  (void)RecentFileList();
  spelling::RegisterSpellingOnDemand();
}

// --- The multi-page question ------------------------------------------------------------

CMultiPageDialog* GetMultiPageDialog() {
  return Kept().multiPageDialog;
}

// The base receives the address of m_map[1] before the array is filled, so the body must write the
// entries. Entry 0 lies ahead of that address and entry 6 ends the table.
CMultiPageDialog::CMultiPageDialog()
    : dialogs::CQmModalDialog(kMultiPageTemplate, &m_map[1], 0, 0) {
  framework::InitEventMapEntry(0, nullptr, 0, &m_map[0]);
  framework::InitEventMapEntry(MULTIPAGE_SPLIT, &m_choices, 0, &m_map[1]);
  framework::InitEventMapEntry(MULTIPAGE_ENLARGE, &m_choices, 0, &m_map[2]);
  framework::InitEventMapEntry(IDOK, &m_choices, 0, &m_map[3]);
  framework::InitEventMapEntry(IDCANCEL, &m_choices, 0, &m_map[4]);
  framework::InitEventMapEntry(kHelpButton, dialogs::GetHelpButtonCommand(), 0, &m_map[5]);
  framework::InitEventMapEnd(&m_map[6]);
}

int16_t CMultiPageDialog::OnInitDialog(HWND focus) {
  framework::InitEventMapEntry(kHelpButton, dialogs::GetHelpButtonCommand(), 0, &m_map[5]);
  // The object outlives a question, so the choice and the radio buttons are put back to the split
  // at each opening; otherwise the previous answer would show.
  m_choice = 1;
  CheckRadioButton(m_hWnd, MULTIPAGE_SPLIT, MULTIPAGE_ENLARGE, MULTIPAGE_SPLIT);
  return dialogs::CQmModalDialog::OnInitDialog(focus);
}

int16_t CMultiPageDialog::DispatchEvent(uint16_t id, uint16_t code, CWnd* control,
                                        framework::CEventTarget* target) {
  const int16_t answer = dialogs::CQmModalDialog::DispatchEvent(id, code, control, target);
  if (code != framework::EVT_EXECUTE) return answer;
  switch (id) {
    case MULTIPAGE_SPLIT:
    case MULTIPAGE_ENLARGE:
      CheckRadioButton(m_hWnd, MULTIPAGE_SPLIT, MULTIPAGE_ENLARGE, id);
      return 1;
    case IDOK:
    case IDCANCEL:
      // The button is read before Close, while the window still exists. Cancel stores the choice
      // too; only OnDialogEnded, which gives 1 for IDOK alone, tells the two apart.
      m_choice = IsDlgButtonChecked(m_hWnd, MULTIPAGE_ENLARGE) ? 0 : 1;
      Close(id);
      return 1;
    default:
      return answer;
  }
}

int16_t AskMultiPageQuestion() {
  SetInReaderDialog(true);
  // Remembered before the focus moves to the main window. The dialog runs for as long as the user
  // likes, so the window is tested again before it gets the focus back.
  HWND active = GetActiveWindow();
  if (HWND main = framework::GetMainWindow()) SetFocus(main);
  std::unique_ptr<CMultiPageDialog>& made = Kept().questionDialog;
  // When memory runs out the pointer stays null, the answer is 0 and the next question tries
  // again.
  if (!made) made.reset(new (std::nothrow) CMultiPageDialog);
  CMultiPageDialog* dialog = made.get();
  Kept().multiPageDialog = dialog;
  int16_t answer = 0;
  if (dialog) {
    // The question is the program's: it stands over the main window.
    dialog->SetOwner(GetMainFrame());
    const int16_t ran =
        dialog->HandleEvent(kMultiPageTemplate, framework::EVT_EXECUTE, nullptr, nullptr);
    // The sense turns round here: enlarge with OK has Choice 0 and answers 1, split has Choice 1
    // and answers 0, and a run that returned 0 answers 0 whatever the choice.
    answer = ran && dialog->Choice() == 0 ? 1 : 0;
  }
  if (active && IsWindow(active)) SetFocus(active);
  SetCursor(LoadCursor(0, IDC_WAIT));
  SetInReaderDialog(false);
  return answer;
}

// --- Factories and texts ----------------------------------------------------------------

std::unique_ptr<document::CDocumentPart> MakeApplicationThumbnailPart(
    stream::CDrawingStream& stream, uint32_t listType) {
  std::unique_ptr<document::CDocumentPart> part = nativefile::MakeThumbnailPart(stream, listType);
  // A null part or one of another class fails the cast and is returned as it came.
  if (auto* thumbnails = dynamic_cast<nativefile::CThumbnailPart*>(part.get()))
    thumbnails->SetSize(nativefile::kThumbnailWidth * GetSystemMetrics(SM_CXBORDER),
                        nativefile::kThumbnailHeight * GetSystemMetrics(SM_CYBORDER));
  return part;
}

int16_t FormatMeasuredValue(BOOL metric, double divisor, void*, int16_t type, int16_t factor,
                            int32_t value, std::string* out) {
  if (!out) return 0;
  // Cleared before the type is tested, so that a refused type leaves an empty text and not the
  // caller's old one.
  out->clear();
  if (type < 1 || type > kCountType) return 0;
  if (type == kCountType) {
    // A zero or broken divisor has no count to show.
    const double count = double(value) * factor / divisor;
    // Cut toward zero: 7 times 3 over 2 is 10.5 and shows as 10.
    if (std::isfinite(count)) *out = std::to_string(foundation::SaturateToLong(std::trunc(count)));
    return out->empty() ? 0 : 1;
  }
  foundation::UnitDef unit;
  if (!foundation::LoadUnitDef(metric ? foundation::UNIT_CENTIMETERS : foundation::UNIT_INCHES,
                               unit))
    return 0;
  // The product is formed in double, as 2000000000 times 2 would not fit 32 bits.
  foundation::FormatMeasurement(*out, foundation::SaturateToLong(double(value) * factor), false,
                                unit);
  return out->empty() ? 0 : 1;
}

}  // namespace app
