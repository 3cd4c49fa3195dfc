// The text block of the texts that older drawings and metafiles bring: runs of characters,
// each in its own font and colour, set one after another on lines, or along a path when the
// block carries one. The text engine is not involved: the block draws through the render
// context's own text output.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "document/pathshape.h"
#include "document/textsymbol.h"
#include "foundation/sharedobject.h"
#include "graphics/colorrecord.h"
#include "graphics/fontrecord.h"

namespace nativefile {

// Bits 0-1 align horizontally (0 left, 1 centre, 2 right), bits 2-3 vertically (4 middle,
// 8 bottom, the others top).
enum : uint8_t {
  TEXTALIGN_CENTER = 1,
  TEXTALIGN_RIGHT = 2,
  TEXTALIGN_MIDDLE = 4,
  TEXTALIGN_BOTTOM = 8,
  TEXTALIGN_VERTICAL = 12,
};

struct ImportedRun {
  std::string text;
  graphics::FontRecord font;
  graphics::ColorSpec color;
  // The run begins a line of its own below the previous one.
  bool newLine = false;
  // Room added after each character, in the block's units.
  int32_t spacing = 0;
  // The advance of each byte (a character's on its first byte) in the block's units, where a
  // spacing array places the characters; empty: the font and the spacing place them.
  std::vector<int32_t> advances;
  // The characters' outlines are also stroked, in a hairline of this colour.
  bool outlined = false;
  graphics::ColorSpec outline;
};

class CImportedText : public document::CTextBlock {
 public:
  // Lines are aligned by align (TEXTALIGN_...) about the origin: horizontally each line, and
  // vertically the whole block below it (top), centred on it or above it (bottom). Along a
  // path the text starts at the path's start, middle or end, and the characters stand on the
  // path (top: the text above it), are centred on it, or hang from it (bottom).
  CImportedText(std::vector<ImportedRun> runs, uint8_t align);
  CImportedText(const CImportedText&) = default;

  [[nodiscard]] CSharedObject* Clone() const override;
  int16_t Draw(graphics::CRenderContext& ctx, uint32_t flags) const override;
  void CalcBounds(graphics::CRenderContext& ctx, geometry::BoundsL& out, int16_t kind,
                  uint32_t flags) const override;
  bool HasLayout() const override { return false; }
  bool IsFlowed() const override { return false; }
  int16_t DrawLayoutFrame(graphics::CRenderContext&) const override { return 1; }

  // The characters are set with their baselines on the path, in the block's coordinates.
  void SetPath(document::CPathShape* path) { m_path.Set(path); }
  const document::CPathShape* Path() const { return m_path.Get(); }
  const std::vector<ImportedRun>& Runs() const { return m_runs; }
  uint8_t Alignment() const { return m_align; }
  // Room added below every line but the last, in the block's units.
  int32_t LineSpacing() const { return m_lineSpacing; }
  void SetLineSpacing(int32_t spacing) { m_lineSpacing = spacing; }

 private:
  int16_t DrawLines(graphics::CRenderContext& ctx) const;
  int16_t DrawAlongPath(graphics::CRenderContext& ctx) const;

  std::vector<ImportedRun> m_runs;
  uint8_t m_align;
  int32_t m_lineSpacing = 0;
  foundation::SharedRef<document::CPathShape> m_path;
};

}  // namespace nativefile
