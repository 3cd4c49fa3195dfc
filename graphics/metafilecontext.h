// The metafile context: a render context whose GDI device records into a Windows metafile
// instead of drawing. Either the caller takes the metafile's handle at the end (memory or
// named metafiles, for the clipboard and OLE), or the context writes a placeable metafile
// file (the 22-byte placeable header, then the metafile) through a temporary file. Every
// metafile starts with the creator comment.
#pragma once

#include <cstdint>
#include <string>

#include "geometry/bounds.h"
#include "graphics/rendercontext.h"
#include "win/metafile.h"

namespace graphics {

// The text of the comment that opens every metafile the engine records.
inline constexpr char kMetafileCreatorComment[] = "ONXI: created by Ornivex, Inc. Onxgre v1.00";
inline constexpr uint32_t kPlaceableKey = 0x9AC6CDD7;

// The 22 little-endian bytes of the placeable header of a frame (the low 16 bits of its
// values, right and bottom plus 1) at a resolution.
void BuildPlaceableHeader(const geometry::BoundsL& frame, uint16_t resolution, uint8_t out[22]);

class CMetafileContext : public CRenderContext {
 public:
  CMetafileContext() = default;
  // Closes a metafile still open (writing its file) and deletes a handle still held.
  ~CMetafileContext();

  // Records into a memory metafile (null name) or a named one. False when it cannot be
  // made; the context then has no device and draws nothing.
  bool InitForMetafile(const char* fileName);
  // Records for a placeable metafile file of a frame in logical units at a resolution
  // (units per inch); the device describes the frame as its page.
  bool InitForMetafileFile(const char* outputName, uint16_t resolution,
                           const geometry::BoundsL& frame);
  // Ends the recording: the handle is kept and, for the file form, the placeable file is
  // written (a failed file is deleted and the result is 0). 1 when a handle came.
  int16_t CloseMetafileOutput();
  // Closes an open metafile and hands its handle over; the context forgets it.
  HMETAFILE DetachMetafile();

  bool IsOpen() const { return m_open != 0; }
  HMETAFILE Metafile() const { return m_metafile; }
  const std::string& TemporaryName() const { return m_tempName; }

 private:
  int16_t OpenMetafileDevice(const char* fileName);
  bool WritePlaceableFile();
  void Teardown();

  int16_t m_open = 0;
  HMETAFILE m_metafile = 0;
  geometry::BoundsL m_frame = {0, 0, 0, 0};
  uint16_t m_resolution = 0;
  std::string m_outputName;
  std::string m_tempName;
};

}  // namespace graphics
