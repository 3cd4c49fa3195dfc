/*
 * Holds one program-wide instance of each state context and hands out references, so publishers
 * and listeners meet at the same object. SetContextSelection stores the new pointer before it
 * notifies; the other fields are public, and writing them tells no listener by itself.
 */
#include "framework/toolcontexts.h"

#include <vector>

#include "document/selection.h"
#include "document/viewrecord.h"

namespace framework {

namespace {

CSelectionContext g_selectionContext;
CPositionContext g_positionContext;
CReadoutContext g_readoutContext;
CReadoutContext g_secondReadoutContext;
CShapeOptionsContext g_shapeOptionsContext;

template <class T>
void ResetContext(T& context) {
  // Copied first, so that the loop does not walk the context's own list while RemoveListener takes
  // entries out of it.
  std::vector<const foundation::CStateListener*> listeners(context.Listeners().begin(),
                                                           context.Listeners().end());
  for (const foundation::CStateListener* listener : listeners) context.RemoveListener(listener);
}

}  // namespace

void CSelectionContext::SetContextSelection(document::CSelection* selection,
                                            const foundation::CStateListener* sender) {
  // Only the addresses are compared, so a change inside the same selection object passes without a
  // notification.
  if (selection == m_selection) return;
  m_selection = selection;
  NotifyChange(sender);
}

CSelectionContext& SelectionContext() {
  return g_selectionContext;
}

uint8_t SelectionLockByte() {
  const document::CViewRecord* view = document::GetActiveView();
  // Keeps bits 8 to 15 of the mask: 0x0500 gives 0x05, that is no line and no fill.
  return view ? uint8_t(document::SelectionRestrictionMask(view->selection) >> 8) : 0;
}

CPositionContext& PositionContext() {
  return g_positionContext;
}

CReadoutContext& ReadoutContext() {
  return g_readoutContext;
}

CReadoutContext& SecondReadoutContext() {
  return g_secondReadoutContext;
}

void ResetToolContexts() {
  ResetContext(g_selectionContext);
  ResetContext(g_positionContext);
  ResetContext(g_readoutContext);
  ResetContext(g_secondReadoutContext);
  // By now the listeners are gone, so the notification this call may send reaches none of them.
  g_selectionContext.SetContextSelection(nullptr, nullptr);
  g_selectionContext.symbolCount = 0;
  g_selectionContext.stateBits = 0;
  g_selectionContext.capabilities = 0;
  g_selectionContext.summaryKind = 0;
  g_positionContext.point = {0, 0};
  g_positionContext.rect = {0, 0, 0, 0};
  g_readoutContext.kind = 0;
  g_readoutContext.flags = 0;
  g_secondReadoutContext.kind = 0;
  g_secondReadoutContext.flags = 0;
  ResetContext(g_shapeOptionsContext);
  g_shapeOptionsContext.creationOptions = 0;
  g_shapeOptionsContext.cornerOptions = 0;
  g_shapeOptionsContext.cornerRadius = 0;
  g_shapeOptionsContext.starOptions = 0;
  g_shapeOptionsContext.polygonSides = 5;
}

CShapeOptionsContext& ShapeOptionsContext() {
  return g_shapeOptionsContext;
}

}  // namespace framework
