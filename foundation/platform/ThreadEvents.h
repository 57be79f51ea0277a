// Events that other threads hand to the user-interface thread. A thread
// posts an event object; the window layer carries it across and the manager
// delivers it on the user-interface thread. Only events made by the program
// in its own process travel this way: the object itself is handed over,
// never an address read from a message.
#pragma once

#include <functional>
#include <memory>
#include <mutex>

class TThreadEvent {
 public:
  virtual ~TThreadEvent() = default;
  // Runs on the user-interface thread.
  virtual void Deliver() = 0;
};

class TThreadEventManager {
 public:
  // Carries a delivery to the user-interface thread; answers whether it was
  // queued. Installed by the main frame.
  using Carrier = std::function<bool(std::function<void()> delivery)>;

  void SetCarrier(Carrier carrier);
  // Posts an event from any thread; false (and the event destroyed) when no
  // carrier is installed or the event is null.
  bool Post(std::unique_ptr<TThreadEvent> event);
  // Delivers on the calling (user-interface) thread.
  void Deliver(TThreadEvent& event) { event.Deliver(); }

 private:
  std::mutex fMutex;
  Carrier fCarrier;
};

// The one manager, made on first use.
TThreadEventManager& GetThreadEventManager();
