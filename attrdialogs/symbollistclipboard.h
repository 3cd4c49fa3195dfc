// The symbol list on the clipboard: one delayed renderer for each of its forms (DIF, SYLK and
// text), each rendering a copy of the list as it stood when it was copied.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "attrdialogs/symbollist.h"
#include "ole/clipboard.h"

namespace attrdialogs {

class CSymbolListRenderer : public ole::CClipboardRenderer {
 public:
  explicit CSymbolListRenderer(std::shared_ptr<SymbolList> list) : m_list(std::move(list)) {}
  // A new shareable block of exactly the form's bytes; 0 when the form is empty or no memory.
  HANDLE Render() override;
  void FreeData(HANDLE data) override;

 protected:
  virtual void Write(std::string& out, SymbolList& list) const = 0;

 private:
  std::shared_ptr<SymbolList> m_list;
};

class CSymbolListTextRenderer : public CSymbolListRenderer {
 public:
  using CSymbolListRenderer::CSymbolListRenderer;
  UINT GetFormat() const override { return CF_TEXT; }

 protected:
  void Write(std::string& out, SymbolList& list) const override { WriteSymbolListText(out, list); }
};

class CSymbolListDifRenderer : public CSymbolListRenderer {
 public:
  using CSymbolListRenderer::CSymbolListRenderer;
  UINT GetFormat() const override { return CF_DIF; }

 protected:
  void Write(std::string& out, SymbolList& list) const override { WriteSymbolListDif(out, list); }
};

class CSymbolListSylkRenderer : public CSymbolListRenderer {
 public:
  using CSymbolListRenderer::CSymbolListRenderer;
  UINT GetFormat() const override { return CF_SYLK; }

 protected:
  void Write(std::string& out, SymbolList& list) const override { WriteSymbolListSylk(out, list); }
};

// Offers the list to the clipboard in the order DIF, SYLK, text (the first emptying it); the
// number of formats placed.
int16_t CopySymbolList(ole::CClipboardViewer& clipboard, const SymbolList& list);

}  // namespace attrdialogs
