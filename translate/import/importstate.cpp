/*
 * Keeps the state of one import and does its coordinate arithmetic. The state is an ordinary heap
 * object, and the global block handed out as its handle holds just a pointer to it, so each use
 * goes through a lock that checks the block and is later undone. The mapping set up from
 * resolution and extents becomes the first matrix that points pass through; until a matrix is
 * pushed, points pass through the identity. Lengths use either the top matrix or a separate scale
 * matrix without the offset. Records shared with the translator library are read and written field
 * by field, independent of struct padding.
 */
#include "translate/import/importstate.h"

#include <cmath>
#include <cstring>
#include <numbers>

#include "document/shape.h"
#include "foundation/alloc.h"
#include "foundation/byteorder.h"
#include "translate/translatorlibrary.h"

namespace translate {
namespace {

constexpr double kGridToDrawing = 25400.0 / 480.0;

void Identity(ImportMatrix& m) {
  m = ImportMatrix{};
  m.m[0] = m.m[4] = m.m[8] = 1.0;
  MatrixIdentity(&m);
}

// Writes the low byte first whatever the host's byte order.
void PutDouble(uint8_t* p, double v) {
  uint64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  for (int i = 0; i < 8; ++i) p[i] = uint8_t(bits >> (8 * i));
}

// The range is tested before the cast because converting an out-of-range double to an integer is
// undefined. The limits are symmetrical, so -2147483648 is not returned.
int32_t Saturate(double v) {
  if (std::isnan(v)) return 0;
  if (v >= 2147483647.0) return 2147483647;
  if (v <= -2147483647.0) return -2147483647;
  return int32_t(v);
}

// The distance of the vector (x, y) through the matrix from the origin.
double VectorLength(const ImportMatrix& m, double x, double y) {
  double v[2] = {x, y};
  MatrixTransformVectors(&m, v, 1);
  return std::hypot(v[0], v[1]);
}

// The result refers either to the caller's top or to the state's own matrix, so both must outlive
// it. With an empty stack, useCurrent falls back to the scale matrix.
const ImportMatrix& LengthMatrix(const ImportState& state, bool useCurrent, ImportMatrix& top) {
  if (useCurrent && PeekImportMatrix(state, top)) return top;
  return state.scaleMatrix;
}

}  // namespace

// The order of the reads is the record's layout: moving one name in these lists shifts the fields
// after it. A null record gives zeroed attributes.
ImportAttributes ImportAttributesFromRecord(const uint8_t* p) {
  ImportAttributes a;
  if (!p) return a;
  foundation::ByteReader in(p, kImportAttributeRecordBytes);
  a.fillColor = in.ReadU32();
  a.lineColor = in.ReadU32();
  a.fillColor2 = in.ReadU32();
  for (int16_t* w : {&a.lineStyle, &a.lineCap, &a.lineJoin, &a.widthMode, &a.fillKind,
                     &a.gradientKind, &a.patternIndex, &a.hatchStyle, &a.fontIndex, &a.realSize,
                     &a.textTakesPaint, &a.textFrameWidth, &a.textFrameHeight})
    *w = in.ReadI16();
  for (double* d :
       {&a.lineWidth, &a.penWidthX, &a.penWidthY, &a.miterValue, &a.resolution, &a.gradientAngle})
    *d = in.ReadDouble();
  for (double& d : a.frame) d = in.ReadDouble();
  for (double& d : a.extents) d = in.ReadDouble();
  for (double& d : a.currentPoint) d = in.ReadDouble();
  a.gradientValue1 = in.ReadDouble();
  a.gradientValue2 = in.ReadDouble();
  in.ReadBytes(reinterpret_cast<uint8_t*>(a.creatorName), sizeof a.creatorName);
  // The record may fill the whole field, so the last byte is given up for the terminator.
  a.creatorName[sizeof a.creatorName - 1] = '\0';
  for (int16_t& w : a.paragraphWords) w = in.ReadI16();
  return a;
}

void WriteElementTransform(const ElementTransform& t, uint8_t out[kElementTransformBytes]) {
  out[0] = uint8_t(t.kind);
  out[1] = uint8_t(uint16_t(t.kind) >> 8);
  // The order here is the byte layout: angle at offset 2, scaleY at 50, ending at 58.
  const double reals[7] = {t.angle, t.value1, t.value2, t.originX, t.originY, t.scaleX, t.scaleY};
  for (int i = 0; i < 7; ++i) PutDouble(out + 2 + 8 * i, reals[i]);
}

// The five words take bytes 0 to 9 and the name starts at 12. The name is cut to 31 characters;
// the clearing leaves its terminator and the unused bytes zero.
void WriteImportFontEntry(const ImportFontEntry& e, uint8_t out[kImportFontEntryBytes]) {
  std::memset(out, 0, kImportFontEntryBytes);
  const int16_t words[5] = {e.notDevice, e.roman, e.italic, e.weightClass, e.family};
  for (int i = 0; i < 5; ++i) {
    out[2 * i] = uint8_t(words[i]);
    out[2 * i + 1] = uint8_t(uint16_t(words[i]) >> 8);
  }
  size_t n = strnlen(e.faceName, sizeof e.faceName - 1);
  std::memcpy(out + 12, e.faceName, n);
}

ImportState::ImportState() {
  Identity(scaleMatrix);
}

ImportState::~ImportState() = default;

HGLOBAL NewImportState(uint16_t exchangeBlock, uint16_t instance, HDC refDC) {
  std::unique_ptr<ImportState> state = foundation::TryNew<ImportState>();
  if (!state) return 0;
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(ImportState*));
  if (!h) return 0;
  auto* slot = static_cast<ImportState**>(GlobalLock(h));
  if (!slot) {
    GlobalFree(h);
    return 0;
  }
  // LockImportState compares this back reference with the handle it is given, so a state without
  // it could not be locked.
  state->handle = h;
  state->exchangeBlock = exchangeBlock;
  state->instance = instance;
  state->refDC = refDC;
  uint8_t record[kImportAttributeRecordBytes] = {};
  InitImportAttributes(record);
  state->attr = ImportAttributesFromRecord(record);
  state->defaults = state->attr;
  *slot = state.release();
  GlobalUnlock(h);
  return h;
}

// On success the block stays locked and the caller owes one UnlockImportState; on null no lock is
// left behind.
ImportState* LockImportState(HGLOBAL handle) {
  if (!handle || GlobalSize(handle) != sizeof(ImportState*)) return nullptr;
  auto* slot = static_cast<ImportState**>(GlobalLock(handle));
  if (!slot) return nullptr;
  ImportState* state = *slot;
  if (!state || state->handle != handle) {
    GlobalUnlock(handle);
    return nullptr;
  }
  return state;
}

void UnlockImportState(HGLOBAL handle) {
  GlobalUnlock(handle);
}

void FreeImportState(HGLOBAL handle) {
  ImportState* state = LockImportState(handle);
  if (!state) return;
  // The state lives outside the block, so the pointer stays good after the unlock. The state goes
  // first, then the block that pointed to it.
  GlobalUnlock(handle);
  delete state;
  GlobalFree(handle);
}

// Values beyond 16 bits wrap instead of stopping at the limit: 40000 becomes -25536.
int16_t ImportGridValue(double value) {
  return int16_t(uint16_t(uint32_t(Saturate(value)) & 0xFFFF));
}

int32_t RoundToLong(double value) {
  if (std::isnan(value)) return 0;
  return Saturate(value > 0 ? value + 0.5001 : value < 0 ? value - 0.5001 : 0.0);
}

int32_t GridToDrawing(int32_t grid) {
  return Saturate(double(grid) * kGridToDrawing);
}

int16_t PushImportMatrix(ImportState& state, const ImportMatrix& matrix) {
  if (state.matrixStack.size() >= kMaxImportMatrices) return 0;
  if (!foundation::TryAllocate([&] { state.matrixStack.push_back(matrix); })) return 0;
  return 1;
}

// Callers may ignore the result, since out is filled in both cases.
int16_t PeekImportMatrix(const ImportState& state, ImportMatrix& out) {
  if (state.matrixStack.empty()) {
    Identity(out);
    return 0;
  }
  out = state.matrixStack.back();
  return 1;
}

int16_t PopImportMatrix(ImportState& state) {
  if (state.matrixStack.empty()) return 0;
  state.matrixStack.pop_back();
  return 1;
}

// The composed matrix goes on top and the one below is unchanged, so a single PopImportMatrix
// takes the transform off again.
int16_t ApplyElementTransform(ImportState& state) {
  ImportMatrix m;
  if (!PeekImportMatrix(state, m)) return 0;
  uint8_t t[kElementTransformBytes];
  WriteElementTransform(state.elementTransform, t);
  MatrixComposeElementTransform(&m, t);
  return PushImportMatrix(state, m);
}

int16_t PushGroupEntry(ImportState& state, GroupStackEntry&& entry) {
  if (state.groupStack.size() >= kMaxImportGroups) return 0;
  if (!foundation::TryAllocate([&] { state.groupStack.push_back(std::move(entry)); })) return 0;
  return 1;
}

// The pointer leads into the vector, so it must not be kept across a push or a pop.
GroupStackEntry* PeekGroupEntry(ImportState& state) {
  return state.groupStack.empty() ? nullptr : &state.groupStack.back();
}

void PopGroupEntry(ImportState& state) {
  if (!state.groupStack.empty()) state.groupStack.pop_back();
}

// For example, at resolution 1000 an extent of 100000 by 50000 would need 48000 by 24000 grid
// units. That exceeds 16384, so the scale drops from 0.48 to 0.16384 and the longer side becomes
// 16384, with the proportions kept.
int16_t SetUpImportMapping(ImportState& state) {
  const double r = state.attr.resolution;
  const double* e = state.attr.extents;
  state.ySign = -1;
  double sx = 1.0, sy = 1.0;
  // Without a resolution the source units are taken as grid units.
  double s = 1.0;
  if (r != 0 && std::isfinite(r)) {
    s = 480.0 / r;
    const double width = std::fabs(e[2] - e[0]) * s, height = std::fabs(e[3] - e[1]) * s;
    if (!(state.maxWidth >= width && state.maxHeight >= height)) {
      const double longer = std::max(width, height);
      if (longer > 0 && std::isfinite(longer))
        s = s * std::min(state.maxWidth, state.maxHeight) / longer;
    }
  }
  if (!std::isfinite(s)) s = 1.0;
  ImportMatrix work;
  Identity(work);
  Identity(state.scaleMatrix);
  // A mirrored axis keeps its first value as its offset, so that the picture starts at the
  // grid's origin in both directions.
  const double tx = -e[0], ty = -e[1];
  if (e[0] > e[2]) sx = -1.0;
  if (e[1] > e[3]) {
    sy = -1.0;
    state.ySign = 1;
  }
  MatrixScale(&work, s * sx, s * sy, 0, 0);
  // Lengths need the scale without the offset, so this matrix is not translated below.
  MatrixScale(&state.scaleMatrix, s * sx, s * sy, 0, 0);
  // 1 when neither or both axes are mirrored, -1 when just one is.
  state.orientation = work.m[0] * work.m[4] >= 0 ? 1 : -1;
  double offset[2] = {std::isfinite(tx) ? tx : 0, std::isfinite(ty) ? ty : 0};
  // The offset is scaled first because the translation is added in grid units.
  MatrixTransformPoints(&work, offset, 1);
  MatrixTranslate(&work, offset[0], offset[1]);
  return PushImportMatrix(state, work);
}

int16_t ScaleImportLength(const ImportState& state, double length, bool useCurrent) {
  ImportMatrix top;
  // A copy, because the rotation below changes it.
  ImportMatrix m = LengthMatrix(state, useCurrent, top);
  double unit[2] = {1.0, 0.0};
  MatrixTransformVectors(&m, unit, 1);
  // The direction in which the matrix sends the x axis, in tenths of a degree, brought into 0 to
  // 3599: -450 becomes 3150.
  double tenths = std::atan2(unit[1], unit[0]) * 1800.0 / std::numbers::pi;
  if (!std::isfinite(tenths)) tenths = 0;
  int32_t angle = int32_t(tenths) % 3600;
  if (angle < 0) angle += 3600;
  if (angle != 0) MatrixRotate(&m, -angle / 10.0, 0, 0);
  return ImportGridValue(double(RoundToLong(VectorLength(m, length, 0))));
}

// With a matrix that scales x by 2 and y by 3, a length of 10 gives 20 here and 30 in the Y form.
int16_t ScaleImportLengthX(const ImportState& state, double length, bool useCurrent) {
  ImportMatrix top;
  const ImportMatrix& m = LengthMatrix(state, useCurrent, top);
  return ImportGridValue(double(RoundToLong(VectorLength(m, length, 0))));
}

int16_t ScaleImportLengthY(const ImportState& state, double length, bool useCurrent) {
  ImportMatrix top;
  const ImportMatrix& m = LengthMatrix(state, useCurrent, top);
  return ImportGridValue(double(RoundToLong(VectorLength(m, 0, length))));
}

// Coordinates are truncated, not rounded as lengths are: 10.9 gives 10.
GridPoint ImportGridPoint(const ImportState& state, double x, double y) {
  ImportMatrix m;
  PeekImportMatrix(state, m);
  double p[2] = {x, y};
  MatrixTransformPoints(&m, p, 1);
  return GridPoint{ImportGridValue(p[0]), ImportGridValue(p[1])};
}

}  // namespace translate
