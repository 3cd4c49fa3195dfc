// The symbol base: everything that can stand on a layer. A symbol is shared data (layers,
// the selection, undo records, the clipboard and copies hold it by count) and a drawing
// element (one walk draws, measures and hit-tests pages, layers and symbols alike). The base
// keeps what every symbol has: its type, property list, transform (from the symbol's own
// coordinates to its parent's), pivot offset, two cached rectangles with their stale bits
// (the bounds of the geometry alone and the outer bounds with line widths and ends, both in
// the parent's coordinates), the symbols linked with it, and the attribute override word.
//
// Cached rectangles are computed on demand. Moves and axis-aligned scalings map valid
// rectangles in place; rotations, skews, mesh warps and changes of content mark them stale
// (MarkModified). Every operation that changes a symbol keeps its cache right itself, so
// making a reference private (SharedRef::Mutable) leaves the cache alone.
#pragma once

#include <cstdint>
#include <memory>

#include "document/drawelement.h"
#include "document/sharedlist.h"
#include "document/walkflags.h"
#include "foundation/alloc.h"
#include "foundation/sharedobject.h"
#include "geometry/bounds.h"
#include "geometry/matrix.h"
#include "geometry/transform.h"

namespace graphics {
class CRenderContext;
}
namespace stream {
class CDrawingStream;
}

namespace document {

// The symbol type codes.
enum : uint16_t {
  SYMTYPE_SHAPE = 0,      // an object of a class the program cannot interpret, kept raw
  SYMTYPE_GROUP = 1,      // a shared shape, single or compound
  SYMTYPE_TEXT = 2,       // a shared text block
  SYMTYPE_BITMAP = 3,     // an image
  SYMTYPE_OLE = 4,        // an OLE item with its presentation
  SYMTYPE_METAFILE = 5,   // a picture: a list of child symbols
  SYMTYPE_SCENE3D = 6,    // the rendering library's 3D scene symbol; never made here
  SYMTYPE_DIMENSION = 7,  // dimension lines
};

// The bits of Flags().
enum : uint16_t {
  SYMFLAG_SHAPE_BOUNDS_STALE = 0x01,
  SYMFLAG_BOUNDS_STALE = 0x02,
  SYMFLAG_HAS_LINKS = 0x04,
};

// The kinds of CalcBounds: the geometry alone, or the outer bounds.
enum : int16_t {
  BOUNDS_SHAPE = 0,
  BOUNDS_OUTER = 1,
};

struct SymbolStreamAccess;

class CSymbol : public foundation::CSharedObject, public CDrawElement {
 public:
  using LinkList = SharedList<CSymbol>;
  using ChildCallback = int16_t (*)(const CSymbol* child, int16_t a, int16_t b);

  ~CSymbol() override;
  CSymbol& operator=(const CSymbol&) = delete;

  // The operations, in their order (the destructor comes first).
  // The symbol itself while it has links (linked symbols are changed in place, so that
  // every holder sees the symbol they point at), else a Copy.
  [[nodiscard]] CSharedObject* Clone() const override;
  // The bounds of the class's content under the context's current transform and
  // attributes, in world units: kind BOUNDS_SHAPE the geometry alone, BOUNDS_OUTER with line
  // widths and ends. Empty when there is nothing to measure.
  virtual void CalcContentBounds(graphics::CRenderContext& ctx, geometry::BoundsL& out,
                                 int16_t kind, uint32_t flags) const = 0;
  // The content's bounds with the symbol's transform pushed and its attributes applied.
  virtual void CalcBounds(graphics::CRenderContext& ctx, geometry::BoundsL& out, int16_t kind,
                          uint32_t flags) const;
  // Draws the class's content; 0 stops the walk. The base draws nothing.
  virtual int16_t DrawContent(graphics::CRenderContext& ctx, uint32_t flags) const;
  // A new object of the same class made by its copy constructor; null when memory runs out.
  [[nodiscard]] virtual CSymbol* Copy() const = 0;
  // The symbol's record in the drawing stream. The base reads and writes nothing and fails,
  // so that no class claims to have saved data it cannot write.
  virtual int16_t Read(stream::CDrawingStream& stream);
  // Bit 0 of shown becomes property 2 (shown); 1.
  virtual int16_t SetShown(int16_t shown);
  virtual int16_t Write(stream::CDrawingStream& stream) const;
  // The restriction bits the edit state ORs over the selection; the base has none.
  virtual uint32_t GetCapabilities() const { return 0; }
  // The symbols this one stands for, itself included.
  virtual uint32_t CountSymbols() const { return 1; }
  // The names the document model's callers read the three operations above by: the class's
  // own bounds, its type code (the restriction bits; 0 for the base) and its item count.
  void CalcOwnBounds(graphics::CRenderContext& ctx, geometry::BoundsL& out, int16_t kind,
                     uint32_t flags) const {
    CalcContentBounds(ctx, out, kind, flags);
  }
  uint32_t GetTypeCode() const { return GetCapabilities(); }
  uint32_t GetItemCount() const { return CountSymbols(); }
  virtual const geometry::TransformRecord& GetTransform() const { return m_transform; }
  // No translation, an identity linear part and no mesh warps.
  virtual bool IsUntransformed() const;
  // Appends a transform (applied after the symbol's own).
  virtual void Transform(const geometry::TransformRecord& record);
  // Keeps the geometry and drops the transform.
  virtual void ResetTransform();
  // Drops the transform after the caller built it into the geometry: the symbol looks the
  // same, so rectangles that were valid stay as they were.
  virtual void CommitTransform();
  // Tenths of a degree about the centre; above 1800 counts as the angle less 3600.
  virtual void Rotate(geometry::PointD centre, int16_t angle);
  virtual void Scale(geometry::PointD centre, double sx, double sy);
  virtual void SetTransform(const geometry::TransformRecord& record);
  // Sets the matrix translation to the point.
  virtual void MoveTo(geometry::PointD point);
  virtual void MoveToL(geometry::PointL point);
  // Tenths of a degree (as Rotate) about the centre; a non-zero axis shears along x (x moves
  // with y), zero along y.
  virtual void Shear(geometry::PointD centre, int16_t angle, uint16_t axis);
  // Adds the vector to the matrix translation.
  virtual void Offset(geometry::PointD vector);
  virtual void OffsetL(geometry::PointL vector);

  // The element walk: pushes the transform and attributes and draws the content.
  int16_t Enumerate(graphics::CRenderContext& ctx, uint32_t flags) const override;

  // The class code under which the stream stores the class; 0 for none of its own.
  virtual uint32_t ClassCode() const = 0;
  // Whether a copy made by the copy constructor holds all that the source holds (a list that
  // ran out of memory while copied holds only its first part).
  virtual bool IsWholeCopyOf(const CSymbol& source) const {
    return GetChildCount() == source.GetChildCount();
  }

  uint16_t Type() const { return m_type; }
  uint16_t Flags() const { return m_flags; }
  geometry::PointL PivotOffset() const { return m_pivotOffset; }
  void SetPivotOffset(geometry::PointL offset) { m_pivotOffset = offset; }
  uint16_t AuxWord() const { return m_auxWord; }
  uint16_t AttrOverrides() const { return m_attrOverrides; }
  void SetAuxWord(uint16_t word) { m_auxWord = word; }
  void SetAttrOverrides(uint16_t overrides) { m_attrOverrides = overrides; }
  uint32_t AttributeWord() const { return MakeAttributeWord(m_auxWord, m_attrOverrides); }

  // The cached rectangles, computed first when stale (flags in the low word: WALK_BOUNDS for
  // the plain bounds). Measured on the task's render context when it is idle, otherwise on a
  // temporary context on the desktop window.
  const geometry::BoundsL& GetBounds(uint32_t flags = WALK_BOUNDS) const;
  const geometry::BoundsL& GetShapeBounds(uint32_t flags = WALK_BOUNDS) const;
  // Both rectangles stale; ends every change.
  void MarkModified();
  void UpdateHasChildrenFlag();
  // Sets the links flag as a caller decided (UpdateLinkFlag: only links that count).
  void SetLinksFlag(bool on);

  // Links (symbols linked with this one; links are made in pairs, one AddChild on each).
  uint16_t GetChildCount() const;
  // Null (nothing changed) for a null symbol, one already linked, or no memory; else the new
  // position. The links flag is the caller's to update.
  LinkList::Position AddChild(CSymbol* other);
  // False when other is not linked. The last link removed takes the list with it.
  bool RemoveChild(const CSymbol* other);
  // The linked symbol at which the callback answered 0, or null.
  const CSymbol* ForEachChild(ChildCallback callback, int16_t a, int16_t b) const;
  const LinkList* Links() const { return m_links.get(); }

 protected:
  explicit CSymbol(uint16_t type);
  CSymbol(const CSymbol& source);

  // The override word after a setter of the slots in mask.
  void TakeOverrides(uint16_t mask, uint32_t flags) {
    m_attrOverrides = TakeOverrideBits(m_attrOverrides, mask, flags);
  }
  // A class's own part of MarkModified (a dimension recomputes its layout).
  virtual void OnModified() {}
  // Maps each valid rectangle through the matrix, or moves it by the vector.
  void MapValidRects(const geometry::AffineMatrix& m);
  void MoveValidRects(geometry::PointL vector);

 private:
  // The stream's readers restore what a file holds (transform, cached rectangles, flags,
  // links) past the setters, which would stale or recompute them.
  friend struct SymbolStreamAccess;

  const geometry::BoundsL& BoundsOfKind(int16_t kind, uint32_t flags) const;

  uint16_t m_type;
  geometry::TransformRecord m_transform;
  geometry::PointL m_pivotOffset = {0, 0};
  // The cache: computed by const requests.
  mutable geometry::BoundsL m_shapeBounds = geometry::kEmptyBounds;
  mutable geometry::BoundsL m_bounds = geometry::kEmptyBounds;
  mutable uint16_t m_flags = 0;
  std::unique_ptr<LinkList> m_links;
  uint16_t m_auxWord = 0;
  uint16_t m_attrOverrides = 0;
};

// A copy of the symbol made by the copy constructor of its class; null when memory runs out,
// also part way.
template <class T>
[[nodiscard]] CSymbol* CopySymbol(const T& source) {
  std::unique_ptr<T> copy = foundation::TryNew<T>(source);
  if (!copy || !copy->IsWholeCopyOf(source)) return nullptr;
  return copy.release();
}

// The type of a symbol; 0 for null.
inline uint16_t GetSymbolType(const CSymbol* symbol) {
  return symbol ? symbol->Type() : 0;
}

}  // namespace document
