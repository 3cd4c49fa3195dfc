#include "textengine/runobject.h"

#include "nativefile/stream/attributelist.h"
#include "nativefile/stream/drawingstream.h"
#include "nativefile/stream/tokens.h"
#include "textengine/formatstream.h"
#include "textengine/textrun.h"

namespace textengine {

uint32_t WriteEngineDefaultObject(nativefile::CDrawingStream& stream, int16_t kind,
                                  const CTextRun* run, uint32_t identifier) {
  if (kind != kRunObjectKind || !run) return identifier;
  const bool written = nativefile::WriteToken(stream, TOKEN_RUN_OBJECT) &&
                       nativefile::WriteU32(stream, identifier) &&
                       (!run->m_paragraph || WriteParagraphFormat(stream, *run->m_paragraph)) &&
                       (!run->m_style || WriteCharacterFormat(stream, *run->m_style)) &&
                       (!run->m_symbol || run->m_symbol->Write(stream)) &&
                       nativefile::WriteAttributeRecords(
                           stream, run->m_lineFill.get(), nullptr, run->m_interiorFill.get(),
                           run->m_lineStyle.get(), run->m_font.get()) &&
                       nativefile::WriteToken(stream, TOKEN_RUN_OBJECT_END);
  if (!written && stream.Severity() < nativefile::STREAMSEV_ERROR)
    stream.SetError(nativefile::STREAMERR_IO);
  return identifier;
}

}  // namespace textengine
