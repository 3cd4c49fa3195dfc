/*
 * Classifies the selected symbols, turns the result into two lines of text and a transformed flag,
 * and shows them in up to three status bar windows. BuildInformationTexts runs the path: count,
 * common kind, program string, and for a single symbol its measurements from SecondLine.
 * CInfoLineListener runs it again in Refresh when a window attaches or a followed context changes,
 * and keeps no text between rebuilds. The kind also steers the listener, which joins the character
 * context only for a text selection. The handles in m_windows decide when it leaves its contexts.
 */
#include "attrdialogs/selectioninfo.h"

#include <algorithm>
#include <cmath>

#include "attrdialogs/imageinfo.h"
#include "document/bitmapsymbol.h"
#include "document/compoundshape.h"
#include "document/ellipseshape.h"
#include "document/groupsymbol.h"
#include "document/metafilesymbol.h"
#include "document/olesymbol.h"
#include "document/pathshape.h"
#include "document/polygonshape.h"
#include "document/rectshape.h"
#include "document/viewrecord.h"
#include "foundation/format.h"
#include "foundation/unitformat.h"
#include "geometry/pathruns.h"
#include "ole/clientdoc.h"
#include "ole/clipboard.h"
#include "ole/drawoleitem.h"

namespace attrdialogs {

namespace {

constexpr uint16_t kNoSelection = 4096;
constexpr uint16_t kPageSorter = 4147;
// The most characters a line from Formatted can hold; its buffer adds one for the terminating
// zero.
constexpr size_t kSecondLineRoom = 100;

// The plural string of each kind (the singular follows it).
uint16_t PluralString(int16_t kind) {
  // Callers add 1 for the singular, so a number returned here needs its singular directly after
  // it: 4099 for several groups, 4100 for one.
  switch (kind) {
    case SELKIND_GROUP:
      return 4099;
    case SELKIND_TEXT:
      return 4101;
    case SELKIND_BITMAP:
      return 4103;
    case SELKIND_3D:
      return 4105;
    case SELKIND_METAFILE:
      return 4143;
    case SELKIND_OLE:
      return 4107;
    case SELKIND_ELLIPSE:
      return 4109;
    case SELKIND_ARC:
      return 4111;
    case SELKIND_ARC_REVERSED:
      return 4113;
    case SELKIND_CHORD:
      return 4115;
    case SELKIND_PIE:
      return 4117;
    case SELKIND_POLY:
      return 4119;
    case SELKIND_LINE:
      return 4121;
    case SELKIND_POLYGON:
      return 4123;
    case SELKIND_PATH:
      return 4125;
    case SELKIND_RECT:
      return 4127;
    default:
      // The dimension kinds 33 to 36 share one pair of strings. A kind without a case,
      // SELKIND_OTHER and 0 included, gets the general pair at 4097.
      return kind >= SELKIND_DIMENSION && kind <= SELKIND_DIMENSION + 3 ? 4145 : 4097;
  }
}

// The point is a row vector: m11 and m12 carry x, m21 and m22 carry y, and the translation is
// added last. The result stays in double so that callers can take differences and lengths first
// and round once, in Measure.
geometry::PointD Map(const geometry::AffineMatrix& m, double x, double y) {
  return {m.m11 * x + m.m21 * y + m.dx, m.m12 * x + m.m22 * y + m.dy};
}

int32_t Round(double v) {
  // Both tests are negated so that a NaN, which fails any comparison, returns here and does not
  // reach lround. Values beyond 32 bits are held at the limits instead of overflowing in the
  // conversion.
  if (!(v > -2147483647.0)) return -2147483647;
  if (!(v < 2147483647.0)) return 2147483647;
  return int32_t(std::lround(v));
}

std::string Measure(double value, const foundation::UnitDef& unit) {
  std::string out;
  foundation::FormatMeasurement(out, Round(value), false, unit);
  return out;
}

// Numbers are passed by address and strings as C strings, so what they point to must live until
// FormatText returns. A temporary string in the argument list does, since it lasts to the end of
// the calling expression.
template <class... Args>
std::string Formatted(uint16_t id, const Args&... args) {
  const std::string format = ole::LoadProgramString(id);
  char text[kSecondLineRoom + 1] = "";
  foundation::FormatText(text, sizeof text, format.c_str(), args...);
  return text;
}

// The centre of a rectangle under the symbol's transform, from the page origin.
std::string Centre(const geometry::BoundsL& r, const geometry::AffineMatrix& m,
                   const InfoContext& c) {
  // The sums are taken in double because left + right can overflow 32 bits. An affine transform
  // keeps midpoints, so mapping the centre is enough. For edges at 100 and 300, no transform and a
  // page origin at 50, x is 200 - 50 = 150.
  const geometry::PointD p = Map(m, (double(r.left) + r.right) / 2, (double(r.top) + r.bottom) / 2);
  const std::string x = Measure(p.x - c.pageOrigin.x, c.horizontal);
  const std::string y = Measure(p.y - c.pageOrigin.y, c.vertical);
  return Formatted(5894, x.c_str(), y.c_str());
}

// The on-curve nodes of a path (its control points left out).
uint16_t PathNodes(const document::CPathShape& path) {
  // Held at 65535 instead of wrapping to 0, since the caller prints a 16-bit number.
  uint16_t nodes = 0;
  for (int32_t i = 0; i < path.GetPointCount(); ++i)
    if (!(path.GetNodeKind(i) & (geometry::NODE_BEZIER_CONTROL | geometry::NODE_SPLINE)) &&
        nodes < 0xFFFF)
      ++nodes;
  return nodes;
}

// A path of straight segments alone: every node a corner.
bool IsPolyPath(const document::CPathShape& path) {
  // One control point, spline node or curve-through node is enough to answer false. A path without
  // points has none of these and counts as straight.
  for (int32_t i = 0; i < path.GetPointCount(); ++i) {
    const uint8_t kind = path.GetNodeKind(i);
    if ((kind & (geometry::NODE_BEZIER_CONTROL | geometry::NODE_SPLINE)) ||
        geometry::IsCurveThroughNode(kind))
      return false;
  }
  return true;
}

// The second line of one symbol of the kind; " " when it has none.
std::string SecondLine(const document::CSymbol& symbol, int16_t kind, const InfoContext& c) {
  const geometry::AffineMatrix& m = symbol.GetTransform().matrix;
  // Null when the symbol holds no shape. The casts below then give null as well, and the cases
  // that need a shape fall back to the single space.
  const document::CShape* shape = document::GetShapeOfShapeSymbol(&symbol);
  switch (kind) {
    case SELKIND_GROUP: {
      const document::SharedList<document::CSymbol>* members = document::GetGroupMembers(&symbol);
      if (!members) return " ";
      const auto count = uint16_t(std::min<uint32_t>(members->GetCount(), 0xFFFF));
      return Formatted(5889, &count);
    }
    case SELKIND_TEXT: {
      std::string line = " ";
      // Font and size come from the context, not from the symbol, which is why the listener
      // follows the character attributes while a text is selected. An attribute whose mixed bit is
      // set is left out; with both bits set the line stays a single space.
      if (!(c.mixed & 1) && !c.fontName.empty()) line += c.fontName + ", ";
      if (!(c.mixed & 2)) line += Measure(c.fontSize, c.points);
      return line;
    }
    case SELKIND_BITMAP: {
      const auto* bitmap = dynamic_cast<const document::CBitmapSymbol*>(&symbol);
      ImageFacts facts;
      if (!bitmap || !GetImageFacts(*bitmap, facts)) return " ";
      // A negative size counts as 0 before the conversion to unsigned, where -1 would become
      // 4294967295.
      const auto width = uint32_t(std::max(0, facts.width));
      const auto height = uint32_t(std::max(0, facts.height));
      const auto depth = uint16_t(std::min<uint32_t>(facts.depth, 0xFFFF));
      return Formatted(5890, &width, &height, &depth);
    }
    case SELKIND_ELLIPSE: {
      const auto* ellipse = dynamic_cast<const document::CEllipseShape*>(shape);
      if (!ellipse) return " ";
      const geometry::BoundsL& r = ellipse->Rect();
      // The defining rectangle's sides under the transform.
      const geometry::PointD o = Map(m, r.left, r.top);
      // The sides are measured between mapped corners, so a rotation leaves them alone and a scale
      // does not: 300 by 400 turned by 90 degrees is still 300 by 400.
      const geometry::PointD a = Map(m, r.right, r.top);
      const geometry::PointD b = Map(m, r.left, r.bottom);
      const double w = std::hypot(a.x - o.x, a.y - o.y);
      const double h = std::hypot(b.x - o.x, b.y - o.y);
      // Compared after rounding, so a difference too small to print does not bring up two lengths:
      // 100.2 and 99.8 both round to 100 and one value is shown.
      if (Round(w) == Round(h)) return Formatted(5892, Measure(w, c.horizontal).c_str());
      // The shorter side goes first, whichever it is. Both use the horizontal unit, because under
      // a rotation neither side belongs to one axis.
      const std::string minor = Measure(std::min(w, h), c.horizontal);
      const std::string major = Measure(std::max(w, h), c.horizontal);
      return Formatted(5893, minor.c_str(), major.c_str());
    }
    case SELKIND_ARC:
    case SELKIND_ARC_REVERSED:
    case SELKIND_CHORD:
    case SELKIND_PIE: {
      // The centre comes from the same rectangle that a full ellipse is measured by.
      const auto* ellipse = dynamic_cast<const document::CEllipseShape*>(shape);
      return ellipse ? Centre(ellipse->Rect(), m, c) : " ";
    }
    case SELKIND_LINE: {
      geometry::PointL ends[2] = {};
      if (!shape || shape->GetHandles(ends, 2) < 2) return " ";
      // The ends are mapped before the length is taken: (0, 0) and (300, 400) under a scale of 2
      // give 1000, not 500.
      const geometry::PointD p = Map(m, ends[0].x, ends[0].y);
      const geometry::PointD q = Map(m, ends[1].x, ends[1].y);
      return Formatted(5896, Measure(std::hypot(q.x - p.x, q.y - p.y), c.horizontal).c_str());
    }
    case SELKIND_POLYGON: {
      const auto* polygon = dynamic_cast<const document::CPolygonShape*>(shape);
      if (!polygon) return " ";
      const uint16_t sides = polygon->Sides();
      const geometry::PointL centre = polygon->Centre();
      // As in Centre, the page origin is subtracted after the mapping, so the symbol's scale does
      // not act on it.
      const geometry::PointD p = Map(m, centre.x, centre.y);
      const std::string x = Measure(p.x - c.pageOrigin.x, c.horizontal);
      const std::string y = Measure(p.y - c.pageOrigin.y, c.vertical);
      return Formatted(5897, &sides, x.c_str(), y.c_str());
    }
    case SELKIND_POLY: {
      const auto* path = dynamic_cast<const document::CPathShape*>(shape);
      if (!path) return " ";
      const uint16_t nodes = PathNodes(*path);
      return Formatted(5895, &nodes);
    }
    case SELKIND_PATH: {
      // A path, or connected shapes: one subpath per member.
      uint32_t subpaths = 0, nodes = 0;
      if (const auto* path = dynamic_cast<const document::CPathShape*>(shape)) {
        subpaths = 1;
        nodes = PathNodes(*path);
      } else if (const auto* compound = dynamic_cast<const document::CCompoundShape*>(shape)) {
        for (auto* n = compound->Members().GetHeadPosition(); n;
             n = document::SymbolList::Next(n)) {
          const document::CShape* member = document::GetShapeOfShapeSymbol(n->data.Get());
          if (!member) continue;
          ++subpaths;
          const auto* memberPath = dynamic_cast<const document::CPathShape*>(member);
          // A path member leaves out its control points; a member of another shape counts the
          // vertices it reports.
          nodes += memberPath ? PathNodes(*memberPath) : member->GetVertexCount();
        }
      }
      // Reached for a shape of neither class and for a compound in which no member gives a shape.
      // A path counts as one subpath even without nodes.
      if (subpaths == 0) return " ";
      // The sums run in 32 bits because each member path can add up to 65535 nodes; they are cut
      // to 16 bits just for printing.
      const auto shownSubpaths = uint16_t(std::min<uint32_t>(subpaths, 0xFFFF));
      const auto shownNodes = uint16_t(std::min<uint32_t>(nodes, 0xFFFF));
      return Formatted(5898, &shownSubpaths, &shownNodes);
    }
    case SELKIND_OLE: {
      // The readable name of the object's class, or the class name itself.
      const auto* object = dynamic_cast<const document::COleSymbol*>(&symbol);
      const auto* item =
          object ? dynamic_cast<const ole::CDrawOleItem*>(object->GetItem()) : nullptr;
      std::string type;
      if (!item || !ole::GetOleClassDisplayName(*const_cast<ole::CDrawOleItem*>(item), type))
        return " ";
      if (type.size() > 256) type.resize(256);
      return Formatted(5891, type.c_str());
    }
    case SELKIND_RECT: {
      const auto* rect = dynamic_cast<const document::CRectShape*>(shape);
      if (!rect) return " ";
      // Half the stored rounding, scaled as the smaller axis of the transform.
      const double sx = std::hypot(m.m11, m.m12);
      // Each hypot is the length that one unit along an axis has after the transform. A rounding
      // of 200 under scales 3 and 2 gives 100 * 2 = 200.
      const double sy = std::hypot(m.m21, m.m22);
      return Formatted(5899,
                       Measure(rect->Rounding() / 2.0 * std::min(sx, sy), c.horizontal).c_str());
    }
    default:
      return " ";
  }
}

}  // namespace

// The symbol's type settles the kind where it can, and otherwise the shape it holds does. The
// result is never 0, which SelectionKind relies on to mean that no symbol has been seen yet.
int16_t SymbolSelectionKind(const document::CSymbol& symbol) {
  switch (symbol.Type()) {
    case document::SYMTYPE_TEXT:
      return SELKIND_TEXT;
    case document::SYMTYPE_BITMAP:
      return SELKIND_BITMAP;
    case document::SYMTYPE_OLE:
      return SELKIND_OLE;
    case document::SYMTYPE_METAFILE:
      return SELKIND_GROUP;
    case document::SYMTYPE_SCENE3D:
      return SELKIND_3D;
    case document::SYMTYPE_DIMENSION:
      return SELKIND_DIMENSION;
    case document::SYMTYPE_GROUP:
      break;
    default:
      return SELKIND_OTHER;
  }
  const document::CShape* shape = document::GetShapeOfShapeSymbol(&symbol);
  if (!shape) return SELKIND_OTHER;
  switch (shape->ShapeType()) {
    case document::SHAPE_RECT:
      return SELKIND_RECT;
    case document::SHAPE_ELLIPSE: {
      const auto* ellipse = dynamic_cast<const document::CEllipseShape*>(shape);
      // An ellipse shape that fails the cast is named as a full ellipse.
      switch (ellipse ? ellipse->ArcKind() : int16_t(document::ARC_FULL)) {
        case document::ARC_OPEN:
          return SELKIND_ARC;
        case document::ARC_OPEN_REVERSED:
          return SELKIND_ARC_REVERSED;
        case document::ARC_CHORD:
          return SELKIND_CHORD;
        case document::ARC_PIE:
          return SELKIND_PIE;
        default:
          return SELKIND_ELLIPSE;
      }
    }
    case document::SHAPE_POLYGON:
      return SELKIND_POLYGON;
    case document::SHAPE_LINE:
      return SELKIND_LINE;
    case document::SHAPE_PATH: {
      // Straight segments make a poly symbol, curves a path.
      const auto* path = dynamic_cast<const document::CPathShape*>(shape);
      return path && IsPolyPath(*path) ? SELKIND_POLY : SELKIND_PATH;
    }
    case document::SHAPE_COMPOUND:
      // Connected shapes: one path of several subpaths.
      return SELKIND_PATH;
    default:
      return SELKIND_OTHER;
  }
}

int16_t SelectionKind(document::CSelection& selection) {
  int16_t kind = 0;
  document::ForEachSelected(
      [&kind](document::CSelection&, const document::CSymbol* symbol) -> int16_t {
        if (!symbol) return 1;
        const int16_t own = SymbolSelectionKind(*symbol);
        // The first symbol sets the kind and a differing one turns it into SELKIND_OTHER, where it
        // stays: rectangle, rectangle, line runs 24, 24, 1, and a further line leaves 1.
        kind = kind == 0 || kind == own ? own : int16_t(SELKIND_OTHER);
        return 1;
      },
      selection);
  return kind;
}

InfoTexts BuildInformationTexts(document::CSelection* selection, bool wantSecond,
                                const InfoContext& context) {
  InfoTexts texts;
  // A null selection and an empty one end the same way, with kind 0 and the defaults for the rest.
  const uint32_t count = selection ? document::CountSelected(*selection) : 0;
  if (count == 0) {
    texts.first = ole::LoadProgramString(context.pageSorter ? kPageSorter : kNoSelection);
    return texts;
  }
  texts.kind = SelectionKind(*selection);
  const uint16_t plural = PluralString(texts.kind);
  // Three rectangles load 4127 and one loads 4128.
  texts.first = ole::LoadProgramString(count > 1 ? plural : uint16_t(plural + 1));
  if (count > 1) {
    char number[32] = "";
    // The count is passed by address, as in Formatted. The longest result, " (4294967295)", takes
    // 13 characters and fits the buffer.
    foundation::FormatText(number, sizeof number, " (%lu)", &count);
    texts.first += number;
    return texts;
  }
  const document::CSymbol* symbol = document::GetFirst(*selection);
  if (!symbol) return texts;
  if (wantSecond) texts.second = SecondLine(*symbol, texts.kind, context);
  if (texts.second.empty()) texts.second = " ";
  // Set even when the second line was not asked for, because the marker is a window of its own.
  // Several selected symbols return earlier and leave it false.
  texts.transformed = !symbol->IsUntransformed();
  return texts;
}

// Nothing is joined until a window attaches. The three contexts are held by reference and must
// outlive the listener, since its destructor may still remove it from them.
CInfoLineListener::CInfoLineListener(foundation::CStateContext& activeView,
                                     foundation::CStateContext& edits,
                                     foundation::CStateContext& characters)
    : m_activeView(activeView), m_edits(edits), m_characters(characters) {}

CInfoLineListener::~CInfoLineListener() {
  Leave();
}

void CInfoLineListener::Join() {
  // Up to three windows attach in turn. The guard keeps one registration per context, matching the
  // single removal in Leave.
  if (m_listening) return;
  m_activeView.AddListener(this);
  m_edits.AddListener(this);
  m_listening = true;
}

// The character context has its own flag because Refresh joins and leaves it as the selection
// changes. With both flags clear a second call does nothing, so the destructor can call it after a
// detach.
void CInfoLineListener::Leave() {
  if (m_listening) {
    m_activeView.RemoveListener(this);
    m_edits.RemoveListener(this);
    m_listening = false;
  }
  if (m_characterListener) {
    m_characters.RemoveListener(this);
    m_characterListener = false;
  }
}

int16_t CInfoLineListener::HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                                       framework::CEventRouter*) {
  // Only the low byte counts: 1, 2 and 3 become 0, 1 and 2. A low byte of 0 gives -1 and is
  // refused.
  const int index = int(id & 0xFF) - 1;
  const bool ours = index >= 0 && index <= 2;
  switch (code) {
    case framework::EVT_ATTACH:
      if (!ours) return 0;
      m_windows[index] = control ? control->m_hWnd : 0;
      Join();
      Refresh();
      return 1;
    case framework::EVT_DETACH:
      if (!ours) return 0;
      m_windows[index] = 0;
      // The marker's window is not tested: once both lines are gone the listener leaves, even with
      // the marker still attached.
      if (!m_windows[0] && !m_windows[1]) Leave();
      return 1;
    default:
      return 1;
  }
}

void CInfoLineListener::OnChange(foundation::CStateContext* changed) {
  if (changed != &m_activeView && changed != &m_edits && changed != &m_characters) return;
  Refresh();
}

void CInfoLineListener::Refresh() {
  static const InfoContext builtin;
  // Must come before the texts are built. measure refers to this same object and so sees the new
  // units and attributes.
  if (context) UpdateContext(*context);
  const InfoContext& measure = context ? *context : builtin;
  document::CViewRecord* view = document::GetActiveView();
  const InfoTexts texts =
      BuildInformationTexts(view ? &view->selection : nullptr, m_windows[1] != 0, measure);
  if (m_windows[0]) SetWindowText(m_windows[0], texts.first.c_str());
  if (m_windows[1]) SetWindowText(m_windows[1], texts.second.c_str());
  if (m_windows[2]) ShowWindow(m_windows[2], texts.transformed ? SW_SHOW : SW_HIDE);
  // A text selection follows the character attributes as well.
  const bool text = texts.kind == SELKIND_TEXT;
  // The flag makes this act only when the selection becomes a text or stops being one; without it
  // each rebuild would register the listener again.
  if (text && !m_characterListener) {
    m_characters.AddListener(this);
    m_characterListener = true;
  } else if (!text && m_characterListener) {
    m_characters.RemoveListener(this);
    m_characterListener = false;
  }
}

}  // namespace attrdialogs
