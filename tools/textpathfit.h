// Fitting a text to a path: the settings a text laid along a path keeps, the fit itself, the
// undo record of a fit, the preset positions of the Choose Position buttons and the removal of
// a text from its curve. The program's text path tool (tools/textpathtool.h) holds the text
// and the path it works on; these functions act on that tool.
#pragma once

#include <cstdint>

#include "document/undohistory.h"
#include "foundation/sharedobject.h"
#include "geometry/bounds.h"
#include "geometry/matrix.h"
#include "geometry/transform.h"

namespace document {
class CSymbol;
class CShape;
}  // namespace document
namespace text {
class CTextBlock;
}

namespace tools {

class CTextPathTool;

// How each character follows the curve.
enum : uint16_t {
  FITORIENT_NONE = 0,
  FITORIENT_ROTATE = 16,
  FITORIENT_SKEW_VERTICAL = 32,
  FITORIENT_SKEW_HORIZONTAL = 48,
};
// Justification at the alignment point.
enum : uint16_t {
  FITJUSTIFY_LEFT = 0,
  FITJUSTIFY_RIGHT = 1,
  FITJUSTIFY_CENTRE = 2,
};
// Placement: above (outside or top of the curve) or below (inside or bottom); 3 places the
// text by its offset alone.
enum : uint16_t {
  FITPLACE_ABOVE = 0,
  FITPLACE_BELOW = 1,
  FITPLACE_BY_OFFSET = 3,
};
// Direction.
enum : uint16_t {
  FITDIRECTION_REVERSE = 0,
  FITDIRECTION_FORWARD = 1,
};
inline constexpr int16_t kFitOffsetMin = -50;
inline constexpr int16_t kFitOffsetMax = 500;

// The settings of a text laid along a path. The alignment point is in drawing units; (0, 0)
// is none.
struct TextPathFit {
  uint16_t orientation = FITORIENT_ROTATE;
  int16_t offset = 0;
  uint16_t justification = FITJUSTIFY_CENTRE;
  uint16_t placement = FITPLACE_ABOVE;
  geometry::PointL point = {0, 0};
  uint16_t direction = FITDIRECTION_FORWARD;
  int16_t pointIndex = 0;
  uint16_t reserved = 0;
  uint16_t refresh = 0;
};
bool operator==(const TextPathFit& a, const TextPathFit& b);

// Settings read from a drawing made sound: an unknown orientation, justification, placement or
// direction takes its default, the offset is clamped to -50..500, a negative point index is 0
// and the stored point (-1, 32767) is none.
TextPathFit SanitizeTextPathFit(const TextPathFit& fit);

// The fit the text keeps (SanitizeTextPathFit applied); the defaults for a text that keeps no
// path.
TextPathFit ReadTextPathFit(const document::CSymbol* text);
// Whether the text keeps a path shape.
bool TextKeepsPath(const document::CSymbol* text);

// The selection analysis flags of the tool (CTextPathTool::FitFlags) and the two state words
// the position choosers read.
enum : uint8_t {
  FITFLAG_CAN_FIT = 0x01,
  FITFLAG_OPEN_PATH = 0x02,
  FITFLAG_CLOSED_PATH = 0x04,
  FITFLAG_EDIT_MODE = 0x08,
  FITFLAG_TEXT_HAS_PATH = 0x10,
  FITFLAG_REMOVED = 0x20,
  FITFLAG_REFIT_PENDING = 0x40,
};
// Analyses the active view's selection: one text that keeps a path (edit mode), or one text
// and one path symbol (a text linked into a chain of texts does not count: it flows on in its
// shape). The flags (0 when nothing can be fitted), published too; text and path
// (each optional) receive the symbols found.
uint8_t AnalyseTextPathSelection(const document::CSymbol** text, const document::CSymbol** path);
// The flags last published by the analysis of the active view's selection (bits 0 to 3).
uint8_t PublishedTextPathFlags();

// The command ids of the tool.
enum : uint16_t {
  CMD_TEXT_TO_PATH_FIT = 363,
  // The Path Fit panel of the text ribbon.
  FITPANEL_LEFT = 12288,
  FITPANEL_CENTRE = 12289,
  FITPANEL_RIGHT = 12290,
  FITPANEL_ABOVE = 12544,
  FITPANEL_BELOW = 12545,
  FITPANEL_OFFSET = 256,
  FITPANEL_REVERSE = 13056,
  FITPANEL_FORWARD = 13057,
  FITPANEL_ROTATE = 13312,
  FITPANEL_SKEW_VERTICAL = 13313,
  FITPANEL_SKEW_HORIZONTAL = 13314,
  FITPANEL_NO_ROTATION = 13315,
  // The tool's own command buttons.
  FITCMD_LEFT = 12290,
  FITCMD_CENTRE = 12291,
  FITCMD_RIGHT = 12292,
  FITCMD_ABOVE = 12293,
  FITCMD_BELOW = 12294,
  FITCMD_FORWARD = 12295,
  FITCMD_BACKWARD = 12296,
  // The position buttons: closed paths, open paths.
  FITPOS_CLOSED_FIRST = 12545,
  FITPOS_CLOSED_LAST = 12560,
  FITPOS_OPEN_FIRST = 12817,
  FITPOS_OPEN_LAST = 12828,
};

// The feedback kind and cursor id of a justification: left 16 and 1063, centre 17 and 1064,
// right 18 and 1065.
int16_t FitFeedbackKind(uint16_t justification);
uint16_t FitCursorId(uint16_t justification);
// Tab: left -> centre -> right -> left.
uint16_t NextFitJustification(uint16_t justification);

// True while the path-fit tool is current, else whether the active view's selection can be
// fitted: one text that keeps a path, or one text and one path symbol.
bool CanFitTextToPath();
// Whether the program's path-fit tool is the current tool, and whether it holds a text.
bool IsTextPathToolCurrent();
bool TextPathToolHoldsText();
// Makes the path-fit tool current in the active view (as command 363); 1 when it is current.
int16_t MakeTextPathToolCurrent();
// Gives the active view back the tool it had before the path-fit tool; 1 when it did.
int16_t LeaveTextPathTool();

// Places the text at one of the preset positions (command ids 12545 to 12560 for closed
// paths, 12817 to 12828 for open ones; the low byte picks the row of the position table), as
// one undoable edit named "Alignment". 1 when the text was fitted; 0 when the selection
// cannot be fitted or the command is no position.
int16_t ChooseTextPathPosition(uint16_t command);
// The preset of a command's low byte (1 to 28): justification, direction and placement; false
// for a byte outside the table.
bool TextPathPreset(uint8_t lowByte, uint16_t& justification, uint16_t& direction,
                    uint16_t& placement);
// Whether the first of two path ends is nearer the view's top-left corner under the view
// transform given as a matrix (only when strictly nearer).
bool IsPathStartLeft(geometry::PointL first, geometry::PointL last,
                     const geometry::AffineMatrix& view);

// Detaches the path-fit tool's text from its curve, keeping where it shows, as one undo step
// "Remove Curve". 1 when the text was detached (the caller then disables the Path Fit button);
// 0, with nothing recorded, without an active document, a selection or a held text.
int16_t RemoveTextFromCurve();

// Lays the tool's text along its path with the settings (the fit is refused, nothing
// changing, for a path or text of no length and for a text linked into a chain); 1 on success.
int16_t FitTextToPath(const TextPathFit& fit, CTextPathTool& tool);
// Snaps the kept point to the path again and fits the text.
int16_t RefitTextPath(CTextPathTool& tool);
// RefitTextPath as one undo step "Alignment".
int16_t RefitTextPathWithUndo(CTextPathTool& tool);
// The Tab key's cycle of the justification (with the cursor and feedback); outside edit mode
// the text is fitted again.
void CycleTextPathJustification(CTextPathTool& tool);
// The Path Fit panel: a press of one of its buttons or a change of the offset spinner (the
// value given). A step of the spinner (stepping) fits the text once the steps pause (the
// tool's refit timer); anything else fits it at once. 1 when the tool took it.
int16_t OnPathFitPanelEvent(uint16_t id, int16_t offset, CTextPathTool& tool,
                            bool stepping = false);
// Whether a button of the Path Fit panel shows pressed: the one last pressed of its group.
int16_t PathFitPanelPressed(uint16_t id, const CTextPathTool& tool);
// The picture cells of the panel's Above and Below buttons for the path and direction in use:
// open forward columns 11 and 14 of row 15, open reverse 17 and 20 of row 15; closed forward
// 0 and 4 of row 16, closed reverse 8 and 12 of row 16.
struct PathFitPictures {
  uint8_t aboveColumn, belowColumn, row;
};
PathFitPictures PathFitPictureCells(bool closedPath, uint16_t direction);
// The Above and Below buttons of the text ribbon's Path Fit panel show the pictures of the
// tool's path and direction (nothing while the ribbon is not made).
void UpdatePathFitPictures(const CTextPathTool& tool);
// ShowPathFitSettings: the panel's offset spinner shows the tool's offset, and Above and Below
// their pictures.
void ShowPathFitSettings(const CTextPathTool& tool);
// The tool's command buttons 12290 to 12296: execute (query 0) or answer whether the button
// shows pressed (query 1). Enabled while the tool is current.
int16_t ExecuteTextPathCommand(uint16_t id, int16_t query, CTextPathTool& tool);

// The undo record of a fit (and of the removal from the curve): the text's transform, its
// path and its fit settings before and after.
class CTextPathUndoRecord : public document::CUndoRecord {
 public:
  struct State {
    geometry::AffineMatrix symbolTransform = geometry::kIdentityMatrix;
    foundation::SharedRef<document::CShape> path;
    geometry::AffineMatrix pathTransform = geometry::kIdentityMatrix;
    TextPathFit fit;
    geometry::PointL anchor = {0, 0};
    uint16_t orientation = FITORIENT_ROTATE;
  };
  CTextPathUndoRecord(uint16_t name, const document::CSymbol* text);
  // The state after the change (taken from the text as it is now).
  void TakeAfter();
  std::unique_ptr<document::CUndoRecord> Clone() const override;
  uint32_t GetSize() const override;
  int16_t Redo(document::CSelection* selection) override;
  int16_t Undo(document::CSelection* selection) override;
  bool Valid() const { return bool(m_text); }
  static State Capture(const document::CSymbol* text);
  static int16_t Restore(const State& state, const document::CSymbol* text);

 private:
  foundation::SharedRef<document::CSymbol> m_text;
  State m_before;
  State m_after;
};

}  // namespace tools
