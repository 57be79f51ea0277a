#include "foundation/platform/ThreadEvents.h"

#include "foundation/memory/HandleMemory.h"

#include <algorithm>
#include <new>
#include <vector>

void TThreadEventRecord::Deliver() { fManager.Dispatch(*this); }

TThreadEventManager::~TThreadEventManager() {
  TMutexLocker lock(*this);
  while (!fHandlers.empty()) {
    const Entry entry = fHandlers.back();
    fHandlers.pop_back();
    if (entry.owned) delete entry.handler;
  }
  fCarrier = nullptr;
  fInitialised = 0;
}

void TThreadEventManager::SetCarrier(Carrier carrier) {
  TMutexLocker lock(*this);
  fCarrier = std::move(carrier);
  fInitialised = fCarrier ? 1 : 0;
}

void TThreadEventManager::RefreshMainWindow() {
  TMutexLocker lock(*this);
  if (fCarrier) fInitialised = 1;
}

bool TThreadEventManager::IsInitialised() {
  TMutexLocker lock(*this);
  return fInitialised != 0;
}

void TThreadEventManager::AddHandler(TThreadEventHandler* handler, bool owned) {
  if (!handler) return;
  TMutexLocker lock(*this);
  fHandlers.push_back({handler, owned});
}

void TThreadEventManager::RemoveHandler(TThreadEventHandler* handler) {
  if (!handler) return;
  TMutexLocker lock(*this);
  auto it = std::find_if(fHandlers.begin(), fHandlers.end(), [handler](const Entry& e) { return e.handler == handler; });
  if (it != fHandlers.end()) fHandlers.erase(it);
}

size_t TThreadEventManager::CountHandlers() {
  TMutexLocker lock(*this);
  return fHandlers.size();
}

bool TThreadEventManager::IsRegistered(TThreadEventHandler* handler) {
  TMutexLocker lock(*this);
  return std::any_of(fHandlers.begin(), fHandlers.end(), [handler](const Entry& e) { return e.handler == handler; });
}

std::unique_ptr<TThreadEventRecord> TThreadEventManager::NewEvent(uint32_t id, uint32_t data) {
  TMutexLocker lock(*this);
  std::unique_ptr<TThreadEventRecord> event(new (std::nothrow) TThreadEventRecord(*this, id, data));
  if (!event) SetMemErrorFlag();
  return event;
}

bool TThreadEventManager::PostEvent(uint32_t id, uint32_t data) {
  std::unique_ptr<TThreadEventRecord> event = NewEvent(id, data);
  if (!event) return false;
  return PostEventRecord(std::move(event));
}

bool TThreadEventManager::PostEventRecord(std::unique_ptr<TThreadEventRecord> event) {
  if (!IsInitialised()) RefreshMainWindow();
  return Post(std::move(event));
}

bool TThreadEventManager::Dispatch(const TThreadEventRecord& event) {
  // The walk goes over the handlers registered when it starts; the lock is
  // not held while a handler runs, so a handler may post, add or remove
  // handlers without deadlock or disturbing the walk.
  std::vector<TThreadEventHandler*> handlers;
  {
    TMutexLocker lock(*this);
    handlers.reserve(fHandlers.size());
    for (const Entry& e : fHandlers) handlers.push_back(e.handler);
  }
  bool handled = false;
  for (TThreadEventHandler* handler : handlers) {
    if (!IsRegistered(handler)) continue;  // removed during this walk
    if (handler->HandleThreadEvent(event.Id(), event.Data())) handled = true;
  }
  return handled;
}

bool TThreadEventManager::Post(std::unique_ptr<TThreadEvent> event) {
  if (!event) return false;
  std::shared_ptr<TThreadEvent> shared(std::move(event));
  // The carrier is called under the lock, so that a frame that takes its
  // carrier away (as it closes) never receives a post after that. An event
  // that nothing carries is freed here.
  TMutexLocker lock(*this);
  if (!fCarrier) return false;
  return fCarrier([this, shared] { Deliver(*shared); });
}

TThreadEventManager& GetThreadEventManager() {
  static TThreadEventManager manager;
  return manager;
}
