// The Gradient Edit dialog (template 131): the kind, angle and origin of a gradient fill
// taken from an entry of the gallery of gradients, added to the gallery's end or put back in
// place of its entry. The first 18 entries are the built-in gradients, which cannot be
// replaced.
#pragma once

#include <cstddef>
#include <cstdint>

#include "dialogs/attrcontrols.h"
#include "dialogs/qmdialog.h"
#include "framework/eventmap.h"
#include "graphics/interiorfill.h"
#include "win/windows.h"

namespace dialogs {

inline constexpr uint16_t kGradientEditTemplate = 131;
// The entries 1 to 18 of a gallery are built in.
inline constexpr int32_t kBuiltInGradients = 18;

enum : uint16_t {
  GRADEDIT_X = 100,
  GRADEDIT_Y = 101,
  GRADEDIT_ANGLE = 102,
  GRADEDIT_DIAL = 103,
  GRADEDIT_PREVIEW = 104,
  GRADEDIT_LINEAR = 105,
  GRADEDIT_RADIAL = 106,
  GRADEDIT_SQUARE = 107,
  GRADEDIT_REPLACE = 109,
};

// The gallery the dialog edits: its owner keeps the entries and their view.
class CGradientGallery {
 public:
  virtual ~CGradientGallery() = default;
  virtual size_t Count() const = 0;
  // The fill of entry n (0-based); null beyond the count.
  virtual const graphics::CInteriorFill* Fill(size_t n) const = 0;
  // Entry n takes the gradient (its view refreshed); false when it cannot.
  virtual bool Replace(size_t n, const graphics::CGradientFill& fill) = 0;
  // A new entry with the gradient at the end.
  virtual bool Append(const graphics::CGradientFill& fill) = 0;
};

class CGradientEditDialog : public CQmModalDialog {
 public:
  CGradientEditDialog(CGradientGallery& gallery, int32_t selected);

  int16_t OnInitDialog(HWND focus) override;
  int16_t DispatchEvent(uint16_t id, uint16_t code, CWnd* control,
                        framework::CEventTarget* target) override;

  const graphics::CGradientFill& Gradient() const { return m_gradient; }
  bool GalleryChanged() const { return m_changed; }
  // Appends the gradient unless an entry's fill equals it; the gallery-changed flag is set.
  void AddGradientToGallery();
  // The selected entry takes the gradient.
  void ReplaceGalleryGradient();

 private:
  void SelectKind(uint16_t kind);
  void Repaint();

  CGradientGallery& m_gallery;
  int32_t m_selected;
  graphics::CGradientFill m_gradient;
  bool m_changed = false;
  bool m_filling = false;
  CSubDialog m_preview{&m_gradient};
  framework::CEventTarget m_member;
  framework::EventMapEntry m_map[5];
};

// Runs the dialog on entry selected (1-based) of the gallery; whether the gallery changed.
bool RunGradientEditDialog(HWND owner, CGradientGallery& gallery, int32_t selected);

}  // namespace dialogs
