#include "model/requests/RequestDispatcher.h"

#include "foundation/memory/HandleMemory.h"
#include "foundation/platform/ProgramClock.h"
#include "foundation/platform/UserLog.h"
#include "ui/menus/MenuBar.h"

#include <new>

namespace {
// The menu bar event that runs a menu command on behalf of a request.
constexpr long kMenuCommandRequestEvent = 6;
}  // namespace

TRequestDispatcher& gRequestDispatcher() {
  static TRequestDispatcher dispatcher;
  return dispatcher;
}

TKVSystem::~TKVSystem() = default;

bool TKVSystem::SubscribeRequest(RequestCode code) {
  fSubscribed = true;
  return gRequestDispatcher().AddSystemHandler(this, code);
}

void TKVSystem::UnsubscribeAll() {
  gRequestDispatcher().RemoveSystemHandlers(this);
  fSubscribed = false;
}

TRequestDispatcher::TRequestDispatcher() {
  // The hold function receives its dispatcher as its data.
  AddFunctionWithDataHandler(&TRequestDispatcher::holdHandler, RequestCodes::kBeginTool, intptr_t(this));
  AddFunctionWithDataHandler(&TRequestDispatcher::holdHandler, RequestCodes::kEndTool, intptr_t(this));
}

void TRequestDispatcher::holdHandler(RequestCode code, uint32_t argument, intptr_t dispatcher) {
  TRequestDispatcher& d = *reinterpret_cast<TRequestDispatcher*>(dispatcher);
  if (code == RequestCodes::kBeginTool && argument != 1) d.fHold = true;
  if (code == RequestCodes::kEndTool) d.fHold = false;
}

bool TRequestDispatcher::add(Kind kind, uintptr_t handler, RequestCode code, intptr_t data) {
  for (const Entry& e : fHandlers)
    if (e.kind == kind && e.code == code && e.handler == handler) return true;
  try {
    fHandlers.push_back({kind, handler, code, data});
  } catch (const std::bad_alloc&) {
    SetMemErrorFlag();
    return false;
  }
  return true;
}

bool TRequestDispatcher::AddMenuCommandHandler(short commandId, RequestCode code) {
  return add(kMenuCommand, uintptr_t(uint16_t(commandId)), code, 0);
}
bool TRequestDispatcher::AddFunctionHandler(Function f, RequestCode code) {
  return add(kFunction, reinterpret_cast<uintptr_t>(f), code, 0);
}
bool TRequestDispatcher::AddFunctionWithDataHandler(FunctionWithData f, RequestCode code, intptr_t data) {
  return add(kFunctionWithData, reinterpret_cast<uintptr_t>(f), code, data);
}
bool TRequestDispatcher::AddSystemHandler(TKVSystem* system, RequestCode code) {
  return add(kSystem, reinterpret_cast<uintptr_t>(system), code, 0);
}

void TRequestDispatcher::removeFirst(Kind kind, uintptr_t handler, RequestCode code) {
  for (size_t i = 0; i < fHandlers.size(); ++i) {
    const Entry& e = fHandlers[i];
    if (e.kind == kind && e.code == code && e.handler == handler) {
      fHandlers.erase(fHandlers.begin() + long(i));
      return;
    }
  }
}

void TRequestDispatcher::RemoveMenuCommandHandler(short commandId, RequestCode code) {
  removeFirst(kMenuCommand, uintptr_t(uint16_t(commandId)), code);
}
void TRequestDispatcher::RemoveFunctionHandler(Function f, RequestCode code) {
  removeFirst(kFunction, reinterpret_cast<uintptr_t>(f), code);
}
void TRequestDispatcher::RemoveFunctionWithDataHandler(FunctionWithData f, RequestCode code) {
  removeFirst(kFunctionWithData, reinterpret_cast<uintptr_t>(f), code);
}

void TRequestDispatcher::RemoveSystemHandlers(TKVSystem* system) {
  auto key = reinterpret_cast<uintptr_t>(system);
  for (size_t i = fHandlers.size(); i-- > 0;)
    if (fHandlers[i].kind == kSystem && fHandlers[i].handler == key) fHandlers.erase(fHandlers.begin() + long(i));
}

bool TRequestDispatcher::PostRequest(RequestCode code, uint32_t argument) {
  TRequest r{code, argument};
  for (const TRequest& p : fPending)
    if (p == r) return true;
  try {
    fPending.push_back(r);
  } catch (const std::bad_alloc&) {
    // A lost request leaves some part of the program stale: say so through
    // the memory-error flag rather than dropping it without a word.
    SetMemErrorFlag();
    LogMessage(1, "PostRequest: request could not be queued (out of memory)");
    return false;
  }
  return true;
}

void TRequestDispatcher::SendRequest(RequestCode code, uint32_t argument) {
  TRequest r{code, argument};
  DispatchRequest(r);
  for (size_t i = fPending.size(); i-- > 0;) {
    if (fPending[i] == r) {
      fPending.erase(fPending.begin() + long(i));
      return;
    }
  }
}

bool TRequestDispatcher::IsRequestPending(RequestCode code) const {
  for (const TRequest& p : fPending)
    if (p.code == code) return true;
  return false;
}

void TRequestDispatcher::DispatchRequest(const TRequest& request) {
  // The count is read again after every entry: handlers may register or
  // remove entries while the walk runs.
  for (size_t i = 0; i < fHandlers.size(); ++i) {
    Entry e = fHandlers[i];
    if (e.code != request.code) continue;
    switch (e.kind) {
      case kMenuCommand:
        TMenuBar::SendCommandEvent(short(uint16_t(e.handler)), kMenuCommandRequestEvent, long(request.code));
        break;
      case kFunction:
        if (e.handler) reinterpret_cast<Function>(e.handler)(request.code, request.argument);
        break;
      case kSystem:
        if (e.handler) reinterpret_cast<TKVSystem*>(e.handler)->HandleRequest(request.code, request.argument);
        break;
      case kFunctionWithData:
        if (e.handler) reinterpret_cast<FunctionWithData>(e.handler)(request.code, request.argument, e.data);
        break;
    }
  }
}

bool TRequestDispatcher::UpdatePendingRequests() {
  if (fHold) return false;
  double started = GetElapsedSeconds();
  size_t n = fPending.size();
  SendRequest(RequestCodes::kBeforeIdle, 0);
  bool delivered = false;
  // Newest first; requests posted meanwhile sit behind index i and wait for
  // the next pass, requests removed by a handler's send are skipped.
  size_t i = n;
  while (i > 0) {
    if (i - 1 < fPending.size()) {
      TRequest r = fPending[i - 1];
      DispatchRequest(r);
      // The handler may have changed the queue: remove the delivered request
      // where it now is.
      if (i - 1 < fPending.size() && fPending[i - 1] == r) {
        fPending.erase(fPending.begin() + long(i - 1));
      } else {
        for (size_t k = fPending.size(); k-- > 0;)
          if (fPending[k] == r) {
            fPending.erase(fPending.begin() + long(k));
            break;
          }
      }
      delivered = true;
      --i;
    } else {
      i = fPending.size();
    }
  }
  SendRequest(RequestCodes::kAfterIdle, 0);
  if (delivered)
    LogTimer(8, GetElapsedSeconds() - started, "UpdatePendingRequests | finished %d requests", int(n));
  return delivered;
}
