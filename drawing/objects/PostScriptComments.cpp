#include "drawing/objects/PostScriptComments.h"

#include "drawing/drawpad/DrawPad.h"
#include "drawing/objects/RedrawContext.h"
#include "foundation/memory/HandleMemory.h"
#include "foundation/memory/TextOutput.h"

#include <algorithm>

namespace {

constexpr long kInitialCommentBytes = 512;

struct TPSOutputFile {
  int level = 0;
  TTextOutput* saved = nullptr;
  THandleOutput* channel = nullptr;
  Handle data = nullptr;
};
TPSOutputFile gPSFile;

void CloseAll() {
  if (gPSFile.channel) CloseHandleOutput(&gPSFile.channel);
  SetCurrentTextOutput(gPSFile.saved);
  gPSFile.saved = nullptr;
  DisposeCommentData(&gPSFile.data);
}

TDrawPad* CurrentPad() { return gRedrawContext && gRedrawContext->Pad() ? gRedrawContext->Pad() : gDrawPad; }

int32_t CurrentKind() { return gRedrawContext ? gRedrawContext->GetContextKind() : kOutputScreen; }

void Comment(int16_t kind) {
  if (TDrawPad* pad = CurrentPad()) pad->PictureComment(kind, 0, nullptr);
}

// Fresh, empty comment data.
Handle NewCommentData() {
  Handle h = NewHandleChecked(kInitialCommentBytes);
  if (h) SetHandleSizeChecked(h, 0);
  return h;
}

}  // namespace

bool OpenPSOutputFile() {
  if (gPSFile.level == 0) {
    gPSFile.saved = GetCurrentTextOutput();
    gPSFile.data = NewCommentData();
    if (!gPSFile.data || !OpenHandleOutput(&gPSFile.channel, gPSFile.data, false)) {
      CloseAll();
      return false;
    }
    SetCurrentTextOutput(gPSFile.channel);
  } else if (!gPSFile.channel || !gPSFile.data) {
    return false;
  }
  ++gPSFile.level;
  return true;
}

Handle ClosePSOutputFile(bool send) {
  if (gPSFile.level <= 0) return nullptr;
  Handle result = nullptr;
  if (gPSFile.level == 1) {
    CloseHandleOutput(&gPSFile.channel);
    SetCurrentTextOutput(gPSFile.saved);
    gPSFile.saved = nullptr;
    if (send) {
      SendCommentData(gPSFile.data);
      DisposeCommentData(&gPSFile.data);
    } else {
      result = gPSFile.data;
      gPSFile.data = nullptr;
    }
  } else if (!send) {
    // The caller owns the text so far; the outer level writes on into
    // fresh data so that nothing reaches the caller's handle later.
    result = gPSFile.data;
    gPSFile.data = NewCommentData();
    if (gPSFile.channel) gPSFile.channel->Retarget(gPSFile.data);
  }
  --gPSFile.level;
  return result;
}

int PSOutputFileLevel() { return gPSFile.level; }

bool SendCommentData(Handle data) {
  if (!data || !IsLiveHandle(data)) return false;
  const long size = GetHandleSize(data);
  if (size <= 0) return false;
  TDrawPad* pad = CurrentPad();
  if (!pad) return true;
  THandleLocker lock(data);
  for (long offset = 0; offset < size; offset += kCommentChunkBytes) {
    const long n = std::min(kCommentChunkBytes, size - offset);
    pad->PictureComment(kCommentPostScriptHandle, int16_t(n), *data + offset);
  }
  return true;
}

void DisposeCommentData(Handle* data) { DisposeHandleAndClear(data); }

bool ReceivesGroupComments(int32_t kind) {
  return kind == kOutputPictureComments || kind == kOutputPostScriptPrinting || kind == kOutputPostScriptComments ||
         kind == kOutputEPSComments || kind == kOutputPostScriptFile3;
}

void SendGroupComment(bool begin) {
  if (ReceivesGroupComments(CurrentKind())) Comment(begin ? kCommentBeginGroup : kCommentEndGroup);
}

void BeginArrowComment(bool atStart, bool atEnd) {
  if (!ReceivesGroupComments(CurrentKind()) || !(atStart || atEnd)) return;
  Comment(atStart && atEnd ? kCommentArrowBothEnds : atStart ? kCommentArrowAtStart : kCommentArrowAtEnd);
}

void EndArrowComment() {
  if (ReceivesGroupComments(CurrentKind())) Comment(kCommentEndArrow);
}

void SendPostScriptBracket(bool begin) {
  if (gRedrawContext && gRedrawContext->IsPostScriptOutput())
    Comment(begin ? kCommentPostScriptBegin : kCommentPostScriptEnd);
}
