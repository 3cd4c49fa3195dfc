// The record store: fixed-size 83-byte graphic element records packed into
// movable global memory blocks, addressed by 32-bit record addresses (the block's
// handle in the high word, the record's byte offset in the low word). The older
// drawing import and the metafile conversion build their element lists here.
//
// Records are raw bytes whose fields sit at fixed offsets; every access goes
// through the accessors below, which lock the block for the duration.
#pragma once

#include <cstddef>
#include <cstdint>

#include "foundation/byteorder.h"
#include "win/gdi.h"
#include "win/windows.h"

namespace document {

using RecordAddress = uint32_t;

constexpr uint16_t kRecordSize = 83;
constexpr uint16_t kBlockHeaderSize = 8;
constexpr uint8_t kFreeRecordKind = 255;

// Record field offsets.
enum : uint16_t {
  REC_KIND = 0,
  REC_FLAGS = 1,
  REC_POS_X = 2,
  REC_POS_Y = 4,
  REC_BOUNDS = 6,  // left, top, right, bottom
  REC_COLOR = 20,
  REC_DATA_BLOCK = 24,
  REC_NEXT = 26,
  REC_PREV = 30,
  REC_SPECIFIC = 34,
  REC_PEN_WIDTH = 60,
  REC_NAME = 70,     // the handle of the record's own name block, or 0
  REC_MARGINS = 73,  // left, top, right, bottom
};

// The run table of a text of several runs (kinds 25 and 29), a global block at
// REC_SPECIFIC: an 18-byte header whose word at 12 counts the 39-byte entries
// that follow, and whose byte at 10 holds the vertical alignment of the runs'
// box (bits 2-3, as a text's alignment byte); each entry holds at 0 its box
// (left, top, right, bottom, relative to the element's position), at 8 its
// horizontal alignment (bits 0-1), at 23 the handle of a block of its data and
// at 25 the data's length. When the first entry's data begin with the byte 13
// they hold at 3 a count c and at 5 the handle of a block of c 6-byte entries,
// each the address of an element the runs refer to and a count of references.
enum : uint16_t {
  RUNTABLE_FLAGS = 10,
  RUNTABLE_COUNT = 12,
  RUNTABLE_HEADER = 18,
  RUNTABLE_ENTRY = 39,
  RUNENTRY_BOX = 0,
  RUNENTRY_ALIGN = 8,
  RUNENTRY_DATA = 23,
  RUNENTRY_LENGTH = 25,
  RUNDATA_ELEMENT_COUNT = 3,
  RUNDATA_ELEMENT_TABLE = 5,
};
constexpr uint8_t kRunDataElements = 13;
constexpr uint16_t kRunElementEntry = 6;

// The entries of a locked run table of size bytes: its count, cut to the
// entries the block holds.
inline size_t RunTableEntryCount(const uint8_t* table, size_t size) {
  if (size < RUNTABLE_HEADER) return 0;
  const size_t count = foundation::Le16(table + RUNTABLE_COUNT);
  const size_t room = (size - RUNTABLE_HEADER) / RUNTABLE_ENTRY;
  return count < room ? count : room;
}

constexpr uint8_t RECFLAG_SHARED_DATA = 0x40;
constexpr uint8_t RECFLAG_PREPARED = 0x80;

// A chain reference as records and the store keep it: head address and count.
struct RecordChain {
  RecordAddress head = 0;
  uint16_t count = 0;
};

struct Rect16 {
  int16_t left, top, right, bottom;
};

struct Point16 {
  int16_t x, y;
};

// The image a record describes (kind 26).
struct RecordImageInfo {
  uint32_t imageRef = 0;
  int16_t width = 0, height = 0;
  int16_t bitsPerPixel = 0, bytesPerRow = 0, planes = 1;
};

// The store descriptor lives in a local-heap block addressed by its handle.
[[nodiscard]] HLOCAL CreateRecordStore(UINT allocFlags, uint16_t expectedCount);
BOOL DestroyRecordStore(HLOCAL store);
uint16_t RecordsPerBlock(HLOCAL store);
// Switches between block mode (mode above 1) and single-record mode.
void SetRecordStoreMode(HLOCAL store, uint8_t mode);

[[nodiscard]] RecordAddress NewStoreRecord(HLOCAL store);
void FreeStoreRecord(RecordAddress record, HLOCAL store);

// Field access; reads of a record whose block cannot be locked give 0.
uint8_t GetRecordByte(RecordAddress record, uint16_t offset);
int16_t GetRecordWord(RecordAddress record, uint16_t offset);
uint32_t GetRecordLong(RecordAddress record, uint16_t offset);
bool SetRecordByte(RecordAddress record, uint16_t offset, uint8_t value);
bool SetRecordWord(RecordAddress record, uint16_t offset, int16_t value);
bool SetRecordLong(RecordAddress record, uint16_t offset, uint32_t value);
RecordChain GetRecordChain(RecordAddress record, uint16_t offset);
void SetRecordChain(RecordAddress record, uint16_t offset, const RecordChain& chain);
uint8_t GetRecordKind(RecordAddress record);

// Circular doubly linked chains through the fields at 26 (next) and 30 (previous).
RecordAddress NextRecord(RecordAddress record);
RecordAddress PrevRecord(RecordAddress record);
void LinkStoreRecord(RecordChain& chain, RecordAddress record);
void UnlinkRecord(RecordAddress record, RecordChain& chain);
// Calls f for each record from start around the chain; gives the record for
// which f gave 0, or 0 when the walk came back to the start.
using RecordChainFunc = int16_t (*)(RecordAddress record, void* argument);
RecordAddress ForEachInChain(RecordChainFunc f, RecordAddress start, void* argument);
BOOL FreeChain(HLOCAL store, RecordChain& chain);

// Makers; each gives 0 and leaves nothing allocated on failure.
RecordAddress AddPointsRecord(HLOCAL store, uint8_t kind, const Point16* points, int16_t count);
RecordAddress AddRectRecord(HLOCAL store, uint8_t kind, const Rect16& rect, int16_t value);
RecordAddress AddArcRecord(HLOCAL store, uint8_t kind, const Rect16& rect, const int16_t values[4]);
RecordAddress AddTextRecord(HLOCAL store, uint8_t kind, Point16 position, const char* text,
                            int16_t length, uint8_t flagsNibble, uint8_t byte36, int16_t value39,
                            int16_t value43, uint8_t byte51);
RecordAddress AddImageRecord(HLOCAL store, uint8_t kind, const RecordImageInfo& image);
RecordAddress AddChainRecord(HLOCAL store, uint8_t kind, const RecordChain& chain, uint8_t byte40);

bool IsMetaRecordKindDrawing(uint8_t kind);
bool RecordKindHasPenMargins(uint8_t kind);

// 16-bit rectangle helpers.
void EmptyRect16(Rect16& r);
BOOL UnionRect16(Rect16& target, const Rect16& a, const Rect16& b);
void DeflateRect16(Rect16& r, int16_t l, int16_t t, int16_t rt, int16_t b);
Rect16 GetRecordBounds(RecordAddress record);
void SetRecordBounds(RecordAddress record, const Rect16& r);
void AccumulateRecordBounds(RecordAddress record, Rect16& inner, Rect16& outer);
void WidenByMargins(RecordAddress record);
void ShrinkByMargins(RecordAddress record);

// The pen widths, in device units, by the pen style bits (3 to 7) of a record's
// flags; the element converter fills the table.
void SetPenWidthTable(const int16_t widths[32]);
void PrepareRecord(RecordAddress record, int16_t stage);

// Converts logical to device points as if the window and viewport origins were 0.
BOOL LPtoDPNoOrigin(HDC dc, POINT* points, int16_t count);

// Characters of a text up to its byte length or its terminating 0; a two-byte
// character counts once.
int16_t CountRecordChars(const char* text, int16_t byteLength);

}  // namespace document
