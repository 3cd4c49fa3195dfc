// Menus as the menu calls (menus.cpp) and the menu loop and painting
// (menuloop.cpp) share them.
#pragma once

#include <string>
#include <vector>

#include "platform/user/internal.h"

namespace platform::user {

struct MenuItem {
  UINT flags = 0;  // MF_ bits as given, less the operation bits
  UINT id = 0;
  std::string text;
  HMENU popup = 0;
  DWORD_PTR data = 0;  // owner-draw data, or the bitmap of MF_BITMAP
  HBITMAP checked = 0, unchecked = 0;
  // What WM_MEASUREITEM answered for an owner-drawn item: asked once, before
  // the item is first shown.
  bool measured = false;
  int16_t measuredWidth = 0, measuredHeight = 0;
};

struct Menu {
  std::vector<MenuItem> items;
  bool isPopup = false;
  bool system = false;  // a window's system menu
  HWND window = 0;      // the window whose system menu it is
};

Menu* M(HMENU h);

// The check mark's cell, GetMenuCheckMarkDimensions.
constexpr int kCheckWidth = 13, kCheckHeight = 13;

// What a menu loop started by the window manager is to do.
enum class MenuStart {
  Keyboard,    // F10 or Alt alone: the first title highlighted, nothing open
  Title,       // a title chosen by its mnemonic: its pop-up open, first item selected
  MouseTitle,  // a title pressed: its pop-up open, nothing selected
};
// Runs the menu loop of a window's bar and system box from title (an index
// into the bar, or -1 for the system box).
void RunBarMenu(Window* w, int title, MenuStart how);
// TrackPopupMenu's loop: the chosen command is posted to the owner.
void RunPopupMenu(HMENU menu, UINT flags, int x, int y, HWND owner);

}  // namespace platform::user
