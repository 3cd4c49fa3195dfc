/*
 * Holds a single, unowned occupant pointer for the run and hands the area from one ribbon to the
 * next.
 */
#include "app/ribbonarea.h"

#include "app/hintwindows.h"
#include "app/runstate.h"
#include "framework/mainwindow.h"
#include "quilmar.h"
#include "win/windows.h"

namespace app {

namespace {
// What this file keeps for the run, in the program's state.
struct RibbonAreaKept : framework::CStatePart {
  CRibbonAreaOccupant* occupant = nullptr;
};

RibbonAreaKept& Kept() {
  return RunState<RibbonAreaKept>(RunPart::kRibbonArea);
}
}  // namespace

void EnterRibbonArea(CRibbonAreaOccupant* occupant) {
  if (Kept().occupant == occupant) return;
  CRibbonAreaOccupant* before = Kept().occupant;
  // The newcomer is recorded before the old one is told to leave. When B follows A, A's call to
  // LeftRibbonArea finds B recorded and does nothing; in the other order it could clear the wrong
  // entry.
  Kept().occupant = occupant;
  if (before) before->LeaveRibbonArea();
}

void LeftRibbonArea(const CRibbonAreaOccupant* occupant) {
  if (Kept().occupant == occupant) Kept().occupant = nullptr;
}

CRibbonAreaOccupant* RibbonAreaOccupant() {
  return Kept().occupant;
}

void RelayoutRibbonArea() {
  ResizeMainWindow();
  HWND main = framework::GetMainWindow();
  if (!main) return;
  RECT client;
  GetClientRect(main, &client);
  QMONSIZEDIALOG(main, int16_t(client.right - client.left), int16_t(client.bottom - client.top));
  InvalidateRect(main, nullptr, TRUE);
}

}  // namespace app
