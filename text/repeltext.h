// Text flowing around the symbols that repel it: each text of a page that flows in a shape is
// flowed again into its plain shape with the outlines of the page's repelling symbols cut out
// of it. The page's record (document/repelrecord.h) says which symbols take part; the text is
// flowed again only when the record's checksum of their geometry changed.
//
// The operations that re-flow give back the area that changed (empty for none): the caller
// repaints it in every view of the document that shows the page.
#pragma once

#include <cstdint>

#include "document/repelrecord.h"
#include "geometry/bounds.h"

namespace document {
class CDrawDocument;
class CPage;
class CSelection;
}  // namespace document

namespace text {

// The text symbol's text flows in its shape again, less the outline of every repelling shape
// symbol of the record (under its transform when that is not plain).
void RepelTextAround(const document::CSymbol& text, const document::RepelRecord& record);
// RepelTextAround for every flowing text of the record, in order.
void RepelTextInLayer(const document::RepelRecord& record);

// Nothing unless the record is dirty; then its checksum is made again, and when it changed
// while the record had or has repelling symbols, the texts are flowed again and repaint
// receives their area. True when they were.
bool UpdateRepelRecord(document::RepelRecord& record, geometry::BoundsL& repaint);
// A view starts showing the page: a page without a record gets one, filled from the page and
// updated, or dropped again when no symbol of it repels.
void TrackPageRepel(document::CDrawDocument& document, const document::CPage& page,
                    geometry::BoundsL& repaint);
// A view's selection marks were refreshed: the page's record (made when a selected symbol
// repels) takes the selected symbols and is updated; it is dropped when nothing repels and
// no record is attached.
void UpdateSelectionRepel(const document::CPage& page, document::CSelection& selection,
                          document::CDrawDocument& document, geometry::BoundsL& repaint);
// The page's record, made and filled when missing, becomes the document's attached record.
document::RepelRecord* AttachRepelRecord(const document::CPage& page,
                                         document::CDrawDocument& document);
// The attached record is updated, dropped when nothing repels, and detached; 0.
int16_t FlushRepelRecord(document::CDrawDocument& document, geometry::BoundsL& repaint);

}  // namespace text
