// The renderers of the formats a Copy offers, and Copy itself. A selection renderer holds its
// own list of the copied symbols (texts cloned where the format needs the text as it was, the
// rest shared and copied on write), so later edits of the drawing change nothing it renders.
#pragma once

#include <cstdint>
#include <string>

#include "ole/clipboard.h"
#include "ole/selectiondata.h"

namespace ole {

class CSelectionRenderer : public CClipboardRenderer {
 public:
  // A copy of the list; with cloneTexts every text symbol is a clone of its own.
  CSelectionRenderer(const SymbolList& symbols, bool cloneTexts);
  const SymbolList& Symbols() const { return m_symbols; }
  bool IsValid() const { return m_valid; }

 protected:
  SymbolList m_symbols;
  bool m_valid = true;
};

class CNativeRenderer : public CSelectionRenderer {
 public:
  explicit CNativeRenderer(const SymbolList& symbols) : CSelectionRenderer(symbols, true) {}
  UINT GetFormat() const override;
  HANDLE Render() override;
};

class COleNativeRenderer : public CSelectionRenderer {
 public:
  explicit COleNativeRenderer(const SymbolList& symbols) : CSelectionRenderer(symbols, false) {}
  UINT GetFormat() const override;
  HANDLE Render() override;
};

class COwnerLinkRenderer : public CSelectionRenderer {
 public:
  explicit COwnerLinkRenderer(const SymbolList& symbols) : CSelectionRenderer(symbols, false) {}
  UINT GetFormat() const override;
  HANDLE Render() override;
};

class CObjectLinkRenderer : public CSelectionRenderer {
 public:
  // The active drawing's path and page; invalid without an active drawing with a name.
  explicit CObjectLinkRenderer(const SymbolList& symbols);
  // The link named directly (the class is the program's).
  CObjectLinkRenderer(const SymbolList& symbols, const std::string& document, int32_t page);
  UINT GetFormat() const override;
  HANDLE Render() override;

 private:
  std::string m_document;
  std::string m_item;
};

class CPictureRenderer : public CSelectionRenderer {
 public:
  CPictureRenderer(const SymbolList& symbols, const TargetSize& target)
      : CSelectionRenderer(symbols, true), m_target(target) {}
  UINT GetFormat() const override { return CF_METAFILEPICT; }
  HANDLE Render() override;
  // The block and the metafile in it.
  void FreeData(HANDLE data) override;

 private:
  TargetSize m_target;
};

// The scale of the active view (device units per internal unit, zoom included); 0 without.
double ActiveViewScale();

class CBitmapRenderer : public CSelectionRenderer {
 public:
  // A scale of 0 takes the active view's.
  CBitmapRenderer(const SymbolList& symbols, const TargetSize& target, double scale);
  UINT GetFormat() const override { return CF_BITMAP; }
  HANDLE Render() override;
  void FreeData(HANDLE data) override;

 protected:
  TargetSize m_target;
  double m_scale;
};

class CDibRenderer : public CBitmapRenderer {
 public:
  CDibRenderer(const SymbolList& symbols, const TargetSize& target, double scale)
      : CBitmapRenderer(symbols, target, scale) {}
  UINT GetFormat() const override { return CF_DIB; }
  HANDLE Render() override;
  void FreeData(HANDLE data) override { CClipboardRenderer::FreeData(data); }
};

// The texts of the text symbols, in list order, one line feed between two.
class CTextRenderer : public CSelectionRenderer {
 public:
  explicit CTextRenderer(const SymbolList& symbols) : CSelectionRenderer(symbols, true) {}
  UINT GetFormat() const override { return CF_TEXT; }
  HANDLE Render() override;
};

// The Rich Text of the text symbols, in list order, as one document.
class CRtfRenderer : public CSelectionRenderer {
 public:
  CRtfRenderer(const SymbolList& symbols, UINT format)
      : CSelectionRenderer(symbols, true), m_format(format) {}
  UINT GetFormat() const override { return m_format; }
  HANDLE Render() override;

 private:
  UINT m_format;
};

class CStringRenderer : public CClipboardRenderer {
 public:
  explicit CStringRenderer(std::string text) : m_text(std::move(text)) {}
  UINT GetFormat() const override { return CF_TEXT; }
  HANDLE Render() override;

 protected:
  std::string m_text;
};

// Takes ANSI text and keeps it in the OEM character set.
class COemStringRenderer : public CStringRenderer {
 public:
  explicit COemStringRenderer(const std::string& ansi);
  UINT GetFormat() const override { return CF_OEMTEXT; }
};

class CNamedStringRenderer : public CStringRenderer {
 public:
  CNamedStringRenderer(UINT format, std::string text)
      : CStringRenderer(std::move(text)), m_format(format) {}
  UINT GetFormat() const override { return m_format; }

 private:
  UINT m_format;
};

// The text editor's copied text for ONX_TXT: the block carries this process's id and a token
// that names the text while this process owns the clipboard; no address leaves the process.
class CTextLinkRenderer : public CClipboardRenderer {
 public:
  CTextLinkRenderer(UINT format, std::string styledText);
  ~CTextLinkRenderer() override;
  UINT GetFormat() const override { return m_format; }
  HANDLE Render() override;
  // The token the block carries.
  uint32_t Token() const { return m_token; }

 private:
  UINT m_format;
  uint32_t m_token;
};
// The text a block of ONX_TXT names (and its token), when it is this process's and still
// held; false else (the caller falls back to Rich Text or plain text).
bool ResolveTextLink(HGLOBAL block, std::string& styledText, uint32_t* token = nullptr);

// The plain text of a text symbol ("" for others).
std::string SymbolText(const document::CSymbol* symbol);

// Paste's reading: the symbols of the clipboard's drawing data appended to the list; 0 when
// there is none or it does not read.
int16_t ReadNativeData(CClipboard& clipboard, SymbolList& symbols);

// Copy and Cut: offers every format of the symbols (Cut with noLink: no ObjectLink); 1.
int16_t CopySelectionToClipboard(const SymbolList& symbols, bool noLink);

// The OLE 1.0 link data of the three names: each with its NUL, one more NUL, in a shareable
// block of at least 128 bytes.
HGLOBAL MakeLinkData(const std::string& className, const std::string& document,
                     const std::string& item);
inline constexpr char kOleClassName[] = "OnxInkstra";
// The item name of a link to a page: "Master Page" for -1, else "Page n".
std::string LinkItemName(int32_t page);

}  // namespace ole
