/*
 * Keeps one registry per task and answers handler and property-name lookups for the calling task.
 * Creation enters the registry in a map of plain pointers while the holder keeps ownership, so
 * destruction has to clear the map entry and the cached pointer as well. GetTaskRegistry puts a
 * one-entry cache in front of the map, and the functions that take no registry argument reach
 * theirs through it.
 */
#include "foundation/taskregistry.h"

#include "foundation/alloc.h"

namespace foundation {
namespace {

// Every task's registry, by task; the registries belong to their holders.
std::map<HTASK, TaskRegistry*>& TaskMap() {
  static std::map<HTASK, TaskRegistry*> map;
  return map;
}

struct LookupCache {
  HTASK task = 0;
  TaskRegistry* registry = nullptr;
};

LookupCache& Cache() {
  static LookupCache cache;
  return cache;
}

// Forgets the cached lookup when it holds the registry, then frees the registry with its
// handlers and property names.
void ReleaseTaskRegistry(std::unique_ptr<TaskRegistry>& holder) {
  // The cache is emptied before the free, since GetTaskRegistry returns a cached pointer without
  // looking at the map.
  if (Cache().registry == holder.get()) Cache() = LookupCache();
  holder.reset();
}

}  // namespace

void CreateTaskRegistry(std::unique_ptr<TaskRegistry>& holder) {
  holder = TryNew<TaskRegistry>();
  if (!holder) return;
  holder->task = GetCurrentTask();
  TaskMap()[holder->task] = holder.get();
}

void DestroyTaskRegistry(std::unique_ptr<TaskRegistry>& holder) {
  HTASK task = GetCurrentTask();
  auto& map = TaskMap();
  auto it = map.find(task);
  // With a filled holder the entry goes only if it points to that same registry; another one
  // entered for this task stays findable.
  if (it != map.end() && (!holder || it->second == holder.get())) map.erase(it);
  if (holder) {
    ReleaseTaskRegistry(holder);
  } else if (Cache().task == task) {
    Cache() = LookupCache();
  }
}

TaskRegistry* GetTaskRegistry() {
  HTASK task = GetCurrentTask();
  LookupCache& cache = Cache();
  if (cache.registry && cache.task == task) return cache.registry;
  auto& map = TaskMap();
  auto it = map.find(task);
  // A miss is not cached, so a registry created later for this task is found by the next call.
  if (it == map.end()) return nullptr;
  cache.task = task;
  cache.registry = it->second;
  return it->second;
}

TaskHandler LookupRegistryKey(uint32_t key, const TaskRegistry* registry) {
  if (!registry) return nullptr;
  auto it = registry->handlers.find(key);
  return it == registry->handlers.end() ? nullptr : it->second;
}

TaskHandler LookupTaskHandler(uint32_t key) {
  return LookupRegistryKey(key, GetTaskRegistry());
}

void RegisterHandler(uint32_t key, TaskHandler handler) {
  if (TaskRegistry* r = GetTaskRegistry()) RegisterTaskHandler(r, key, handler);
}

void RegisterTaskHandler(TaskRegistry* registry, uint32_t key, TaskHandler handler) {
  if (!registry) return;
  if (handler)
    registry->handlers[key] = handler;
  else
    registry->handlers.erase(key);
}

uint32_t FindPropertyName(const std::string& name, bool create) {
  TaskRegistry* r = GetTaskRegistry();
  if (!r) return 0;
  for (size_t i = 0; i < r->nameList.size(); ++i)
    if (r->nameList[i] == name) return uint32_t(i + 1) << 16;
  // A key holds the name's position plus one in its high word: the third name gives 0x00030000.
  // The list stops at 0xFFFF names because the next number, 0x10000, would be shifted out of 32
  // bits and leave 0, the answer for "not found".
  if (!create || r->nameList.size() >= 0xFFFF) return 0;
  if (!TryAppend(r->nameList, name)) return 0;
  return uint32_t(r->nameList.size()) << 16;
}

uint32_t InternPropertyName(const std::string& name) {
  return FindPropertyName(name, true);
}

bool LookupTaskTable(uint32_t key, std::string& name) {
  TaskRegistry* r = GetTaskRegistry();
  if (!r) return false;
  if (key >> 16) {
    // Undoes the plus one of FindPropertyName: key 0x00030000 gives 3, so index 2.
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

}  // namespace foundation
