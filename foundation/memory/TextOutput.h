// Text output channels: where the program's writers of PostScript, script
// text and reports send their text. One channel is the program's current
// text output; a channel onto a memory handle collects the text in the
// handle, which grows as text is written and keeps the text after the
// channel is closed.
#pragma once

#include "host/toolbox/MemoryManager.h"

#include <string_view>

class TTextOutput {
 public:
  virtual ~TTextOutput() = default;
  // False when the text could not be written (out of memory).
  virtual bool Write(std::string_view text) = 0;
};

// A channel onto a memory handle: text is appended after the bytes written
// so far (the handle's own size is the text's length).
class THandleOutput : public TTextOutput {
 public:
  // Appends after the handle's present contents when `append` is set, else
  // starts the handle empty.
  THandleOutput(Handle handle, bool append);
  bool Write(std::string_view text) override;
  Handle GetHandle() const { return fHandle; }
  // Later writes go to another handle (null: they are refused).
  void Retarget(Handle handle) { fHandle = handle; }

 private:
  Handle fHandle;
};

// The program's current text output; null when there is none.
TTextOutput* GetCurrentTextOutput();
void SetCurrentTextOutput(TTextOutput* channel);

// Opens a channel that writes into the handle; false (and no channel) for a
// null handle or when the channel cannot be made.
bool OpenHandleOutput(THandleOutput** channel, Handle handle, bool append);
// Closes the channel and clears the reference; the handle keeps the text.
void CloseHandleOutput(THandleOutput** channel);

// Writes to the current text output; false without one or when it refuses.
bool WriteText(std::string_view text);
// A carriage return and a line feed.
bool WriteLineEnd();
