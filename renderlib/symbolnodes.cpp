/*
 * Turns drawing symbols into 3D geometry and streams the scene objects built on them: a light in a
 * drawing colour, an extruded node and a revolved node. A node holds its symbol by shared
 * reference and makes the geometry from it on the first Render or GetBounds, taking the symbol's
 * outline through its transform, recentring it with y up and handing it to an extrude or revolve
 * geometry. In the stream the base class's data comes first, then the object's own chunk, then for
 * a node the symbol itself as a drawing object. Reading clears the built flag, so geometry is made
 * again from the symbol just read. The registration at the end gives a registry the creators for
 * the three types.
 */
#include "renderlib/symbolnodes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "document/groupsymbol.h"
#include "document/objectstream.h"
#include "document/shape.h"
#include "document/textsymbol.h"
#include "foundation/alloc.h"
#include "foundation/byteorder.h"
#include "geometry/matrix.h"
#include "geometry/pathops.h"
#include "geometry/pathpiece.h"
#include "geometry/transform.h"
#include "graphics/outlinefonts.h"
#include "graphics/rendercontext.h"
#include "graphics/taskcontext.h"
#include "renderlib/scenestream.h"
#include "scene3d/chunkstream.h"
#include "scene3d/extrudegeometry.h"
#include "scene3d/revolvegeometry.h"
#include "scene3d/typeregistry.h"
#include "stream/drawingstream.h"
#include "stream/tokens.h"
#include "text/textblock.h"
#include "text/textoutline.h"

namespace renderlib {

namespace {

using geometry::BoundsL;
using geometry::Path;

// The drawing stream the scene chunks travel in; null for a stream of scene chunks alone.
stream::CDrawingStream* DrawingStreamOf(scene3d::C3DChunkStream& chunks) {
  auto* port = dynamic_cast<CDrawingSceneStream*>(&chunks.Port());
  return port ? &port->Stream() : nullptr;
}

// The drawing symbol behind a node's record, when one follows.
bool ReadNodeSymbol(scene3d::C3DChunkStream& chunks,
                    foundation::SharedRef<document::CSymbol>& out) {
  // The four bytes are only looked at here; they are taken once they prove to be an object token.
  // Any other data, or the end of it, means the node has no symbol: that is a success, and out
  // stays as it was.
  const uint8_t* next = chunks.Port().ReadBlock(4);
  if (!next || foundation::Le32(next) != stream::TOKEN_OBJECT) return true;
  stream::CDrawingStream* drawing = DrawingStreamOf(chunks);
  // A symbol can only be read from a drawing stream, so an object token in a stream of scene
  // chunks alone is a failure.
  if (!drawing) return false;
  (void)chunks.Port().TakeBlock(4);
  // Read into a local first, so that out keeps its old symbol when the object can't be read.
  foundation::SharedRef<document::CSymbol> read;
  if (!document::ReadObject(*drawing, read)) return false;
  out = read;
  return true;
}

// A null symbol writes nothing and succeeds; ReadNodeSymbol takes the missing object token as no
// symbol. A symbol that has no drawing stream to go to fails the write.
bool WriteNodeSymbol(scene3d::C3DChunkStream& chunks, const document::CSymbol* symbol) {
  if (!symbol) return true;
  stream::CDrawingStream* drawing = DrawingStreamOf(chunks);
  return drawing && symbol->Write(*drawing) != 0;
}

bool TransformPath(Path& path, const geometry::AffineMatrix& m) {
  geometry::TransformRecord record;
  record.matrix = m;
  return geometry::TransformPathByRecord(path, false, record);
}

BoundsL BoundsOf(const Path& path) {
  BoundsL bounds = geometry::kEmptyBounds;
  geometry::GetPathBounds(bounds, path);
  return bounds;
}

// The node's geometry, built from its symbol the first time it is asked for; a failed build
// is tried again next time.
template <class Node>
bool EnsureBuilt(Node& node, int16_t& built, bool (Node::*build)()) {
  // Once the flag is set the build is skipped, so a change to the symbol or to the node's values
  // shows in the geometry only after the flag is back at 0.
  if (!built) built = (node.*build)() ? 1 : 0;
  return built != 0;
}

// Widened before subtracting: from -2000000000 to 2000000000 is 4000000000, which doesn't fit in
// 32 bits.
int64_t Span(int32_t low, int32_t high) {
  return int64_t{high} - low;
}
// The sum is made in 64 bits for the same reason. The division truncates towards zero, so the
// middle of 100 and 101 is 100 and that of -5 and 2 is -1.
int32_t Mid(int32_t low, int32_t high) {
  return static_cast<int32_t>((int64_t{low} + high) / 2);
}

// A flat outline becomes a closed rectangle two units across on each flat axis.
bool ReplaceFlatOutline(Path& path, BoundsL& bounds, bool flatX, bool flatY) {
  // With left 100 and right 101 the centre is 100 and the new sides are 99 and 101. An axis that
  // isn't flat keeps its extent. The bounds are changed in place because the callers go on to
  // measure from them.
  if (flatX) {
    const int32_t c = Mid(bounds.left, bounds.right);
    bounds.left = c - 1;
    bounds.right = c + 1;
  }
  if (flatY) {
    const int32_t c = Mid(bounds.top, bounds.bottom);
    bounds.top = c - 1;
    bounds.bottom = c + 1;
  }
  // The old outline is gone from here on, so a false result leaves no usable path; the callers
  // then drop it and fail their build.
  geometry::FreePath(path);
  auto piece = foundation::TryNew<geometry::PathPiece>();
  if (!piece) return false;
  geometry::InitPathPieceFromRect(geometry::PIECE_RECT, bounds, *piece);
  return geometry::AppendPathPiece(std::move(piece), path);
}

// Steps 1 to 4 of every build: the shape's outline under the symbol's transform.
std::unique_ptr<Path> TransformedOutline(const document::CSymbol& symbol) {
  // A symbol without a shape gives null, which fails the build that asked for the outline.
  const document::CShape* shape = document::GetShapeOfShapeSymbol(&symbol);
  if (!shape) return nullptr;
  auto path = foundation::TryNew<Path>();
  if (!path || !shape->AppendToPath(*path, 1, 0, 1)) return nullptr;
  geometry::TransformRecord record;
  geometry::CopyTransform(symbol.GetTransform(), record);
  if (!geometry::TransformPathByRecord(*path, false, record)) return nullptr;
  return path;
}

}  // namespace

// ---- C3DSymbolLight

C3DSymbolLight::C3DSymbolLight() = default;

// The new object leaves its unique_ptr as a raw pointer, so the caller has to take it over; it is
// null when memory runs out.
C3DSymbolLight* C3DSymbolLight::Clone() const {
  return foundation::TryNew<C3DSymbolLight>(*this).release();
}

// The size varies with the colour, since the stored length of a colour specification depends on
// what it holds.
uint32_t C3DSymbolLight::GetPayloadSize() const {
  return kFixedPayload + graphics::GetColorSpecStreamSize(m_colour);
}

// The length goes out ahead of the payload, so GetPayloadSize has to agree with the five shorts
// and the colour written here; Read refuses a chunk whose length differs.
bool C3DSymbolLight::Write(scene3d::C3DChunkStream& stream) const {
  return C3DPointLight::Write(stream) &&
         stream.WriteChunkHeader(SCENETYPE_SYMBOLLIGHT, GetPayloadSize()) &&
         stream.WriteShort(static_cast<uint16_t>(m_storedValue)) &&
         stream.WriteShort(m_intensity) && stream.WriteShort(static_cast<uint16_t>(m_x)) &&
         stream.WriteShort(static_cast<uint16_t>(m_y)) &&
         stream.WriteShort(static_cast<uint16_t>(m_z)) && WriteSceneColorSpec(stream, m_colour) &&
         stream.EndWriteChunk(SCENETYPE_SYMBOLLIGHT);
}

bool C3DSymbolLight::Read(scene3d::C3DChunkStream& stream) {
  uint32_t type = 0;
  uint32_t value = 0;
  if (!C3DPointLight::Read(stream) || !stream.ReadChunkHeader(type, value) ||
      type != SCENETYPE_SYMBOLLIGHT)
    return false;
  // The values are gathered in locals and stored only after the length check, so a failure leaves
  // this class's fields alone, although the base part has already been read.
  int16_t stored = 0;
  uint16_t intensity = 0;
  int16_t x = 0, y = 0, z = 0;
  graphics::ColorSpec colour{};
  if (!stream.ReadShort(stored) || !stream.ReadShort(intensity) || !stream.ReadShort(x) ||
      !stream.ReadShort(y) || !stream.ReadShort(z) || !ReadSceneColorSpec(stream, colour))
    return false;
  // The length is checked against the colour just read, so that a light in any colour
  // model reads back.
  if (value != kFixedPayload + graphics::GetColorSpecStreamSize(colour) ||
      !stream.EndReadChunk(value))
    return false;
  m_storedValue = stored;
  m_intensity = static_cast<uint8_t>(intensity);
  m_x = x;
  m_y = y;
  m_z = z;
  m_colour = colour;
  // Has to come after the intensity and the colour are stored, as it works from both; it replaces
  // the colour the base class has read.
  ApplySymbolLightColour();
  return true;
}

// The intensity is a percentage applied to each channel: at 50 a channel of 200 becomes 100, and
// at 150 it would be 300 and is held at 255.
void C3DSymbolLight::ApplySymbolLightColour() {
  const graphics::RgbColor rgb = graphics::ColorToRGB(m_colour);
  const float f = static_cast<float>(m_intensity) * 0.01f;
  // Above 100 % a channel saturates instead of wrapping.
  const auto scaled = [f](uint8_t byte) -> uint32_t {
    const float product = static_cast<float>(byte) * f;
    return product >= 255.0f ? 255u : static_cast<uint32_t>(product);
  };
  // Red goes in the lowest byte, then green, then blue: 255, 128, 0 at 100 % gives 0x0080FF.
  SetColour(scaled(rgb.red) | (scaled(rgb.green) << 8) | (scaled(rgb.blue) << 16));
}

// ---- the symbol nodes' builds

std::unique_ptr<Path> ExtrusionProfileOf(const document::CSymbol& symbol) {
  // Gives the outline centred on the origin with y up. Bounds of 100 to 300 across and 50 to 150
  // down have their centre at 200, 100, so the corner 100, 50 lands on -100, 50.
  std::unique_ptr<Path> path = TransformedOutline(symbol);
  if (!path) return nullptr;
  BoundsL b = BoundsOf(*path);
  const bool flatX = Span(b.left, b.right) <= 2;
  const bool flatY = Span(b.top, b.bottom) <= 2;
  // An outline two units across or less on either axis is replaced by a rectangle. This also
  // updates b, so the centre below is that of the rectangle.
  if ((flatX || flatY) && !ReplaceFlatOutline(*path, b, flatX, flatY)) return nullptr;
  const double cx = Mid(b.left, b.right);
  const double cy = Mid(b.top, b.bottom);
  if (!TransformPath(*path, {1, 0, 0, -1, -cx, cy})) return nullptr;
  return path;
}

// Gives the outline placed beside the vertical axis to be revolved about it, centred on zero in y.
// Sides 0 and 3 are turned by a quarter first; sides 0 and 2 are mirrored in x.
std::unique_ptr<Path> RevolutionProfileOf(const document::CSymbol& symbol, int16_t m) {
  std::unique_ptr<Path> path = TransformedOutline(symbol);
  if (!path) return nullptr;
  BoundsL b = BoundsOf(*path);
  // The extent tested is the one that ends up vertical: the width for sides 0 and 3, because of
  // the quarter turn, and the height for 1 and 2. An outline flat only the other way is kept as it
  // is.
  const bool flat = ((m == 0 || m == 3) && Span(b.left, b.right) <= 2) ||
                    ((m == 1 || m == 2) && Span(b.top, b.bottom) <= 2);
  if (flat && !ReplaceFlatOutline(*path, b, Span(b.left, b.right) <= 2, Span(b.top, b.bottom) <= 2))
    return nullptr;
  if (m == 0 || m == 3) {
    geometry::AffineMatrix turn = geometry::kIdentityMatrix;
    // 900 is the angle in tenths of a degree, so this is pi / 2.
    geometry::RotateMatrixAbout({double(Mid(b.left, b.right)), double(Mid(b.top, b.bottom))},
                                900 * std::numbers::pi / 1800, turn);
    if (!TransformPath(*path, turn)) return nullptr;
    // The turn swaps width and height, so the offsets below need the new bounds.
    b = BoundsOf(*path);
  }
  // For x from 100 to 300, side 2 gives dx = -301 and maps x to 301 - x, so the right edge lands
  // on 1 and the left on 201. Side 1 gives dx = -100, so the left edge lands on 0 and the right on
  // 200.
  const double dx = (m == 0 || m == 2) ? -1.0 - b.right : -double(b.left);
  const double dy = -double(Mid(b.top, b.bottom));
  const double sx = (m == 0 || m == 2) ? -1.0 : 1.0;
  // Moved, mirrored in x for sides 0 and 2, and mirrored in y.
  if (!TransformPath(*path, {sx, 0, 0, -1, dx * sx, -dy})) return nullptr;
  return path;
}

// The node gets its geometry in the last step only, so a build that fails earlier leaves the node
// as it was.
bool BuildExtrudedShapeGeometry(C3DExtrudedSymbolNode& node, const document::CSymbol& symbol) {
  std::unique_ptr<Path> profile = ExtrusionProfileOf(symbol);
  if (!profile) return false;
  auto geometry =
      foundation::TryNew<scene3d::C3DExtrudeGeometry>(kSymbolGeometryTolerance, std::move(profile));
  if (!geometry) return false;
  // The extrusion runs towards negative z. The depth becomes a double before the sign changes, so
  // that the lowest 32-bit value doesn't overflow.
  geometry->SetDepth({static_cast<float>(node.m_xOffset), static_cast<float>(node.m_yOffset),
                      static_cast<float>(-double(node.m_depth))});
  geometry->SetScales(node.m_xFactor, node.m_yFactor);
  geometry->SetTolerance(node.GetTolerance());
  node.SetGeometry(geometry.release());
  return true;
}

bool BuildExtrudedTextGeometry(C3DExtrudedSymbolNode& node, const document::CSymbol& symbol) {
  const document::CTextBlock* text = document::GetSymbolTextBlock(&symbol);
  graphics::CRenderContext* ctx = graphics::GetTaskRenderContext();
  if (!text || !ctx) return false;
  auto path = foundation::TryNew<Path>();
  if (!path) return false;
  // The glyphs in the text's own coordinates: the context measures without object
  // transforms while they are collected.
  geometry::TransformList aside;
  // The context is shared by the task, so its transforms must be swapped back before any return.
  // That is why the result is kept in collected and tested only after the second swap.
  ctx->SwapObjectTransforms(aside);
  const bool collected =
      text::AppendTextOutlineToPath(symbol, graphics::OUTLINE_BEZIERS, *ctx, *path);
  ctx->SwapObjectTransforms(aside);
  // Text that yields no outline, such as an empty one, counts as a failed build.
  if (!collected || path->count() == 0) return false;
  // Text flowed in a shape is laid out in place already.
  const auto* block = dynamic_cast<const text::CTextBlock*>(text);
  // A block that isn't a text::CTextBlock is treated as not flowed and gets the symbol's
  // transform.
  if (!block || !block->Record().flowShape) {
    geometry::TransformRecord record;
    geometry::CopyTransform(symbol.GetTransform(), record);
    if (!geometry::TransformPathByRecord(*path, false, record)) return false;
  }
  // Centred on the origin with y up; a flat outline is extruded as it is.
  const BoundsL b = BoundsOf(*path);
  if (!TransformPath(*path,
                     {1, 0, 0, -1, -double(Mid(b.left, b.right)), double(Mid(b.top, b.bottom))}))
    return false;
  auto geometry =
      foundation::TryNew<scene3d::C3DExtrudeGeometry>(kSymbolGeometryTolerance, std::move(path));
  if (!geometry) return false;
  geometry->SetDepth({static_cast<float>(node.m_xOffset), static_cast<float>(node.m_yOffset),
                      static_cast<float>(-double(node.m_depth))});
  geometry->SetScales(node.m_xFactor, node.m_yFactor);
  geometry->SetTolerance(node.GetTolerance());
  node.SetGeometry(geometry.release());
  return true;
}

// ---- C3DExtrudedSymbolNode

C3DExtrudedSymbolNode* C3DExtrudedSymbolNode::Clone() const {
  return foundation::TryNew<C3DExtrudedSymbolNode>(*this).release();
}

// A node without a symbol, or with one of a type not handled here, fails its build, and Render and
// GetBounds then return false.
bool C3DExtrudedSymbolNode::BuildSymbolGeometry() {
  const document::CSymbol* symbol = m_symbol.Get();
  if (!symbol) return false;
  if (symbol->Type() == document::SYMTYPE_GROUP) return BuildExtrudedShapeGeometry(*this, *symbol);
  if (symbol->Type() == document::SYMTYPE_TEXT) return BuildExtrudedTextGeometry(*this, *symbol);
  return false;
}

bool C3DExtrudedSymbolNode::Render(scene3d::C3DRenderState& state) {
  return EnsureBuilt(*this, m_built, &C3DExtrudedSymbolNode::BuildSymbolGeometry) &&
         C3DShapeNode::Render(state);
}

// Builds as Render does, because bounds may be asked for before anything has been drawn.
bool C3DExtrudedSymbolNode::GetBounds(scene3d::C3DTraversalState& state, scene3d::C3DBounds& out) {
  return EnsureBuilt(*this, m_built, &C3DExtrudedSymbolNode::BuildSymbolGeometry) &&
         C3DShapeNode::GetBounds(state, out);
}

// The fields take 2 + 4 + 4 * 8 + 2 = 40 bytes; a field added here needs kPayload and Read changed
// with it. The symbol follows the closed chunk and isn't part of that length.
bool C3DExtrudedSymbolNode::Write(scene3d::C3DChunkStream& stream) const {
  return C3DShapeNode::Write(stream) &&
         stream.WriteChunkHeader(SCENETYPE_EXTRUDEDSYMBOLNODE, kPayload) &&
         stream.WriteShort(static_cast<uint16_t>(m_built)) &&
         stream.WriteLong(static_cast<uint32_t>(m_depth)) && stream.WriteDouble(m_xFactor) &&
         stream.WriteDouble(m_yFactor) && stream.WriteDouble(m_xOffset) &&
         stream.WriteDouble(m_yOffset) && stream.WriteShort(0) &&
         stream.EndWriteChunk(SCENETYPE_EXTRUDEDSYMBOLNODE) &&
         WriteNodeSymbol(stream, m_symbol.Get());
}

bool C3DExtrudedSymbolNode::Read(scene3d::C3DChunkStream& stream) {
  uint32_t type = 0, value = 0;
  if (!C3DShapeNode::Read(stream) || !stream.ReadChunkHeader(type, value) ||
      type != SCENETYPE_EXTRUDEDSYMBOLNODE || value != kPayload)
    return false;
  uint16_t built = 0, spare = 0;
  int32_t depth = 0;
  double xf = 0, yf = 0, xo = 0, yo = 0;
  if (!stream.ReadShort(built) || !stream.ReadLong(depth) || !stream.ReadDouble(xf) ||
      !stream.ReadDouble(yf) || !stream.ReadDouble(xo) || !stream.ReadDouble(yo) ||
      !stream.ReadShort(spare) || !stream.EndReadChunk(value))
    return false;
  // The symbol is read before any field is set, so if it fails the node's own values stay
  // unchanged.
  foundation::SharedRef<document::CSymbol> symbol;
  if (!ReadNodeSymbol(stream, symbol)) return false;
  m_symbol = symbol;
  // The flag in the stream is read only to get past it: the geometry has to be made from the
  // symbol that has just come in.
  m_built = 0;
  m_depth = depth;
  m_xFactor = xf;
  m_yFactor = yf;
  m_xOffset = xo;
  m_yOffset = yo;
  return true;
}

// ---- C3DRevolvedSymbolNode

C3DRevolvedSymbolNode* C3DRevolvedSymbolNode::Clone() const {
  return foundation::TryNew<C3DRevolvedSymbolNode>(*this).release();
}

// Works as the extrusion does, with the node's axis side choosing how the profile is placed, and
// sets the geometry last, so a failure leaves the node unchanged.
bool C3DRevolvedSymbolNode::BuildRevolvedShapeGeometry() {
  const document::CSymbol* symbol = m_symbol.Get();
  if (!symbol) return false;
  std::unique_ptr<Path> profile = RevolutionProfileOf(*symbol, m_axisSide);
  if (!profile) return false;
  auto geometry =
      foundation::TryNew<scene3d::C3DRevolveGeometry>(kSymbolGeometryTolerance, std::move(profile));
  if (!geometry) return false;
  // The sweep is a full turn, in radians.
  geometry->SetSweepAngle(2 * std::numbers::pi);
  geometry->SetRadiusOffset(double(m_radiusOffset));
  geometry->SetTolerance(GetTolerance());
  SetGeometry(geometry.release());
  return true;
}

bool C3DRevolvedSymbolNode::Render(scene3d::C3DRenderState& state) {
  return EnsureBuilt(*this, m_built, &C3DRevolvedSymbolNode::BuildRevolvedShapeGeometry) &&
         C3DShapeNode::Render(state);
}

bool C3DRevolvedSymbolNode::GetBounds(scene3d::C3DTraversalState& state, scene3d::C3DBounds& out) {
  return EnsureBuilt(*this, m_built, &C3DRevolvedSymbolNode::BuildRevolvedShapeGeometry) &&
         C3DShapeNode::GetBounds(state, out);
}

// The fields take 2 + 2 + 2 + 4 + 2 = 12 bytes, in the order Read expects them; the symbol again
// comes after the chunk.
bool C3DRevolvedSymbolNode::Write(scene3d::C3DChunkStream& stream) const {
  return C3DShapeNode::Write(stream) &&
         stream.WriteChunkHeader(SCENETYPE_REVOLVEDSYMBOLNODE, kPayload) &&
         stream.WriteShort(static_cast<uint16_t>(m_built)) &&
         stream.WriteShort(static_cast<uint16_t>(m_axisSide)) &&
         stream.WriteShort(static_cast<uint16_t>(m_storedValue)) &&
         stream.WriteLong(static_cast<uint32_t>(m_radiusOffset)) &&
         stream.WriteShort(static_cast<uint16_t>(m_angle)) &&
         stream.EndWriteChunk(SCENETYPE_REVOLVEDSYMBOLNODE) &&
         WriteNodeSymbol(stream, m_symbol.Get());
}

bool C3DRevolvedSymbolNode::Read(scene3d::C3DChunkStream& stream) {
  uint32_t type = 0, value = 0;
  if (!C3DShapeNode::Read(stream) || !stream.ReadChunkHeader(type, value) ||
      type != SCENETYPE_REVOLVEDSYMBOLNODE || value != kPayload)
    return false;
  uint16_t built = 0;
  int16_t side = 0, stored = 0, angle = 0;
  int32_t offset = 0;
  if (!stream.ReadShort(built) || !stream.ReadShort(side) || !stream.ReadShort(stored) ||
      !stream.ReadLong(offset) || !stream.ReadShort(angle) || !stream.EndReadChunk(value))
    return false;
  foundation::SharedRef<document::CSymbol> symbol;
  if (!ReadNodeSymbol(stream, symbol)) return false;
  m_symbol = symbol;
  // Cleared for the same reason as in the extruded node, so the next Render or GetBounds builds
  // the revolved geometry.
  m_built = 0;
  m_axisSide = side;
  m_storedValue = stored;
  m_radiusOffset = offset;
  m_angle = angle;
  return true;
}

// Each type is registered under the token its Write puts in the chunk header, with its kind and a
// creator. The creators cast to the common base so that they share one return type; they return
// null when memory runs out, and otherwise a new object with default values for Read to fill.
void RegisterSymbolSceneTypes(scene3d::C3DTypeRegistry& registry) {
  registry.RegisterSceneType(SCENETYPE_SYMBOLLIGHT, scene3d::SCENEKIND_LIGHT, [] {
    return static_cast<scene3d::C3DNamedObject*>(foundation::TryNew<C3DSymbolLight>().release());
  });
  registry.RegisterSceneType(SCENETYPE_EXTRUDEDSYMBOLNODE, scene3d::SCENEKIND_NODE, [] {
    return static_cast<scene3d::C3DNamedObject*>(
        foundation::TryNew<C3DExtrudedSymbolNode>().release());
  });
  registry.RegisterSceneType(SCENETYPE_REVOLVEDSYMBOLNODE, scene3d::SCENEKIND_NODE, [] {
    return static_cast<scene3d::C3DNamedObject*>(
        foundation::TryNew<C3DRevolvedSymbolNode>().release());
  });
}

}  // namespace renderlib
