// The resource ids of the cursors shown over marks (the glyph strips are bitmaps 1 to 3).
#pragma once

#define IDC_MARK_CONTROL 7101
#define IDC_MARK_ANCHOR 7102
#define IDC_MARK_CENTRE 7103
#define IDC_MARK_ROTATE 7104
#define IDC_MARK_SKEW_H 7105
#define IDC_MARK_SKEW_V 7106
#define IDC_MARK_GUIDE_H 7107
#define IDC_MARK_GUIDE_V 7108
#define IDC_MARK_MOVE 7109
