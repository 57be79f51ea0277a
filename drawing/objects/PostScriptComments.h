// The PostScript text that picture and printer output carry as picture
// comments: the output "file" that collects it (a text output channel onto a
// memory handle, the comment data), the sending of the collected text as
// comments, and the group and arrow comments of the comment kinds.
#pragma once

#include "host/toolbox/MemoryManager.h"

#include <cstdint>

class TDrawPad;

// Picture comment kinds.
enum : int16_t {
  kCommentBeginGroup = 140,
  kCommentEndGroup = 141,
  kCommentTextCenter = 154,
  kCommentArrowAtEnd = 170,
  kCommentArrowAtStart = 171,
  kCommentArrowBothEnds = 172,
  kCommentEndArrow = 173,
  kCommentPostScriptBegin = 190,
  kCommentPostScriptEnd = 191,
  kCommentPostScriptHandle = 192,
};

// Comment data longer than this goes out as several comments.
constexpr long kCommentChunkBytes = 16384;

// Opens the PostScript output file (nested opens count); while open it is
// the program's current text output. False when the data or the channel
// cannot be made, or at a deeper level when the outer level has none.
bool OpenPSOutputFile();
// Closes one level. At the outermost level the previous text output comes
// back; with `send` the text goes out as comment 192 and null is answered,
// without it the caller receives (and owns) the comment data. At a deeper
// level without `send` the caller receives the text written so far and the
// still open channel writes on into fresh data; with `send` nothing is sent.
Handle ClosePSOutputFile(bool send);
// The nesting level (0: closed).
int PSOutputFileLevel();

// Sends the handle's bytes as comment 192 on the current pad, in pieces of
// kCommentChunkBytes; false for a null or empty handle.
bool SendCommentData(Handle data);
// Disposes the handle and clears the reference.
void DisposeCommentData(Handle* data);

// Whether the output kind receives the group, arrow and centre comments.
bool ReceivesGroupComments(int32_t kind);
// The comments of the current context kind and pad (nothing for other
// kinds).
void SendGroupComment(bool begin);
// 172 for both ends, 171 for the start, 170 for the end, nothing for none.
void BeginArrowComment(bool atStart, bool atEnd);
void EndArrowComment();
// Sends a comment without data on the current pad when the current context
// kind writes PostScript (9, 10, 12): the begin and end of an object's
// PostScript.
void SendPostScriptBracket(bool begin);
