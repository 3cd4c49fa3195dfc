// The program's long-lived objects and the order in which they are built and
// destroyed. Each module owns a group of objects: its initialiser builds them in
// their order and registers one exit handler, which destroys them in the reverse
// order. The program object (app/program.h) runs the modules as one explicit list
// before the application starts, and their exit handlers from the last registered
// to the first after it ends. No object is built by a static initialiser of its
// own, whose order C++ does not fix across files.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <new>
#include <span>
#include <utility>

namespace chrome {
class CHintManager;
}

namespace app {

class CCurrentToolForwarder;
class CHintBarPane;
class CHintLineCommands;
class CHintLineWindow;
class CFlyoutDialog;
class CNewCommand;
class COpenFileDialog;
class CSaveAsFileDialog;
class CFloatingPalette;
class CSelectDialog;
class CStyleCommand;
class CViewMenuButton;

// Storage for one object of a module that is built and destroyed when the program
// says so, at an address that never changes while the storage lives. An object
// still built when the storage goes is destroyed with it.
template <class T>
class CGlobal {
 public:
  constexpr CGlobal() = default;
  CGlobal(const CGlobal&) = delete;
  CGlobal& operator=(const CGlobal&) = delete;
  ~CGlobal() { Destroy(); }

  template <class... Args>
  T& Construct(Args&&... args) {
    Destroy();
    m_object = ::new (static_cast<void*>(m_storage)) T(std::forward<Args>(args)...);
    return *m_object;
  }
  void Destroy() {
    if (!m_object) return;
    T* object = m_object;
    m_object = nullptr;
    object->~T();
  }
  // The object, null while it is not built.
  T* Get() const { return m_object; }

 private:
  alignas(T) unsigned char m_storage[sizeof(T)];
  T* m_object = nullptr;
};

// The exit handlers in the order they were registered.
class CExitTable {
 public:
  using Handler = void (*)();
  static constexpr size_t kCapacity = 224;

  // 0, or -1 when the table is full (the module's objects then stay).
  int16_t Register(Handler handler);
  // Runs the handlers from the last registered to the first and empties the table.
  void RunInReverse();
  size_t Count() const { return m_count; }

 private:
  std::array<Handler, kCapacity> m_handlers{};
  size_t m_count = 0;
};

struct ModuleInitialiser {
  uint16_t position;  // its place in the program's order of modules
  const char* name;
  void (*initialise)(CExitTable& exits);
};

// Runs the initialisers one after another, each to its end.
void RunModuleInitialisers(std::span<const ModuleInitialiser> modules, CExitTable& exits);

// app's modules, in their order.
std::span<const ModuleInitialiser> ProgramModules();
// A program object of app's modules alone, as the tests build one (the one built
// before ends first), and its end.
void ConstructGlobalObjects();
void DestroyGlobalObjects();

// The program's objects, null while they are not built. The dialogs' Help and
// end commands are reached through dialogs::GetHelpButtonCommand and
// dialogs::GetEndDialogCommand.
CCurrentToolForwarder* GetCurrentToolForwarder();
COpenFileDialog* GetOpenFileDialog();
CSaveAsFileDialog* GetSaveAsFileDialog();
// File > New, whose counter numbers the untitled drawings.
CNewCommand* GetNewCommand();
// The Select dialog of Symbol > Select.
CSelectDialog* GetSelectDialog();
class CPropertiesDialog;
CPropertiesDialog* GetPropertiesDialog();
// The floating palette of Display > Show Floating Palette.
CFloatingPalette* GetFloatingPalette();
// The View button of the toolbox pane.
CViewMenuButton* GetViewMenuButton();
// The Style menu's commands.
CStyleCommand* GetStyleCommand();
// The flyout of a flyout button of the main window.
CFlyoutDialog* GetFlyoutDialog(uint16_t buttonId);
// The hint and help manager and the hint line's two homes.
chrome::CHintManager* GetProgramHintManager();
CHintLineWindow* GetHintLineWindow();
CHintBarPane* GetHintBarPane();
CHintLineCommands* GetHintLineCommands();

}  // namespace app
