// The scene's vector of three floats (points and directions alike) and the arithmetic on
// it. Products and sums are formed in double and stored back as floats, except where an
// operation says it works in floats.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "foundation/byteorder.h"

namespace scene3d {

struct C3DVector {
  float x;
  float y;
  float z;
  friend bool operator==(const C3DVector&, const C3DVector&) = default;
};

void MakeVector(double x, double y, double z, C3DVector& out);
// Scales v to unit length and answers the former length. A zero vector stays zero (and
// answers 0) instead of turning into NaN.
double NormalizeVector(C3DVector& v);
// Scales v so that its largest component magnitude is 1 and answers the factor used. A
// zero vector stays zero and answers 0.
double ScaleVectorToUnitMax(C3DVector& v);
// Per component: a's when b's is larger (smaller for MaxVector), else b's. out may be a or b.
void MinVector(const C3DVector& a, const C3DVector& b, C3DVector& out);
void MaxVector(const C3DVector& a, const C3DVector& b, C3DVector& out);
// Each component of target beyond source's (above for Min, below for Max) becomes source's.
void MinVectorInPlace(const C3DVector& source, C3DVector& target);
void MaxVectorInPlace(const C3DVector& source, C3DVector& target);
void LerpVector(const C3DVector& a, const C3DVector& b, double t, C3DVector& out);
// x, then y, then z: a difference within 1e-6 counts as equal and the next component
// decides; otherwise 1 when a's is larger and -1 when smaller. 0 when all are equal.
int16_t CompareVectors(const C3DVector& a, const C3DVector& b);
// a x b in floats. out may be a or b.
void CrossProduct(const C3DVector& a, const C3DVector& b, C3DVector& out);

// The archive form of a vector: x, y and z as three little-endian 4-byte floats, through an
// archive whose Write(const void*, n) stores bytes and whose Read(void*, n) answers how many
// it could read. False when fewer than 4 bytes came for a component.
template <class Archive>
void WriteVectorToArchive(Archive& archive, const C3DVector& v) {
  for (const float f : {v.x, v.y, v.z}) {
    uint8_t bytes[4];
    foundation::PutLeFloat(bytes, f);
    archive.Write(bytes, 4);
  }
}

template <class Archive>
[[nodiscard]] bool ReadVectorFromArchive(Archive& archive, C3DVector& v) {
  for (float* f : {&v.x, &v.y, &v.z}) {
    uint8_t bytes[4];
    if (archive.Read(bytes, 4) < 4) return false;
    *f = foundation::LeFloat(bytes);
  }
  return true;
}

}  // namespace scene3d
