// The program's clipboard object: the main frame's place in the clipboard viewer chain, the
// program's registered formats with the paste table, and the renderers of the formats it put
// on the clipboard for delayed rendering. The frame windows hand the clipboard messages to the
// one object (GetClipboard); every copy and paste of the program goes through it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/statecontext.h"
#include "win/windows.h"

namespace ole {

// The producer of one clipboard format: renders its data when the clipboard asks.
class CClipboardRenderer {
 public:
  virtual ~CClipboardRenderer();
  virtual UINT GetFormat() const = 0;
  // A new shareable global block (or a GDI handle for CF_BITMAP and CF_PALETTE) that the
  // caller owns until it hands it to the clipboard; 0 on failure.
  virtual HANDLE Render() = 0;
  // Frees data this renderer produced.
  virtual void FreeData(HANDLE data);
};

// A member of the viewer chain that owns the renderers of its pending formats.
class CClipboardViewer {
 public:
  CClipboardViewer();
  virtual ~CClipboardViewer();
  CClipboardViewer(const CClipboardViewer&) = delete;
  CClipboardViewer& operator=(const CClipboardViewer&) = delete;

  virtual void LeaveChain();
  virtual HWND GetOwnerWindow() const { return m_owner; }
  // 0 for a null window; else joins the chain with it and keeps the next viewer.
  virtual int16_t JoinChain(HWND window);
  // Without force only while this program owns the clipboard: empties it; then (and always
  // with force) discards every pending renderer.
  virtual void Clear(bool force);
  virtual void DiscardRenderer(UINT format);
  // Offers the renderer's format and takes the renderer over in every case: a delayed one
  // stays pending and is placed with a null handle, any other renders now and goes. 1 when
  // the format was placed.
  virtual int16_t PutRenderer(std::unique_ptr<CClipboardRenderer> renderer, bool delay,
                              bool emptyFirst);
  // The first of the formats on the clipboard; 0 when the clipboard is empty or holds none.
  virtual int16_t GetPriorityFormat(const UINT* formats, int count, UINT& format) const;
  // The clipboard's handle of the format (rendered first when it is delayed); the handle
  // stays the clipboard's. 0 without owner window, format or clipboard.
  virtual int16_t GetData(UINT format, HANDLE& data);
  // The exit question: asked only while this program owns data on the clipboard; Yes renders
  // every delayed format, No empties the clipboard. 1 when it was asked.
  virtual int16_t OfferToKeepData(const char* question, const char* caption);
  virtual int16_t RegisterFormat(const char* name, UINT& format);
  virtual void OnChangeCbChain(HWND removed, HWND next);
  virtual void OnDrawClipboard();
  virtual void OnDestroyClipboard();
  // Answers WM_RENDERFORMAT: the clipboard is already open for the asking program.
  virtual int16_t OnRenderFormat(UINT format);
  virtual int16_t OnRenderAllFormats();

  // 0 without owner window, for a private format (512..767), or when the clipboard cannot
  // be opened, emptied (when asked) or take the handle.
  int16_t SetData(UINT format, HANDLE data, bool emptyFirst);
  int16_t FindRenderer(UINT format, CClipboardRenderer*& renderer) const;
  void DiscardAllRenderers();
  size_t PendingCount() const { return m_pending.size(); }
  HWND NextViewer() const { return m_next; }

 protected:
  HWND m_owner = 0;
  HWND m_next = 0;
  std::vector<std::unique_ptr<CClipboardRenderer>> m_pending;
};

// One format of the paste table and its display name.
struct PasteFormat {
  UINT format = 0;
  std::string name;
};

// String ids of the display names.
enum : uint16_t {
  STR_RTF_FORMAT_NAME = 25858,
  STR_TEXT_LINK_FORMAT_NAME = 25859,
  STR_IMAGE_FORMAT_NAME = 25860,
  STR_TEXT_FORMAT_NAME = 10133,
  STR_OEM_TEXT_FORMAT_NAME = 10134,
  STR_BITMAP_FORMAT_NAME = 10135,
  STR_PICTURE_FORMAT_NAME = 10136,
  STR_DIB_FORMAT_NAME = 10137,
  STR_LEAVE_DATA_QUESTION = 28718,
  STR_PROGRAM_TITLE = 120,
};

class CClipboard : public CClipboardViewer {
 public:
  // The one object: the global pointer follows its lifetime.
  CClipboard();
  ~CClipboard() override;

  // Passes the message on, then tells the listeners of the clipboard-state context once.
  void OnDrawClipboard() override;

  // Whether the clipboard holds the program's drawing data.
  int16_t HasNativeData() const;
  // Another program of the host can take the clipboard without any message reaching the
  // viewer chain: while this program does not own it and the clipboard's owner or formats
  // differ from what was last told, the listeners of the clipboard-state context are told
  // again, so that the paste items ask what it holds now. The frame calls this when the
  // program is activated and before a menu or an accelerator is used.
  void RecheckOtherOwner();

  foundation::CStateContext& StateContext() { return m_state; }
  bool ClipboardSeen() const { return m_seen; }
  const std::vector<PasteFormat>& PasteTable() const { return m_pasteTable; }
  const std::vector<UINT>& PriorityList() const { return m_priority; }

  UINT nativeFormat = 0;  // "ONX_GRAPHIC"
  UINT textFormat = 0;    // "ONX_TXT"
  UINT rtfFormat = 0;     // "Rich Text Format"
  uint16_t rtfNameId = 0;
  UINT imageFormat = 0;  // "ONX_IMAGE"
  uint16_t imageNameId = 0;
  // "FileName": the names of image files another program put on the clipboard, which Paste
  // imports; it comes before the text formats, which carry the same names as text.
  UINT fileNameFormat = 0;

 private:
  friend void RegisterClipboardFormats(CClipboard* clipboard);
  friend void DestroyPasteFormatTable(CClipboard* clipboard);
  foundation::CStateContext m_state;
  std::vector<PasteFormat> m_pasteTable;
  std::vector<UINT> m_priority;
  bool m_seen = false;
  // The clipboard's owner, format count and which of the paste formats it offered, when the
  // listeners were last told.
  struct Content {
    HWND owner = 0;
    int count = 0;
    uint32_t offered = 0;
    bool operator==(const Content&) const = default;
  };
  Content CurrentContent() const;
  Content m_told;
};

// The clipboard object; null before it is made and after it is gone.
CClipboard* GetClipboard();
// Registers the program's four formats and builds the paste table and priority list again;
// nothing for a null clipboard.
void RegisterClipboardFormats(CClipboard* clipboard);
// The paste table's entries with their names, and the priority list, freed (the program's
// exit); nothing for a null clipboard or an empty table.
void DestroyPasteFormatTable(CClipboard* clipboard);
// The state context of whether the clipboard holds drawing symbols; the clipboard object's
// own while it exists, a quiet one otherwise.
foundation::CStateContext& ClipboardStateContext();

// Loads a string of the program's string table ("" when it has none).
std::string LoadProgramString(uint16_t id);

}  // namespace ole
