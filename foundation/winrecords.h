// The stored forms of the Windows records that drawings, metafiles, packed DIBs and the
// clipboard carry: a font description (50 bytes), a DIB's info header (40 bytes) and a
// metafile's header (18 bytes). Each is read and written field by field, little-endian, so
// that the bytes do not depend on how the compiler lays out the structure in memory. The
// callers check that the bytes are there before they read.
#pragma once

#include <cstdint>

#include "win/font.h"
#include "win/gdi.h"
#include "win/metafile.h"

namespace foundation {

inline constexpr uint32_t kLogFontSize = 50;
inline constexpr uint32_t kBitmapInfoHeaderSize = 40;
inline constexpr uint32_t kMetaHeaderSize = 18;

// The face name is taken as stored, all 32 bytes: a caller that needs it terminated ends it.
[[nodiscard]] LOGFONT ReadLogFont(const uint8_t* bytes);
void WriteLogFont(const LOGFONT& font, uint8_t* bytes);

[[nodiscard]] BITMAPINFOHEADER ReadBitmapInfoHeader(const uint8_t* bytes);
void WriteBitmapInfoHeader(const BITMAPINFOHEADER& header, uint8_t* bytes);

[[nodiscard]] METAHEADER ReadMetaHeader(const uint8_t* bytes);
void WriteMetaHeader(const METAHEADER& header, uint8_t* bytes);

}  // namespace foundation
