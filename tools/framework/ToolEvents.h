// Tool events: the numbered events every tool's event procedure receives,
// the answers the framework interprets, and the procedure's calling form.
//
// This is also the interface of plug-in tools, so it is fixed for 64 bits:
// both event arguments and the tool's user word are pointer-sized, because
// several events carry pointers in them and tools keep a state pointer in
// their user word. Nothing here names a window-system type.
#pragma once

#include <cstdint>

// A tool's event procedure: (event, first argument, second argument, the
// tool's user word by address, callback block or null) -> answer.
// What a plug-in tool's procedure gets as its last argument: the program's
// callback table for plug-ins (null until the plug-in layer provides it).
struct TPluginCallbackBlock {
  const void* callbacks = nullptr;
};

using ToolEventProc = int32_t (*)(int32_t event, intptr_t message1, intptr_t message2, intptr_t* userData,
                                  void* callbacks);

enum ToolEvent : int32_t {
  kToolInitialise = 1,
  kToolTerminate = 2,
  kToolActivate = 3,
  kToolDeactivate = 4,
  kToolCursor = 5,
  kToolModeBarChange = 7,
  kToolButtonCommand = 8,
  kToolFeedbackShown = 9,
  kToolFeedbackHidden = 10,
  kToolPointAdded = 100,
  kToolMouseMoved = 101,
  kToolDoubleClick = 102,
  kToolDrawFeedback = 103,
  kToolComplete = 104,
  kToolStatusQuery = 105,
  kToolPointRemoved = 106,
  kToolRedrawFeedback = 107,
  kToolInitialised = 108,
  kToolSelectionChanged = 109,
  kToolDialogNotice = 110,
  kToolIdle = 112,
  kToolDataBarField = 113,
  kToolSelectionIndicationQuery = 114,
  kToolHelp = 115,
  kToolSimilarObject = 116,
  kToolViewRecheck = 117,
  kToolPlaneModeQuery = 118,
  kToolDeleteWithoutPoints = 130,
};

// Answers the framework interprets.
enum ToolAnswer : int32_t {
  kToolAnswerNothing = 0,
  kToolAnswerReturnToSelection = 2,  // also -1
  kToolAnswerDoubleClickEnds = 4,
  kToolAnswerFinished = 8,
  kToolAnswerGiveUp = 9,
  kToolAnswerHelpShown = 10,
  kToolAnswerScreenPlane = 11,
  kToolAnswerLayerPlane = 12,
  kToolAnswerKeepPlane = 13,
};

// Click status: the answer to the status query (event 105).
enum ToolClickStatus : int32_t {
  kStatusNoPoint = 5,
  kStatusClickClick = 6,
  kStatusClickDrag = 7,
  kStatusComplete = 8,
};
