/*
 * Ties a menu handle to the lifetime of one object. Attach and LoadMenu take a handle only while
 * the object is empty, so a held menu is never overwritten and lost. Detach is the way out, for
 * callers and for DestroyMenu alike.
 */
#include "platform/classlib/menu.h"

#include "platform/module.h"

CMenu::~CMenu() {
  DestroyMenu();
}

BOOL CMenu::Attach(HMENU menu) {
  if (m_hMenu || !menu || !IsMenu(menu)) return FALSE;
  m_hMenu = menu;
  return TRUE;
}

HMENU CMenu::Detach() {
  HMENU menu = m_hMenu;
  m_hMenu = 0;
  return menu;
}

BOOL CMenu::LoadMenu(UINT resourceId) {
  return LoadMenu(MAKEINTRESOURCE(resourceId));
}

BOOL CMenu::LoadMenu(LPCSTR resourceName) {
  if (m_hMenu) return FALSE;
  HMENU menu = ::LoadMenu(platform_ThisModule(), resourceName);
  if (!menu) return FALSE;
  m_hMenu = menu;
  return TRUE;
}

BOOL CMenu::DestroyMenu() {
  // Detach empties the object first, so the destructor after an explicit call destroys nothing
  // twice.
  HMENU menu = Detach();
  return menu ? ::DestroyMenu(menu) : FALSE;
}

HMENU CMenu::GetSubMenu(int position) const {
  return m_hMenu ? ::GetSubMenu(m_hMenu, position) : 0;
}

BOOL CMenu::TrackPopupMenu(UINT flags, int x, int y, HWND owner, const RECT* rect) const {
  if (!m_hMenu) return FALSE;
  return ::TrackPopupMenu(m_hMenu, flags, x, y, 0, owner, rect);
}

void CMenu::DrawItem(DRAWITEMSTRUCT*) {}

void CMenu::MeasureItem(MEASUREITEMSTRUCT*) {}
