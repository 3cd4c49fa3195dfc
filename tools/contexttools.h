// The context tool group: one tool that picks the editing tool for what is selected. Its
// members are asked in table order whether they can be chosen now, and the first that can is
// chosen: a text symbol is edited with the text tool, a warped symbol with the warp tool, a
// bitmap symbol goes to the bitmap editor, and while the warp tool (or the group of the
// reshape tools) is current the group leads on to Rotate and Skew. The view's double click
// chooses through the group.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/tool.h"
#include "tools/toolboxentries.h"

namespace document {
class CSymbol;
}

namespace tools {

// The one selected symbol of the active view's selection; null without a view, without a
// selection or with several selected.
const document::CSymbol* SingleSelectedSymbol();

// A member of a context tool group: chosen, it binds itself to the active view, becomes the
// program's current tool and makes its target (null: the view's default tool) the view's tool.
class CContextEntryTool : public CStandInTool {
 public:
  using CStandInTool::CStandInTool;
  // The choice in the view of the window (the active view for 0).
  virtual void Choose(HWND window);
  // Chosen when the view makes the entry its tool.
  void Activate(HWND window) override { Choose(window); }
};

// One entry of the member table; number 0 ends a table.
struct ContextToolMember {
  int16_t number = 0;
  framework::CToolBase* tool = nullptr;
};

class CContextToolGroup : public CContextEntryTool {
 public:
  CContextToolGroup() = default;
  // The members, in the order they are asked; the table may end with a 0 entry.
  void SetMembers(std::vector<ContextToolMember> members);
  const std::vector<ContextToolMember>& Members() const { return m_members; }

  // True when some member can be chosen. Every member is asked (the rotate switches keep
  // what they answer while the group is current).
  int16_t IsAvailable() const override;
  // True when the group or any member is the current tool.
  int16_t IsCurrent() const override;
  // Binds the group to the view and makes it current, then chooses the first member that
  // can be chosen (unless it is current already); with none, the view goes back to its
  // default tool.
  void Choose(HWND window) override;
  // The index of the member chosen last; -1 when none could be.
  int16_t ChosenIndex() const { return m_chosen; }

 private:
  std::vector<ContextToolMember> m_members;
  int16_t m_chosen = -1;
};

// The text entry: current while the view's tool is the text tool and that tool is current;
// enabled with one selected symbol holding a text block while the text tool is enabled.
class CEditTextTool : public CContextEntryTool {
 public:
  explicit CEditTextTool(framework::CToolBase* textTool) : CContextEntryTool(textTool) {}
  int16_t IsCurrent() const override;
  int16_t IsAvailable() const override;
};

// The bitmap entry: enabled with one selected bitmap symbol that has image data; chosen, the
// view goes back to its default tool and the bitmap editor's command object is executed.
class CEditBitmapTool : public CContextEntryTool {
 public:
  // commandId: the id the command object hears (the Edit Bitmap command's).
  CEditBitmapTool(framework::CEventTarget* editorCommand, uint16_t commandId)
      : m_command(editorCommand), m_commandId(commandId) {}
  int16_t IsAvailable() const override;
  void Choose(HWND window) override;

 private:
  framework::CEventTarget* m_command;
  uint16_t m_commandId;
};

// The warp entry: enabled with one selected symbol whose transform carries a warp, while the
// warp tool is enabled; chosen, the warp tool becomes the view's tool.
// The group entry: available with one selected picture that may be opened, or with nothing
// selected inside an opened one; chosen, it opens the picture for editing its members, or
// leaves one level, and the view returns to its default tool.
class CGroupEditTool : public CContextEntryTool {
 public:
  CGroupEditTool() = default;
  int16_t IsAvailable() const override;
  void Choose(HWND window) override;
};

class CEditWarpTool : public CContextEntryTool {
 public:
  explicit CEditWarpTool(framework::CToolBase* warpTool) : CContextEntryTool(warpTool) {}
  int16_t IsAvailable() const override;
};

// The rotate switch: enabled while the watched tool is current; while the group is the
// current tool it repeats the answer it gave last (false at first). Chosen, the rotate and
// skew tool becomes the view's tool.
class CRotateSwitchTool : public CContextEntryTool {
 public:
  CRotateSwitchTool(const framework::CToolBase* group, const framework::CToolBase* watched,
                    framework::CToolBase* rotateTool)
      : CContextEntryTool(rotateTool), m_group(group), m_watched(watched) {}
  int16_t IsAvailable() const override { return RotateSwitchEnabled(); }
  int16_t RotateSwitchEnabled() const;

 private:
  mutable int16_t m_cached = 0;
  const framework::CToolBase* m_group;
  const framework::CToolBase* m_watched;
};

}  // namespace tools
