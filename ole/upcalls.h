// The calls from the clipboard and exchange code up to the text tools and the program's
// windows: one typed table in the shape of foundation/upcalls.h. Every member has a harmless
// default, so that this library and its tests run without the application; the program installs its
// own at start-up.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/upcalls.h"
#include "win/windows.h"

namespace document {
class CDrawDocument;
class CPage;
}  // namespace document

namespace ole {

// The drawing of an open window with the page the window shows.
struct WindowPage {
  document::CDrawDocument* document = nullptr;
  document::CPage* page = nullptr;
};

struct OleUpcalls {
  // While a text is being edited: the characters (plain, or Rich Text with rtf) go in at its
  // caret as one undo step "&Undo Paste", and the answer is 1. 0 when no text is being
  // edited (the default), which leaves the caller to make a symbol of its own.
  int16_t (*insertIntoEditedText)(const char* text, size_t length, int16_t rtf) = nullptr;

  // The drawing of each open window with the page it shows, in window order: an image the image
  // editor sends back replaces the old one on the first of them that holds it (default: none,
  // nothing is replaced).
  std::vector<WindowPage> (*windowPages)() = nullptr;
  // The windows of a drawing drawn again after the image editor changed it (default: nothing).
  void (*redrawDocument)(document::CDrawDocument& document) = nullptr;
  // The program's main window: the owner of the image editor's and the server's messages,
  // disabled while the image editor starts, brought up when a client shows a served item,
  // closed when the last client of an embedding run lets go (default: 0, none).
  HWND (*mainWindow)() = nullptr;

  // What the drawing server asks of the program's document windows. The open document
  // windows, in the order they were opened (default: none).
  std::vector<HWND> (*documentWindows)() = nullptr;
  // The drawing of one of them (default: null).
  document::CDrawDocument* (*documentOf)(HWND window) = nullptr;
  // A new document window: on the file (read from it), or on a new drawing without one; 0 after
  // the message that says why (default: 0, the server serves nothing).
  HWND (*openDocumentWindow)(const std::string& name, const std::string& file) = nullptr;
  // The window's view shows the page, -1 the master page (default: nothing).
  void (*showWindowPage)(HWND window, int16_t page) = nullptr;
  // The window's views drawn again after the server changed its drawing (default: nothing).
  void (*redrawWindow)(HWND window) = nullptr;
  // The main window's menu bar, whose File menu the served document's commands replace
  // (default: 0, none).
  HMENU (*frameMenu)() = nullptr;
};

const OleUpcalls& GetOleUpcalls();
// Installs calls; a null member takes its default. Gives the table before.
OleUpcalls SetOleUpcalls(const OleUpcalls& calls);
using CScopedOleUpcalls = foundation::CScopedCalls<OleUpcalls, SetOleUpcalls>;

}  // namespace ole
