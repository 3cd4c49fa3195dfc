// Pages and layers. A page holds an ordered array of layers (the bottom layer first), a
// layer an ordered list of references to shared symbols (the head drawn first). Both store
// their own attributes, which enclosing elements lock onto everything beneath them through
// the override word.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "document/drawelement.h"
#include "document/ownedarray.h"
#include "document/sharedlist.h"
#include "geometry/bounds.h"
#include "geometry/matrix.h"

namespace document {

class CSymbol;

// 28 bytes, the same in memory and in files. Internal units (25400 per inch).
#pragma pack(push, 1)
struct PageSetup {
  uint16_t custom = 0;       // 1 when the setup differs from the one it was derived from
  uint16_t orientation = 0;  // 0 portrait, 1 landscape
  int32_t width = 0;
  int32_t height = 0;
  geometry::BoundsL printable = {0, 0, 0, 0};
};
#pragma pack(pop)
static_assert(sizeof(PageSetup) == 28, "page setup");

enum : uint16_t { ORIENT_PORTRAIT = 0, ORIENT_LANDSCAPE = 1 };

// Letter (8.5 by 11 inches) with a half-inch margin on every side.
inline constexpr int32_t kDefaultPageWidth = 215900;
inline constexpr int32_t kDefaultPageHeight = 279400;
inline constexpr geometry::BoundsL kDefaultPrintable = {12700, 12700, 203200, 266700};

// Fills target from the values; its custom flag is 0 when they all equal the reference's.
void SetPageSetup(uint16_t orientation, int32_t width, int32_t height,
                  const geometry::BoundsL& printable, const PageSetup& reference,
                  PageSetup& target);
// The default setup of a new page.
PageSetup DefaultPageSetup();

class CLayer : public CAttrElement {
 public:
  CLayer() = default;
  // Another reference on each symbol: the symbols are shared, not copied.
  CLayer(const CLayer&) = default;
  CLayer& operator=(const CLayer&) = delete;
  // Out of line: releasing the symbols needs their class, which this header only names.
  ~CLayer() override;

  // Skipped (1, nothing visited) when hidden without WALK_HIDDEN, or under
  // WALK_SKIP_NOPRINT when property 13 is -1.
  int16_t Enumerate(graphics::CRenderContext& ctx, uint32_t flags) const override;

  const SharedList<CSymbol>& Symbols() const { return m_symbols; }
  SharedList<CSymbol>& Symbols() { return m_symbols; }

 private:
  // Unties a linked line and label (symbol one of them) that only the layer's entries and
  // each other's link hold.
  void UntieIfHeldHereAlone(const CSymbol* symbol);

  SharedList<CSymbol> m_symbols;
};

class CPage : public CAttrElement {
 public:
  CPage(uint16_t headerWord = 0, int32_t headerLong1 = 0, int32_t headerLong2 = 0);
  // Copies every layer (a null entry stays null; a layer that cannot be copied too).
  CPage(const CPage& source);
  CPage& operator=(const CPage&) = delete;

  // Skipped when hidden without WALK_HIDDEN; pages do not look at WALK_SKIP_NOPRINT.
  int16_t Enumerate(graphics::CRenderContext& ctx, uint32_t flags) const override;

  const PageSetup& Setup() const { return m_setup; }
  PageSetup& Setup() { return m_setup; }

  uint32_t LayerCount() const { return static_cast<uint32_t>(m_layers.size()); }
  const CLayer* LayerAt(uint32_t index) const;
  CLayer* LayerAt(uint32_t index);
  // The index of the layer on the page, -1 when it is not there.
  int32_t IndexOfLayer(const CLayer* layer) const;
  // Appends (null allowed: the entry of a layer that could not be made); false when memory
  // runs out, the layer then freed.
  [[nodiscard]] bool AppendLayer(std::unique_ptr<CLayer> layer);
  // Inserts before index (at the end when index is the count or beyond).
  [[nodiscard]] bool InsertLayer(uint32_t index, std::unique_ptr<CLayer> layer);
  // Takes the layer out without destroying it (the undo records keep layers so); null when
  // index is beyond the array.
  std::unique_ptr<CLayer> RemoveLayer(uint32_t index);
  const std::vector<std::unique_ptr<CLayer>>& Layers() const { return m_layers; }

  int16_t CurrentLayer() const { return m_currentLayer; }
  void SetCurrentLayer(int16_t index) { m_currentLayer = index; }

  // The page transform (identity until one is read) and whether one was read.
  const geometry::AffineMatrix& PageTransform() const { return m_transform; }
  bool HasTransform() const { return m_hasTransform != 0; }
  void SetPageTransform(const geometry::AffineMatrix& m) {
    m_transform = m;
    m_hasTransform = 1;
    m_transformFitsWindow = false;
  }
  // Whether the transform kept is the Full Page of the window that set it last: a window that
  // shows the page again fits the whole page into itself instead of taking that transform.
  // Kept while the drawing is open; files hold only the transform.
  bool TransformFitsWindow() const { return m_hasTransform != 0 && m_transformFitsWindow; }
  void SetTransformFitsWindow(bool fits) { m_transformFitsWindow = fits; }

  // Values of the page record the model only keeps, copies and writes.
  struct Header {
    uint16_t word = 0;
    int32_t long1 = 0;
    int32_t long2 = 0;
    int32_t values[4] = {0, 0, 0, 0};
    int16_t index = -1;
    int32_t long3 = 0;
  };
  const Header& HeaderFields() const { return m_header; }
  Header& HeaderFields() { return m_header; }

  // What printing reads in the header: whether crop marks are drawn around the printed page
  // (the word), their length and offset (the first two longs; 0 stands for the program's
  // defaults), and the index of the master page the page follows (-1 for none).
  uint16_t CropMarks() const { return m_header.word; }
  void SetCropMarks(uint16_t on) { m_header.word = on; }
  int32_t CropMarkLength() const { return m_header.long1; }
  void SetCropMarkLength(int32_t length) { m_header.long1 = length; }
  int32_t CropMarkOffset() const { return m_header.long2; }
  void SetCropMarkOffset(int32_t offset) { m_header.long2 = offset; }
  int16_t MasterIndex() const { return m_header.index; }
  void SetMasterIndex(int16_t index) { m_header.index = index; }
  // The master page the page follows: a page of the same drawing, neither owned nor stored
  // (a drawing that was read finds it again from the index). A copy of the page follows none
  // until it is linked in its own drawing.
  const CPage* MasterPage() const { return m_masterPage; }
  void SetMasterPage(const CPage* master) { m_masterPage = master; }

  // What the program keeps with a page while it is out of its page list (an undo record
  // holds it until the deletion is undone); neither copied nor written.
  struct Keepsake {
    virtual ~Keepsake() = default;
  };
  std::unique_ptr<Keepsake>& KeptWhileOut() { return m_keptWhileOut; }

 private:
  PageSetup m_setup;
  std::vector<std::unique_ptr<CLayer>> m_layers;
  int16_t m_currentLayer = -1;
  Header m_header;
  const CPage* m_masterPage = nullptr;
  int16_t m_hasTransform = 0;
  bool m_transformFitsWindow = false;
  geometry::AffineMatrix m_transform = geometry::kIdentityMatrix;
  std::unique_ptr<Keepsake> m_keptWhileOut;
};

// A copy of the layer (its symbols shared) or of the page (its layers copied); null when
// memory runs out, also part way. The copy constructors themselves keep what they could copy.
std::unique_ptr<CLayer> CopyLayer(const CLayer& layer);
std::unique_ptr<CPage> CopyPage(const CPage& page);

// The first element of the array for which the callback answers 0; null when it answers
// non-zero for every element.
template <class T, class Arg>
T* FindArrayElement(int16_t (*callback)(T* element, Arg argument), Arg argument,
                    const std::vector<std::unique_ptr<T>>& array) {
  for (const auto& element : array) {
    if (!callback(element.get(), argument)) return element.get();
  }
  return nullptr;
}

}  // namespace document
