// The per-task handler registry. Code of every layer finds the application
// around it (part and object factories, yield, progress, error reports) through
// handlers registered under 32-bit keys. One registry exists per task, because
// the rendering library serves several client programs, each with its own
// handlers, property names and measuring context.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "win/windows.h"

namespace foundation {

// A key is (category, code): the category in the low word, the code in the high.
constexpr uint32_t MakeHandlerKey(uint16_t category, uint16_t code) {
  return (uint32_t(code) << 16) | category;
}

// Handlers are stored type-erased; each user registers and looks up one exact
// function type per key.
using TaskHandler = void (*)();

// One task's handlers and property names. It owns its id-to-name map, so it
// moves but never copies.
struct TaskRegistry {
  HTASK task = 0;
  void* measuringContext = nullptr;
  // The render context the task's symbols measure their bounds with (graphics'
  // SetTaskRenderContext keeps it here); null until the frame sets one.
  void* renderContext = nullptr;
  std::map<uint32_t, TaskHandler> handlers;
  // Names of numbered properties (filled by whoever knows them; null until then)
  // and every property name the task uses, each once.
  std::unique_ptr<std::map<uint16_t, std::string>> idToName;
  std::vector<std::string> nameList;
};

// Run by the program's start-up and exit: creates the current task's registry
// into holder, empty (the libraries register their handlers into it, the file
// readers' through RegisterDefaultFileHandlers of the drawing files), and
// destroys it again. Destroying with an empty holder only forgets the current
// task's registry.
void CreateTaskRegistry(std::unique_ptr<TaskRegistry>& holder);
void DestroyTaskRegistry(std::unique_ptr<TaskRegistry>& holder);

// The current task's registry, or null. The last task found is remembered, so
// the main task's lookups skip the search.
TaskRegistry* GetTaskRegistry();

// The handler under key in one registry; null for a null registry or an absent key.
[[nodiscard]] TaskHandler LookupRegistryKey(uint32_t key, const TaskRegistry* registry);
// The same in the current task's registry.
[[nodiscard]] TaskHandler LookupTaskHandler(uint32_t key);
// A null handler counts as not registered.
void RegisterHandler(uint32_t key, TaskHandler handler);
void RegisterTaskHandler(TaskRegistry* registry, uint32_t key, TaskHandler handler);

template <class F>
F LookupTaskHandlerAs(uint32_t key) {
  return reinterpret_cast<F>(LookupTaskHandler(key));
}
template <class F>
void RegisterHandlerAs(uint32_t key, F handler) {
  RegisterHandler(key, reinterpret_cast<TaskHandler>(handler));
}

// Property names: a named property's key is its entry in the task's name list
// (its high word is never 0). Names compare exactly, case included. Finding gives the
// key of a name, adding it at the end with create (0 when it is not there, or there is
// no registry); interning is finding with create.
[[nodiscard]] uint32_t FindPropertyName(const std::string& name, bool create);
[[nodiscard]] uint32_t InternPropertyName(const std::string& name);
// The name of a property key (named keys from the list, numbered ones from the
// id-to-name map); false when there is none.
[[nodiscard]] bool LookupTaskTable(uint32_t key, std::string& name);

}  // namespace foundation
