// Paths written as short text, for test fixtures. Pieces follow one another, separated by
// ';'; numbers are 32-bit integers and points are written X,Y:
//
//   rect L T R B                          a rectangle (closed)
//   ellipse L T R B                       an ellipse in its bounding rectangle
//   roundrect L T R B RX RY               a rounded rectangle with its corner radii
//   arc L T R B SX,SY EX,EY [chord|pie]   an elliptic arc from the start to the end point
//   poly X,Y X,Y ... [z]                  a polyline; z closes it into a polygon
//   bezier X,Y X,Y ... [z]                a cubic poly-Bezier: the start, then three per segment
//   spline X,Y X,Y ... [z]                a B-spline of its control points
//   through X,Y X,Y ... [z]               a curve through its points
//
// PathFromText("rect 0 0 10 10; poly 0,0 5,5 z") is a path of two pieces.
#pragma once

#include <string>
#include <string_view>

#include "geometry/path.h"

namespace geometry::test {

// Appends the pieces of the text to the path; false, with the reason in error, for text that
// does not follow the grammar (the path then holds the pieces before the faulty one).
[[nodiscard]] bool ParsePath(std::string_view text, Path& path, std::string* error = nullptr);
// The path of the text; text that does not follow the grammar fails the running test and
// gives the pieces before the fault.
Path PathFromText(std::string_view text);
// The text of a path in the same grammar, for comparisons and readable failures; a piece the
// grammar cannot write (a Bezier of another degree, a null entry) appears as "?".
std::string PathToText(const Path& path);

}  // namespace geometry::test
