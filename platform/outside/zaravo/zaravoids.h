// The option boxes of the bitmap filter library and their controls.
#pragma once

#define ZVDLG_NO_OPTIONS 100
#define ZVDLG_JPEG 101
#define ZVDLG_TIFF 102

#define ZVCTL_QUALITY 110
#define ZVCTL_NONE 120
#define ZVCTL_LZW 121
#define ZVCTL_PACKBITS 122
