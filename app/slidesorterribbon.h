// The slide sorter ribbon: a strip of its own under the ribbon area, shown while the Page
// Manager ribbon shows the document window's slide sorter. Its controls set the transitions
// of the marked slides, mark and unmark them, print them and run or package the show; every
// control reaches the slide show through the sorter ribbon calls of app/upcalls.h (also when
// the ribbon's window is made, to fill its lists), and the commands no control takes go to the
// main window.
#pragma once

#include <cstdint>

#include "app/ribbonpane.h"
#include "framework/eventmap.h"

namespace app {

// The ribbon's template, its pane id and the main window's item it stands in.
inline constexpr uint16_t kSorterRibbonTemplate = 242;
inline constexpr uint16_t kSorterRibbonPane = 240;
inline constexpr uint16_t kSorterRibbonArea = 5;

enum : uint16_t {
  SORTRIB_PRINT = 19,
  SORTRIB_UNMARK_ALL = 21,
  SORTRIB_MARK_ALL = 22,
  SORTRIB_PAGE_SETUP = 23,
  SORTRIB_TRANSITIONS = 25,
  SORTRIB_EFFECT = 26,
  SORTRIB_DIRECTIONS = 27,
  SORTRIB_SPEED = 28,
  SORTRIB_MANUAL = 29,
  SORTRIB_TIMED = 30,
  SORTRIB_DURATION = 31,
  SORTRIB_STANDALONE = 32,
  SORTRIB_RUN = 37,
  SORTRIB_DISKETTES = 46,
  SORTRIB_PREFERENCES = 47,
  SORTRIB_MEDIA = 48,
  SORTRIB_LINKS = 49,
};
inline constexpr uint16_t kSorterRibbonControls[] = {
    SORTRIB_PRINT,    SORTRIB_UNMARK_ALL, SORTRIB_MARK_ALL, SORTRIB_PAGE_SETUP, SORTRIB_TRANSITIONS,
    SORTRIB_EFFECT,   SORTRIB_DIRECTIONS, SORTRIB_SPEED,    SORTRIB_MANUAL,     SORTRIB_TIMED,
    SORTRIB_DURATION, SORTRIB_STANDALONE, SORTRIB_RUN,      SORTRIB_DISKETTES,  SORTRIB_PREFERENCES,
    SORTRIB_MEDIA,    SORTRIB_LINKS};

// Opened (OpenRibbon) in its strip and closed (CloseRibbon) by the Page Manager ribbon.
class CSlideSorterRibbon : public CRibbonPane {
 public:
  // mode 3 asks for the long form of the show preferences.
  explicit CSlideSorterRibbon(uint16_t mode);
  ~CSlideSorterRibbon() override;

  // The opened-window call; the controls are the handler's to set up, not the commands'.
  int16_t OnInitDialog(HWND focus) override;
  uint16_t Mode() const { return m_words[1]; }

 private:
  struct HandlerForwarder : framework::CEventTarget {
    int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                        framework::CEventRouter* sender) override;
  };

  HandlerForwarder m_handler;
  uint16_t m_words[3];
};

// The program's slide sorter ribbon, null before it is made.
CSlideSorterRibbon* GetSlideSorterRibbon();

}  // namespace app
