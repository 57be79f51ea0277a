// The request dispatcher: parts of the program tell each other about changes
// by posting (delivered once at the next idle pass) or sending (delivered at
// once) a four-character request code with one 32-bit argument.
#pragma once

#include "foundation/platform/DebugObject.h"
#include "host/toolbox/MacTypes.h"

#include <cstddef>
#include <cstdint>
#include <vector>

using RequestCode = uint32_t;

// A request code is a four-character code (first character most significant).
constexpr RequestCode MakeRequestCode(const char (&s)[5]) { return FourCharCode(s); }

namespace RequestCodes {
constexpr RequestCode kEdit = MakeRequestCode("Edit");
constexpr RequestCode kSelection = MakeRequestCode("SELC");
constexpr RequestCode kLayers = MakeRequestCode("LAYR");
constexpr RequestCode kClasses = MakeRequestCode("CLAS");
constexpr RequestCode kBeforeIdle = MakeRequestCode("BEFO");
constexpr RequestCode kAfterIdle = MakeRequestCode("AFTE");
constexpr RequestCode kBeginTool = MakeRequestCode("BTOO");
constexpr RequestCode kEndTool = MakeRequestCode("ETOO");
constexpr RequestCode kMenusDone = MakeRequestCode("DONE");
}  // namespace RequestCodes

struct TRequest {
  RequestCode code;
  uint32_t argument;
  bool operator==(const TRequest&) const = default;
};

// Base of the program's subsystem singletons that receive requests.
class TKVSystem : public TDebugObject {
 public:
  virtual ~TKVSystem();
  virtual void Show() {}
  virtual void Hide() {}
  virtual void Refresh() {}
  virtual void HandleRequest(RequestCode code, uint32_t argument) = 0;
  virtual bool SubscribeRequest(RequestCode code);
  virtual void AttachToParent(TKVSystem* parent) { (void)parent; }
  virtual void SubscribeRequests() {}
  virtual void UnsubscribeAll();

  bool IsSubscribed() const { return fSubscribed; }

 private:
  bool fSubscribed = false;
};

class TRequestDispatcher {
 public:
  using Function = void (*)(RequestCode code, uint32_t argument);
  using FunctionWithData = void (*)(RequestCode code, uint32_t argument, intptr_t data);

  TRequestDispatcher();
  TRequestDispatcher(const TRequestDispatcher&) = delete;
  TRequestDispatcher& operator=(const TRequestDispatcher&) = delete;

  bool AddMenuCommandHandler(short commandId, RequestCode code);
  bool AddFunctionHandler(Function f, RequestCode code);
  bool AddFunctionWithDataHandler(FunctionWithData f, RequestCode code, intptr_t data);
  bool AddSystemHandler(TKVSystem* system, RequestCode code);

  void RemoveMenuCommandHandler(short commandId, RequestCode code);
  void RemoveFunctionHandler(Function f, RequestCode code);
  void RemoveFunctionWithDataHandler(FunctionWithData f, RequestCode code);
  void RemoveSystemHandlers(TKVSystem* system);

  // Queues the request unless an equal one is pending. False (and the
  // memory-error flag raised) when the queue cannot grow.
  bool PostRequest(RequestCode code, uint32_t argument);
  void SendRequest(RequestCode code, uint32_t argument);
  bool IsRequestPending(RequestCode code) const;
  void DispatchRequest(const TRequest& request);
  bool UpdatePendingRequests();

  bool IsHolding() const { return fHold; }
  size_t PendingCount() const { return fPending.size(); }
  size_t HandlerCount() const { return fHandlers.size(); }

 private:
  enum Kind : uint8_t { kMenuCommand = 1, kFunction = 2, kSystem = 3, kFunctionWithData = 4 };
  // The handler slot is pointer-sized: it holds a menu command id, a function
  // or a system object depending on the kind.
  struct Entry {
    Kind kind;
    uintptr_t handler;
    RequestCode code;
    intptr_t data;
  };

  bool add(Kind kind, uintptr_t handler, RequestCode code, intptr_t data);
  void removeFirst(Kind kind, uintptr_t handler, RequestCode code);
  static void holdHandler(RequestCode code, uint32_t argument, intptr_t dispatcher);

  std::vector<Entry> fHandlers;
  std::vector<TRequest> fPending;
  bool fHold = false;
};

// The one dispatcher of the program.
TRequestDispatcher& gRequestDispatcher();
