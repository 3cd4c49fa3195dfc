// The attribute base: what the four families of attribute objects (line fills, line ends,
// interior fills, line styles) have in common. An attribute is a small value object: it is
// compared by Equals, copied by Clone, carries up to two colours and reads and writes its
// stream body, whose byte count GetStreamSize states exactly. The families add how they
// paint; painting never changes an attribute.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/alloc.h"
#include "foundation/bytestream.h"
#include "foundation/smallblocks.h"
#include "graphics/colorrecord.h"

namespace graphics {

enum class AttrFamily : uint8_t { kLineFill, kLineEnds, kInteriorFill, kLineStyle };

class CAttribute : public foundation::SmallBlockAllocated {
 public:
  virtual ~CAttribute() = default;

  // A copy of the same class; null when memory runs out. CloneOf keeps the static type.
  [[nodiscard]] virtual std::unique_ptr<CAttribute> Clone() const = 0;
  // Attributes of the same family and kind are equal unless their class compares more.
  virtual bool Equals(const CAttribute& other) const;
  // The fore and back colours; an attribute without colours answers a zero record and
  // refuses to change them (0).
  virtual const ColorSpec* GetForeColor() const;
  virtual const ColorSpec* GetBackColor() const;
  virtual int16_t SetForeColor(const ColorSpec& color);
  virtual int16_t SetBackColor(const ColorSpec& color);
  // The bytes Write produces, the kind word included.
  virtual uint32_t GetStreamSize() const { return 2; }
  // Reads the body that follows the kind word.
  virtual int16_t Read(foundation::ByteReader& in);
  // Writes the kind word and the body.
  virtual int16_t Write(foundation::ByteWriter& out) const;

  AttrFamily Family() const { return m_family; }
  uint16_t Kind() const { return m_kind; }

 protected:
  CAttribute(AttrFamily family, uint16_t kind) : m_family(family), m_kind(kind) {}
  CAttribute(const CAttribute&) = default;
  CAttribute& operator=(const CAttribute&) = default;

  // The zero colour record of an attribute without colours.
  static const ColorSpec& ZeroColor();

 private:
  AttrFamily m_family;

 protected:
  uint16_t m_kind;
};

// A clone with the static type of the object cloned; null when memory runs out.
template <class T>
std::unique_ptr<T> CloneOf(const T& attribute) {
  return std::unique_ptr<T>(static_cast<T*>(attribute.Clone().release()));
}

// The Clone of a concrete attribute class: a copy made with its copy constructor.
template <class T>
std::unique_ptr<CAttribute> CloneAs(const T& attribute) {
  return foundation::TryNew<T>(attribute);
}

}  // namespace graphics
