// Fonts of PostScript jobs: the list of fonts a job can download (TrueType faces converted
// by TTTOPS.DLL, Type 1 faces the outline manager lists in ATM.INI), their widths, the
// font selected for text, and the download of each font once per job. Also the elliptic
// arcs of paths written with the procedure set's ea.
#pragma once

#include <cstdint>
#include <string>

#include "geometry/pathpiece.h"
#include "graphics/fontlist.h"
#include "graphics/postscriptdevice.h"

namespace graphics {

void BuildPostScriptFontList(PostScriptFontList& list);
void FreePostScriptFontList(PostScriptFontList& list);
// Appends unless an entry of the same face and the same bold and italic flags exists;
// false (the entry freed) then or when memory runs out.
bool AddPostScriptFont(std::unique_ptr<PostScriptFontEntry> entry, PostScriptFontList& list);
// The entry of the face with both flags; else the same face scored 2 for italic and 1 for
// bold (the first best); null without the face.
PostScriptFontEntry* FindPostScriptFont(const char* face, bool bold, bool italic,
                                        PostScriptFontList& list);
// -1 when the device's current font is the one selected last; else selects it (widths and
// name) and returns 1.
int16_t SelectPostScriptFont(CPostScriptDevice& device);
// The widths of characters 0..254 for the record (others 0); false without metrics.
bool GetPostScriptFontWidths(const FontRecord& record, FontMetrics& metrics, int16_t* widths,
                             PostScriptFontEntry& entry);
// The metrics of the record's font at its character height on the DC, the width applied as
// a scale; returns the character height (scaled alike).
int32_t GetScaledFontMetrics(HDC hdc, const FontRecord& record, FontMetrics& metrics);
// The text metrics of the record's font at its character height on the DC; false when the
// font cannot be made.
bool GetRecordTextMetrics(HDC hdc, const FontRecord& record, TEXTMETRIC& tm);
// Sends the entry's font once per job and gives its PostScript name (empty without one).
// 0 when a Type 1 font stood in for a TrueType one, else the entry's type; -1 on a failed
// write.
int16_t DownloadPostScriptFont(const FontRecord& record, CPostScriptDevice& device,
                               std::string& name, PostScriptFontEntry& entry);
// The PostScript name from the metrics file, and with widths its extent table (bounded by
// the file). False when the file cannot be read or its offsets lie outside it.
bool ReadPfmFile(const char* path, bool withWidths, PostScriptFontEntry& entry);
// Writes a Type 1 font file (segments of PFB form, or a plain-text font) in a resource
// bracket and marks the entry downloaded. False when the file cannot be read or a write
// fails.
bool DownloadPfbFile(const char* path, CPostScriptDevice& device, PostScriptFontEntry& entry);

// An elliptic-arc piece in device units: mode 1 opens a subpath at its start, 0 and 2
// continue (0 also closes a closed piece). Returns the last write's result.
int16_t WritePostScriptArc(CPostScriptDevice& device, int16_t mode,
                           const geometry::PathPiece& piece);
int16_t WritePostScriptEllipticArc(int16_t startAngle, int16_t endAngle, int32_t xRadius,
                                   int32_t negatedYRadius, int32_t centreX, int32_t centreY,
                                   int16_t direction, int16_t pie, CPostScriptDevice& device);

}  // namespace graphics
