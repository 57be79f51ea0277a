#include "foundation/platform/ThreadEvents.h"

void TThreadEventManager::SetCarrier(Carrier carrier) {
  std::lock_guard<std::mutex> lock(fMutex);
  fCarrier = std::move(carrier);
}

bool TThreadEventManager::Post(std::unique_ptr<TThreadEvent> event) {
  if (!event) return false;
  std::shared_ptr<TThreadEvent> shared(std::move(event));
  // The carrier is called under the lock, so that a frame that takes its
  // carrier away (as it closes) never receives a post after that.
  std::lock_guard<std::mutex> lock(fMutex);
  if (!fCarrier) return false;
  return fCarrier([this, shared] { Deliver(*shared); });
}

TThreadEventManager& GetThreadEventManager() {
  static TThreadEventManager manager;
  return manager;
}
