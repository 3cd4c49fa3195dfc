// The dialog side of the event maps: what a dialog or a control pane does with
// the messages its map answers. Members are attached to their control windows
// when the controls are made (WM_PARENTNOTIFY) and detached when they or the
// dialog go; owner-drawn items are drawn, measured and compared by the target
// of their id, which reads the Windows structure of the request from a global
// that is set only while its event is dispatched.
#pragma once

#include <cstdint>
#include <optional>

#include "framework/eventtarget.h"
#include "win/windows.h"

namespace dialogs {

// The structure of the owner-draw request in progress, null outside one.
DRAWITEMSTRUCT* CurrentDrawItem();
MEASUREITEMSTRUCT* CurrentMeasureItem();
COMPAREITEMSTRUCT* CurrentCompareItem();

// An owner-draw request goes to the target of its id (the item id of a menu
// item, else the control id) with EVT_DRAWITEM, EVT_MEASUREITEM or
// EVT_COMPAREITEM. The window passed is the class library's object of the
// item's window (none for menus, and none when measuring). The answer is the
// dispatch's, 0 when the map names no target.
int16_t DispatchDrawItem(DRAWITEMSTRUCT* item, framework::CEventRouter& router);
int16_t DispatchMeasureItem(MEASUREITEMSTRUCT* item, framework::CEventRouter& router);
int16_t DispatchCompareItem(COMPAREITEMSTRUCT* item, framework::CEventRouter& router);

// WM_PARENTNOTIFY: a child made (WM_CREATE) offers EVT_ATTACH to the target of
// its id, which enters the attach map when it answers nonzero; a child that
// goes (WM_DESTROY) sends EVT_DETACH to the target attached under its id, if
// any, and the id leaves the map when the target answers nonzero. Other events
// are ignored.
void AttachChildTarget(WPARAM event, LPARAM childAndId, framework::CEventRouter& router);
// Sends EVT_DETACH (no window, no router) to every attached target, by control
// id, and empties the attach map.
void BroadcastDetach(framework::CEventRouter& router);

// The messages a dialog and a control pane both answer through their map:
// WM_PARENTNOTIFY (attaching, answered 0) and the three owner-draw requests
// (TRUE or the comparison when a target took them). Empty when the message is
// none of these or no target took it, so that default processing runs.
std::optional<LRESULT> DispatchMapMessage(UINT message, WPARAM wParam, LPARAM lParam,
                                          framework::CEventRouter& router);

}  // namespace dialogs
