/*
 * Keeps the program's place in the Windows clipboard viewer chain and supplies its clipboard
 * formats, at once or on demand. PutRenderer renders a producer or queues it, then places its
 * format through SetData; a format placed without data is filled later from the pending list by
 * OnRenderFormat or OnRenderAllFormats. JoinChain has to come first, because placing and fetching
 * data need the owner window it stores. CClipboard adds the registered formats, the paste priority
 * and a state context that tells listeners when the content may have changed.
 */
#include "ole/clipboard.h"

#include <algorithm>

#include "foundation/format.h"
#include "foundation/upcalls.h"
#include "foundation/waitcursor.h"
#include "win/kernel.h"
#include "win/user.h"

namespace ole {

namespace {

CClipboard* g_clipboard = nullptr;

bool IsPrivateFormat(UINT format) {
  return format >= CF_PRIVATEFIRST && format <= CF_PRIVATELAST;
}

// The clipboard opened with a window for a scope.
class COpenClipboard {
 public:
  // Closes only what it opened: while another program holds the clipboard, OpenClipboard fails,
  // IsOpen is false and the destructor does nothing.
  explicit COpenClipboard(HWND window) : m_open(OpenClipboard(window) != FALSE) {}
  ~COpenClipboard() {
    if (m_open) CloseClipboard();
  }
  COpenClipboard(const COpenClipboard&) = delete;
  COpenClipboard& operator=(const COpenClipboard&) = delete;
  bool IsOpen() const { return m_open; }

 private:
  bool m_open;
};

}  // namespace

std::string LoadProgramString(uint16_t id) {
  char text[256] = {};
  if (LoadString(foundation::GetMessageModule(), id, text, sizeof text) <= 0) return {};
  return text;
}

// --- Renderers ---------------------------------------------------------------------------

CClipboardRenderer::~CClipboardRenderer() = default;

void CClipboardRenderer::FreeData(HANDLE data) {
  if (data) GlobalFree(HGLOBAL(data));
}

// --- The viewer --------------------------------------------------------------------------

CClipboardViewer::CClipboardViewer() = default;

CClipboardViewer::~CClipboardViewer() {
  if (m_owner) LeaveChain();
  DiscardAllRenderers();
}

void CClipboardViewer::LeaveChain() {
  if (m_owner) ChangeClipboardChain(m_owner, m_next);
  m_owner = 0;
  m_next = 0;
}

int16_t CClipboardViewer::JoinChain(HWND window) {
  if (!window) return 0;
  // The owner is set before joining, because Windows can send WM_DRAWCLIPBOARD to the new viewer
  // before SetClipboardViewer returns.
  m_owner = window;
  m_next = SetClipboardViewer(window);
  return 1;
}

// Emptying comes before discarding: EmptyClipboard makes Windows send WM_DESTROYCLIPBOARD to the
// owner, and OnDestroyClipboard searches the pending list for the renderer that has to free
// private data.
void CClipboardViewer::Clear(bool force) {
  if (!force && !(m_owner && GetClipboardOwner() == m_owner)) return;
  if (m_owner) {
    COpenClipboard open(m_owner);
    if (open.IsOpen()) EmptyClipboard();
  }
  DiscardAllRenderers();
}

void CClipboardViewer::DiscardAllRenderers() {
  // First to last; a renderer's destructor may not reach back into the list.
  std::vector<std::unique_ptr<CClipboardRenderer>> gone;
  gone.swap(m_pending);
  gone.clear();
}

void CClipboardViewer::DiscardRenderer(UINT format) {
  auto it = std::find_if(m_pending.begin(), m_pending.end(),
                         [&](const auto& r) { return r->GetFormat() == format; });
  if (it != m_pending.end()) m_pending.erase(it);
}

int16_t CClipboardViewer::FindRenderer(UINT format, CClipboardRenderer*& renderer) const {
  for (const auto& r : m_pending)
    if (r->GetFormat() == format) {
      renderer = r.get();
      return 1;
    }
  return 0;
}

int16_t CClipboardViewer::SetData(UINT format, HANDLE data, bool emptyFirst) {
  if (!m_owner || IsPrivateFormat(format)) return 0;
  COpenClipboard open(m_owner);
  if (!open.IsOpen()) return 0;
  if (emptyFirst && !EmptyClipboard()) return 0;
  // SetClipboardData returns the handle it was given, so the null handle of a delayed format
  // compares equal too. On 0 the data still belongs to the caller.
  return SetClipboardData(format, data) == data ? 1 : 0;
}

int16_t CClipboardViewer::PutRenderer(std::unique_ptr<CClipboardRenderer> renderer, bool delay,
                                      bool emptyFirst) {
  if (!renderer) return 0;
  const UINT format = renderer->GetFormat();
  if (!m_owner) return 0;
  // The old renderers go before the new one is queued, or it would be discarded with them.
  if (emptyFirst) DiscardAllRenderers();
  HANDLE data = 0;
  CClipboardRenderer* pending = nullptr;
  if (delay) {
    pending = renderer.get();
    m_pending.push_back(std::move(renderer));
  } else {
    data = renderer->Render();
    if (!data) return 0;
  }
  if (SetData(format, data, emptyFirst)) return 1;
  if (pending) {
    auto it = std::find_if(m_pending.begin(), m_pending.end(),
                           [&](const auto& r) { return r.get() == pending; });
    if (it != m_pending.end()) m_pending.erase(it);
  } else {
    renderer->FreeData(data);
  }
  return 0;
}

int16_t CClipboardViewer::GetPriorityFormat(const UINT* formats, int count, UINT& format) const {
  if (!formats || count <= 0) return 0;
  const int found = GetPriorityClipboardFormat(const_cast<UINT*>(formats), count);
  if (found == 0 || found == -1) return 0;
  format = UINT(found);
  return 1;
}

int16_t CClipboardViewer::GetData(UINT format, HANDLE& data) {
  UINT found = 0;
  if (!m_owner || !GetPriorityFormat(&format, 1, found)) return 0;
  COpenClipboard open(m_owner);
  if (!open.IsOpen()) return 0;
  // For a delayed format Windows asks the owner with WM_RENDERFORMAT during this call, so
  // OnRenderFormat can run inside it. The result is 1 even when the handle comes back as 0.
  data = GetClipboardData(format);
  return 1;
}

int16_t CClipboardViewer::OfferToKeepData(const char* question, const char* caption) {
  (void)caption;  // the program's message box carries the program's title
  if (!m_owner || GetClipboardOwner() != m_owner) return 0;
  if (m_pending.empty() && CountClipboardFormats() <= 0) return 0;
  const foundation::Upcalls& calls = foundation::GetUpcalls();
  // Without a message box hook the answer is 0, which is handled like No.
  const int16_t answer =
      calls.messageBox ? calls.messageBox(question, 0, MB_YESNO | MB_ICONQUESTION, m_owner) : 0;
  if (answer == IDYES) {
    foundation::CWaitCursorScope wait;
    OnRenderAllFormats();
  } else {
    Clear(false);
  }
  return 1;
}

int16_t CClipboardViewer::RegisterFormat(const char* name, UINT& format) {
  format = RegisterClipboardFormat(name);
  return format != 0;
}

// In a chain of this viewer, B and C, the removal of B arrives as (B, C) and m_next becomes C. Any
// other removal is passed along, so that the viewer standing before the removed one can relink.
void CClipboardViewer::OnChangeCbChain(HWND removed, HWND next) {
  if (removed == m_next)
    m_next = next;
  else if (m_next)
    SendMessage(m_next, WM_CHANGECBCHAIN, WPARAM(removed), MAKELPARAM(next, 0));
}

void CClipboardViewer::OnDrawClipboard() {
  if (m_next) SendMessage(m_next, WM_DRAWCLIPBOARD, 0, 0);
}

void CClipboardViewer::OnDestroyClipboard() {
  // Only the private range is the program's to free; the clipboard is open for the message.
  for (UINT format = EnumClipboardFormats(0); format; format = EnumClipboardFormats(format)) {
    if (!IsPrivateFormat(format)) continue;
    HANDLE data = GetClipboardData(format);
    if (!data) continue;
    CClipboardRenderer* renderer = nullptr;
    if (FindRenderer(format, renderer))
      renderer->FreeData(data);
    else
      GlobalFree(HGLOBAL(data));
  }
}

// The clipboard must not be opened here, as the asking program has it open. The renderer stays
// pending; the handle passes to the clipboard and is freed here only when refused.
int16_t CClipboardViewer::OnRenderFormat(UINT format) {
  CClipboardRenderer* renderer = nullptr;
  if (!m_owner || !FindRenderer(format, renderer)) return 0;
  HANDLE data = renderer->Render();
  if (!data) return 0;
  if (SetClipboardData(renderer->GetFormat(), data) != data) {
    renderer->FreeData(data);
    return 0;
  }
  return 1;
}

// Unlike OnRenderFormat, this has to open the clipboard itself. A renderer that fails is skipped,
// so 1 says only that the clipboard could be opened.
int16_t CClipboardViewer::OnRenderAllFormats() {
  if (!m_owner) return 0;
  COpenClipboard open(m_owner);
  if (!open.IsOpen()) return 0;
  for (const auto& renderer : m_pending) {
    HANDLE data = renderer->Render();
    if (data && SetClipboardData(renderer->GetFormat(), data) != data) renderer->FreeData(data);
  }
  return 1;
}

// --- The clipboard object ----------------------------------------------------------------

CClipboard::CClipboard() {
  g_clipboard = this;
}

CClipboard::~CClipboard() {
  if (g_clipboard == this) g_clipboard = nullptr;
}

void CClipboard::OnDrawClipboard() {
  CClipboardViewer::OnDrawClipboard();
  auto batch = m_state.BeginBatch();
  if (!m_seen) {
    m_seen = true;
    m_state.NotifyChange(nullptr);
  }
  m_state.NotifyChange(nullptr);
  m_state.EndBatch(batch, nullptr);
  // Taken after the listeners were told, as the state RecheckOtherOwner compares with later.
  m_told = CurrentContent();
}

int16_t CClipboard::HasNativeData() const {
  UINT found = 0;
  return nativeFormat && GetPriorityFormat(&nativeFormat, 1, found);
}

CClipboard::Content CClipboard::CurrentContent() const {
  Content c;
  c.owner = GetClipboardOwner();
  c.count = CountClipboardFormats();
  // Bit i stands for entry i of the priority list and bit 31 for the native format, hence the
  // limit of 31 entries. In the list RegisterClipboardFormats builds, the file names at index 1
  // add 2, and native data adds 0x80000000. A format of 0 was not registered and is skipped.
  for (size_t i = 0; i < m_priority.size() && i < 31; ++i)
    if (m_priority[i] && IsClipboardFormatAvailable(m_priority[i])) c.offered |= 1u << i;
  if (nativeFormat && IsClipboardFormatAvailable(nativeFormat)) c.offered |= 1u << 31;
  return c;
}

void CClipboard::RecheckOtherOwner() {
  if (!m_owner || !m_seen || GetClipboardOwner() == m_owner) return;
  const Content now = CurrentContent();
  if (now == m_told) return;
  // Stored before the listeners run, so a call back into this method finds nothing new and does
  // not notify again.
  m_told = now;
  m_state.NotifyChange(nullptr);
}

CClipboard* GetClipboard() {
  return g_clipboard;
}

void DestroyPasteFormatTable(CClipboard* clipboard) {
  if (!clipboard) return;
  std::vector<PasteFormat>().swap(clipboard->m_pasteTable);
  std::vector<UINT>().swap(clipboard->m_priority);
}

void RegisterClipboardFormats(CClipboard* clipboard) {
  if (!clipboard) return;
  CClipboard& c = *clipboard;
  c.RegisterFormat("ONX_GRAPHIC", c.nativeFormat);
  c.RegisterFormat("ONX_TXT", c.textFormat);
  c.rtfNameId = c.RegisterFormat("Rich Text Format", c.rtfFormat) ? STR_RTF_FORMAT_NAME : 0;
  c.imageNameId = c.RegisterFormat("ONX_IMAGE", c.imageFormat) ? STR_IMAGE_FORMAT_NAME : 0;
  const PasteFormat table[] = {
      {c.imageFormat, LoadProgramString(c.imageNameId)},
      {c.rtfFormat, LoadProgramString(c.rtfNameId)},
      {CF_TEXT, LoadProgramString(STR_TEXT_FORMAT_NAME)},
      {CF_OEMTEXT, LoadProgramString(STR_OEM_TEXT_FORMAT_NAME)},
      {CF_METAFILEPICT, LoadProgramString(STR_PICTURE_FORMAT_NAME)},
      {CF_DIB, LoadProgramString(STR_DIB_FORMAT_NAME)},
      {CF_BITMAP, LoadProgramString(STR_BITMAP_FORMAT_NAME)},
  };
  c.m_pasteTable.assign(std::begin(table), std::end(table));
  c.m_priority.clear();
  c.RegisterFormat("FileName", c.fileNameFormat);
  c.m_priority.push_back(c.imageFormat);
  c.m_priority.push_back(c.fileNameFormat);
  // The image format already leads the list and is left out here. With everything registered the
  // order is image, file names, rich text, CF_TEXT, CF_OEMTEXT, CF_METAFILEPICT, CF_DIB,
  // CF_BITMAP.
  for (const PasteFormat& entry : c.m_pasteTable)
    if (entry.format != c.imageFormat) c.m_priority.push_back(entry.format);
}

// The result depends on when it is asked for: a reference taken before the clipboard object exists
// stays with the quiet context and hears nothing from the object made later.
foundation::CStateContext& ClipboardStateContext() {
  if (g_clipboard) return g_clipboard->StateContext();
  static foundation::CStateContext quiet;
  return quiet;
}

}  // namespace ole
