// Connect Closed and Connect Open: one symbol built from the selected symbols, whose shape is
// a compound holding them as members, the open outlines ordered so that each continues from
// the end nearest the previous one (reversed where needed). Connect Closed also closes a
// single open arc or path. The whole command is one undo step named "&Undo Connect".
#pragma once

#include <cstdint>

#include "document/selection.h"
#include "geometry/bounds.h"

namespace document {

class CEllipseShape;
class CShape;
class CViewRecord;

// The Change menu's commands.
enum : uint16_t {
  CMD_CONNECT_CLOSED = 521,
  CMD_CONNECT_OPEN = 573,
};

// One open outline while the outlines are chained: the temporary list's node holding its
// symbol, its two ends in page coordinates and its neighbours in the chain.
struct ConnectEnd {
  SymbolNode* node = nullptr;
  geometry::PointL start = {0, 0};
  geometry::PointL end = {0, 0};
  ConnectEnd* previous = nullptr;
  ConnectEnd* next = nullptr;
};

// The command on the view's selection: closed 1 for Connect Closed, 0 for Connect Open. 1
// when the drawing changed (or there was nothing to change); 0 when memory ran out, and then
// the drawing and the history are as they were.
int16_t ConnectSelection(CViewRecord& view, int16_t closed);
// The edit handler's part: whether the command can run (Connect Open needs two symbols or
// more, Connect Closed one), and running it.
bool IsConnectEnabled(const CViewRecord& view, uint16_t command);
int16_t ExecuteConnectCommand(CViewRecord& view, uint16_t command);

// Reorders the list in place: closed outlines (and symbols without a shape) keep their places
// at the front, the open ones follow in chain order. Symbols that must be reversed are made
// private to the list first. False when memory ran out (the list then holds the symbols in
// some order, none lost).
bool OrderForConnect(SymbolList& list);
// Reverses the record's outline (its symbol made private to the list) and swaps its ends and
// links. False when memory ran out (nothing changed).
bool ReverseConnectEnd(ConnectEnd& record);

// The shape when it is an ellipse or arc, else null.
const CEllipseShape* AsEllipseShape(const CShape* shape);

}  // namespace document
