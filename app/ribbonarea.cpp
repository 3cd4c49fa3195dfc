#include "app/ribbonarea.h"

#include "app/hintwindows.h"
#include "framework/mainwindow.h"
#include "quilmar.h"
#include "win/windows.h"

namespace app {

namespace {
CRibbonAreaOccupant* g_occupant = nullptr;
}  // namespace

void EnterRibbonArea(CRibbonAreaOccupant* occupant) {
  if (g_occupant == occupant) return;
  CRibbonAreaOccupant* before = g_occupant;
  g_occupant = occupant;
  if (before) before->LeaveRibbonArea();
}

void LeftRibbonArea(const CRibbonAreaOccupant* occupant) {
  if (g_occupant == occupant) g_occupant = nullptr;
}

CRibbonAreaOccupant* RibbonAreaOccupant() {
  return g_occupant;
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
