// The class library's menu objects. A CMenu holds one menu handle and destroys
// the menu with itself, unless the handle was taken back with Detach; owner-drawn
// items of its menu are drawn and measured through its two virtual operations.
#pragma once

#include "win/windows.h"

class CMenu {
 public:
  CMenu() = default;
  CMenu(const CMenu&) = delete;
  CMenu& operator=(const CMenu&) = delete;
  virtual ~CMenu();

  // The menu, 0 while none is held.
  HMENU m_hMenu = 0;
  HMENU GetSafeHmenu() const { return m_hMenu; }

  // Takes a menu over; refused (FALSE) for a null or dead handle and while the
  // object holds one already.
  BOOL Attach(HMENU menu);
  // Gives the menu up without destroying it; answers it.
  HMENU Detach();
  // Loads a menu resource of the module and takes it over; FALSE when the
  // object holds one already or the module has no such menu.
  BOOL LoadMenu(UINT resourceId);
  BOOL LoadMenu(LPCSTR resourceName);
  // Destroys the held menu; FALSE when none is held.
  BOOL DestroyMenu();

  // The pop-up at a position of the menu, 0 when there is none. The pop-up
  // stays the menu's: nobody but the menu destroys it.
  HMENU GetSubMenu(int position) const;
  // Shows the menu as a pop-up at a screen point; its commands go to owner.
  BOOL TrackPopupMenu(UINT flags, int x, int y, HWND owner, const RECT* rect = nullptr) const;

  // An owner-drawn item of the menu is drawn or measured. Nothing by default.
  virtual void DrawItem(DRAWITEMSTRUCT* item);
  virtual void MeasureItem(MEASUREITEMSTRUCT* item);
};
