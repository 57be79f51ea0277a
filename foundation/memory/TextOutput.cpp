#include "foundation/memory/TextOutput.h"

#include "foundation/memory/HandleMemory.h"

#include <cstring>
#include <new>

namespace {
TTextOutput* gCurrentTextOutput = nullptr;
}

THandleOutput::THandleOutput(Handle handle, bool append) : fHandle(handle) {
  if (fHandle && !append) SetHandleSizeChecked(fHandle, 0);
}

bool THandleOutput::Write(std::string_view text) {
  if (!fHandle) return false;
  if (text.empty()) return true;
  return AppendBytesToHandle(text.data(), fHandle, long(text.size()));
}

TTextOutput* GetCurrentTextOutput() { return gCurrentTextOutput; }
void SetCurrentTextOutput(TTextOutput* channel) { gCurrentTextOutput = channel; }

bool OpenHandleOutput(THandleOutput** channel, Handle handle, bool append) {
  if (!channel) return false;
  *channel = nullptr;
  if (!handle) return false;
  *channel = new (std::nothrow) THandleOutput(handle, append);
  return *channel != nullptr;
}

void CloseHandleOutput(THandleOutput** channel) {
  if (!channel || !*channel) return;
  if (gCurrentTextOutput == *channel) gCurrentTextOutput = nullptr;
  delete *channel;
  *channel = nullptr;
}

bool WriteText(std::string_view text) { return gCurrentTextOutput && gCurrentTextOutput->Write(text); }

bool WriteLineEnd() { return WriteText("\r\n"); }
