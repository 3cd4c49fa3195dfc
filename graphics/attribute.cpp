/*
 * Supplies the behaviour of an attribute without colours or a body, which derived classes override
 * as they need.
 */
#include "graphics/attribute.h"

namespace graphics {

const ColorSpec& CAttribute::ZeroColor() {
  static const ColorSpec s_zero;
  return s_zero;
}

bool CAttribute::Equals(const CAttribute& other) const {
  return m_family == other.m_family && m_kind == other.m_kind;
}

const ColorSpec* CAttribute::GetForeColor() const {
  return &ZeroColor();
}

const ColorSpec* CAttribute::GetBackColor() const {
  return &ZeroColor();
}

int16_t CAttribute::SetForeColor(const ColorSpec&) {
  return 0;
}

int16_t CAttribute::SetBackColor(const ColorSpec&) {
  return 0;
}

int16_t CAttribute::Read(foundation::ByteReader&) {
  // Consumes nothing, matching Write, which puts out only the kind word.
  return 1;
}

int16_t CAttribute::Write(foundation::ByteWriter& out) const {
  out.WriteU16(m_kind);
  return 1;
}

}  // namespace graphics
