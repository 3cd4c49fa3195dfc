/*
 * Keeps a registry of handlers and names for each Windows task. CreateTaskRegistry enters one in a
 * map under the current task, and GetTaskRegistry finds it there, remembering its last answer to
 * spare the search. The lookups and registrations go through it; without a registry for the task
 * they answer null, 0 or false, or do nothing.
 */
#include "nativefile/taskregistry.h"

#include <new>

namespace nativefile {
namespace {

std::map<HTASK, TaskRegistry*>& TaskMap() {
  static std::map<HTASK, TaskRegistry*> map;
  return map;
}

HTASK g_cachedTask = 0;
TaskRegistry* g_cachedRegistry = nullptr;

// The handlers every task's registry starts with. The readers of the native
// format register their factories here as they are built.
void RegisterDefaultFileHandlers(TaskRegistry*) {}

void ReleaseTaskRegistry(TaskRegistry* registry) {
  // The remembered pointer must go before the object does, or GetTaskRegistry would hand out freed
  // memory.
  if (g_cachedRegistry == registry) {
    g_cachedTask = 0;
    g_cachedRegistry = nullptr;
  }
  delete registry;
}

}  // namespace

void CreateTaskRegistry(TaskRegistry*& holder) {
  holder = new (std::nothrow) TaskRegistry;
  if (!holder) return;
  holder->task = GetCurrentTask();
  TaskMap()[holder->task] = holder;
  RegisterDefaultFileHandlers(holder);
}

void DestroyTaskRegistry(TaskRegistry*& holder) {
  HTASK task = GetCurrentTask();
  auto& map = TaskMap();
  auto it = map.find(task);
  // A different registry standing under this task is left in the map.
  if (it != map.end() && (!holder || it->second == holder)) map.erase(it);
  if (holder) {
    ReleaseTaskRegistry(holder);
    holder = nullptr;
  } else if (g_cachedTask == task) {
    g_cachedTask = 0;
    g_cachedRegistry = nullptr;
  }
}

TaskRegistry* GetTaskRegistry() {
  HTASK task = GetCurrentTask();
  if (g_cachedRegistry && g_cachedTask == task) return g_cachedRegistry;
  auto& map = TaskMap();
  auto it = map.find(task);
  if (it == map.end()) return nullptr;
  g_cachedTask = task;
  g_cachedRegistry = it->second;
  return it->second;
}

TaskHandler LookupTaskHandler(uint32_t key) {
  TaskRegistry* r = GetTaskRegistry();
  if (!r) return nullptr;
  auto it = r->handlers.find(key);
  return it == r->handlers.end() ? nullptr : it->second;
}

void RegisterHandler(uint32_t key, TaskHandler handler) {
  if (TaskRegistry* r = GetTaskRegistry()) RegisterTaskHandler(r, key, handler);
}

void RegisterTaskHandler(TaskRegistry* registry, uint32_t key, TaskHandler handler) {
  if (!registry) return;
  // A null handler takes the key out.
  if (handler)
    registry->handlers[key] = handler;
  else
    registry->handlers.erase(key);
}

uint32_t InternPropertyName(const std::string& name) {
  TaskRegistry* r = GetTaskRegistry();
  if (!r) return 0;
  // Names are compared without regard to case. The first gets 0x10000, the second 0x20000; the low
  // word stays 0 and the high word never is, which keeps these keys apart from 16-bit ids.
  for (size_t i = 0; i < r->nameList.size(); ++i)
    if (lstrcmpi(r->nameList[i].c_str(), name.c_str()) == 0) return uint32_t(i + 1) << 16;
  // The high word can number 65535 names, as 0 there means an id.
  if (r->nameList.size() >= 0xFFFF) return 0;
  r->nameList.push_back(name);
  return uint32_t(r->nameList.size()) << 16;
}

bool LookupTaskTable(uint32_t key, std::string& name) {
  TaskRegistry* r = GetTaskRegistry();
  if (!r) return false;
  if (key >> 16) {
    // 0x20000 gives index 1, the second name.
    size_t index = (key >> 16) - 1;
    if (index >= r->nameList.size()) return false;
    name = r->nameList[index];
    return true;
  }
  if (!r->idToName) return false;
  auto it = r->idToName->find(uint16_t(key));
  if (it == r->idToName->end()) return false;
  name = it->second;
  return true;
}

}  // namespace nativefile
