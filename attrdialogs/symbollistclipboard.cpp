/*
 * Turns the copied list into clipboard data on demand: Render has the derived class write its
 * form, then moves the bytes into a global block.
 */
#include "attrdialogs/symbollistclipboard.h"

#include <cstring>

namespace attrdialogs {

HANDLE CSymbolListRenderer::Render() {
  std::string bytes;
  Write(bytes, *m_list);
  // A size above 32 bits would be cut by the DWORD cast, and the copy would overrun the block.
  if (bytes.empty() || bytes.size() > 0xFFFFFFFFu) return 0;
  const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, DWORD(bytes.size()));
  if (!block) return 0;
  void* data = GlobalLock(block);
  if (!data) {
    GlobalFree(block);
    return 0;
  }
  std::memcpy(data, bytes.data(), bytes.size());
  GlobalUnlock(block);
  return block;
}

void CSymbolListRenderer::FreeData(HANDLE data) {
  if (data) GlobalFree(HGLOBAL(data));
}

int16_t CopySymbolList(ole::CClipboardViewer& clipboard, const SymbolList& list) {
  // The three renderers share this one copy, which lives until the last of them is destroyed.
  auto copy = std::make_shared<SymbolList>(list);
  int16_t placed =
      clipboard.PutRenderer(std::make_unique<CSymbolListDifRenderer>(copy), true, true);
  placed += clipboard.PutRenderer(std::make_unique<CSymbolListSylkRenderer>(copy), true, false);
  placed += clipboard.PutRenderer(std::make_unique<CSymbolListTextRenderer>(copy), true, false);
  return placed;
}

}  // namespace attrdialogs
