// The editor's slide show: the sorter in every document window, the Page Manager ribbon's
// slide commands (HandleRibbonEvent), running the show of the active drawing full screen,
// and File > Create Standalone.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/upcalls.h"
#include "document/upcalls.h"
#include "framework/eventtarget.h"
#include "graphics/rendercontext.h"
#include "showmedia/proppak.h"
#include "showmedia/showprefs.h"
#include "showmedia/standalone.h"
#include "ui/showmedia/showview.h"
#include "ui/showmedia/slidesorter.h"
#include "win/windows.h"

namespace showmedia {

class CTransitionDialog;

enum : uint16_t {
  SORTER_PRINT = 19,
  SORTER_UNMARK_ALL = 21,
  SORTER_MARK_ALL = 22,
  SORTER_PAGE_SETUP = 23,
  SORTER_TRANSITIONS = 25,
  SORTER_EFFECT = 26,
  SORTER_DIRECTIONS = 27,
  SORTER_SPEED = 28,
  SORTER_MANUAL = 29,
  SORTER_TIMED = 30,
  SORTER_DURATION = 31,
  SORTER_STANDALONE = 32,
  SORTER_RUN = 37,
  SORTER_DISKETTES = 46,
  SORTER_PREFERENCES = 47,
  // Slide Media..., beside Effects...: what the marked slides play.
  SORTER_MEDIA = 48,
  // Links...: the hyperlinks of the first marked slide's symbols.
  SORTER_LINKS = 49,
};
// File > Create Standalone and File > Copy to Diskette (the sorter ribbon's 32 and 46).
inline constexpr uint16_t kCreateStandaloneCommand = 378;
inline constexpr uint16_t kCopyToDisketteCommand = 379;
// The direction popups, one per group of directions.
inline constexpr uint16_t kDirectionPopupFirst = 30208;

// The sorter ribbon's state and its event handler.
class CSorterRibbon : public framework::CEventTarget {
 public:
  CSorterRibbon();
  ~CSorterRibbon() override;
  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                      framework::CEventRouter* sender) override;

  CTransitionProps& Current() { return m_current; }
  CTransitionDialog* Dialog() const { return m_dialog.get(); }
  CVelaroPrefs& Prefs();
  bool Running() const { return m_running; }
  int16_t longForm = 0;

 private:
  friend int16_t HandleRibbonEvent(uint32_t event, CSorterRibbon& ribbon);
  CTransitionProps m_current;
  std::unique_ptr<CTransitionDialog> m_dialog;
  std::unique_ptr<CVelaroPrefs> m_prefs;
  bool m_running = false;
  bool m_keyboardApply = false;
};

// The event carries the control id in its high word and the notification in its low word;
// 1 when handled.
int16_t HandleRibbonEvent(uint32_t event, CSorterRibbon& ribbon);
CSorterRibbon* GetSorterRibbon();
// The slide sorter ribbon's controls show the package: the effect and speed lists, the
// direction's name, the advance and its seconds; mixed values select nothing.
void ShowRibbonTransition(const CTransitionProps& package);

// The show window's slide table from the show's cells: the marked slides when two or more
// are marked (the start then 0), else every slide. Each entry holds its slide index.
int16_t FillShowSlideTable(CShowView& view, CShowDocument& show, int16_t& start);
// The records of the slide an entry of the running show names.
std::unique_ptr<CScriptRecList> LoadEditorSlide(CShowView& view, CShowDocument& show,
                                                const graphics::CRenderContext& context,
                                                int16_t index);
// The show of the active drawing, full screen; 0 when it cannot run.
int16_t RunShowFromEditor(const CVelaroPrefs& prefs, int16_t start, bool* marker);
// The show of the active drawing packaged as a program; 0 when none was written.
int16_t BuildStandaloneShow(int16_t longForm, const CVelaroPrefs& prefs, HWND owner);

// The sorter of a document window's sorter area (null before its first message).
SlideSorter* FindSlideSorter(HWND sorterWindow);

void InstallSlideShowCommands();
// Serves the application's calls up of the slide sorter's area and ribbon and the document
// model's of the slides' undo, in the tables the program's start installs.
void AddSlideShowCalls(app::AppUpcalls& calls, document::DocumentUpcalls& documentCalls);
void RemoveSlideShowCommands();

}  // namespace showmedia
