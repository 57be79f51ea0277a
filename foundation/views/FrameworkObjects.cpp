#include "foundation/views/FrameworkObjects.h"

#include "foundation/memory/HandleMemory.h"

#include <cstring>
#include <new>

namespace {

constexpr uint32_t kChildHeader = 8;  // the 16-bit count at 0, entries aligned after it

TObject* EntryAt(const TSmallArrayHandler& children, long index) {
  TObject* child = nullptr;
  if (const void* p = children.GetElementPtr(index)) std::memcpy(&child, p, sizeof child);
  return child;
}

}  // namespace

TObject::TObject() : fChildren(sizeof(TObject*), kChildHeader, 0, false, 4, true) {}

TObject::~TObject() {
  // The array is freed whatever DeleteChildren does.
  struct TFree {
    TSmallArrayHandler& array;
    ~TFree() { array.Free(); }
  } release{fChildren};
  DeleteChildren();
}

void TObject::DeleteChildren() {
  for (long i = long(fChildren.fCount) - 1; i >= 0; --i) {
    if (i >= fChildren.fCount) continue;  // a child's deletion removed others
    TObject* child = EntryAt(fChildren, i);
    if (!child) continue;
    child->DeleteChildren();
    RemoveChild(child);
    delete child;
  }
}

bool TObject::AppendChild(TObject* child) {
  if (!fChildren.fHandle) return false;
  return fChildren.Append(&child);
}

bool TObject::RemoveChild(TObject* child) {
  for (long i = long(fChildren.fCount) - 1; i >= 0; --i) {
    if (EntryAt(fChildren, i) == child) {
      fChildren.Remove(i, 1);
      return true;
    }
  }
  return false;
}

TObject* ChildAt(const TSmallArrayHandler& children, long index) {
  if (index < 0 || index >= children.fCount) return nullptr;
  return EntryAt(children, index);
}

// --- notifications ---

TNotification::TNotification(MSubject* subject, int32_t kind, void* data)
    : fInterest(new (std::nothrow) TInterest(subject, kind, data)) {
  if (!fInterest) SetMemErrorFlag();
}

TNotification::~TNotification() { delete fInterest; }

// --- subjects ---

MSubject::~MSubject() {
  for (size_t i = 0; i < fObservers.size(); ++i) {
    TRecord* record = fObservers[i];
    if (!record) continue;
    // The observer drops its interest, which drops this record through
    // RemoveObserver; a record still here afterwards goes now.
    const TInterest temporary(this, record->interest ? record->interest->fKind : 0, nullptr);
    if (record->observer) record->observer->RemoveInterest(temporary);
    if (fObservers[i] == record) {
      delete record;
      fObservers[i] = nullptr;
    }
  }
}

bool MSubject::AddObserver(MObserver* observer, TInterest* interest) {
  TRecord* record = new (std::nothrow) TRecord{observer, interest};
  if (!record) {
    SetMemErrorFlag();
    return false;
  }
  for (TRecord*& slot : fObservers) {
    if (!slot) {
      slot = record;
      return true;
    }
  }
  try {
    fObservers.push_back(record);
  } catch (const std::bad_alloc&) {
    delete record;
    return false;
  }
  return true;
}

void MSubject::RemoveObserver(MObserver* observer, int32_t kind) {
  for (TRecord*& slot : fObservers) {
    if (slot && slot->observer == observer && slot->interest && slot->interest->fKind == kind) {
      delete slot;
      slot = nullptr;
    }
  }
}

void MSubject::Notify(TNotification& notification) {
  if (!notification.fInterest) return;
  // The walk covers the slots as they were when it began: a record added
  // into a free slot meanwhile waits for the next notification, a record
  // removed meanwhile is skipped.
  const std::vector<TRecord*> snapshot = fObservers;
  for (size_t i = 0; i < snapshot.size(); ++i) {
    TRecord* record = snapshot[i];
    if (!record || i >= fObservers.size() || fObservers[i] != record) continue;
    MObserver* observer = record->observer;
    if (!observer || !observer->fEnabled || !record->interest) continue;
    if (!(*record->interest == *notification.fInterest)) continue;
    observer->HandleNotification(notification);
  }
}

size_t MSubject::CountObservers() const {
  size_t n = 0;
  for (const TRecord* r : fObservers) n += r != nullptr;
  return n;
}

// --- observers ---

MObserver::~MObserver() { RemoveAllInterests(); }

bool MObserver::AddInterest(MSubject* subject, int32_t kind, void* data) {
  TInterest* interest = new (std::nothrow) TInterest(subject, kind, data);
  if (!interest) {
    SetMemErrorFlag();
    return false;
  }
  return RegisterInterest(interest);
}

bool MObserver::RegisterInterest(TInterest* interest) {
  if (!interest) return false;
  if (!interest->fSubject || FindInterest(*interest)) {
    delete interest;
    return true;
  }
  bool stored = false;
  for (TInterest*& slot : fInterests) {
    if (!slot) {
      slot = interest;
      stored = true;
      break;
    }
  }
  if (!stored) {
    try {
      fInterests.push_back(interest);
    } catch (const std::bad_alloc&) {
      delete interest;
      return false;
    }
  }
  if (!interest->fSubject->AddObserver(this, interest)) {
    // No half subscription: the observer's copy goes again (and is deleted).
    RemoveInterest(TInterest(*interest));
    return false;
  }
  return true;
}

TInterest* MObserver::FindInterest(const TInterest& interest) const {
  for (TInterest* stored : fInterests)
    if (stored && *stored == interest) return stored;
  return nullptr;
}

void MObserver::RemoveInterest(const TInterest& interest) {
  // A copy: the argument may be one of the stored interests.
  const TInterest copy(interest.fSubject, interest.fKind, interest.fData);
  for (TInterest*& slot : fInterests) {
    if (!slot || !(*slot == copy)) continue;
    TInterest* stored = slot;
    slot = nullptr;
    if (copy.fSubject) copy.fSubject->RemoveObserver(this, stored->fKind);
    delete stored;
  }
}

void MObserver::RemoveInterestsIn(MSubject* subject) {
  for (size_t i = 0; i < fInterests.size(); ++i)
    if (fInterests[i] && fInterests[i]->fSubject == subject) RemoveInterest(*fInterests[i]);
}

void MObserver::RemoveAllInterests() {
  for (size_t i = 0; i < fInterests.size(); ++i)
    if (TInterest* stored = fInterests[i]) RemoveInterest(*stored);
}

void MObserver::HandleNotification(TNotification&) {}

size_t MObserver::CountInterests() const {
  size_t n = 0;
  for (const TInterest* i : fInterests) n += i != nullptr;
  return n;
}

// --- iteration ---

bool TListIterator::Iterate() {
  if (fStartList) return IterateList(fStartList);
  if (!fStartObject) return false;
  if (fRecursive && !IterateList(&fStartObject->fChildren)) return false;
  return Visit(fStartObject);
}

bool TListIterator::IterateList(const TSmallArrayHandler* list) {
  if (!list) return false;
  for (long i = 0; i < list->fCount; ++i) {
    TObject* entry = ChildAt(*list, i);
    if (!entry) return false;
    if (fRecursive && entry->fChildren.fCount > 0 && !IterateList(&entry->fChildren)) return false;
    if (!Visit(entry)) return false;
  }
  return true;
}
