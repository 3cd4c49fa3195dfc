// Where each of the library's window classes keeps its per-window data in the
// window's extra bytes. Offsets are computed from the fields. A pointer field
// holds a real pointer (8 bytes, read with Get/SetWindowPtr), not a 4-byte far
// pointer, so a class holding one reserves 4 extra bytes more for each.
#pragma once

#include <cstdint>

namespace quilmar {

inline constexpr int kWordBytes = 2;
inline constexpr int kLongBytes = 4;  // a COLORREF or other 32-bit value
inline constexpr int kPointerBytes = int(sizeof(void*));

// DIALOG and PANELDLG: a reserved word, then the dialog's record.
inline constexpr int kDialogStatePtr = kWordBytes;
inline constexpr int kDialogExtra = kDialogStatePtr + kPointerBytes;

// BKGROUND: scheme id, colour A, colour B, pattern or hatch index.
inline constexpr int kBackgroundScheme = 0;
inline constexpr int kBackgroundColorA = kBackgroundScheme + kWordBytes;
inline constexpr int kBackgroundColorB = kBackgroundColorA + kLongBytes;
inline constexpr int kBackgroundPattern = kBackgroundColorB + kLongBytes;
inline constexpr int kBackgroundExtra = kBackgroundPattern + kWordBytes;

// CHECKBOX and RADIOBTN.
inline constexpr int kCheckExtra = 16;

// COMBOBOX: child, scheme, visible items, font, two brushes, text colour.
inline constexpr int kComboChild = 0;
inline constexpr int kComboScheme = kComboChild + kWordBytes;
inline constexpr int kComboVisible = kComboScheme + kWordBytes;
inline constexpr int kComboFont = kComboVisible + kWordBytes;
inline constexpr int kComboBackBrush = kComboFont + kWordBytes;
inline constexpr int kComboFieldBrush = kComboBackBrush + kWordBytes;
inline constexpr int kComboTextColor = kComboFieldBrush + kWordBytes;
inline constexpr int kComboExtra = kComboTextColor + kLongBytes;

// FRAME: its record.
inline constexpr int kFrameDataPtr = 0;
inline constexpr int kFrameExtra = kFrameDataPtr + kPointerBytes;

// PATH: five words and the background colour.
inline constexpr int kPathExtra = 5 * kWordBytes + kLongBytes;

// PICTUREBTN: nine words.
inline constexpr int kPictureButtonExtra = 9 * kWordBytes;

// PICTURE: scheme, bitmap, the picture record, zoom, background colour.
inline constexpr int kPictureScheme = 0;
inline constexpr int kPictureBitmap = kPictureScheme + kWordBytes;
inline constexpr int kPictureRecordPtr = kPictureBitmap + kWordBytes;
inline constexpr int kPictureZoomNum = kPictureRecordPtr + kPointerBytes;
inline constexpr int kPictureZoomDen = kPictureZoomNum + kWordBytes;
inline constexpr int kPictureBackColor = kPictureZoomDen + kWordBytes;
inline constexpr int kPictureExtra = kPictureBackColor + kLongBytes;

// POPBTN: choice, count, the choice buffer and offset table, the push button.
inline constexpr int kPopChoice = 0;
inline constexpr int kPopCount = kPopChoice + kWordBytes;
inline constexpr int kPopBufferPtr = kPopCount + kWordBytes;
inline constexpr int kPopOffsetsPtr = kPopBufferPtr + kPointerBytes;
inline constexpr int kPopButton = kPopOffsetsPtr + kPointerBytes;
inline constexpr int kPopExtra = kPopButton + kWordBytes;

// PUSHBUTTON: four words and five colour overrides.
inline constexpr int kPushButtonExtra = 4 * kWordBytes + 5 * kLongBytes;

// RULER: font, the colour record, ten words, the mapping record.
inline constexpr int kRulerFont = 0;
inline constexpr int kRulerColorsPtr = kRulerFont + kWordBytes;
inline constexpr int kRulerInterval = kRulerColorsPtr + kPointerBytes;
inline constexpr int kRulerMappingPtr = kRulerInterval + 10 * kWordBytes;
inline constexpr int kRulerExtra = kRulerMappingPtr + kPointerBytes;

// STATUS and TEXT.
inline constexpr int kStatusExtra = 2 * kWordBytes + 3 * kLongBytes + kWordBytes;
inline constexpr int kTextExtra = 3 * kWordBytes + 2 * kLongBytes;

// The framework classes: each level of a class adds its words behind its
// base's. A class object's pointer is the one class extra field.
inline constexpr int kFrameworkClassExtra = kPointerBytes;
inline constexpr int kControlWords = 2 * kWordBytes;  // font, scheme
inline constexpr int kBufferedWords = 0;
inline constexpr int kCachedWords = 2 * kWordBytes;  // valid flag, bitmap
inline constexpr int kButtonWords = kWordBytes;      // state word
inline constexpr int kListWords = kPointerBytes;     // the list record
inline constexpr int kControlLevel = kControlWords;
inline constexpr int kBufferedLevel = kControlLevel + kBufferedWords;
inline constexpr int kCachedLevel = kControlLevel + kCachedWords;
inline constexpr int kButtonLevel = kBufferedLevel + kButtonWords;
inline constexpr int kListLevel = kControlLevel + kListWords;

// Each framework control's own record pointer (the spinner keeps its edit
// field's old window procedure before it) follows its base's words.
inline constexpr int kDialExtra = kControlLevel + kPointerBytes;
inline constexpr int kSliderExtra = kBufferedLevel + kPointerBytes;
inline constexpr int kSpinnerExtra = kBufferedLevel + 2 * kPointerBytes;
inline constexpr int kSuperPushButtonExtra = kButtonLevel + kPointerBytes;
inline constexpr int kColorSwatchExtra = kControlLevel + kPointerBytes;
inline constexpr int kTabListExtra = kCachedLevel + kPointerBytes;
inline constexpr int kColorPickerExtra = kControlLevel + kPointerBytes;
inline constexpr int kPictureListExtra = kListLevel + kPointerBytes;
inline constexpr int kBigRulerExtra = kControlLevel + kPointerBytes;

}  // namespace quilmar
