/*
 * Turns short text into geometry paths and paths back into the same text, so that tests can state
 * shapes and compare results as strings. Reading cuts the text at ';', cuts each part into words
 * and lets the first word decide how the rest is checked and which init function fills the piece.
 * A fault travels up as false, its message stored on the way if the caller asked for one. Writing
 * runs the other way, piece by piece. The words are views into the caller's text, which must stay
 * alive until parsing returns.
 */
#include "geometry/tests/support/pathtext.h"

#include <gtest/gtest.h>

#include <charconv>
#include <vector>

namespace geometry::test {

namespace {

// Empty parts are kept: "a;" gives "a" and "", because start may equal the size for one last
// round. Empty text gives one empty part; ParsePath skips parts without words.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (start <= text.size()) {
    const size_t end = text.find(separator, start);
    const size_t stop = end == std::string_view::npos ? text.size() : end;
    parts.push_back(text.substr(start, stop - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return parts;
}

std::vector<std::string_view> Words(std::string_view text) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n')) ++i;
    size_t j = i;
    while (j < text.size() && text[j] != ' ' && text[j] != '\t' && text[j] != '\n') ++j;
    // Blanks at the end of the text leave j equal to i. No empty word may be added, since
    // ParsePiece takes w[0] as the kind.
    if (j > i) words.push_back(text.substr(i, j - i));
    i = j;
  }
  return words;
}

// The whole word must be the number: from_chars stops at the first character it cannot use, so
// "12x" fails on the pointer check, while a value beyond 32 bits fails on the error code. A
// leading '+' is refused too.
bool Number(std::string_view word, int32_t& out) {
  const char* end = word.data() + word.size();
  const auto result = std::from_chars(word.data(), end, out);
  return result.ec == std::errc() && result.ptr == end;
}

// Cuts at the first comma, so "1,2,3" fails because "2,3" is not a number. out.x may already be
// set when the result is false.
bool Point(std::string_view word, PointL& out) {
  const size_t comma = word.find(',');
  return comma != std::string_view::npos && Number(word.substr(0, comma), out.x) &&
         Number(word.substr(comma + 1), out.y);
}

// Returns false so that a caller can report and leave in one statement; a null error drops the
// message.
bool Fail(std::string* error, std::string message) {
  if (error) *error = std::move(message);
  return false;
}

// One piece from its words (the first names the kind).
bool ParsePiece(const std::vector<std::string_view>& w, PathPiece& piece, std::string* error) {
  const std::string_view kind = w[0];
  const std::string where = " in \"" + std::string(kind) + "\"";
  if (kind == "rect" || kind == "ellipse" || kind == "roundrect" || kind == "arc") {
    // The counts include the kind: 1 + 4 words for a rect or ellipse, 1 + 4 + 2 for a roundrect or
    // arc, and 8 for an arc with its mode. Checking them first keeps the reads of w[1] to w[7] in
    // range.
    const size_t wanted = kind == "roundrect" ? 7 : (kind == "arc" ? 7 : 5);
    const bool arcMode = kind == "arc" && w.size() == 8;
    if (w.size() != wanted && !arcMode) return Fail(error, "wrong number of values" + where);
    BoundsL r;
    if (!Number(w[1], r.left) || !Number(w[2], r.top) || !Number(w[3], r.right) ||
        !Number(w[4], r.bottom)) {
      return Fail(error, "not a number" + where);
    }
    if (kind == "rect") {
      InitPathPieceFromRect(PIECE_RECT, r, piece);
    } else if (kind == "ellipse") {
      InitPathPieceFromRect(PIECE_ELLIPSE, r, piece);
    } else if (kind == "roundrect") {
      PointL radii;
      if (!Number(w[5], radii.x) || !Number(w[6], radii.y))
        return Fail(error, "not a number" + where);
      InitRoundRectPathPiece(PIECE_ROUNDRECT, r, radii, piece);
    } else {
      PointL start, end;
      if (!Point(w[5], start) || !Point(w[6], end)) return Fail(error, "not a point" + where);
      int16_t closed = 0, pie = 0;
      if (arcMode) {
        if (w[7] == "chord") {
          closed = 1;
        } else if (w[7] == "pie") {
          // A pie is marked closed as well, which is why PieceText has to test pie before closed.
          closed = pie = 1;
        } else {
          return Fail(error, "neither chord nor pie" + where);
        }
      }
      InitArcPathPiece(r, start, end, closed, 0, pie, piece);
    }
    return true;
  }
  uint16_t pieceKind;
  int16_t degree = 0;
  if (kind == "poly") {
    pieceKind = PIECE_POLYLINE;
  } else if (kind == "bezier") {
    pieceKind = PIECE_BEZIER;
    degree = 3;
  } else if (kind == "spline") {
    pieceKind = PIECE_SPLINE;
    degree = 2;
  } else if (kind == "through") {
    pieceKind = PIECE_CURVE_THROUGH;
    degree = 2;
  } else {
    return Fail(error, "unknown piece \"" + std::string(kind) + "\"");
  }
  size_t n = w.size();
  // The mark is not a point, so it is taken off the count: "poly z" leaves n at 1 and ends in "no
  // points" below.
  const int16_t closed = w.back() == "z" ? 1 : 0;
  if (closed) --n;
  std::vector<PointL> points;
  for (size_t i = 1; i < n; ++i) {
    PointL p;
    if (!Point(w[i], p)) return Fail(error, "\"" + std::string(w[i]) + "\" is not a point" + where);
    points.push_back(p);
  }
  if (points.empty()) return Fail(error, "no points" + where);
  InitPathPieceFromPoints(pieceKind, points.data(), int32_t(points.size()), closed, degree, 0,
                          piece);
  // A piece that took a different number of points than were parsed is reported, so that a test
  // never runs on a shortened shape.
  if (piece.points.count != points.size()) return Fail(error, "too many points" + where);
  return true;
}

std::string Text(const BoundsL& r) {
  return std::to_string(r.left) + " " + std::to_string(r.top) + " " + std::to_string(r.right) +
         " " + std::to_string(r.bottom);
}

std::string Text(PointL p) {
  return std::to_string(p.x) + "," + std::to_string(p.y);
}

std::string PieceText(const PathPiece& p) {
  switch (p.kind) {
    case PIECE_RECT:
      return "rect " + Text(p.rect);
    case PIECE_ELLIPSE:
      return "ellipse " + Text(p.rect);
    case PIECE_ROUNDRECT:
      return "roundrect " + Text(p.rect) + " " + std::to_string(p.radii.x) + " " +
             std::to_string(p.radii.y);
    case PIECE_ARC:
      return "arc " + Text(p.rect) + " " + Text(p.start) + " " + Text(p.end) +
             (p.pie ? " pie" : (p.closed ? " chord" : ""));
    default:
      break;
  }
  std::string name;
  if (p.kind == PIECE_POLYLINE) {
    name = "poly";
  } else if (p.kind == PIECE_BEZIER && (p.degree == 3 || p.degree <= 0)) {
    // A degree of zero or less is written like a cubic, and reading that text back sets degree 3.
    name = "bezier";
  } else if (p.kind == PIECE_SPLINE) {
    name = "spline";
  } else if (p.kind == PIECE_CURVE_THROUGH) {
    name = "through";
  } else {
    return "?";
  }
  for (const PointL& q : p.points) name += " " + Text(q);
  if (p.closed) name += " z";
  return name;
}

}  // namespace

bool ParsePath(std::string_view text, Path& path, std::string* error) {
  for (std::string_view part : Split(text, ';')) {
    const std::vector<std::string_view> words = Words(part);
    if (words.empty()) continue;
    // The piece joins the path before its words are checked, so a fault has to take it off again.
    PathPiece* piece = AddPathPiece(path);
    if (!piece) return Fail(error, "the path is full");
    if (!ParsePiece(words, *piece, error)) {
      path.pieces.pop_back();
      return false;
    }
  }
  return true;
}

Path PathFromText(std::string_view text) {
  Path path;
  std::string error;
  // ADD_FAILURE records the fault and carries on, which a function returning a value needs: fatal
  // assertions work only in functions returning void.
  if (!ParsePath(text, path, &error)) ADD_FAILURE() << error << ": \"" << text << "\"";
  return path;
}

std::string PathToText(const Path& path) {
  std::string text;
  for (const auto& piece : path.pieces) {
    if (!text.empty()) text += "; ";
    text += piece ? PieceText(*piece) : "?";
  }
  return text;
}

}  // namespace geometry::test
