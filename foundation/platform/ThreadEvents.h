// Events that other threads hand to the user-interface thread. A thread posts
// an event object; the main frame's carrier takes it across and the manager
// delivers it on the user-interface thread. Only events made by the program
// in its own process travel this way: the object itself is handed over, never
// an address read from a window message.
//
// The numbered events of the handler queue ride the same carrier: PostEvent
// (id, data) makes an event record, and its delivery passes (id, data) to
// every registered handler in registration order.
#pragma once

#include "foundation/platform/Locks.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>

class TThreadEvent {
 public:
  virtual ~TThreadEvent() = default;
  // Runs on the user-interface thread.
  virtual void Deliver() = 0;
};

// A handler of numbered thread events.
class TThreadEventHandler {
 public:
  explicit TThreadEventHandler(uint32_t eventId = 0) : fEventId(eventId) {}
  virtual ~TThreadEventHandler() = default;
  // The common form: OnEvent (data) for the handler's own event id, else false.
  virtual bool HandleThreadEvent(uint32_t id, uint32_t data) { return id == fEventId && OnEvent(data); }
  virtual bool OnEvent(uint32_t) { return false; }
  uint32_t GetEventId() const { return fEventId; }

 private:
  uint32_t fEventId;
};

class TThreadEventManager;

// One numbered event, owned by whoever holds it; freed after its dispatch.
class TThreadEventRecord : public TThreadEvent {
 public:
  TThreadEventRecord(TThreadEventManager& manager, uint32_t id, uint32_t data)
      : fManager(manager), fId(id), fData(data) {}
  void Deliver() override;
  uint32_t Id() const { return fId; }
  uint32_t Data() const { return fData; }

 private:
  TThreadEventManager& fManager;
  uint32_t fId;
  uint32_t fData;
};

class TThreadEventManager : public TMutex {
 public:
  // Carries a delivery to the user-interface thread; answers whether it was
  // queued. Installed by the main frame when its window exists.
  using Carrier = std::function<bool(std::function<void()> delivery)>;

  TThreadEventManager() = default;
  // Destroys the owned handlers, last registered first.
  ~TThreadEventManager() override;

  void SetCarrier(Carrier carrier);
  // Looks again whether a carrier (the main window) is there.
  virtual void RefreshMainWindow();
  virtual bool IsInitialised();

  // A null handler is ignored; an owned one is destroyed with the manager.
  virtual void AddHandler(TThreadEventHandler* handler, bool owned);
  // Removes the first entry of the handler (it is not destroyed).
  virtual void RemoveHandler(TThreadEventHandler* handler);
  size_t CountHandlers();

  // Makes and posts a record; false when it cannot be made or nothing
  // carries it (the record is freed then).
  virtual bool PostEvent(uint32_t id, uint32_t data);
  virtual std::unique_ptr<TThreadEventRecord> NewEvent(uint32_t id, uint32_t data);
  virtual bool PostEventRecord(std::unique_ptr<TThreadEventRecord> event);
  // Passes the event to every handler in registration order, also after one
  // has accepted it; true when one did. Handlers added or removed by a
  // handler during the walk neither join it nor are called after removal.
  virtual bool Dispatch(const TThreadEventRecord& event);

  // Posts any event object from any thread; false (and the event destroyed)
  // when nothing carries it or the event is null.
  bool Post(std::unique_ptr<TThreadEvent> event);
  // Delivers on the calling (user-interface) thread.
  void Deliver(TThreadEvent& event) { event.Deliver(); }

 private:
  struct Entry {
    TThreadEventHandler* handler;
    bool owned;
  };
  bool IsRegistered(TThreadEventHandler* handler);

  std::deque<Entry> fHandlers;
  Carrier fCarrier;
  uint8_t fInitialised = 0;
};

// The one manager, made on first use.
TThreadEventManager& GetThreadEventManager();
