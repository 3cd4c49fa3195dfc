// Dimension symbols: a measurement of the distance between two anchor points, shown as a
// dimension line with extension lines, arrows and a text holding the measured value. The
// geometry is laid out in the coordinates in which the dimension is finally drawn (the object
// transforms above it are parked while it draws), so that gaps, extensions, arrows and text
// keep their sizes whatever transforms lie above it; it is laid out again lazily when its
// inputs or those coordinates change.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "document/attributedsymbol.h"
#include "document/shape.h"
#include "foundation/units.h"
#include "geometry/matrix.h"
#include "geometry/transform.h"

namespace document {

class CMetafileSymbol;

enum : int16_t {
  DIMKIND_HORIZONTAL = 1,
  DIMKIND_VERTICAL = 2,
  DIMKIND_ALIGNED = 3,
};
enum : int16_t {
  DIMTEXT_ALIGNED_FACE_UP = 0,
  DIMTEXT_TOWARDS_SYMBOL = 1,
  DIMTEXT_HORIZONTAL = 2,
  DIMTEXT_HORIZ_VERT = 3,
  DIMTEXT_CUSTOM_ANGLE = 4,
};
enum : int16_t {
  DIMTEXT_ON_TEXT_POINT = 0,
  DIMTEXT_FORCE_LEFT = 1,
  DIMTEXT_FORCE_CENTERED = 2,
  DIMTEXT_FORCE_RIGHT = 3,
};
enum : int16_t {
  DIMTEXT_ABOVE_LINE = 0,
  DIMTEXT_ON_LINE = 1,
  DIMTEXT_BELOW_LINE = 2,
};
enum : uint16_t {
  DIMLINE_SHOW_EXTENSIONS = 0x01,
  DIMLINE_OUTSIDE_ARROWS = 0x02,
  DIMTEXT_SHOW = 0x01,
};
inline constexpr int32_t kDefaultDimExtension = 3175;
inline constexpr int32_t kDefaultDimGap = 2540;
inline constexpr int32_t kDefaultOutsideArrowLength = 12700;

// The value text of a dimension: the measurement in its unit with its precision (decimals),
// between a prefix and a suffix.
struct DimensionTextFormat {
  foundation::UnitDef unit;
  int16_t precision = 2;
  std::string prefix;
  std::string suffix;
};

class CDimensionBase : public CAttributedSymbol {
 public:
  int16_t DimKind() const { return m_dimKind; }
  // Lays the dimension out for its current placement; clears the mark. 1.
  virtual int16_t RecomputeDimension() const;
  // A picture that draws like the dimension; null when memory runs out.
  [[nodiscard]] virtual CMetafileSymbol* ConvertDimensionToPicture() const = 0;
  void MarkDimensionDirty() const { m_recompute = 1; }
  int16_t GetSymbolDirtyMark() const { return m_recompute; }
  const geometry::AffineMatrix& Placement() const { return m_placement; }

  // Lays out first when the placement changed, and draws with the object transforms parked.
  int16_t Enumerate(graphics::CRenderContext& ctx, uint32_t flags) const override;
  void CalcBounds(graphics::CRenderContext& ctx, geometry::BoundsL& out, int16_t kind,
                  uint32_t flags) const override;
  uint32_t GetCapabilities() const override { return 16; }
  uint32_t CountSymbols() const override { return 1; }

 protected:
  explicit CDimensionBase(int16_t kind);
  CDimensionBase(const CDimensionBase& source);
  void OnModified() override { m_recompute = 1; }
  // The placement is the object matrix at the last drawing: a new one marks the layout stale.
  bool TakePlacement(graphics::CRenderContext& ctx) const;

  int16_t m_dimKind;
  mutable int16_t m_recompute = 1;
  mutable geometry::AffineMatrix m_placement = geometry::kIdentityMatrix;
  // Empty except while the symbol is being drawn.
  mutable geometry::TransformList m_parked;
};

class CDimensionWithText : public CDimensionBase {
 public:
  // The interior fill and font are the text's: reading and setting them goes to it.
  const graphics::CInteriorFill* GetAttr3() const override;
  const graphics::FontRecord* GetAttr5() const override;
  void SetAttr3(const graphics::CInteriorFill* object, uint32_t flags) override;
  void SetAttr5(const graphics::FontRecord* object, uint32_t flags) override;

  // The measured length in layout coordinates.
  virtual int32_t GetMeasuredLength() const = 0;
  // The point the text moves to for a forced horizontal position.
  virtual geometry::PointL GetTextAnchor(bool flipped) const = 0;
  int16_t RecomputeDimension() const override;

  void SetTextOrientation(int16_t orientation, int16_t angle);
  void SetTextHPos(int16_t position);
  void SetTextVPos(int16_t position);
  void SetTextPosition(geometry::PointL point);
  void SetShowText(bool show);
  // Takes a reference on the text symbol (null: none).
  void SetText(CSymbol* text);
  void SetTextFormat(const DimensionTextFormat& format);

  geometry::PointL TextPos() const { return m_textPos; }
  int16_t TextOrientation() const { return m_textOrientation; }
  int16_t TextAngle() const { return m_textAngle; }
  int16_t TextHPos() const { return m_textHPos; }
  int16_t TextVPos() const { return m_textVPos; }
  bool ShowsText() const { return m_dimTextFlags & DIMTEXT_SHOW; }
  const CSymbol* Text() const { return m_text.Get(); }
  const DimensionTextFormat& TextFormat() const { return m_format; }
  // The text point in layout coordinates (the model value mapped while a layout is due).
  geometry::PointL GetTextPoint() const;
  // The formatted value of the last layout.
  const std::string& ValueText() const { return m_valueText; }
  // The text's placement: the identity moved to the text point and turned by the text angle.
  geometry::AffineMatrix TextMatrix() const;

  int16_t DrawContent(graphics::CRenderContext& ctx, uint32_t flags) const override;
  void CalcContentBounds(graphics::CRenderContext& ctx, geometry::BoundsL& out, int16_t kind,
                         uint32_t flags) const override;

 protected:
  CDimensionWithText(int16_t kind, geometry::PointL textPos, CSymbol* text, int16_t orientation,
                     int16_t angle, int16_t hpos, int16_t vpos, bool showText);
  CDimensionWithText(const CDimensionWithText& source) = default;
  // The text made private, or null.
  CSymbol* MutableText();

  geometry::PointL m_textPos;
  int16_t m_textOrientation = -1;
  mutable int16_t m_textAngle = 0;
  int16_t m_textHPos = -1;
  int16_t m_textVPos = -1;
  uint16_t m_dimTextFlags = 0;
  mutable geometry::PointL m_textPoint = {0, 0};
  foundation::SharedRef<CSymbol> m_text;
  DimensionTextFormat m_format;
  mutable std::string m_valueText;
};

// The settings record of the Dimensions dialog: every option whose bit is set in unchanged
// is left as it is.
struct DimensionSettings {
  enum : uint32_t {
    KEEP_EXTENSION = 0x0001,
    KEEP_GAP = 0x0002,
    KEEP_ARROW_LENGTH = 0x0004,
    KEEP_SHOW_TEXT = 0x0008,
    KEEP_SHOW_EXTENSIONS = 0x0010,
    KEEP_OUTSIDE_ARROWS = 0x0020,
    KEEP_ORIENTATION = 0x0040,
    KEEP_HPOS = 0x0080,
    KEEP_VPOS = 0x0100,
    KEEP_FORMAT = 0x0200,
  };
  uint32_t unchanged = 0;
  int32_t extension = kDefaultDimExtension;
  int32_t gap = kDefaultDimGap;
  int32_t outsideArrowLength = kDefaultOutsideArrowLength;
  bool showText = true;
  bool showExtensions = true;
  bool outsideArrows = false;
  int16_t orientation = DIMTEXT_ALIGNED_FACE_UP;
  int16_t angle = 0;
  int16_t hpos = DIMTEXT_ON_TEXT_POINT;
  int16_t vpos = DIMTEXT_ABOVE_LINE;
  DimensionTextFormat format;
};

class CDimensionSymbol : public CDimensionWithText {
 public:
  // What the stream builds before it reads the stored values: no text, the text shown, the
  // default lengths, extension lines and no outside arrows.
  explicit CDimensionSymbol(int16_t kind = DIMKIND_HORIZONTAL);
  CDimensionSymbol(int16_t kind, CSymbol* text, geometry::PointL anchor1, geometry::PointL anchor2,
                   geometry::PointL textPos, int16_t orientation, int16_t angle, int16_t hpos,
                   int16_t vpos, bool showText, int32_t extension = kDefaultDimExtension,
                   int32_t gap = kDefaultDimGap,
                   int32_t outsideArrowLength = kDefaultOutsideArrowLength,
                   bool showExtensions = true, bool outsideArrows = false);
  CDimensionSymbol(const CDimensionSymbol& source) = default;

  [[nodiscard]] CSymbol* Copy() const override;
  uint32_t ClassCode() const override;
  int16_t RecomputeDimension() const override;
  [[nodiscard]] CMetafileSymbol* ConvertDimensionToPicture() const override;
  // A 4.0 stream gets the picture that draws like the dimension.
  int16_t Read(stream::CDrawingStream& stream) override;
  int16_t Write(stream::CDrawingStream& stream) const override;
  int32_t GetMeasuredLength() const override;
  geometry::PointL GetTextAnchor(bool flipped) const override;
  int16_t DrawContent(graphics::CRenderContext& ctx, uint32_t flags) const override;
  void CalcContentBounds(graphics::CRenderContext& ctx, geometry::BoundsL& out, int16_t kind,
                         uint32_t flags) const override;

  void SetAnchors(geometry::PointL anchor1, geometry::PointL anchor2);
  void SetExtension(int32_t extension);
  void SetGap(int32_t gap);
  void SetOutsideArrowLength(int32_t length);
  void SetShowExtensions(bool show);
  void SetOutsideArrows(bool outside);

  // The anchors in layout coordinates (mapped from the model while a layout is due).
  geometry::PointL GetAnchor1() const;
  geometry::PointL GetAnchor2() const;
  int32_t Extension() const { return m_extension; }
  int32_t Gap() const { return m_gap; }
  int32_t OutsideArrowLength() const { return m_outsideArrowLength; }
  bool ShowsExtensions() const { return m_dimLineFlags & DIMLINE_SHOW_EXTENSIONS; }
  bool UsesOutsideArrows() const { return m_dimLineFlags & DIMLINE_OUTSIDE_ARROWS; }
  // The line shapes: extension lines 1 and 2, the dimension line and the second segment
  // (the second outside arrow or the leader to an outside text); null when missing.
  const CShape* Line(int index) const;

 private:
  void LayOut() const;

  mutable geometry::PointL m_anchor1 = {0, 0};
  mutable geometry::PointL m_anchor2 = {0, 0};
  int32_t m_extension = kDefaultDimExtension;
  int32_t m_gap = kDefaultDimGap;
  int32_t m_outsideArrowLength = kDefaultOutsideArrowLength;
  uint16_t m_dimLineFlags = DIMLINE_SHOW_EXTENSIONS;
  mutable geometry::PointL m_point1 = {0, 0};
  mutable geometry::PointL m_point2 = {0, 0};
  mutable foundation::SharedRef<CShape> m_lines[4];
};

// The dimension's text as it is drawn: a copy of the text placed by the text matrix and
// given the dimension's line style, at the tail of the list (nothing while the text is not
// shown). False when memory runs out.
bool AppendDimensionText(SharedList<CSymbol>& list, const CDimensionWithText& dimension);
// Applies every option of the Dimensions dialog that is not marked unchanged, then marks the
// dimension for layout and modified. The variant for a dimension with text alone applies the
// text's formatting.
void ApplyDimensionSettings(CDimensionSymbol& dimension, const DimensionSettings& settings);
void ApplyDimensionSettings(CDimensionWithText& dimension, const DimensionSettings& settings);
// The first anchor, the second and the text point of a dimension in layout coordinates;
// false for any other symbol.
bool DimensionSnapPoints(const CSymbol& symbol, geometry::PointL out[3]);
// Registers the three dimension classes with the class-code factory.
void RegisterDimensionClasses();

}  // namespace document
