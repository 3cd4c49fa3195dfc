// Interior fills: the attribute objects that say how the inside of a closed path is
// painted (solid colour, hatch line families, a tiled image, a gradient, nothing). They
// are small value objects compared by Equals and copied by Clone; a render context either
// borrows one or owns a clone. Stream bodies are exact: GetStreamSize is the byte count
// that Write produces.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "foundation/bytestream.h"
#include "geometry/bounds.h"
#include "graphics/attribute.h"
#include "graphics/colorrecord.h"
#include "graphics/imageref.h"

namespace geometry {
struct Path;
}

namespace graphics {

class CLineFill;
class CRenderContext;

enum : uint16_t {
  FILLKIND_SYMBOL = 0,
  FILLKIND_SOLID = 2,
  FILLKIND_PATTERN = 3,
  FILLKIND_IMAGE = 4,
  FILLKIND_GRADIENT = 5,
  FILLKIND_NONE = 6,
};
// The short stream form of the invisible fill; never the kind of an object in memory.
inline constexpr uint16_t kFillCodeShortInvisible = 1;

enum : uint16_t { FILLRULE_ALTERNATE = 1, FILLRULE_WINDING = 2 };

class CInteriorFill : public CAttribute {
 public:
  // Paints the interior of a device-space path through the context; 0 only when the
  // context's abort callback asked to stop.
  virtual int16_t PaintPath(CRenderContext& ctx, const geometry::Path& path) const;
  // Paints a sample of the fill into a rectangle in device units, outlined with the line
  // fill (null: the stock black line); the context's fill and line fill are put back.
  virtual int16_t DrawSample(CRenderContext& ctx, const geometry::BoundsL& rect,
                             const CLineFill* line) const;
  // The same kind and fill rule.
  bool Equals(const CAttribute& other) const override;
  uint32_t GetStreamSize() const override { return 4; }
  // The fill rule.
  int16_t Read(foundation::ByteReader& in) override;
  int16_t Write(foundation::ByteWriter& out) const override;

  uint16_t FillRule() const { return m_fillRule; }
  void SetFillRule(uint16_t rule) { m_fillRule = rule; }

 protected:
  CInteriorFill(uint16_t kind, uint16_t fillRule)
      : CAttribute(AttrFamily::kInteriorFill, kind), m_fillRule(fillRule) {}
  CInteriorFill(const CInteriorFill&) = default;
  CInteriorFill& operator=(const CInteriorFill&) = default;

  uint16_t m_fillRule;
};

class CSolidFill : public CInteriorFill {
 public:
  explicit CSolidFill(const ColorSpec& color = ColorSpec{}, uint16_t fillRule = FILLRULE_ALTERNATE)
      : CInteriorFill(FILLKIND_SOLID, fillRule), m_color(color) {}

  int16_t PaintPath(CRenderContext& ctx, const geometry::Path& path) const override;
  std::unique_ptr<CAttribute> Clone() const override;
  bool Equals(const CAttribute& other) const override;
  const ColorSpec* GetForeColor() const override { return &m_color; }
  const ColorSpec* GetBackColor() const override { return &m_color; }
  int16_t SetForeColor(const ColorSpec& color) override;
  int16_t SetBackColor(const ColorSpec& color) override;
  uint32_t GetStreamSize() const override;
  int16_t Read(foundation::ByteReader& in) override;
  int16_t Write(foundation::ByteWriter& out) const override;

 private:
  ColorSpec m_color;
};

// One family of hatch lines, 14 bytes in the stream.
struct HatchEntry {
  uint16_t style = 6;  // 6 a line family; 0 to 5 a device hatch in device pixels
  int16_t angle = 0;   // tenths of a degree
  int32_t spacing = 0;
  int16_t width = 0;  // 0 a hairline
  int16_t offset = 0;
  int16_t dash = 0;
  friend bool operator==(const HatchEntry&, const HatchEntry&) = default;
};
inline constexpr uint16_t kHatchLineFamily = 6;
inline constexpr uint32_t kHatchEntryBytes = 14;

enum : uint16_t {
  PATTERNFLAG_OPAQUE = 1,          // the shape is filled with the back colour first
  PATTERNFLAG_FOLLOWS_OBJECT = 2,  // the lines follow the object's transform
};

class CPatternFill : public CInteriorFill {
 public:
  CPatternFill();
  // One entry of the style, all its other fields 0.
  explicit CPatternFill(uint16_t style);
  CPatternFill(const HatchEntry* entries, uint16_t count, const ColorSpec& fore,
               const ColorSpec& back);
  CPatternFill(const CPatternFill& other);
  CPatternFill& operator=(const CPatternFill& other);

  // Draws the line families over the path's bounds, clipped to the path, over the back
  // colour when opaque.
  int16_t PaintPath(CRenderContext& ctx, const geometry::Path& path) const override;
  std::unique_ptr<CAttribute> Clone() const override;
  bool Equals(const CAttribute& other) const override;
  // Four line spacings span the shorter side of the sample.
  int16_t DrawSample(CRenderContext& ctx, const geometry::BoundsL& rect,
                     const CLineFill* line) const override;
  const ColorSpec* GetForeColor() const override { return &m_fore; }
  const ColorSpec* GetBackColor() const override { return &m_back; }
  int16_t SetForeColor(const ColorSpec& color) override;
  int16_t SetBackColor(const ColorSpec& color) override;
  uint32_t GetStreamSize() const override;
  int16_t Read(foundation::ByteReader& in) override;
  int16_t Write(foundation::ByteWriter& out) const override;

  // Style 6 changes nothing and returns 0; another replaces the entries by one entry.
  int16_t SetDeviceHatch(uint16_t style);
  void SetEntries(const HatchEntry* entries, uint16_t count);
  // The style all entries share; 6 without entries, for a line family or mixed styles.
  uint16_t GetDeviceHatch() const;

  uint16_t Count() const { return m_count; }
  const HatchEntry* Entries() const { return m_entries.get(); }
  uint16_t Flags() const { return m_flags; }
  void SetFlags(uint16_t flags) { m_flags = flags & 3; }
  uint16_t SpacingScale() const { return m_spacingScale; }
  uint16_t WidthScale() const { return m_widthScale; }
  // Percentages of the entries' spacings and widths (the fill dialog's Spacing and Weight).
  void SetSpacingScale(uint16_t percent) { m_spacingScale = percent; }
  void SetWidthScale(uint16_t percent) { m_widthScale = percent; }
  int32_t DefaultWidth() const { return m_defaultWidth; }

 private:
  uint16_t m_count = 0;
  std::unique_ptr<HatchEntry[]> m_entries;
  ColorSpec m_fore;
  ColorSpec m_back;
  uint16_t m_flags = PATTERNFLAG_OPAQUE | PATTERNFLAG_FOLLOWS_OBJECT;
  uint16_t m_spacingScale = 100;
  uint16_t m_widthScale = 100;
  int32_t m_defaultWidth = 352;
};

// Copies the hatch fill's entries into the buffer, as many as it holds; their number.
uint16_t CopyAttributeEntries(const CPatternFill& attribute, std::span<HatchEntry> buffer);

// A built-in pattern 0 to 40 in default black on default white; null for another n.
[[nodiscard]] std::unique_ptr<CPatternFill> NewPatternFill(int32_t n);

enum : uint16_t {
  IMAGEFLAG_FOLLOWS_OBJECT = 1,
  IMAGEFLAG_DEVICE_PATTERN = 2,
};

class CImageFill : public CInteriorFill {
 public:
  CImageFill(bool follows = true, uint16_t scale = 100, bool pattern = true);

  // Tiles the image over the path's bounds, clipped to the path; on a metafile with the
  // WMFImageFill setting 0 a grey rectangle instead.
  int16_t PaintPath(CRenderContext& ctx, const geometry::Path& path) const override;
  std::unique_ptr<CAttribute> Clone() const override;
  bool Equals(const CAttribute& other) const override;
  const ColorSpec* GetForeColor() const override;
  const ColorSpec* GetBackColor() const override;
  uint32_t GetStreamSize() const override;
  int16_t Read(foundation::ByteReader& in) override;
  int16_t Write(foundation::ByteWriter& out) const override;

  const ImageRef& Image() const { return m_image; }
  // Only references without an image body in the stream (kind 1, or empty) are read and
  // written with the fill.
  void TakeImage(ImageRef image) { m_image = std::move(image); }
  uint16_t Flags() const { return m_flags; }
  uint16_t Scale() const { return m_scale; }
  void SetScale(uint16_t percent) { m_scale = percent; }

 private:
  uint16_t m_flags;
  uint16_t m_scale;
  ImageRef m_image;
};

struct GradientStop {
  ColorSpec color;
  uint16_t position = 0;  // percent from the start colour (0) to the end colour (100)
};

// The description of a gradient: 10 leading bytes, two colours and the stops.
struct GradientSpec {
  uint16_t kind = 0;  // 0 linear, 1 elliptical, 2 square
  uint16_t reserved = 0;
  uint16_t angle = 0;
  uint8_t step = 0;
  uint8_t stopCount = 0;
  uint8_t centreX = 0;
  uint8_t centreY = 0;
  ColorSpec start;
  ColorSpec end;
  std::unique_ptr<GradientStop[]> stops;

  GradientSpec() = default;
  GradientSpec(const GradientSpec& other);
  GradientSpec& operator=(const GradientSpec& other);
};
bool EqualGradientSpecs(const GradientSpec& a, const GradientSpec& b);
// Replaces the gradient's stops by a copy of count stops; false, the gradient left without
// stops, when memory runs out.
bool SetGradientStops(GradientSpec& spec, const GradientStop* stops, uint8_t count);
uint32_t GetGradientSpecStreamSize(const GradientSpec& spec);
void WriteGradientSpec(foundation::ByteWriter& out, const GradientSpec& spec);
[[nodiscard]] bool ReadGradientSpec(foundation::ByteReader& in, GradientSpec& spec);

class CGradientFill : public CInteriorFill {
 public:
  CGradientFill() : CInteriorFill(FILLKIND_GRADIENT, FILLRULE_ALTERNATE) {}
  explicit CGradientFill(const GradientSpec& spec)
      : CInteriorFill(FILLKIND_GRADIENT, FILLRULE_ALTERNATE), m_spec(spec) {}

  // Paints the bands inside the path while the context's output flag is set.
  int16_t PaintPath(CRenderContext& ctx, const geometry::Path& path) const override;
  std::unique_ptr<CAttribute> Clone() const override;
  bool Equals(const CAttribute& other) const override;
  const ColorSpec* GetForeColor() const override { return &m_spec.start; }
  const ColorSpec* GetBackColor() const override { return &m_spec.end; }
  int16_t SetForeColor(const ColorSpec& color) override;
  int16_t SetBackColor(const ColorSpec& color) override;
  uint32_t GetStreamSize() const override;
  int16_t Read(foundation::ByteReader& in) override;
  int16_t Write(foundation::ByteWriter& out) const override;

  const GradientSpec& Spec() const { return m_spec; }
  GradientSpec& EditSpec() { return m_spec; }

 private:
  GradientSpec m_spec;
};

class CInvisibleFill : public CInteriorFill {
 public:
  explicit CInvisibleFill(uint16_t fillRule = FILLRULE_ALTERNATE)
      : CInteriorFill(FILLKIND_NONE, fillRule) {}

  int16_t PaintPath(CRenderContext&, const geometry::Path&) const override { return 1; }
  std::unique_ptr<CAttribute> Clone() const override;
  bool Equals(const CAttribute& other) const override;
  // A white box with both diagonals; the context keeps the stock white fill and black line.
  int16_t DrawSample(CRenderContext& ctx, const geometry::BoundsL& rect,
                     const CLineFill* line) const override;
  uint32_t GetStreamSize() const override;
  int16_t Read(foundation::ByteReader& in) override;
  int16_t Write(foundation::ByteWriter& out) const override;

  uint16_t Extra() const { return m_extra; }
  void SetExtra(uint16_t extra) { m_extra = extra; }

 private:
  uint16_t m_extra = 0;
};

// The two colour fields of a fill: the fore colour (a solid fill's one colour, a hatch's
// lines, a gradient's start) and the back colour (a hatch's background, a gradient's end).
enum class ColorField : uint8_t { kFirst, kSecond };
// Copies the colour into that field of a solid, hatch or gradient fill and gives 1; 0 for a
// fill of another kind, a null fill or a null colour. A solid fill has one field for both.
int16_t SetColorField(const ColorSpec* color, CInteriorFill* fill,
                      ColorField field = ColorField::kFirst);
// The address of that colour field of any attribute; null for a null attribute.
const ColorSpec* ColorFieldOf(const CAttribute* attribute, ColorField field = ColorField::kFirst);

// Reads a kind word and the body of that class (codes 1 to 6, 1 the short invisible form);
// null for a code that names no class here (the reader then fails), or on a short body.
[[nodiscard]] std::unique_ptr<CInteriorFill> ReadInteriorFill(foundation::ByteReader& in);

}  // namespace graphics
