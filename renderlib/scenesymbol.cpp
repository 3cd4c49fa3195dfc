/*
 * Implements the drawing symbols that hold a 3D scene, in a plain and a rendered form. The scene
 * data is counted and may be shared between symbol copies, so changes go through Mutable, which
 * yields a private one first. Mirroring and turning are moved into the scene's root matrix while
 * the symbol's own transform keeps the rest; cached corners and extent must then be invalidated.
 * Drawing maps the render mode to a scene level, and the rendered form refreshes the tessellation
 * tolerance beforehand. Reading and writing use nested token groups with shared object ids, and a
 * factory picks the class from the stream.
 */
#include "renderlib/scenesymbol.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "document/drawelement.h"
#include "document/objectstream.h"
#include "document/shapeoutline.h"
#include "document/symbolframe.h"
#include "document/symbolstream.h"
#include "foundation/alloc.h"
#include "foundation/byteorder.h"
#include "geometry/bounds.h"
#include "geometry/matrix.h"
#include "geometry/transform.h"
#include "graphics/rendercontext.h"
#include "renderlib/sceneconvert.h"
#include "renderlib/scenestream.h"
#include "renderlib/symbolnodes.h"
#include "scene3d/camera.h"
#include "scene3d/typeregistry.h"
#include "stream/attributelist.h"
#include "stream/drawingstream.h"
#include "stream/tokens.h"

namespace renderlib {

namespace {

using geometry::BoundsL;

// The cast back to T relies on Clone answering an object of the source's own class. Null comes
// back for a null source and also when the clone could not be made, so callers check the result
// before replacing what they hold.
template <class T>
std::unique_ptr<T> CloneAttribute(const T* object) {
  if (!object) return nullptr;
  std::unique_ptr<graphics::CAttribute> copy = object->Clone();
  return std::unique_ptr<T>(static_cast<T*>(copy.release()));
}

// Writes the token, the byte length and the fields in one go. The buffer has room for three fields
// at most: one field makes length 2 and 10 bytes in all, three make length 6 and 14 bytes.
// ReadSizedBlock reads the part after the token.
int16_t WriteRecord16(stream::CDrawingStream& stream, uint32_t token,
                      std::initializer_list<int16_t> fields) {
  uint8_t bytes[8 + 6];
  foundation::PutLe32(bytes, token);
  foundation::PutLe32(bytes + 4, static_cast<uint32_t>(2 * fields.size()));
  uint32_t at = 8;
  for (const int16_t field : fields) {
    foundation::PutLe16(bytes + at, static_cast<uint16_t>(field));
    at += 2;
  }
  return stream.Write(bytes, at);
}

}  // namespace

C3DSceneViewRecord* C3DSceneViewRecord::Clone() const {
  return foundation::TryNew<C3DSceneViewRecord>(*this).release();
}

// ---- C3DSceneSymbol

C3DSceneSymbol::C3DSceneSymbol(C3DSceneData* data) : C3DSceneSymbol(data, 0) {}

// The outline starts as an own clone of the shared invisible one, because the symbol deletes what
// it holds. The data may be null; a symbol without a scene draws nothing and has empty bounds.
C3DSceneSymbol::C3DSceneSymbol(C3DSceneData* data, int16_t rendered)
    : document::CSymbol(document::SYMTYPE_SCENE3D),
      m_outline(CloneAttribute(NoOutline())),
      m_rendered(rendered) {
  m_data.Set(data);
}

// The copy refers to the same scene data until one of the two changes it, while outline and paint
// are cloned because each symbol owns its own.
C3DSceneSymbol::C3DSceneSymbol(const C3DSceneSymbol& source)
    : document::CSymbol(source),
      m_renderMode(source.m_renderMode),
      m_data(source.m_data),
      m_outline(CloneAttribute(source.m_outline.get())),
      m_paint(CloneAttribute(source.m_paint.get())),
      m_rendered(source.m_rendered) {}

C3DSceneSymbol::~C3DSceneSymbol() = default;

document::CSymbol* C3DSceneSymbol::Copy() const {
  return document::CopySymbol(*this);
}

const graphics::CLineFill* C3DSceneSymbol::GetAttr1() const {
  return m_outline ? m_outline.get() : NoOutline();
}

// The override bits are taken before the comparison, so an equal outline still counts as a change
// when it alters which attributes the symbol overrides.
void C3DSceneSymbol::SetAttr1(const graphics::CLineFill* object, uint32_t flags) {
  const uint16_t before = AttrOverrides();
  TakeOverrides(document::ATTRMASK_LINEFILL, flags);
  if (!object || (m_outline && m_outline->Equals(*object) && before == AttrOverrides())) return;
  std::unique_ptr<graphics::CLineFill> copy = CloneAttribute(object);
  if (!copy) return;
  // The outline never carries a dash.
  if (auto* solid = dynamic_cast<graphics::CSolidLineFill*>(copy.get())) solid->SetDashStyle(0);
  if (auto* wide = dynamic_cast<graphics::CWideLineFill*>(copy.get())) wide->dashStyle = 0;
  m_outline = std::move(copy);
  MarkModified();
}

// The paint also recolours the scene's material, which is why the data is made private here. An
// equal paint returns early and leaves material and render mode as they are.
void C3DSceneSymbol::SetAttr3(const graphics::CInteriorFill* object, uint32_t flags) {
  TakeOverrides(document::ATTRMASK_INTERIORFILL, flags);
  if (!object || (m_paint && m_paint->Equals(*object))) return;
  std::unique_ptr<graphics::CInteriorFill> copy = CloneAttribute(object);
  if (!copy) return;
  m_paint = std::move(copy);
  if (C3DSceneData* data = m_data.Get() ? m_data.Mutable() : nullptr)
    data->SetSurfaceColourFromFill(m_paint.get());
  MarkModified();
  // A paint that is neither solid nor none switches to the flat mode. The call is virtual: in the
  // rendered symbol it also takes the material away from the root node.
  if (m_paint->Kind() != graphics::FILLKIND_SOLID && m_paint->Kind() != graphics::FILLKIND_NONE)
    SetRenderMode(SCENEMODE_FLAT, false);
}

bool C3DSceneSymbol::SetSceneData(C3DSceneData* data) {
  if (!data) return false;
  m_data.Set(data);
  MarkModified();
  return true;
}

// Must follow every change to the root matrix, since the projected corners are cached in the data.
// The extent is dropped too for a rendered symbol; the IsExtended test is what makes the cast
// valid.
void C3DSceneSymbol::InvalidateSceneView() {
  if (C3DSceneData* data = m_data.Mutable()) {
    data->InvalidateCorners();
    if (m_rendered && data->IsExtended()) static_cast<C3DSceneDataEx*>(data)->InvalidateExtent();
  }
  MarkModified();
}

// Answers the mode that was set before, whether or not it changes. Data that is present but cannot
// be made private leaves the mode alone, whereas a symbol with no data at all still takes the new
// mode.
int16_t C3DSceneSymbol::SetRenderMode(int16_t mode, bool) {
  const int16_t old = m_renderMode;
  if (mode == old) return old;
  C3DSceneData* data = m_data.Mutable();
  if (!data && m_data) return old;
  if (data) (void)data->Scene().EditRootNode();
  m_renderMode = mode;
  MarkModified();
  return old;
}

// Leaves out empty when there is no scene or nothing to measure. The const_cast lets a const
// symbol fill the corner cache, which lives in the shared data and holds no placement of this
// symbol, so copies can use it too.
void C3DSceneSymbol::GetSceneBounds(graphics::CRenderContext& ctx, BoundsL& out,
                                    bool withLine) const {
  out = geometry::kEmptyBounds;
  if (!m_data) return;
  auto* data = const_cast<C3DSceneData*>(m_data.Get());
  if (!data->CornersValid() && !data->ComputeCorners()) return;
  const geometry::PointL* c = data->Corners();
  // Only an outline with a width of its own reaches beyond the box's corners.
  const graphics::CLineFill* line = m_outline.get();
  // Applies to modes 2 to 4 with an outline that is neither none nor solid; otherwise the box's
  // corners alone give the bounds.
  const bool lined = withLine && m_renderMode > 1 && m_renderMode <= 4 && line &&
                     line->Kind() != graphics::LINEFILL_NONE &&
                     line->Kind() != graphics::LINEFILL_SOLID;
  if (!lined) {
    // The transform works in place, so it gets a copy; applied to the cached corners it would add
    // up with every call.
    geometry::PointL corners[8];
    std::copy(c, c + 8, corners);
    ctx.Transform().ApplyObjectTransform(corners, 8);
    out = {corners[0].x, corners[0].y, corners[0].x, corners[0].y};
    geometry::ExtendBoundsByPoints(out, corners, 8);
    return;
  }
  // The box drawn with the outline: its front and back faces and the four edges between.
  graphics::CRenderContext::AttributeSaver saved(ctx);
  ctx.SetLineFill(line, true);
  ctx.SetInteriorFill(NoFill(), true);
  document::CDrawFlagsScope scope(ctx, graphics::RCFLAG_GATHER_BOUNDS, graphics::RCFLAG_OUTPUT);
  // Each polyline is measured by itself: the context's bounds are cleared, the line is drawn, and
  // its box is joined to the total. A polyline that fails to draw adds nothing.
  const auto unite = [&](const geometry::PointL* points, uint16_t count, bool closed) {
    ctx.ResetBounds();
    if (ctx.DrawPolyline(points, count, closed)) geometry::UnionBounds(out, ctx.GetBounds(), out);
  };
  unite(c, 4, true);
  unite(c + 4, 4, true);
  // Corner i of the first face is joined to corner i + 4 of the second, so the corners' order in
  // the data matters here.
  for (int i = 0; i < 4; ++i) {
    const geometry::PointL edge[2] = {c[i], c[i + 4]};
    unite(edge, 2, false);
  }
}

void C3DSceneSymbol::CalcContentBounds(graphics::CRenderContext& ctx, BoundsL& out, int16_t kind,
                                       uint32_t) const {
  GetSceneBounds(ctx, out, kind == document::BOUNDS_OUTER);
}

// Turns the render mode into the level DrawScene expects, then lowers it to 1 when the context has
// no visible fill or the low four flag bits are all set. Mode 16 gives level 4, but 1 under an
// invisible fill; mode 1 gives level 0 and is not affected by either test.
int16_t C3DSceneSymbol::DrawLevel(const graphics::CRenderContext& ctx, uint32_t flags) const {
  int16_t level;
  switch (m_renderMode) {
    case 1:
      level = 0;
      break;
    case 2:
      level = 1;
      break;
    case 16:
      level = 4;
      break;
    case 32:
    case 256:
      level = 5;
      break;
    case SCENEMODE_FINEST:
      level = 4;
      break;
    default:
      level = 3;
      break;
  }
  const graphics::CInteriorFill* fill = ctx.InteriorFill();
  if (level > 1 && (!fill || fill->Kind() == graphics::FILLKIND_NONE)) level = 1;
  if (level > 1 && (flags & 0xF) == 0xF) level = 1;
  return level;
}

// No scene counts as drawn (1), while data that cannot be made private counts as failed (0).
// DrawScene may change the data, hence the const_cast and Mutable in a const method.
int16_t C3DSceneSymbol::DrawContent(graphics::CRenderContext& ctx, uint32_t flags) const {
  if (!m_data) return 1;
  const int16_t level = DrawLevel(ctx, flags);
  const int16_t rop = ctx.RasterOp();
  // Level 4 is painted with the plain copy operation; the caller's raster operation is put back
  // afterwards, even when drawing failed.
  if (level == 4) ctx.SetRasterOp(R2_COPYPEN);
  auto* self = const_cast<C3DSceneSymbol*>(this);
  C3DSceneData* data = self->m_data.Mutable();
  const int16_t drawn = data ? data->DrawScene(ctx, flags, level) : 0;
  if (level == 4) ctx.SetRasterOp(rop);
  return drawn;
}

// The middle is taken of the box in model space and then carried to world space by the scene's
// matrices. A box from -10 to 30 in x has its middle at 10 before the transformation. Fails when
// there is no data or the model has no bounds.
bool C3DSceneSymbol::WorldCentre(scene3d::C3DVector& centre) {
  C3DSceneData* data = m_data.Mutable();
  if (!data) return false;
  scene3d::C3DBounds model{};
  if (!data->Scene().GetBounds(scene3d::SCENELEVEL_MODEL, model)) return false;
  const scene3d::C3DVector mid = {(model.minimum.x + model.maximum.x) / 2,
                                  (model.minimum.y + model.maximum.y) / 2,
                                  (model.minimum.z + model.maximum.z) / 2};
  return data->Scene().TransformPoint(scene3d::SCENELEVEL_MODEL, scene3d::SCENELEVEL_WORLD, mid,
                                      centre);
}

// Makes a half turn about the axis through the scene's centre, so the centre stays in place. About
// y, a point at offset (3, 2, 1) goes to (-3, 2, -1): x is reversed as seen along z, and depth
// with it. The cached corners are not dropped here; callers do that once after their last turn.
void C3DSceneSymbol::MirrorScene(const scene3d::C3DVector& axis) {
  scene3d::C3DVector centre{};
  if (!WorldCentre(centre)) return;
  C3DSceneData* data = m_data.Mutable();
  scene3d::C3DNode* root = data ? data->Scene().EditRootNode() : nullptr;
  if (!root) return;
  scene3d::RotateMatrixAboutAxis(root->GetMatrix(), std::numbers::pi, axis, centre);
}

void C3DSceneSymbol::Rotate(geometry::PointD centre, int16_t angle) {
  scene3d::C3DVector c{};
  C3DSceneData* data = m_data.Mutable();
  scene3d::C3DNode* root = data ? data->Scene().EditRootNode() : nullptr;
  if (!root || !WorldCentre(c)) return;
  // Angles are in tenths of a degree and the long way round becomes the short one: 2700 turns into
  // -900, a quarter turn backwards. Dividing by 1800 below gives multiples of pi.
  if (angle > 1800) angle = static_cast<int16_t>(angle - 3600);
  const scene3d::C3DVector through = {static_cast<float>(c.x + centre.x),
                                      static_cast<float>(c.y + centre.y), c.z};
  // The drawing's y axis points down and the scene's up: the scene turns about +z to turn as
  // the drawing does.
  scene3d::RotateMatrixAboutAxis(root->GetMatrix(), angle * std::numbers::pi / 1800, {0, 0, 1},
                                 through);
  InvalidateSceneView();
}

// With factors -2 and 1 the base class scales by 2 and 1 and the scene makes a half turn about y.
// When both are negative the two half turns about y and x add up to one about z, which in the
// drawing's plane is the same as mirroring both ways.
void C3DSceneSymbol::Scale(geometry::PointD centre, double sx, double sy) {
  if (sx >= 0 && sy >= 0) {
    CSymbol::Scale(centre, sx, sy);
    return;
  }
  // The symbol keeps positive factors; the scene turns to show the mirror image.
  CSymbol::Scale(centre, std::fabs(sx), std::fabs(sy));
  if (sx < 0) MirrorScene({0, 1, 0});
  if (sy < 0) MirrorScene({1, 0, 0});
  InvalidateSceneView();
}

// Splits a transform between symbol and scene. Unskewed matrices with a negative factor become
// positive and turn the scene, a rotation moves wholly into the scene, and anything else is stored
// as it comes. The mirror case is tested first, so a matrix with -1 and -1 on its diagonal is
// handled there and not as a turn by 180 degrees.
void C3DSceneSymbol::SetTransform(const geometry::TransformRecord& record) {
  const geometry::AffineMatrix& m = record.matrix;
  const bool axisAligned = m.m12 == 0 && m.m21 == 0;
  if (axisAligned && (m.m11 < 0 || m.m22 < 0)) {
    // Only the diagonal is changed in the copy; the offset and the rest of the record carry over.
    // Factors -2 and 3 are stored as 2 and 3.
    geometry::TransformRecord positive;
    geometry::CopyTransform(record, positive);
    positive.matrix.m11 = std::fabs(m.m11);
    positive.matrix.m22 = std::fabs(m.m22);
    CSymbol::SetTransform(positive);
    if (m.m11 < 0) MirrorScene({0, 1, 0});
    if (m.m22 < 0) MirrorScene({1, 0, 0});
    InvalidateSceneView();
    return;
  }
  int16_t angle = 0;
  // The length of the first row is the scale that comes along with the rotation: m11 = 3 and m12 =
  // 4 give 5.
  const double size = std::hypot(m.m11, m.m12);
  // TurnScene comes last because it changes the scene, so each test must have passed before it
  // runs. A whole turn is left to the symbol, and a size of zero or infinity would ruin the root
  // matrix. If the turn fails, the record is stored unchanged below.
  if (geometry::TransformExtrasEmpty(record.warps) && geometry::IsPureRotation(angle, m) &&
      angle % 3600 != 0 && size > 0 && std::isfinite(size) && TurnScene(angle, size)) {
    // The turn and the size are the scene's now; the symbol keeps only its place.
    geometry::TransformRecord placed;
    geometry::CopyTransform(record, placed);
    placed.matrix.m11 = placed.matrix.m22 = 1;
    placed.matrix.m12 = placed.matrix.m21 = 0;
    CSymbol::SetTransform(placed);
    InvalidateSceneView();
    return;
  }
  CSymbol::SetTransform(record);
}

// False means the root matrix was not touched, so the caller can still store the rotation in the
// symbol. The caller also has to invalidate the view after a success.
bool C3DSceneSymbol::TurnScene(int16_t angle, double size) {
  scene3d::C3DVector c{};
  C3DSceneData* data = m_data.Mutable();
  scene3d::C3DNode* root = data ? data->Scene().EditRootNode() : nullptr;
  if (!root || !WorldCentre(c)) return false;
  scene3d::C3DMatrix& matrix = root->GetMatrix();
  // Scaled about the centre, then turned about the view's axis through it.
  const double centre[3] = {c.x, c.y, c.z};
  // Row 3 holds the translation. Moving it by the centre before and after scaling keeps the centre
  // fixed: with centre 10, translation 14 and size 2 it goes 4, 8, 18. The centre measured
  // beforehand therefore still serves as the pivot of the turn below.
  for (int i = 0; i < 3; ++i) matrix.m[3][i] -= centre[i];
  scene3d::ScaleMatrix(size, size, size, 0, matrix);
  for (int i = 0; i < 3; ++i) matrix.m[3][i] += centre[i];
  scene3d::RotateMatrixAboutAxis(matrix, angle * std::numbers::pi / 1800, {0, 0, 1}, c);
  return true;
}

// Handles one record: 1 when it was consumed, 0 on failure, -1 for a token that is not handled
// here. The rendered symbol shares it through ReadSceneSymbolRecords.
int16_t C3DSceneSymbol::ReadSceneSymbolToken(stream::CDrawingStream& stream, uint32_t token) {
  if (token == RECORD_SCENE_RENDER_MODE) {
    uint8_t mode[2];
    // Preset with the current mode, which then survives a block shorter than two bytes.
    foundation::PutLe16(mode, static_cast<uint16_t>(m_renderMode));
    if (!ReadSizedBlock(mode, 2, true, stream)) return 0;
    m_renderMode = static_cast<int16_t>(foundation::Le16(mode));
    return 1;
  }
  if (token == stream::TOKEN_ATTRIBUTE_LIST) {
    // Collected in locals first, so a list that fails to read leaves the symbol's attributes
    // alone, and one that lacks a slot keeps the old value for it.
    std::unique_ptr<graphics::CLineFill> outline;
    std::unique_ptr<graphics::CInteriorFill> paint;
    stream::AttributeSlotRefs slots{};
    slots.lineFill = &outline;
    slots.interiorFill = &paint;
    if (!stream::ReadTypedRecordList(
            stream, stream::ATTRSLOT_LINEFILL | stream::ATTRSLOT_INTERIORFILL, slots))
      return 0;
    // Assigned directly and not through the setters: reading a paint must not recolour the
    // material or change the render mode that the stream gave.
    if (outline) m_outline = std::move(outline);
    if (paint) m_paint = std::move(paint);
    return 1;
  }
  if (token == TOKEN_SCENE_DATA || token == TOKEN_SCENE_DATA_EX) {
    // The id is only peeked at, because ReadShared reads it again itself.
    const uint8_t* head = stream.PeekBlock(4);
    if (!head) return 0;
    const auto number = static_cast<int32_t>(foundation::Le32(head));
    if (number < 0) {
      // A back reference counts only when it names scene data of the kind the token says.
      const stream::StreamReference found = stream.GetTaggedReference(number);
      auto* data = found.open || found.tag != TOKEN_SCENE_DATA
                       ? nullptr
                       : dynamic_cast<C3DSceneData*>(found.object);
      if (!data || data->IsExtended() != (token == TOKEN_SCENE_DATA_EX)) return 0;
      if (!SetSceneData(data)) return 0;
      // A back reference has no body, so the id peeked at above is consumed and the end token must
      // follow directly. Each end token is its start token plus one: 0xC0000094 closes with
      // 0xC0000095.
      uint32_t id = 0, end = 0;
      return stream::ReadU32(stream, id) && stream::ReadToken(stream, end) && end == token + 1;
    }
    std::unique_ptr<C3DSceneData> made;
    if (token == TOKEN_SCENE_DATA)
      made = foundation::TryNew<C3DSceneData>();
    else
      made.reset(foundation::TryNew<C3DSceneDataEx>().release());
    // Out of memory is recorded on the stream, and the record is skipped to its end so that the
    // reader stays in step; the answer is 1 because the token was dealt with.
    if (!made) {
      stream.SetError(stream::STREAMERR_MEMORY);
      stream::SkipToEndToken(stream, token);
      return 1;
    }
    // Holds the new data while it is being read, so a failed read releases it; the symbol takes
    // its own reference in SetSceneData.
    const foundation::SharedRef<C3DSceneData> hold(made.release());
    if (!const_cast<C3DSceneData*>(hold.Get())->ReadShared(stream)) return 0;
    // Virtual: the rendered symbol refuses plain data, and the read then fails.
    if (!SetSceneData(const_cast<C3DSceneData*>(hold.Get()))) return 0;
    return 1;
  }
  return -1;
}

// The factory key is read past and not compared. The cache is taken right after the symbol body,
// since later records such as the scene data call MarkModified, and is put back at the end whether
// or not the group was read completely.
int16_t C3DSceneSymbol::ReadSceneSymbolRecords(stream::CDrawingStream& stream) {
  uint32_t key = 0;
  if (!stream::ReadU32(stream, key)) return 0;
  bool hasCache = false;
  document::SymbolStreamAccess::Cache cache{};
  const int16_t read = stream::ReadGroup(
      stream, stream::EndTokenOf(CLASSCODE_SCENE_SYMBOL), [&](uint32_t token) -> int16_t {
        if (token == document::TOKEN_SYMBOL_BODY) {
          const int16_t body = document::ReadObjectAttributes(stream, *this);
          cache = document::SymbolStreamAccess::Take(*this);
          hasCache = true;
          return body;
        }
        return ReadSceneSymbolToken(stream, token);
      });
  if (hasCache) document::SymbolStreamAccess::Put(*this, cache);
  return read;
}

// Order is body, render mode, attributes, scene data, end token. A plain symbol in the default
// mode omits the mode record, while a rendered one writes it in any mode.
int16_t C3DSceneSymbol::WriteSceneSymbolRecords(stream::CDrawingStream& stream) const {
  if (!stream::WriteToken(stream, CLASSCODE_SCENE_SYMBOL) ||
      !stream::WriteU32(stream, kSceneSymbolFactoryKey) ||
      !document::WriteSymbolBody(stream, *this))
    return 0;
  if ((m_renderMode != SCENEMODE_DEFAULT || m_rendered) &&
      !WriteRecord16(stream, RECORD_SCENE_RENDER_MODE, {m_renderMode}))
    return 0;
  if ((m_outline || m_paint) && !stream::WriteAttributeRecords(stream, m_outline.get(), nullptr,
                                                               m_paint.get(), nullptr, nullptr))
    return 0;
  if (m_data && !m_data->WriteShared(stream)) return 0;
  return stream::WriteToken(stream, stream::EndTokenOf(CLASSCODE_SCENE_SYMBOL));
}

// A positive id enters the table before the records are read. If reading fails the entry is
// dropped again, so that the table does not keep a symbol the caller may discard.
int16_t C3DSceneSymbol::Read(stream::CDrawingStream& stream) {
  uint32_t raw = 0;
  if (!stream::ReadU32(stream, raw)) return 0;
  const auto number = static_cast<int32_t>(raw);
  if (number > 0 && !stream.StoreReference(number, this)) return 0;
  const int16_t read =
      stream::ReadGroup(stream, stream::TOKEN_OBJECT_END, [&](uint32_t token) -> int16_t {
        return token == CLASSCODE_SCENE_SYMBOL ? ReadSceneSymbolRecords(stream) : -1;
      });
  if (!read && number > 0) stream.DropReference(number, this);
  return read;
}

// The number tells whether the symbol was written before: a negative one is a back reference, and
// then just the object token, the number and the end token go out.
int16_t C3DSceneSymbol::Write(stream::CDrawingStream& stream) const {
  int32_t number = 0;
  if (!stream.NumberShared(*this, number)) return 0;
  if (!stream::WriteToken(stream, stream::TOKEN_OBJECT) ||
      !stream::WriteU32(stream, static_cast<uint32_t>(number)))
    return 0;
  if (number >= 0 && !WriteSceneSymbolRecords(stream)) return 0;
  return stream::WriteToken(stream, stream::TOKEN_OBJECT_END);
}

// ---- C3DRenderedSceneSymbol

C3DRenderedSceneSymbol::C3DRenderedSceneSymbol(C3DSceneData* data) : C3DSceneSymbol(nullptr, 1) {
  // The base is built without data so that it passes through this class's check; plain data is
  // refused and leaves the symbol without a scene.
  if (data) (void)SetSceneData(data);
}

document::CSymbol* C3DRenderedSceneSymbol::Copy() const {
  return document::CopySymbol(*this);
}

// Keeps the rule that this symbol's data, when present, is extended. The static_cast in
// RefreshTolerance depends on it.
bool C3DRenderedSceneSymbol::SetSceneData(C3DSceneData* data) {
  if (!data || !data->IsExtended()) return false;
  return C3DSceneSymbol::SetSceneData(data);
}

// Without data the old mode stays, unlike in the base class. With force an unchanged mode still
// edits the root node and marks the symbol modified.
int16_t C3DRenderedSceneSymbol::SetRenderMode(int16_t mode, bool force) {
  const int16_t old = m_renderMode;
  if (mode == old && !force) return old;
  C3DSceneDataEx* data = SceneData() ? MutableSceneDataEx() : nullptr;
  if (!data) return old;
  // The root node carries the material in every mode but the flat one. Leaving flat lends it the
  // material, coloured from the paint or black without one; entering flat gives it a plain
  // surface. Forcing the same mode does neither.
  if (old == SCENEMODE_FLAT && mode != SCENEMODE_FLAT) {
    const graphics::CInteriorFill* paint = GetAttr3();
    (void)data->UseRootMaterial(true, paint ? paint : BlackFill());
  } else if (mode == SCENEMODE_FLAT && old != SCENEMODE_FLAT) {
    (void)data->UseRootMaterial(false, nullptr);
  }
  (void)data->Scene().EditRootNode();
  m_renderMode = mode;
  MarkModified();
  return old;
}

// The staleness test reads the shared data as const; it is made private only when the tolerance
// has to change, so drawing alone does not split the data of copies needlessly.
void C3DRenderedSceneSymbol::RefreshTolerance(graphics::CRenderContext& ctx) {
  if (!SceneData()) return;
  const int32_t tolerance = ComputeSceneTolerance(*this, ctx);
  if (!IsSceneCacheStale(static_cast<const C3DSceneDataEx&>(*SceneData()), tolerance)) return;
  if (C3DSceneDataEx* data = MutableSceneDataEx()) SetSceneTolerance(*data, tolerance);
}

// Mode 1 draws at level 0 and does without a tolerance; the other modes get it refreshed before
// the base class draws.
int16_t C3DRenderedSceneSymbol::DrawContent(graphics::CRenderContext& ctx, uint32_t flags) const {
  if (m_renderMode != 1) const_cast<C3DRenderedSceneSymbol*>(this)->RefreshTolerance(ctx);
  return C3DSceneSymbol::DrawContent(ctx, flags);
}

// The level is kept within 0 to 3, so 7 is stored as 3. Resetting the cached tolerance to its
// initial -1 discards the one computed for the old level.
int16_t C3DRenderedSceneSymbol::SetSceneDetailLevel(int16_t level, bool force) {
  const int16_t old = m_detail;
  if (level == old && !force) return old;
  C3DSceneDataEx* data = SceneData() ? MutableSceneDataEx() : nullptr;
  if (!data) return old;
  m_detail = std::clamp<int16_t>(level, 0, 3);
  data->SetCachedTolerance(-1);
  MarkModified();
  return old;
}

// Fits the camera to the scene. For an extent of 1000 the view is 4000 wide; p = 0 puts the eye
// 4000 in front of the centre with projection 0, p = 50 puts it at 1000 + 1000 * 50 / 100 = 1500
// with projection 1, and p = 100 at 1000. The larger p, the nearer the eye.
int16_t C3DRenderedSceneSymbol::SetScenePerspective(int16_t p, bool force) {
  const int16_t old = m_perspective;
  if (p == old && !force) return old;
  C3DSceneDataEx* data = SceneData() ? MutableSceneDataEx() : nullptr;
  if (!data) return old;
  scene3d::C3DCamera* camera = data->Scene().EditCamera();
  if (!camera) return old;
  scene3d::C3DBounds b{};
  // Must come before Extent is read, as it brings the extent up to date; it also delivers the
  // bounds whose middle becomes the camera's target.
  data->UpdateSceneExtent(&b);
  // In 64 bits, because four times a large extent would not fit in 32; the result is limited to
  // the coordinate range before it is narrowed. An extent of 0 ends up with a width of 4.
  const int64_t e = data->Extent();
  int64_t d = 4 * e;
  if (d <= 0) d = e;
  if (d <= 0) d = 4;
  d = std::min<int64_t>(d, geometry::kMaxCoord);
  m_perspective = p;
  scene3d::SetCameraViewWidth(*camera, double(d));
  data->Scene().SetViewport(0, 0, static_cast<int32_t>(d), static_cast<int32_t>(-d));
  // Bit 0 of the camera's flags marks a perspective view.
  scene3d::SetCameraStoredFlag(*camera, p != 0);
  if (p == 0) {
    scene3d::SetCameraProjection(*camera, 0);
  } else {
    // From here on d is the distance of the eye and no longer the width, so the view width and
    // viewport have to be set before this point.
    d = std::clamp<int64_t>(e + e * (100 - int64_t{p}) / 100, geometry::kMinCoord,
                            geometry::kMaxCoord);
    scene3d::SetCameraProjection(*camera, 1);
  }
  const scene3d::C3DVector centre = {(b.minimum.x + b.maximum.x) / 2,
                                     (b.minimum.y + b.maximum.y) / 2,
                                     (b.minimum.z + b.maximum.z) / 2};
  scene3d::SetCameraTarget(*camera, centre);
  scene3d::SetCameraEye(*camera, {centre.x, centre.y, static_cast<float>(centre.z + double(d))});
  data->InvalidateCorners();
  MarkModified();
  return old;
}

// True when the symbol still shows its saved view: a pure translation to the saved place, and the
// twelve root matrix entries equal to within the step of a double at 1.0. Without a saved view or
// scene data the answer is false.
bool C3DRenderedSceneSymbol::IsUntransformed() const {
  const C3DSceneViewRecord* view = m_view.Get();
  if (!view || !SceneData()) return false;
  const geometry::TransformRecord& t = GetTransform();
  if (!geometry::TransformExtrasEmpty(t.warps) ||
      geometry::ClassifyMatrix(t.matrix) != geometry::MATRIXKIND_TRANSLATE ||
      t.matrix.dx != view->x || t.matrix.dy != view->y)
    return false;
  const scene3d::C3DNode* root = SceneData()->Scene().GetRootNode();
  if (!root) return false;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 3; ++c)
      if (std::fabs(root->GetMatrix().m[r][c] - view->matrix.m[r][c]) > 2.220446049250313e-16)
        return false;
  return true;
}

// Puts back the saved root matrix and place when there is a view record; without one just the
// camera is fitted again.
void C3DRenderedSceneSymbol::ResetView() {
  C3DSceneDataEx* data = SceneData() ? MutableSceneDataEx() : nullptr;
  if (!data) return;
  if (const C3DSceneViewRecord* view = m_view.Get()) {
    if (scene3d::C3DNode* root = data->Scene().EditRootNode()) root->GetMatrix() = view->matrix;
    MoveToL({view->x, view->y});
  }
  // Has to precede the camera fit: it marks the extent as out of date, so SetScenePerspective
  // measures the restored scene. The force flag is needed because the perspective value itself is
  // unchanged.
  InvalidateSceneView();
  SetScenePerspective(m_perspective, true);
}

void C3DRenderedSceneSymbol::Transform(const geometry::TransformRecord& record) {
  CSymbol::Transform(record);
  ResetView();
}

int16_t C3DRenderedSceneSymbol::ReadViewRecord(stream::CDrawingStream& stream) {
  uint32_t raw = 0;
  if (!stream::ReadU32(stream, raw)) return 0;
  const auto number = static_cast<int32_t>(raw);
  if (number < 0) {
    // A back reference consists of the id and the end token. It counts only if the entry is
    // complete and was stored as a view record.
    const stream::StreamReference found = stream.GetTaggedReference(number);
    auto* view = found.open || found.tag != TOKEN_SCENE_VIEW
                     ? nullptr
                     : dynamic_cast<C3DSceneViewRecord*>(found.object);
    uint32_t end = 0;
    if (!view || !stream::ReadToken(stream, end) || end != TOKEN_SCENE_VIEW_END) return 0;
    m_view.Set(view);
    return 1;
  }
  // Twelve doubles and two 32-bit coordinates, 104 bytes. Body and end token are read before the
  // record is allocated, so running out of memory leaves the stream behind the record and reading
  // can go on.
  uint8_t body[96 + 8];
  uint32_t end = 0;
  if (!stream.Read(body, sizeof body) || !stream::ReadToken(stream, end) ||
      end != TOKEN_SCENE_VIEW_END)
    return 0;
  C3DSceneViewRecord* view = foundation::TryNewShared<C3DSceneViewRecord>();
  if (!view) {
    stream.SetError(stream::STREAMERR_MEMORY);
    return 1;
  }
  const foundation::SharedRef<C3DSceneViewRecord> hold(view);
  // Stored row by row with three columns each: i = 7 reads offset 56 into m[2][1].
  for (int i = 0; i < 12; ++i) view->matrix.m[i / 3][i % 3] = foundation::LeDouble(body + 8 * i);
  view->x = static_cast<int32_t>(foundation::Le32(body + 96));
  view->y = static_cast<int32_t>(foundation::Le32(body + 100));
  if (number > 0 && !stream.StoreReference(number, view, TOKEN_SCENE_VIEW)) return 0;
  m_view = hold;
  return 1;
}

// Groups are nested three deep: the object, this class's group with its factory key, and inside it
// the base symbol's group beside the view settings and the view record. As in the base class, the
// id is registered first and dropped on failure.
int16_t C3DRenderedSceneSymbol::Read(stream::CDrawingStream& stream) {
  uint32_t raw = 0;
  if (!stream::ReadU32(stream, raw)) return 0;
  const auto number = static_cast<int32_t>(raw);
  if (number > 0 && !stream.StoreReference(number, this)) return 0;
  const auto records = [&]() -> int16_t {
    uint32_t key = 0;
    if (!stream::ReadU32(stream, key)) return 0;
    return stream::ReadGroup(stream, stream::EndTokenOf(CLASSCODE_RENDERED_SCENE_SYMBOL),
                             [&](uint32_t token) -> int16_t {
                               if (token == CLASSCODE_SCENE_SYMBOL)
                                 return ReadSceneSymbolRecords(stream);
                               if (token == RECORD_SCENE_VIEW_SETTINGS) {
                                 uint8_t fields[6];
                                 // The three fields are preset from the symbol, and the block is
                                 // taken whole or not at all: one shorter than 6 bytes leaves all
                                 // three as they were.
                                 foundation::PutLe16(fields, static_cast<uint16_t>(m_reserved));
                                 foundation::PutLe16(fields + 2,
                                                     static_cast<uint16_t>(m_perspective));
                                 foundation::PutLe16(fields + 4, static_cast<uint16_t>(m_detail));
                                 if (!ReadSizedBlock(fields, 6, true, stream)) return 0;
                                 m_reserved = static_cast<int16_t>(foundation::Le16(fields));
                                 m_perspective = static_cast<int16_t>(foundation::Le16(fields + 2));
                                 // Kept as read: drawing and conversion clamp it.
                                 m_detail = static_cast<int16_t>(foundation::Le16(fields + 4));
                                 return 1;
                               }
                               if (token == TOKEN_SCENE_VIEW) return ReadViewRecord(stream);
                               return -1;
                             });
  };
  const int16_t read =
      stream::ReadGroup(stream, stream::TOKEN_OBJECT_END, [&](uint32_t token) -> int16_t {
        return token == CLASSCODE_RENDERED_SCENE_SYMBOL ? records() : -1;
      });
  if (!read && number > 0) stream.DropReference(number, this);
  return read;
}

int16_t C3DRenderedSceneSymbol::Write(stream::CDrawingStream& stream) const {
  int32_t number = 0;
  if (!stream.NumberShared(*this, number)) return 0;
  if (!stream::WriteToken(stream, stream::TOKEN_OBJECT) ||
      !stream::WriteU32(stream, static_cast<uint32_t>(number)))
    return 0;
  if (number >= 0) {
    if (!stream::WriteToken(stream, CLASSCODE_RENDERED_SCENE_SYMBOL) ||
        !stream::WriteU32(stream, kSceneSymbolFactoryKey) || !WriteSceneSymbolRecords(stream))
      return 0;
    // Left out for the values 0, 0 and 1; a reader then keeps the settings it was built with.
    if ((m_reserved || m_perspective || m_detail != 1) &&
        !WriteRecord16(stream, RECORD_SCENE_VIEW_SETTINGS, {m_reserved, m_perspective, m_detail}))
      return 0;
    if (const C3DSceneViewRecord* view = m_view.Get()) {
      // View records are numbered like other shared objects, so one that several symbols hold has
      // its body written at its first occurrence, and later ones carry just the negative number.
      int32_t id = 0;
      if (!stream.NumberShared(*view, id) || !stream::WriteToken(stream, TOKEN_SCENE_VIEW) ||
          !stream::WriteU32(stream, static_cast<uint32_t>(id)))
        return 0;
      if (id >= 0) {
        uint8_t body[96 + 8];
        for (int i = 0; i < 12; ++i)
          foundation::PutLeDouble(body + 8 * i, view->matrix.m[i / 3][i % 3]);
        foundation::PutLe32(body + 96, static_cast<uint32_t>(view->x));
        foundation::PutLe32(body + 100, static_cast<uint32_t>(view->y));
        if (!stream.Write(body, sizeof body)) return 0;
      }
      if (!stream::WriteToken(stream, TOKEN_SCENE_VIEW_END)) return 0;
    }
    if (!stream::WriteToken(stream, stream::EndTokenOf(CLASSCODE_RENDERED_SCENE_SYMBOL))) return 0;
  }
  return stream::WriteToken(stream, stream::TOKEN_OBJECT_END);
}

// ---- the factory

std::unique_ptr<document::CSymbol> CreateSceneSymbolByClass(stream::CDrawingStream& stream) {
  // Looks ahead past the 4-byte object id to the class token at offset 4. Nothing is consumed, so
  // the new symbol's Read starts at the id. An unknown class or too short a stream gives null.
  const uint8_t* head = stream.PeekBlock(8);
  if (!head) return nullptr;
  switch (foundation::Le32(head + 4)) {
    case CLASSCODE_SCENE_SYMBOL:
      return foundation::TryNew<C3DSceneSymbol>();
    case CLASSCODE_RENDERED_SCENE_SYMBOL:
      return foundation::TryNew<C3DRenderedSceneSymbol>();
    default:
      return nullptr;
  }
}

// The scene types are registered once, on the first call, through the static's initialiser; the
// object factory is registered again with every call.
void RegisterConvertSceneTypes() {
  static const bool registered = [] {
    RegisterSymbolSceneTypes(scene3d::SceneTypeRegistry());
    return true;
  }();
  (void)registered;
  document::RegisterObjectFactory(kSceneSymbolFactoryKey, &CreateSceneSymbolByClass);
}

}  // namespace renderlib
