// The messages of OLE calls between processes, written and read field by field.
// A message body is: kind (8 bits), object number, value (32 bits each), the
// format of a kDataSet (16-bit number, name), then the object: six names, type,
// update option, open flag, native block, picture flag, mapping mode and extents
// (16 bits each), metafile block, the count of other formats and each format
// with its block. A name or block is its 32-bit length and its bytes.
#include "platform/olewire.h"

#include <algorithm>
#include <cstring>

namespace platform {
namespace {

// Builds a message in memory, each number low byte first whatever the host's own order. The bytes
// carry no field marks, so the order of the calls is the format, and a field added here must be
// read by In at the same place and width.
class Out {
 public:
  void U8(uint8_t v) { m_bytes.push_back(v); }
  void U16(uint16_t v) {
    U8(uint8_t(v));
    U8(uint8_t(v >> 8));
  }
  void U32(uint32_t v) {
    U16(uint16_t(v));
    U16(uint16_t(v >> 16));
  }
  // The length is cut to 32 bits, so callers bound n first. Name and Bytes shorten what is over
  // the limit, because In::Length fails the whole message on a longer one.
  void Block(const void* p, size_t n) {
    U32(uint32_t(n));
    const auto* b = static_cast<const uint8_t*>(p);
    m_bytes.insert(m_bytes.end(), b, b + n);
  }
  void Name(const std::string& s) { Block(s.data(), std::min<size_t>(s.size(), kOleWireMaxName)); }
  void Bytes(const std::vector<uint8_t>& v) {
    Block(v.data(), std::min<size_t>(v.size(), kOleWireMaxBlock));
  }
  std::vector<uint8_t>& bytes() { return m_bytes; }

 private:
  std::vector<uint8_t> m_bytes;
};

// Reads what Out wrote from memory it only borrows. Failure sticks: after one failed Take every
// number reads as 0 and every block as empty, so a decoder may read all its fields and ask ok()
// once.
class In {
 public:
  In(const uint8_t* p, size_t n) : m_p(p), m_n(n) {}
  bool Take(void* out, size_t n) {
    // m_at never passes m_n, so the subtraction cannot wrap as m_at + n could. With 10 bytes and
    // m_at 8, taking 4 fails because 4 > 2, and m_at stays 8.
    if (!m_ok || n > m_n - m_at) return m_ok = false;
    if (n) std::memcpy(out, m_p + m_at, n);
    m_at += n;
    return true;
  }
  uint8_t U8() {
    uint8_t b = 0;
    Take(&b, 1);
    return b;
  }
  uint16_t U16() {
    uint8_t b[2] = {};
    Take(b, 2);
    return uint16_t(b[0] | b[1] << 8);
  }
  uint32_t U32() {
    uint8_t b[4] = {};
    Take(b, 4);
    return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
  }
  // A length no more than the limit and the bytes left.
  size_t Length(uint32_t limit) {
    const uint32_t n = U32();
    // Checked before Name or Bytes allocates, so a false length costs no memory.
    if (!m_ok || n > limit || n > m_n - m_at) {
      m_ok = false;
      return 0;
    }
    return n;
  }
  std::string Name() {
    const size_t n = Length(kOleWireMaxName);
    std::string s(n, '\0');
    Take(s.data(), n);
    return s;
  }
  std::vector<uint8_t> Bytes() {
    const size_t n = Length(kOleWireMaxBlock);
    std::vector<uint8_t> v(n);
    Take(v.data(), n);
    return v;
  }
  bool ok() const { return m_ok; }
  bool done() const { return m_at == m_n; }
  void Fail() { m_ok = false; }

 private:
  const uint8_t* m_p;
  size_t m_n;
  size_t m_at = 0;
  bool m_ok = true;
};

// The range test needs the kinds from kCreate to kBye to stay contiguous in the enum; a kind
// placed outside them must be added here or decoding refuses it.
bool KnownKind(uint8_t kind) {
  return (kind >= uint8_t(OleWireKind::kCreate) && kind <= uint8_t(OleWireKind::kBye)) ||
         kind == uint8_t(OleWireKind::kReply) || kind == uint8_t(OleWireKind::kNotify);
}

}  // namespace

std::vector<uint8_t> EncodeOleMessage(const OleWireMessage& m) {
  Out out;
  out.U32(0);  // the length, filled in below
  out.U8(uint8_t(m.kind));
  out.U32(m.object);
  out.U32(m.value);
  out.U16(m.format.number);
  out.Name(m.format.name);
  const OleWireObject& o = m.state;
  for (const std::string* s :
       {&o.className, &o.topic, &o.item, &o.name, &o.clientName, &o.clientObjectName})
    out.Name(*s);
  out.U32(uint32_t(o.type));
  out.U32(o.updateOption);
  out.U8(o.open ? 1 : 0);
  out.Bytes(o.native);
  out.U8(o.hasPicture ? 1 : 0);
  out.U16(uint16_t(o.mappingMode));
  out.U16(uint16_t(o.xExtent));
  out.U16(uint16_t(o.yExtent));
  out.Bytes(o.bits);
  // The count written and the loop share this bound; formats beyond it are dropped without an
  // error.
  const size_t formats = std::min<size_t>(o.data.size(), kOleWireMaxFormats);
  out.U32(uint32_t(formats));
  for (size_t i = 0; i < formats; ++i) {
    out.U16(o.data[i].first.number);
    out.Name(o.data[i].first.name);
    out.Bytes(o.data[i].second);
  }
  std::vector<uint8_t>& bytes = out.bytes();
  // The length leaves out its own four bytes. A body of 300 makes 304 bytes here and is stored as
  // 2C 01 00 00.
  const uint32_t body = uint32_t(bytes.size() - 4);
  for (int i = 0; i < 4; ++i) bytes[size_t(i)] = uint8_t(body >> (8 * i));
  // bytes is a reference into out, so a plain return would copy the whole message.
  return std::move(bytes);
}

// Takes the body without its length prefix. On a null body, a size over the limit or an unknown
// kind, m is untouched; a later failure leaves it partly filled, so callers use it only on true.
bool DecodeOleMessage(const uint8_t* body, size_t size, OleWireMessage& m) {
  if (!body || size > kOleWireMaxMessage) return false;
  In in(body, size);
  const uint8_t kind = in.U8();
  if (!in.ok() || !KnownKind(kind)) return false;
  m = OleWireMessage{};
  m.kind = OleWireKind(kind);
  m.object = in.U32();
  m.value = in.U32();
  m.format.number = in.U16();
  m.format.name = in.Name();
  OleWireObject& o = m.state;
  for (std::string* s :
       {&o.className, &o.topic, &o.item, &o.name, &o.clientName, &o.clientObjectName})
    *s = in.Name();
  o.type = int32_t(in.U32());
  o.updateOption = in.U32();
  o.open = in.U8() != 0;
  o.native = in.Bytes();
  o.hasPicture = in.U8() != 0;
  // The casts bring back the sign: -8 travels as 0xFFF8.
  o.mappingMode = int16_t(in.U16());
  o.xExtent = int16_t(in.U16());
  o.yExtent = int16_t(in.U16());
  o.bits = in.Bytes();
  const uint32_t formats = in.U32();
  if (formats > kOleWireMaxFormats) in.Fail();
  for (uint32_t i = 0; in.ok() && i < formats; ++i) {
    OleWireFormat f;
    f.number = in.U16();
    f.name = in.Name();
    std::vector<uint8_t> block = in.Bytes();
    if (in.ok()) o.data.emplace_back(std::move(f), std::move(block));
  }
  // Bytes left over after the last format also refuse the message.
  return in.ok() && in.done();
}

bool ReadOleMessage(COleWireSource& source, OleWireMessage& message) {
  uint8_t head[4];
  if (!source.Read(head, 4)) return false;
  const uint32_t size = uint32_t(head[0]) | uint32_t(head[1]) << 8 | uint32_t(head[2]) << 16 |
                        uint32_t(head[3]) << 24;
  if (size == 0 || size > kOleWireMaxMessage) return false;
  constexpr size_t kPiece = 1u << 16;
  std::vector<uint8_t> body;
  // The body grows by at most 64 KiB ahead of the bytes received, so a large announced size alone
  // reserves little. A size of 150000 is read as 65536, 65536 and 18928.
  while (body.size() < size) {
    const size_t at = body.size();
    const size_t piece = std::min<size_t>(kPiece, size - at);
    body.resize(at + piece);
    if (!source.Read(body.data() + at, piece)) return false;
  }
  return DecodeOleMessage(body.data(), body.size(), message);
}

}  // namespace platform
