// Fault injection: tests make the n-th next operation of a kind fail.
#include "platform/platform.h"

namespace platform {
namespace {
int g_countdown[FAULT_KIND_COUNT];
uint32_t g_passed[FAULT_KIND_COUNT];
}  // namespace

void FailNth(FaultKind kind, int n) {
  if (kind >= 0 && kind < FAULT_KIND_COUNT) g_countdown[kind] = n > 0 ? n : 0;
}

void ClearFaults() {
  for (int& c : g_countdown) c = 0;
}

uint32_t FaultPointsPassed(FaultKind kind) {
  return kind >= 0 && kind < FAULT_KIND_COUNT ? g_passed[kind] : 0;
}

bool ShouldFail(FaultKind kind) {
  if (kind < 0 || kind >= FAULT_KIND_COUNT) return false;
  ++g_passed[kind];
  if (g_countdown[kind] == 0) return false;
  return --g_countdown[kind] == 0;
}

}  // namespace platform
