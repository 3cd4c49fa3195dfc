/*
 * Writes one text run to a drawing stream as a record between a start and an end token: the
 * identifier, then the formats, symbol and attributes the run has.
 */
#include "textengine/runobject.h"

#include "stream/attributelist.h"
#include "stream/drawingstream.h"
#include "stream/tokens.h"
#include "textengine/formatstream.h"
#include "textengine/textrun.h"

namespace textengine {

uint32_t WriteEngineDefaultObject(stream::CDrawingStream& stream, int16_t kind, const CTextRun* run,
                                  uint32_t identifier) {
  if (kind != kRunObjectKind || !run) return identifier;
  // The chain stops at the first failed write, so a broken record gets no end token. Null optional
  // parts count as written. The background needs its own call because it uses the argument slot
  // already taken by the interior fill.
  const bool written = stream::WriteToken(stream, TOKEN_RUN_OBJECT) &&
                       stream::WriteU32(stream, identifier) &&
                       (!run->m_paragraph || WriteParagraphFormat(stream, *run->m_paragraph)) &&
                       (!run->m_style || WriteCharacterFormat(stream, *run->m_style)) &&
                       (!run->m_symbol || run->m_symbol->Write(stream)) &&
                       stream::WriteAttributeRecords(stream, run->m_lineFill.get(), nullptr,
                                                     run->m_interiorFill.get(),
                                                     run->m_lineStyle.get(), run->m_font.get()) &&
                       (!run->m_background ||
                        stream::WriteAttributeRecords(stream, nullptr, nullptr,
                                                      run->m_background.get(), nullptr, nullptr)) &&
                       stream::WriteToken(stream, TOKEN_RUN_OBJECT_END);
  // An error the stream already holds at this severity or above is kept; the general I/O error
  // only fills in when a write failed without one.
  if (!written && stream.Severity() < stream::STREAMSEV_ERROR)
    stream.SetError(stream::STREAMERR_IO);
  // The identifier comes back unchanged on success, failure and skipped input alike, so a failed
  // write shows only in the stream's error state.
  return identifier;
}

}  // namespace textengine
