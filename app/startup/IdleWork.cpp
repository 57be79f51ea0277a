#include "app/startup/IdleWork.h"

#include "app/startup/ShellAPI.h"
#include "app/startup/StartupSequence.h"
#include "model/requests/RequestDispatcher.h"

namespace {

struct TNamedStage {
  std::string name;
  TIdleStage stage;
};

bool StartupCheckStage() {
  // Start-up that did not finish ends here, on the first full idle cycle.
  if (gStartupState.startupFailed) ShellAPI::QuitApplication(1);
  return false;
}

bool PendingRequestsStage() {
  gRequestDispatcher().UpdatePendingRequests();
  return gRequestDispatcher().PendingCount() > 0;
}

std::vector<TNamedStage> BuiltInStages() {
  return {{"start-up check", StartupCheckStage}, {"pending requests", PendingRequestsStage}};
}

std::vector<TNamedStage>& Stages() {
  static std::vector<TNamedStage> stages = BuiltInStages();
  return stages;
}

}  // namespace

void AddIdleStage(const std::string& name, TIdleStage stage) {
  if (stage) Stages().push_back({name, std::move(stage)});
}

void ResetIdleStagesForTesting() { Stages() = BuiltInStages(); }

std::vector<std::string> IdleStageNames() {
  std::vector<std::string> names;
  for (const auto& stage : Stages()) names.push_back(stage.name);
  return names;
}

bool DoIdleWork(TIdleState& state) {
  auto& stages = Stages();
  if (state.nextStage >= stages.size()) state.nextStage = 0;
  // A copy, so that a stage may add stages while it runs.
  TIdleStage stage = stages[state.nextStage].stage;
  ++state.nextStage;
  if (stage()) state.morePending = true;
  if (state.nextStage < stages.size()) return true;
  const bool more = state.morePending;
  state.nextStage = 0;
  state.morePending = false;
  return more;
}
