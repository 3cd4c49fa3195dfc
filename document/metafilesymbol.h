// The picture symbol (type 5): an ordered list of child symbols with the five attribute
// slots; its clipped form; and the 3D scene pictures, whose children the rendering library
// converted from a scene that they keep as read.
#pragma once

#include <cstdint>

#include "document/attributedsymbol.h"
#include "document/shapesymbol.h"
#include "document/sharedlist.h"
#include "document/symbol.h"
#include "document/symbolclasses.h"
#include "foundation/sharedobject.h"
#include "foundation/taskregistry.h"

namespace document {

class CMetafileSymbol : public CAttributedSymbol {
 public:
  CMetafileSymbol();
  // Each symbol of the list becomes a child, in list order.
  explicit CMetafileSymbol(const SharedList<CSymbol>& symbols);
  // Shares the children; clones the attributes. Copy also gives the copy its own copies of
  // the children that hold text.
  CMetafileSymbol(const CMetafileSymbol& source);

  // A plain picture (the 3D scene pictures' copies too), holding its own copy of every
  // child that is text or contains text at any depth; null when memory runs out.
  [[nodiscard]] CSymbol* Copy() const override;
  // The union of the children's bounds; empty when no child has any.
  void CalcContentBounds(graphics::CRenderContext& ctx, geometry::BoundsL& out, int16_t kind,
                         uint32_t flags) const override;
  // The children in order.
  int16_t DrawContent(graphics::CRenderContext& ctx, uint32_t flags) const override;
  // The OR of the children's.
  uint32_t GetCapabilities() const override;
  // 1 and the sum of the children's.
  uint32_t CountSymbols() const override;
  uint32_t ClassCode() const override { return CLASSCODE_METAFILE_SYMBOL; }
  int16_t Read(stream::CDrawingStream& stream) override;
  int16_t Write(stream::CDrawingStream& stream) const override;
  bool IsWholeCopyOf(const CSymbol& source) const override;
  // Takes the objects over; a class below that changes a setter must copy through it.
  void AdoptAttributes(AttributeObjects& objects, uint32_t flags) override {
    AdoptSlotObjects(objects, flags);
  }

  const SharedList<CSymbol>& Children() const { return m_children; }
  // Appends a child (the node takes a reference) and marks the picture modified. False, and
  // nothing changed, for null, for the picture itself or a child that contains it (a
  // picture never contains itself), or when memory runs out. A child held elsewhere too is
  // shared, not copied.
  [[nodiscard]] bool AppendChild(const CSymbol* child);
  // The children to change (replace, reorder, make private); the picture is marked modified.
  SharedList<CSymbol>& EditChildren();
  // Whether a child is text, or a picture that contains text at any depth.
  bool ContainsText() const;

 protected:
  // The body after the class token, and one token of it (1 read, 0 failed, -1 not taken).
  int16_t WritePictureBody(stream::CDrawingStream& stream) const;
  int16_t ReadPictureToken(stream::CDrawingStream& stream, uint32_t token);
  // Replaces each child that holds text by its own copy; false when memory runs out.
  [[nodiscard]] bool OwnTextChildren();

 private:
  SharedList<CSymbol> m_children;
};

class CClippedMetafileSymbol : public CMetafileSymbol {
 public:
  // An empty rectangle clips nothing.
  explicit CClippedMetafileSymbol(const geometry::BoundsL& clipRect = geometry::kEmptyBounds);
  CClippedMetafileSymbol(const CClippedMetafileSymbol& source) = default;

  [[nodiscard]] CSymbol* Copy() const override;
  void CalcContentBounds(graphics::CRenderContext& ctx, geometry::BoundsL& out, int16_t kind,
                         uint32_t flags) const override;
  int16_t DrawContent(graphics::CRenderContext& ctx, uint32_t flags) const override;
  uint32_t ClassCode() const override { return CLASSCODE_CLIPPED_METAFILE_SYMBOL; }
  int16_t Read(stream::CDrawingStream& stream) override;
  int16_t Write(stream::CDrawingStream& stream) const override;

  const geometry::BoundsL& ClipRect() const { return m_clipRect; }
  void SetClipRect(const geometry::BoundsL& rect) {
    m_clipRect = rect;
    MarkModified();
  }

 private:
  geometry::BoundsL m_clipRect;
};

// A picture converted from a 3D scene: its children draw the scene, its scene data keeps the
// scene as read so that it is written back. Made by the factory of the task's registry that
// the file names; copies are plain pictures.
class CScenePicture : public CMetafileSymbol {
 public:
  explicit CScenePicture(uint32_t classCode = CLASSCODE_SCENE_PICTURE) : m_classCode(classCode) {}
  CScenePicture(const CScenePicture& source) = default;

  uint32_t ClassCode() const override { return m_classCode; }
  // The scene object (from its reference value up to and including 0xC0000051) into a
  // placeholder, which becomes the scene data; the scene's converted symbols become the
  // children. A scene that was not converted is kept as the only child, and the picture is
  // hidden. 0 only when the scene's tokens cannot be read.
  int16_t Read(stream::CDrawingStream& stream) override;
  const CScenePlaceholder* SceneData() const { return m_sceneData.Get(); }
  void SetSceneData(CScenePlaceholder* data) { m_sceneData.Set(data); }

 private:
  uint32_t m_classCode;
  foundation::SharedRef<CScenePlaceholder> m_sceneData;
};

// The conversion of a scene into the symbols that draw it, which the rendering library
// does: appends them to out and answers true, or false when the scene stays as it is. The
// drawing file layer registers it in the task's registry; without it scenes stay as read.
using SceneConversion = bool (*)(const CScenePlaceholder& scene, SharedList<CSymbol>& out);
inline constexpr uint32_t kSceneConversionKey = foundation::MakeHandlerKey(5, 109);

// The members of a symbol: a picture's children, or a compound shape's member symbols; null
// for every other symbol.
const SharedList<CSymbol>* GetGroupMembers(const CSymbol* symbol);

}  // namespace document
