// Tool event dispatch: how an event reaches the current tool's procedure,
// what the framework does around it, and how the tool's answer is
// interpreted (complete, pop a temporary tool, return to the selection
// tool).
#pragma once

#include "model/requests/RequestDispatcher.h"

#include <cstdint>

class TDrawPad;
struct WorldPt;

// The switch over event codes; only TToolSystem::CallTool calls it.
int32_t DispatchToolEvent(int32_t event, intptr_t message1, intptr_t message2, int16_t toolId,
                          intptr_t* userData);

// Scoped drawing state around tool drawing on a pad: a focus level, for a
// window pad transfer mode 2 and a one-pixel pen, and the current window's
// drawing rectangle as clip.
class TToolDrawPadState {
 public:
  TToolDrawPadState(TDrawPad* pad, int32_t mode);
  ~TToolDrawPadState();
  TToolDrawPadState(const TToolDrawPadState&) = delete;
  TToolDrawPadState& operator=(const TToolDrawPadState&) = delete;

 private:
  TDrawPad* fPad;
  int32_t fMode;
  int16_t fSavedTransferMode = 0;
  bool fClipped = false;
};

void ShowToolFeedback();
void HideToolFeedback(bool keepScreen);
bool IsToolFeedbackShown();
void RedrawToolFeedback(int32_t kind);
// Draws the current tool's feedback highlighted on a pad (a wide faint pass,
// then a thin one), while the feedback is shown.
void DrawToolFeedbackOn(TDrawPad* pad);
void RestartCurrentTool();

// The remembered last point of the last completed tool (null when none).
const WorldPt* LastCompletedPoint();

void ToolRequestHandler(RequestCode request, uint32_t value);
void RegisterToolRequests();
void UnregisterToolRequests();
bool IsClearingPoints();
uint32_t ForwardSelectionRequest(uint32_t request);
