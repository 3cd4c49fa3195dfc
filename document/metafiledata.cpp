/*
 * Holds a metafile as a global memory block with its extents and frame, and draws, converts, reads
 * and writes it. Each use of the metafile goes through MakeMetafile, which works on a copy, so the
 * held block never leaves the object's ownership. Drawing either plays that metafile or converts
 * it to symbols and scales them onto the frame. Reading keeps the raw chunk and a snapshot of the
 * fields; writing sends the raw chunk again while the snapshot still matches, and otherwise builds
 * the records anew.
 */
#include "document/metafiledata.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "foundation/alloc.h"
#include "graphics/devicecaps.h"
#include "graphics/interiorfill.h"
#include "graphics/lineends.h"
#include "graphics/linefill.h"
#include "graphics/linestyle.h"
#include "graphics/outputdevice.h"
#include "graphics/rendercontext.h"
#include "graphics/stockattributes.h"
#include "stream/drawingstream.h"
#include "stream/recordfields.h"
#include "stream/tokens.h"

namespace document {
namespace {

// Copies a block into a new movable one of the same GlobalSize. The answer is 0 for no source, or
// when the allocation or either lock fails; a copy that could not be filled is freed first, so a
// caller never gets a block without the contents.
HGLOBAL CopyBlock(HGLOBAL source) {
  if (!source) return 0;
  const DWORD size = GlobalSize(source);
  HGLOBAL copy = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
  if (!copy) return 0;
  const void* from = GlobalLock(source);
  void* to = GlobalLock(copy);
  if (from && to) std::memcpy(to, from, size);
  if (from) GlobalUnlock(source);
  if (to) GlobalUnlock(copy);
  if (!from || !to) {
    GlobalFree(copy);
    return 0;
  }
  return copy;
}

}  // namespace

// The snapshot in m_stored is copied along with the fields, so Write on a copy of an unchanged
// picture still finds them equal and can use the raw chunk.
CMetafileData::CMetafileData(const CMetafileData& other)
    : CPictureData(other),
      mappingMode(other.mappingMode),
      xExtent(other.xExtent),
      yExtent(other.yExtent),
      frame(other.frame),
      playOptions(other.playOptions),
      baseData(other.baseData),
      m_bits(CopyBlock(other.m_bits)),
      m_stored(other.m_stored) {}

CMetafileData::~CMetafileData() {
  if (m_bits) GlobalFree(m_bits);
}

foundation::CSharedObject* CMetafileData::Clone() const {
  auto* copy = new (std::nothrow) CMetafileData(*this);
  // A copy that could not take the bits or the stored chunk is no copy.
  if (copy && ((m_bits && !copy->m_bits) || copy->m_raw.size() != m_raw.size())) {
    delete copy;
    return nullptr;
  }
  return copy;
}

// The bits are not among the fields that Write compares, so dropping the raw chunk here is what
// makes new bits reach the file. Passing the block already held keeps it and just drops the chunk,
// which suits bits edited in place.
void CMetafileData::SetBits(HGLOBAL bits) {
  if (m_bits && m_bits != bits) GlobalFree(m_bits);
  m_bits = bits;
  m_raw.clear();
}

HMETAFILE CMetafileData::MakeMetafile() const {
  HGLOBAL copy = CopyBlock(m_bits);
  if (!copy) return 0;
  // A metafile made from the block owns it from then on, which is why it gets a copy and not
  // m_bits. After a failure the copy is still ours to free.
  HMETAFILE mf = SetMetaFileBits(copy);
  if (!mf) GlobalFree(copy);
  return mf;
}

void CMetafileData::GetFrameBounds(graphics::CRenderContext& ctx, geometry::BoundsL& out) const {
  out = ctx.Transform().ObjectToWorldRect(frame);
}

void CMetafileData::CalcBounds(graphics::CRenderContext& ctx, geometry::BoundsL& out, int16_t,
                               uint32_t) const {
  GetFrameBounds(ctx, out);
}

CMetafileSymbol* CMetafileData::ConvertMetafileToSymbols(bool drawing) const {
  const auto convert = foundation::LookupTaskHandlerAs<MetafileToSymbols>(kMetafileConverterKey);
  // FramePlacement divides by the extents. Its callers reach it only with a picture from here, so
  // this test is what keeps a zero away from it.
  if (!convert || xExtent == 0 || yExtent == 0) return nullptr;
  HMETAFILE mf = MakeMetafile();
  if (!mf) return nullptr;
  RECT window{};
  const bool framed = playOptions > 0;
  if (framed) {
    geometry::BoundsL own = graphics::MetafileFrameOf(frame, playOptions);
    // The edges are cut to 16 bits below. Without the clamp an edge of 40000 would wrap to -25536;
    // with it the edge becomes 32767.
    geometry::ClampRect(&own, -32767, -32767, 32767, 32767);
    window = RECT{int16_t(own.left), int16_t(own.top), int16_t(own.right), int16_t(own.bottom)};
  }
  CMetafileSymbol* picture = convert(mf, xExtent, yExtent, framed ? &window : nullptr, drawing);
  DeleteMetaFile(mf);
  return picture;
}

namespace {

// The content box (0, 0, |x extent|, |y extent|) onto the frame.
geometry::TransformRecord FramePlacement(const geometry::BoundsL& frame, int16_t xExtent,
                                         int16_t yExtent) {
  // The sign of an extent is dropped, and the widening to int lets -32768 give 32768. For a frame
  // from 100 to 500 and an extent of -200, the scale is 400 / 200 = 2, so content x 50 lands at
  // 100 + 50 * 2 = 200.
  const double sx = double(frame.right - frame.left) / std::abs(int(xExtent));
  const double sy = double(frame.bottom - frame.top) / std::abs(int(yExtent));
  geometry::TransformRecord place;
  place.matrix = {sx, 0, 0, sy, double(frame.left), double(frame.top)};
  return place;
}

}  // namespace

CSymbol* CMetafileData::ConvertToSymbols() const {
  CMetafileSymbol* picture = ConvertMetafileToSymbols();
  if (!picture) return nullptr;
  picture->SetTransform(FramePlacement(frame, xExtent, yExtent));
  return picture;
}

int16_t CMetafileData::Draw(graphics::CRenderContext& ctx, uint32_t flags) const {
  if (!m_bits) return 1;
  graphics::COutputDevice* device = ctx.Device();
  if (device && graphics::HasDevCap(device->m_caps, graphics::DEVCAPS_PROBED)) {
    HMETAFILE mf = MakeMetafile();
    if (!mf) return 1;
    const int16_t result = ctx.DrawMetafile(mf, frame, playOptions);
    DeleteMetaFile(mf);
    return result;
  }
  const uint16_t state = ctx.GetFlags();
  if (state & graphics::RCFLAG_GATHER_BOUNDS) {
    // The frame joins the bounds, drawn in the default attributes with output off.
    graphics::CRenderContext::AttributeSaver saved(ctx);
    ctx.SetLineFill(graphics::StockBlackLine(), false);
    ctx.SetLineEnds(graphics::StockNoLineEnds(), false);
    ctx.SetInteriorFill(graphics::StockSolidFill(), false);
    ctx.SetLineStyle(graphics::StockPlainStyle(), false);
    // The rectangle is measured but not painted. The caller's flags must be back before the
    // picture is drawn below, or nothing of it would be put out.
    ctx.SetFlags(uint16_t(state & ~graphics::RCFLAG_OUTPUT));
    ctx.DrawRectangle(frame);
    ctx.SetFlags(state);
  }
  // A pass without output ends here and is spared the conversion, which runs anew on every draw
  // that gets past this point.
  if (!(state & graphics::RCFLAG_OUTPUT)) return 1;
  // The reference owns the new picture and lets it go on each return below.
  foundation::SharedRef<CSymbol> picture(ConvertMetafileToSymbols(true));
  CSymbol* own = picture.Mutable();
  if (!own) return 1;
  own->SetTransform(FramePlacement(frame, xExtent, yExtent));
  return own->Enumerate(ctx, flags);
}

int16_t CMetafileData::Read(stream::CDrawingStream& stream) {
  // Cleared first, so that a read that fails leaves no earlier chunk for Write to send out.
  m_raw.clear();
  if (!ReadBody(stream)) return 0;
  // The chunk's bytes as the file holds them (past the block coding), so that an unchanged
  // picture goes back byte for byte, records this reader skips included. Taken last, since
  // loading moves the file position.
  uint32_t offset = 0, size = 0;
  // Without chunk information the read still succeeds; m_raw stays empty and Write then builds the
  // records from the fields.
  if (!stream.GetChunkInfo(offset, size)) return 1;
  if (!LoadRawChunk(stream, offset, size)) return 0;
  m_stored = Fields();
  return 1;
}

int16_t CMetafileData::ReadBody(stream::CDrawingStream& stream) {
  uint32_t length;
  if (!stream::ReadU32(stream, length)) return 0;
  if (length > 0 && !stream::ReadByteString(stream, length, baseData)) return 0;
  uint32_t token;
  if (!stream::ReadToken(stream, token) || token != TOKEN_METAFILE_DATA) return 0;
  for (;;) {
    if (!stream::ReadToken(stream, token)) return 0;
    if (token == TOKEN_METAFILE_DATA_END) return 1;
    if (stream::IsMarker(token)) {
      stream::SkipToEndToken(stream, token);
      continue;
    }
    switch (token & stream::TOKEN_NUMBER_MASK) {
      case RECORD_METAFILE_PICT:
        // The three 16-bit fields and the 16-bit handle make up the 8 bytes; all four must be
        // consumed in this order.
        if (!stream::ReadFixedRecord(stream, 8, [&](foundation::ByteReader& in) {
              mappingMode = in.ReadI16();
              xExtent = in.ReadI16();
              yExtent = in.ReadI16();
              (void)in.ReadU16();  // the writer's handle, replaced by the bits
            })) {
          return 0;
        }
        break;
      case RECORD_METAFILE_BITS: {
        uint32_t size;
        if (!stream::ReadU32(stream, size)) return 0;
        // The length is capped by the bytes the chunk still holds before anything is had.
        std::vector<uint8_t> bytes;
        if (!stream::ReadByteString(stream, size, bytes)) return 0;
        // At least one byte is asked for, since a movable block of size 0 cannot be locked and an
        // empty record would look like a lack of memory.
        HGLOBAL bits =
            GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, DWORD(std::max<size_t>(1, bytes.size())));
        void* p = bits ? GlobalLock(bits) : nullptr;
        if (!p) {
          if (bits) GlobalFree(bits);
          stream.SetError(stream::STREAMERR_MEMORY);
          return 0;
        }
        if (!bytes.empty()) std::memcpy(p, bytes.data(), bytes.size());
        GlobalUnlock(bits);
        // The old block goes only once the new one is filled: a failure above leaves the earlier
        // bits in place, and a repeated record replaces those before it.
        if (m_bits) GlobalFree(m_bits);
        m_bits = bits;
        break;
      }
      case RECORD_METAFILE_FRAME:
        if (!stream::ReadFixedRecord(stream, 16, [&](foundation::ByteReader& in) {
              frame.left = in.ReadI32();
              frame.top = in.ReadI32();
              frame.right = in.ReadI32();
              frame.bottom = in.ReadI32();
            })) {
          return 0;
        }
        break;
      default:
        stream::SkipToEndToken(stream, token);
        break;
    }
  }
}

int16_t CMetafileData::Write(stream::CDrawingStream& stream) const {
  // Changing xExtent from 100 to 200, for example, makes the comparison fail, and the records are
  // built below. Records that ReadBody skipped are then not written, as they exist only in the raw
  // chunk.
  if (!m_raw.empty() && Fields() == m_stored) return CPictureData::Write(stream);
  if (!stream::WriteU32(stream, m_key) || !stream::WriteU32(stream, uint32_t(baseData.size())) ||
      (!baseData.empty() && !stream.Write(baseData.data(), uint32_t(baseData.size()))) ||
      !stream::WriteToken(stream, TOKEN_METAFILE_DATA)) {
    return 0;
  }
  foundation::ByteWriter pict;
  pict.WriteI16(mappingMode);
  pict.WriteI16(xExtent);
  pict.WriteI16(yExtent);
  pict.WriteU16(0);  // the bits' handle, which means nothing in a file
  foundation::ByteWriter place;
  stream::WriteRect(place, frame);
  if (!stream::WriteRecord(stream, RECORD_METAFILE_PICT, pict) ||
      !stream::WriteRecord(stream, RECORD_METAFILE_FRAME, place)) {
    return 0;
  }
  if (m_bits) {
    const DWORD size = GlobalSize(m_bits);
    const void* bytes = GlobalLock(m_bits);
    if (!bytes) {
      stream.SetError(stream::STREAMERR_MEMORY);
      return 0;
    }
    const int16_t written = stream::WriteRecord(stream, RECORD_METAFILE_BITS, bytes, size);
    // Unlocked before the result is tested, so a failed write leaves no lock behind.
    GlobalUnlock(m_bits);
    if (!written) return 0;
  }
  return stream::WriteToken(stream, TOKEN_METAFILE_DATA_END);
}

// Makes an empty item and reads nothing; the stream serves only to carry the memory error when the
// answer is null.
std::unique_ptr<CPictureData> MakeMetafileData(stream::CDrawingStream& stream, uint32_t) {
  std::unique_ptr<CPictureData> item = foundation::TryNew<CMetafileData>();
  if (!item) stream.SetError(stream::STREAMERR_MEMORY);
  return item;
}

}  // namespace document
