// The palette systems' request dispatcher: a palette system registers a
// request handler and a query handler under its number; callers reach it
// with an object, a request number and a request record.
#pragma once

#include <cstdint>

// A request or query record: a kind, then the payload. Kind 1 carries a
// text of at most 255 characters and a terminator, kind 5 a byte and kind 6
// a signed 32-bit number.
struct TPaletteRequestRecord {
  enum : int32_t { kText = 1, kByte = 5, kNumber = 6 };
  int32_t kind = 0;
  union {
    char text[256];
    uint8_t byte;
    int32_t number;
  };
  TPaletteRequestRecord() : text{} {}
};

using TPaletteRequestHandler = int32_t (*)(void* object, int32_t request, TPaletteRequestRecord* record);
using TPaletteQueryHandler = void (*)(void* object, int32_t query, TPaletteRequestRecord* record);

// Registers (or, with nulls, removes) the handlers of a palette system.
void RegisterPaletteSystem(int16_t system, TPaletteRequestHandler request, TPaletteQueryHandler query);

// Forwards the request to the system's handler; a system with no handler
// answers its own number.
int32_t DispatchPaletteSystemMessage(int16_t system, void* object, int32_t request, TPaletteRequestRecord* record);
// Forwards the query; a system with no query handler leaves the record as
// it is.
void QueryPaletteSystem(int16_t system, void* object, int32_t query, TPaletteRequestRecord* record);

// The progress dialog's system.
constexpr int16_t kProgressDialogPaletteSystem = 10;
