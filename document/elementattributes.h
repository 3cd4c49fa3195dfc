// Pushing an element's attributes into a render context before its content is measured or
// drawn, and putting back what they replaced afterwards. The context's current attributes
// thereby form a stack that follows the element tree.
//
// The walk flags' low byte carries the attribute locks in force (the low-byte layout of the
// override word); an element is bound by an incoming lock unless its own low-byte bit
// refuses it, and adds the locks of its high byte for its content. A fill whose two aspects
// are locked apart is merged: with the colour aspect locked the element's fill is painted in
// the locked fill's colours, with the other aspect locked the locked fill is painted in the
// element's colours. The merged object is temporary and lives in the save record.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "document/drawelement.h"
#include "document/walkflags.h"
#include "graphics/rendercontext.h"

namespace document {

// What an element's attributes replaced in the context, for the restore.
class AttributeSaveRecord {
 public:
  AttributeSaveRecord() = default;
  AttributeSaveRecord(const AttributeSaveRecord&) = delete;
  AttributeSaveRecord& operator=(const AttributeSaveRecord&) = delete;
  ~AttributeSaveRecord() = default;

 private:
  friend uint32_t ApplyElementAttributes(graphics::CRenderContext& ctx, uint32_t flags,
                                         uint32_t attrWord, AttributeSaveRecord& save,
                                         const CDrawElement& element);
  friend void RestoreElementAttributes(AttributeSaveRecord& save, graphics::CRenderContext& ctx);

  // Declared before the saver, so that the context lets go of them before they are freed.
  std::unique_ptr<graphics::CLineFill> m_mergedLine;
  std::unique_ptr<graphics::CInteriorFill> m_mergedFill;
  std::optional<graphics::CRenderContext::AttributeSaver> m_saver;
  graphics::FontRecord m_font;
  bool m_fontSaved = false;
};

// Applies the five attributes of element (read slot 5 first, slot 1 last) under the incoming
// walk flags and the element's attribute word (auxiliary word low, override word high);
// returns the walk flags for the element's content. A save record serves one element and is
// restored before it is used again.
[[nodiscard]] uint32_t ApplyElementAttributes(graphics::CRenderContext& ctx, uint32_t flags,
                                              uint32_t attrWord, AttributeSaveRecord& save,
                                              const CDrawElement& element);
// Puts back what the apply step replaced and frees the merged objects; nothing when nothing
// was applied.
void RestoreElementAttributes(AttributeSaveRecord& save, graphics::CRenderContext& ctx);

// The walk flags an element's content sees: the incoming flags without their locks, the
// locks in force for the element and the element's own locks.
constexpr uint32_t ContentWalkFlags(uint32_t flags, uint16_t overrides) {
  const uint32_t inForce = flags & WALK_LOCK_MASK & ~uint32_t{overrides};
  return (flags & ~uint32_t{WALK_LOCK_MASK}) | inForce | ((overrides >> 8) & WALK_LOCK_MASK);
}

// An element's attributes in force for a scope.
class CElementAttributeScope {
 public:
  CElementAttributeScope(graphics::CRenderContext& ctx, uint32_t flags, uint32_t attrWord,
                         const CDrawElement& element)
      : m_ctx(ctx), m_flags(ApplyElementAttributes(ctx, flags, attrWord, m_save, element)) {}
  ~CElementAttributeScope() { RestoreElementAttributes(m_save, m_ctx); }
  CElementAttributeScope(const CElementAttributeScope&) = delete;
  CElementAttributeScope& operator=(const CElementAttributeScope&) = delete;

  uint32_t ContentFlags() const { return m_flags; }

 private:
  graphics::CRenderContext& m_ctx;
  AttributeSaveRecord m_save;
  uint32_t m_flags;
};

// A fill merged for a partial lock: with colourLocked the element's own object in the locked
// one's colours, else the locked object in the element's colours. Null when memory runs out.
std::unique_ptr<graphics::CLineFill> MergeLineFill(const graphics::CLineFill& own,
                                                   const graphics::CLineFill& locked,
                                                   bool colourLocked);
std::unique_ptr<graphics::CInteriorFill> MergeInteriorFill(const graphics::CInteriorFill& own,
                                                           const graphics::CInteriorFill& locked,
                                                           bool colourLocked);

}  // namespace document
