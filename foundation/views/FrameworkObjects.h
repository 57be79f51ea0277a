// The two mechanisms under every view, window and dialog of the framework:
// an owning object tree (TObject owns the children listed in its child array
// and deletes them with itself) and subscriptions (an MObserver subscribes to
// numbered kinds of events of an MSubject and receives them as
// TNotification objects). TListIterator walks the object tree.
//
// Both subscription lists keep their slots while their owner lives: removal
// only empties a slot and insertion reuses the first empty one, so a subject
// may notify while observers subscribe or unsubscribe inside
// HandleNotification.
#pragma once

#include "foundation/files/HandleArrays.h"
#include "foundation/platform/DebugObject.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class MSubject;
class MObserver;

class TObject : public TDebugObject {
 public:
  TObject();
  virtual ~TObject();
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;

  // Deletes the children from the last to the first, each after its own
  // children.
  virtual void DeleteChildren();

  // Appends a child (the array then owns it); false when the array cannot grow.
  bool AppendChild(TObject* child);
  // Removes the last entry of the child (scanning from the end) without
  // deleting it; false when it is not a child.
  bool RemoveChild(TObject* child);
  long CountChildren() const { return fChildren.fCount; }

  // Pointer-sized entries.
  TSmallArrayHandler fChildren;
};

// The entry at the index of a child array; null for a negative index or one
// at or beyond the count.
TObject* ChildAt(const TSmallArrayHandler& children, long index);

// One subscription: the subject observed, the kind of event and the
// subscriber's data. Equal when subject and kind are.
class TInterest : public TDebugObject {
 public:
  TInterest(MSubject* subject, int32_t kind, void* data) : fKind(kind), fData(data), fSubject(subject) {}
  virtual ~TInterest() = default;
  bool operator==(const TInterest& other) const { return fSubject == other.fSubject && fKind == other.fKind; }

  int32_t fKind;
  void* fData;
  MSubject* fSubject;
};

// Kinds of interest of the framework.
enum : int32_t {
  kInterestItemHit = 4,
  kInterestHelp = 0x48656C70,  // 'Help'
};

class TNotification {
 public:
  // The interest is allocated here; when that fails the memory-error flag is
  // raised and the notification reaches no one.
  TNotification(MSubject* subject, int32_t kind, void* data);
  virtual ~TNotification();
  TNotification(const TNotification&) = delete;
  TNotification& operator=(const TNotification&) = delete;

  TInterest* fInterest;
};

class MSubject : public TDebugObject {
 public:
  MSubject() = default;
  // Unsubscribes every observer through the observer's own RemoveInterest.
  virtual ~MSubject();
  MSubject(const MSubject&) = delete;
  MSubject& operator=(const MSubject&) = delete;

  bool AddObserver(MObserver* observer, TInterest* interest);
  // Drops the observer's records of that kind.
  void RemoveObserver(MObserver* observer, int32_t kind);
  // Calls HandleNotification of every enabled observer subscribed under an
  // equal interest, in subscription order.
  void Notify(TNotification& notification);
  // Records in use (tests and diagnostics).
  size_t CountObservers() const;

 private:
  struct TRecord {
    MObserver* observer;
    TInterest* interest;
  };
  std::vector<TRecord*> fObservers;
};

class MObserver : public TDebugObject {
 public:
  MObserver() = default;
  virtual ~MObserver();
  MObserver(const MObserver&) = delete;
  MObserver& operator=(const MObserver&) = delete;

  bool AddInterest(MSubject* subject, int32_t kind, void* data);
  // Takes ownership of the interest. An equal interest already held, or one
  // without a subject, is deleted and answers true.
  bool RegisterInterest(TInterest* interest);
  TInterest* FindInterest(const TInterest& interest) const;
  void RemoveInterest(const TInterest& interest);
  void RemoveInterestsIn(MSubject* subject);
  void RemoveAllInterests();
  virtual void HandleNotification(TNotification& notification);
  size_t CountInterests() const;

  uint8_t fEnabled = 1;

 private:
  std::vector<TInterest*> fInterests;
};

// Walks an object tree depth first, every object's children before the
// object itself.
class TListIterator {
 public:
  TListIterator(const TSmallArrayHandler* list, bool recursive) : fRecursive(recursive), fStartList(list) {}
  TListIterator(TObject* object, bool recursive) : fRecursive(recursive), fStartObject(object) {}
  virtual ~TListIterator() = default;

  bool Iterate();
  bool IterateList(const TSmallArrayHandler* list);
  // True to go on.
  virtual bool Visit(TObject* object) = 0;

 protected:
  uint8_t fRecursive = 0;
  const TSmallArrayHandler* fStartList = nullptr;
  TObject* fStartObject = nullptr;
};
