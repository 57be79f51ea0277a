// The program's periodic idle work, run one stage per call while the user
// leaves the program alone. The first stage ends the program when start-up
// failed; the second delivers the requests posted since the last pass; the
// subsystems whose work runs at idle time add their own stages after them.
#pragma once

#include <functional>
#include <string>
#include <vector>

struct TIdleState {
  size_t nextStage = 0;
  bool morePending = false;  // a stage of this cycle asked to be run again
};

// A stage answers true when it has more work pending.
using TIdleStage = std::function<bool()>;

// Adds a stage after the present ones.
void AddIdleStage(const std::string& name, TIdleStage stage);
// Removes the stages that subsystems added (tests).
void ResetIdleStagesForTesting();
std::vector<std::string> IdleStageNames();

// Runs one stage. Answers true while the cycle has stages left, or, after its
// last stage, when one of the cycle's stages asked for more.
bool DoIdleWork(TIdleState& state);
