/*
 * Renders a scene into polygon symbols, draws it into a context, and reads and writes it in the
 * drawing's token stream. RenderScene hands its polygons to EmitScenePolygon, which builds the
 * symbols and adds them to the list that a ScenePolygonOutput points at. The extended class adds a
 * surface material, an ambient factor and a measured extent. It brings the material's colour in
 * line with the fill where needed, then passes the render or draw on to the base, and its stream
 * body wraps the plain one together with a record of its own fields and, at times, the surface.
 */
#include "renderlib/scenedata.h"

#include <algorithm>
#include <cstring>

#include "document/compoundshape.h"
#include "document/groupsymbol.h"
#include "document/pathshape.h"
#include "foundation/alloc.h"
#include "foundation/byteorder.h"
#include "geometry/bounds.h"
#include "graphics/attrmakers.h"
#include "graphics/interiorfill.h"
#include "graphics/linefill.h"
#include "graphics/rendercontext.h"
#include "renderlib/scenestream.h"
#include "renderlib/symbolnodes.h"
#include "scene3d/chunkstream.h"
#include "scene3d/material.h"
#include "scene3d/surface.h"
#include "scene3d/typeregistry.h"
#include "scene3d/vectorarray.h"
#include "stream/drawingstream.h"
#include "stream/tokens.h"

namespace renderlib {

namespace {

using document::CSymbol;
using document::SharedList;
using SymbolList = SharedList<CSymbol>;

// A shape symbol on a closed path through the piece's points; null when memory runs out.
std::unique_ptr<document::CGroupSymbol> ContourSymbol(const geometry::PathPiece& piece) {
  auto shape = foundation::TryNew<document::CPathShape>(0, piece.points.points,
                                                        int32_t{piece.points.count}, 1);
  // Points given but no vertex in the shape means that its storage could not be had; a piece
  // without points is let through.
  if (!shape || (piece.points.count && shape->GetVertexCount() == 0)) return nullptr;
  auto symbol = foundation::TryNew<document::CGroupSymbol>(shape.get());
  // Ownership of the shape passes to the symbol once there is one; if the symbol cannot be made,
  // the unique_ptr still frees the shape.
  if (symbol) shape.release();
  return symbol;
}

}  // namespace

// A path of one piece becomes a single shape; one of several pieces becomes one compound, so that
// the pieces take one fill together. False means that a part could not be made or added.
bool EmitScenePolygon(const geometry::Path& path, const scene3d::SceneColour& colour, void* data) {
  auto& output = *static_cast<ScenePolygonOutput*>(data);
  std::unique_ptr<document::CGroupSymbol> symbol;
  if (path.count() == 1 && path.piece(0)) {
    symbol = ContourSymbol(*path.piece(0));
    if (!symbol) return false;
  } else {
    auto compound = foundation::TryNew<document::CCompoundShape>(1);
    if (!compound) return false;
    for (uint16_t i = 0; i < path.count(); ++i) {
      if (!path.piece(i)) continue;
      std::unique_ptr<document::CGroupSymbol> member = ContourSymbol(*path.piece(i));
      if (!member) return false;
      // The compound takes its own reference; ours goes with the unique_ptr's holder.
      const foundation::SharedRef<CSymbol> hold(member.release());
      if (!compound->AppendMember(hold.Get())) return false;
    }
    symbol = foundation::TryNew<document::CGroupSymbol>(compound.get());
    if (!symbol) return false;
    compound.release();
  }
  if (output.transform) symbol->SetTransform(*output.transform);
  if (output.paint) {
    symbol->SetAttr3(output.paint, 0);
  } else {
    const graphics::CSolidFill own(graphics::MakeRgbColor(
        scene3d::ColourComponentToByte(colour.red), scene3d::ColourComponentToByte(colour.green),
        scene3d::ColourComponentToByte(colour.blue)));
    symbol->SetAttr3(&own, 0);
  }
  if (output.outline) symbol->SetAttr1(output.outline, 0);
  // The bounds are joined after transform and outline are set on the symbol and before the list
  // step, whose release empties the pointer. An output without a list still gathers bounds, and
  // the symbol is freed on return.
  if (output.bounds) geometry::UnionBounds(*output.bounds, symbol->GetBounds(0x30), *output.bounds);
  if (output.list) {
    const foundation::SharedRef<CSymbol> hold(symbol.release());
    if (!output.list->InsertSharedInList(nullptr, const_cast<CSymbol*>(hold.Get()))) return false;
  }
  return true;
}

// ---- C3DSceneData

C3DSceneData::C3DSceneData(const C3DSceneData& other)
    : foundation::CSharedObject(other),
      m_scene(other.m_scene),
      m_extended(other.m_extended),
      m_cornersValid(other.m_cornersValid) {
  std::copy(std::begin(other.m_corners), std::end(other.m_corners), m_corners);
}

C3DSceneData::~C3DSceneData() = default;

C3DSceneData* C3DSceneData::Clone() const {
  return foundation::TryNew<C3DSceneData>(*this).release();
}

std::unique_ptr<SymbolList> C3DSceneData::RenderSceneToSymbols(
    graphics::CRenderContext& ctx, const graphics::CLineFill* outline,
    const graphics::CInteriorFill* paint, const geometry::TransformRecord* transform,
    bool* failed) {
  if (failed) *failed = false;
  std::unique_ptr<SymbolList> list = foundation::TryNew<SymbolList>();
  if (!list) {
    if (failed) *failed = true;
    return nullptr;
  }
  ScenePolygonOutput output;
  output.list = list.get();
  output.outline = outline;
  output.paint = paint;
  output.transform = transform;
  // Detail 3: polygons, one colour each, in list order.
  const bool rendered = m_scene.RenderScene(&ctx, 0, 3, &EmitScenePolygon, &output);
  // A render that broke off can still return the polygons made so far, so a caller has to look at
  // failed before it uses the list. A null list with failed unset means that the scene gave no
  // polygon.
  if (!rendered && failed) *failed = true;
  if (list->IsEmpty()) return nullptr;
  return list;
}

int16_t C3DSceneData::DrawScene(graphics::CRenderContext& ctx, uint32_t drawFlags, int16_t level) {
  // The scene draws its polygons itself at most at the polygon level.
  level = std::min<int16_t>(level, 3);
  const uint16_t request = (drawFlags & 0x8000) ? scene3d::RENDERFLAG_REVERSE : 0;
  return m_scene.Render(&ctx, request, level) ? 1 : 0;
}

void C3DSceneData::SetSurfaceColourFromFill(const graphics::CInteriorFill*) {}

// Takes the eight box corners as projected, without depth and cut toward zero: 12.9 gives 12 and
// -12.9 gives -12. On failure the old corners and their valid mark are left alone.
bool C3DSceneData::ComputeCorners() {
  scene3d::C3DVectorArray corners;
  if (!m_scene.GetBoxCorners(scene3d::SCENELEVEL_PROJECTED, corners) || corners.GetCount() < 8)
    return false;
  for (uint16_t i = 0; i < 8; ++i)
    m_corners[i] = {geometry::TruncToLong(corners[i].x), geometry::TruncToLong(corners[i].y)};
  m_cornersValid = 1;
  return true;
}

int16_t C3DSceneData::ReadShared(stream::CDrawingStream& stream) {
  uint32_t id = 0;
  if (!stream::ReadU32(stream, id)) return 0;
  const auto number = static_cast<int32_t>(id);
  // The reference is entered before the body is read and withdrawn if the body fails, so that the
  // number does not go on naming half-read data. Numbers of 0 or less are not entered.
  if (number > 0 && !stream.StoreReference(number, this, TOKEN_SCENE_DATA)) return 0;
  const int16_t read = ReadBody(stream);
  if (!read && number > 0) stream.DropReference(number, this);
  return read;
}

int16_t C3DSceneData::WriteShared(stream::CDrawingStream& stream) const {
  int32_t number = 0;
  if (!stream.NumberShared(*this, number)) return 0;
  if (!stream::WriteToken(stream, LeadingToken()) ||
      !stream::WriteToken(stream, static_cast<uint32_t>(number)))
    return 0;
  // A negative number takes the place of the body: just the closing token, one above the leading
  // one, follows it.
  if (number >= 0) return WriteBody(stream);
  return stream::WriteToken(stream, LeadingToken() + 1);
}

int16_t C3DSceneData::ReadPlainBody(stream::CDrawingStream& stream) {
  // The peek leaves the bytes in place for the chunk stream. Data written without a scene has its
  // end token here instead, and the scene then stays as it was.
  const uint8_t* next = stream.PeekBlock(4);
  if (next &&
      foundation::Le32(next) == (scene3d::C3DScene::kSceneTypeId | scene3d::kObjectTagBits)) {
    CDrawingSceneStream port(stream);
    scene3d::C3DChunkStream chunks(port);
    if (!m_scene.Read(chunks)) return 0;
  }
  return stream::ReadGroup(stream, TOKEN_SCENE_DATA_END, [](uint32_t) -> int16_t { return -1; });
}

int16_t C3DSceneData::WritePlainBody(stream::CDrawingStream& stream) const {
  CDrawingSceneStream port(stream);
  scene3d::C3DChunkStream chunks(port);
  // A scene without a root node or camera has no stream form; its data stays empty.
  if (m_scene.GetRootNode() && m_scene.GetCamera() && !m_scene.Write(chunks)) return 0;
  return stream::WriteToken(stream, TOKEN_SCENE_DATA_END);
}

int16_t C3DSceneData::ReadBody(stream::CDrawingStream& stream) {
  return ReadPlainBody(stream);
}

int16_t C3DSceneData::WriteBody(stream::CDrawingStream& stream) const {
  return WritePlainBody(stream);
}

// ---- C3DSceneDataEx

C3DSceneDataEx::C3DSceneDataEx() : C3DSceneData(1) {
  if (scene3d::C3DCamera* camera = Scene().EditCamera()) {
    // The eye starts 1000 units from the origin on the positive z axis and looks back at it, with
    // y upward.
    scene3d::SetCameraEye(*camera, {0, 0, 1000});
    scene3d::SetCameraTarget(*camera, {0, 0, 0});
    scene3d::SetCameraUp(*camera, {0, 1, 0});
    scene3d::SetCameraStoredFlag(*camera, false);
  }
}

C3DSceneDataEx::C3DSceneDataEx(const C3DSceneDataEx& other)
    : C3DSceneData(other),
      m_reserved(other.m_reserved),
      m_extentValid(other.m_extentValid),
      m_useRootMaterial(other.m_useRootMaterial),
      m_extent(other.m_extent),
      m_cachedTolerance(other.m_cachedTolerance),
      m_ambientFactor(other.m_ambientFactor) {
  scene3d::C3DNamedObject* surface = other.m_surface.Get();
  if (surface && surface->RefCount() > 1) surface = surface->Clone();
  m_surface.Set(surface);
  if (!m_surface) {
    m_surface.Set(foundation::TryNew<scene3d::C3DSpecularMaterial>().release());
    if (m_surface) SetSurfaceColour(BlackFill(), *this);
    MarkSceneChanged();
  }
  if (m_useRootMaterial && Scene().GetRootNode())
    Scene().GetRootNode()->SetMaterial(m_surface.Get());
}

C3DSceneDataEx::~C3DSceneDataEx() = default;

C3DSceneDataEx* C3DSceneDataEx::Clone() const {
  return foundation::TryNew<C3DSceneDataEx>(*this).release();
}

// Asking for the root in its editable form is itself the mark; the node returned is not needed.
void C3DSceneDataEx::MarkSceneChanged() {
  (void)Scene().EditRootNode();
}

std::unique_ptr<SymbolList> C3DSceneDataEx::RenderSceneToSymbols(
    graphics::CRenderContext& ctx, const graphics::CLineFill* outline,
    const graphics::CInteriorFill* paint, const geometry::TransformRecord* transform,
    bool* failed) {
  // Without a paint the polygons take their shaded colours, so the material has to carry the
  // context's fill before the render starts. With a paint that colour would not be seen.
  if (!paint) {
    SetSurfaceColour(ctx.InteriorFill(), *this);
    MarkSceneChanged();
  }
  return C3DSceneData::RenderSceneToSymbols(ctx, outline, paint, transform, failed);
}

int16_t C3DSceneDataEx::DrawScene(graphics::CRenderContext& ctx, uint32_t drawFlags,
                                  int16_t level) {
  auto* material = dynamic_cast<scene3d::C3DSpecularMaterial*>(m_surface.Get());
  if (level > 1 && material) {
    const graphics::CInteriorFill* fill = ctx.InteriorFill();
    if (!fill) fill = NoFill();
    const graphics::ColorSpec* colour = fill ? fill->GetForeColor() : nullptr;
    // The four bytes from red onward are compared as one number, so redrawing in the same colour
    // does not mark the scene changed here.
    if (colour &&
        PackColorEntry(*colour) != foundation::Le32(&material->GetReflectanceBytes().red)) {
      SetSurfaceColour(fill, *this);
      MarkSceneChanged();
    }
  }
  return C3DSceneData::DrawScene(ctx, drawFlags, level);
}

void C3DSceneDataEx::SetSurfaceColourFromFill(const graphics::CInteriorFill* fill) {
  SetSurfaceColour(fill, *this);
  MarkSceneChanged();
}

void SetSurfaceColour(const graphics::CInteriorFill* fill, C3DSceneDataEx& data) {
  auto* material = dynamic_cast<scene3d::C3DSpecularMaterial*>(data.Surface());
  if (!material || !fill) return;
  const graphics::ColorSpec* colour = fill->GetForeColor();
  if (!colour) return;
  StoreMaterialColour(PackColorEntry(*colour), *material);
  // Read after the store, so the ambient part follows the new colour. Each channel is scaled, cut
  // to a whole number and held to 0..255: red 200 gives 50 at a factor of 0.25 and 255 at a factor
  // of 2.
  const scene3d::C3DColourBytes& r = material->GetReflectanceBytes();
  const double f = data.AmbientFactor();
  const auto scaled = [f](uint8_t byte) {
    return static_cast<uint8_t>(std::clamp(geometry::TruncToLong(byte * f), 0, 255));
  };
  material->SetAmbientBytes({scaled(r.red), scaled(r.green), scaled(r.blue), r.reserved});
}

void C3DSceneDataEx::UpdateSceneExtent(scene3d::C3DBounds* out) {
  if (m_extentValid && !out) return;
  scene3d::C3DBounds bounds{};
  if (!Scene().GetBounds(scene3d::SCENELEVEL_WORLD, bounds)) return;
  if (out) *out = bounds;
  // The extent is the longest side of the world box: sides of 10, 40 and 25 give 40. The lights
  // move only if it differs from the stored one, which also spares the scene a change mark.
  const int32_t extent =
      std::max({geometry::TruncToLong(double{bounds.maximum.x} - bounds.minimum.x),
                geometry::TruncToLong(double{bounds.maximum.y} - bounds.minimum.y),
                geometry::TruncToLong(double{bounds.maximum.z} - bounds.minimum.z)});
  if (extent != m_extent) {
    m_extent = extent;
    PlaceSceneLights(true);
  }
  m_extentValid = 1;
}

void C3DSceneDataEx::PlaceSceneLights(bool markChanged) {
  const scene3d::C3DLightArray& lights = Scene().GetLights();
  // The lights hold percentages of eight extents: with an extent of 500 the scale is 40, and 50
  // percent comes to 2000.
  const double scale = static_cast<double>(m_extent) * 8 * 0.01;
  for (uint16_t i = 0; i < lights.GetCount(); ++i) {
    auto* light = dynamic_cast<C3DSymbolLight*>(lights.GetAt(i));
    if (!light) continue;
    light->SetDirection(light->PercentX() * scale, light->PercentY() * scale,
                        light->PercentZ() * scale);
  }
  if (markChanged) MarkSceneChanged();
}

bool C3DSceneDataEx::UseRootMaterial(bool on, const graphics::CInteriorFill* colour) {
  scene3d::C3DNode* root = Scene().EditRootNode();
  if (on) {
    if (!m_surface) {
      m_surface.Set(foundation::TryNew<scene3d::C3DSpecularMaterial>().release());
      if (!m_surface) return false;
    }
    SetSurfaceColour(colour, *this);
    m_useRootMaterial = 1;
    if (root) root->SetMaterial(m_surface.Get());
    return true;
  }
  m_useRootMaterial = 0;
  if (root) {
    // A new surface takes the place of m_surface on the root, while m_surface itself is kept for
    // the next switch on, and WriteBody then gives it an entry of its own.
    auto plain = foundation::TryNew<scene3d::C3DPlainSurface>();
    if (!plain) return false;
    root->SetMaterial(plain.release());
  }
  return true;
}

int16_t C3DSceneDataEx::ReadBody(stream::CDrawingStream& stream) {
  const int16_t read =
      stream::ReadGroup(stream, TOKEN_SCENE_DATA_EX_END, [&](uint32_t token) -> int16_t {
        if (token == TOKEN_SCENE_DATA) return ReadPlainBody(stream);
        if (token == RECORD_SCENE_EXTENT) {
          // A shorter record leaves the fields as they are.
          uint8_t record[kSceneExtentRecordBytes];
          // The record holds the factor at 0, the extent at 8 and two 16-bit fields at 12 and 14.
          // A 12-byte one brings the first two, and the others come back from this filling.
          foundation::PutLeDouble(record, m_ambientFactor);
          foundation::PutLe32(record + 8, static_cast<uint32_t>(m_extent));
          foundation::PutLe16(record + 12, static_cast<uint16_t>(m_reserved));
          foundation::PutLe16(record + 14, static_cast<uint16_t>(m_useRootMaterial));
          if (!ReadSizedBlock(record, kSceneExtentRecordBytes, true, stream)) return 0;
          m_ambientFactor = foundation::LeDouble(record);
          m_extent = static_cast<int32_t>(foundation::Le32(record + 8));
          m_reserved = static_cast<int16_t>(foundation::Le16(record + 12));
          m_useRootMaterial = static_cast<int16_t>(foundation::Le16(record + 14));
          // The stored extent counts as measured, so a later UpdateSceneExtent without out does
          // not work it out again.
          m_extentValid = 1;
          return 1;
        }
        if (token == TOKEN_SCENE_SURFACE) {
          CDrawingSceneStream port(stream);
          scene3d::C3DChunkStream chunks(port);
          foundation::CountedRef<scene3d::C3DNamedObject> surface;
          if (!scene3d::ReadSceneObject(chunks, surface, scene3d::SCENEKIND_SURFACE)) return 0;
          uint32_t end = 0;
          if (!stream::ReadToken(stream, end)) return 0;
          if (end == TOKEN_SCENE_SURFACE_END) {
            m_surface = surface;
            return 1;
          }
          // Not the surface's end: whatever follows is skipped as the token it is.
          stream::SkipToEndToken(stream, end);
          return 1;
        }
        return -1;
      });
  if (!read) return 0;
  // Both steps wait for the whole group: the lights and the root arrive with the scene data, the
  // extent and the flag with the record, and the handler accepts them in either order.
  PlaceSceneLights(false);
  if (m_useRootMaterial && Scene().GetRootNode() && m_surface)
    Scene().GetRootNode()->SetMaterial(m_surface.Get());
  return 1;
}

int16_t C3DSceneDataEx::WriteBody(stream::CDrawingStream& stream) const {
  // The extent written is the current one.
  const_cast<C3DSceneDataEx*>(this)->UpdateSceneExtent(nullptr);
  if (!stream::WriteToken(stream, TOKEN_SCENE_DATA) || !WritePlainBody(stream)) return 0;
  // Token, size and fields go out in one write: 4 + 4 + 16 bytes, each field 8 past its place in
  // ReadBody's record.
  uint8_t record[8 + kSceneExtentRecordBytes];
  foundation::PutLe32(record, RECORD_SCENE_EXTENT);
  foundation::PutLe32(record + 4, kSceneExtentRecordBytes);
  foundation::PutLeDouble(record + 8, m_ambientFactor);
  foundation::PutLe32(record + 16, static_cast<uint32_t>(m_extent));
  foundation::PutLe16(record + 20, static_cast<uint16_t>(m_reserved));
  foundation::PutLe16(record + 22, static_cast<uint16_t>(m_useRootMaterial));
  if (!stream.Write(record, sizeof record)) return 0;
  // A surface in use by the root gets no entry of its own.
  if (!m_useRootMaterial && m_surface) {
    CDrawingSceneStream port(stream);
    scene3d::C3DChunkStream chunks(port);
    int32_t id = 0;
    if (!stream::WriteToken(stream, TOKEN_SCENE_SURFACE) ||
        !scene3d::WriteSceneObject(chunks, id, *m_surface) ||
        !stream::WriteToken(stream, TOKEN_SCENE_SURFACE_END))
      return 0;
  }
  return stream::WriteToken(stream, TOKEN_SCENE_DATA_EX_END);
}

}  // namespace renderlib
