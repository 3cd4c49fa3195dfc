// The stage "Initializing Dialogs..." of the start: the dialog placement store, the handlers
// through which the drawing reader and the libraries below reach the application (its
// questions, its yield, its error report, its part and label factories, its measurement
// texts and its notice about 3-D symbols), spelling that loads on first use and the recent
// files.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "dialogs/qmdialog.h"
#include "dialogs/upcalls.h"
#include "foundation/sharedobject.h"
#include "foundation/taskregistry.h"
#include "framework/eventmap.h"

namespace document {
class CDocumentPart;
class CSymbol;
}  // namespace document
namespace stream {
class CDrawingStream;
}

namespace app {

// The keys, in the order they are registered.
inline constexpr uint32_t kMultiPageQuestionKey = foundation::MakeHandlerKey(4, 17);
inline constexpr uint32_t kReaderYieldKey = foundation::MakeHandlerKey(4, 18);
inline constexpr uint32_t kStreamErrorReportKey = foundation::MakeHandlerKey(5, 19);
inline constexpr uint32_t kThumbnailFactoryKey = foundation::MakeHandlerKey(1, 20);
inline constexpr uint32_t kNamedChunkFactoryKey = foundation::MakeHandlerKey(1, 28);
inline constexpr uint32_t kMeasurementTextKey = foundation::MakeHandlerKey(4, 29);
inline constexpr uint32_t kMeasureLabelFactoryKey = foundation::MakeHandlerKey(4, 31);
inline constexpr uint32_t kItemListFactoryKey = foundation::MakeHandlerKey(1, 30);
inline constexpr uint32_t kSceneNoticeKey = foundation::MakeHandlerKey(4, 34);

struct ApplicationHandler {
  uint32_t key;
  foundation::TaskHandler handler;
};
// The nine handlers as RegisterApplicationHandlers registers them, in its order.
std::span<const ApplicationHandler> ApplicationHandlers();

// The placement store as the dialogs' placement call, in the table the program's start
// installs.
void AddDialogPlacementCall(dialogs::DialogUpcalls& calls);

// The stage's work: the nine
// handlers are registered in the current task's registry, the recent files are read, and
// the spelling part's factory becomes the loader that loads the language on first use.
void RegisterApplicationHandlers();

// The multi-page question of the older-format reader (template 175): 1 for "&Enlarge
// document" (everything on one enlarged page), 0 for "&Split up pages", for a cancelled
// question and when the dialog cannot be made. While it is open the reader's yield leaves
// the busy cursor alone; the focus goes back to the window that had it.
int16_t AskMultiPageQuestion();

// The question's dialog: two choices, OK and Help. One object serves every question.
enum : uint16_t {
  MULTIPAGE_SPLIT = 101,
  MULTIPAGE_ENLARGE = 102,
};
inline constexpr uint16_t kMultiPageTemplate = 175;
class CMultiPageDialog : public dialogs::CQmModalDialog {
 public:
  CMultiPageDialog();
  int16_t OnInitDialog(HWND focus) override;
  int16_t DispatchEvent(uint16_t id, uint16_t code, CWnd* control,
                        framework::CEventTarget* target) override;
  // Only OK takes the end.
  int16_t OnDialogEnded(int16_t result) override { return result == IDOK ? 1 : 0; }
  // 0 while "&Enlarge document" is chosen, 1 for "&Split up pages".
  int16_t Choice() const { return m_choice; }

 private:
  int16_t m_choice = 1;
  framework::CEventTarget m_choices;
  framework::EventMapEntry m_map[7];
};
// The question's dialog, null before the first question.
CMultiPageDialog* GetMultiPageDialog();

// The part factory of kind 20: the thumbnails, 100 by 75 borders large; null when out of
// memory, so that the reader takes the part as unreadable.
std::unique_ptr<document::CDocumentPart> MakeApplicationThumbnailPart(
    stream::CDrawingStream& stream, uint32_t listType);

// The text of a measured value of a measurement label (type 1 to 27 a length, times factor,
// in centimetres when metric, else inches; type 28 a count, value times factor over divisor);
// nonzero when out holds a text.
int16_t FormatMeasuredValue(BOOL metric, double divisor, void* reserved, int16_t type,
                            int16_t factor, int32_t value, std::string* out);

}  // namespace app
