#include "foundation/views/FrameworkObjects.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

class Subject : public MSubject {};

class Observer : public MObserver {
 public:
  explicit Observer(std::vector<std::string>* log = nullptr, std::string name = "") : fLog(log), fName(std::move(name)) {}
  void HandleNotification(TNotification& n) override {
    ++fReceived;
    if (fLog) fLog->push_back(fName + ":" + std::to_string(n.fInterest->fKind));
    if (fDuring) fDuring(n);
  }
  int fReceived = 0;
  std::function<void(TNotification&)> fDuring;

 private:
  std::vector<std::string>* fLog;
  std::string fName;
};

TEST(FrameworkObjects, AnInterestHeldTwiceIsOneSubscription) {
  Subject s;
  Observer o;
  EXPECT_TRUE(o.AddInterest(&s, kInterestItemHit, nullptr));
  EXPECT_TRUE(o.AddInterest(&s, kInterestItemHit, nullptr));
  EXPECT_EQ(o.CountInterests(), 1u);
  EXPECT_EQ(s.CountObservers(), 1u);
  TNotification hit(&s, kInterestItemHit, nullptr);
  s.Notify(hit);
  EXPECT_EQ(o.fReceived, 1);
  // Another kind, or another subject, is not delivered.
  TNotification help(&s, kInterestHelp, nullptr);
  s.Notify(help);
  Subject other;
  TNotification elsewhere(&other, kInterestItemHit, nullptr);
  s.Notify(elsewhere);
  EXPECT_EQ(o.fReceived, 1);
  EXPECT_TRUE(o.AddInterest(nullptr, 4, nullptr));  // no subject: accepted, nothing held
  EXPECT_EQ(o.CountInterests(), 1u);
  EXPECT_FALSE(o.RegisterInterest(nullptr));
}

TEST(FrameworkObjects, UnsubscribingDuringNotificationDoesNotDisturbTheOthers) {
  std::vector<std::string> log;
  Subject s;
  Observer a(&log, "a"), b(&log, "b"), c(&log, "c"), late(&log, "late");
  a.AddInterest(&s, 4, nullptr);
  b.AddInterest(&s, 4, nullptr);
  c.AddInterest(&s, 4, nullptr);
  b.fDuring = [&](TNotification&) {
    b.RemoveInterest(TInterest(&s, 4, nullptr));
    late.AddInterest(&s, 4, nullptr);  // takes b's free slot: not visited in this pass
  };
  TNotification n(&s, 4, nullptr);
  s.Notify(n);
  EXPECT_EQ(log, (std::vector<std::string>{"a:4", "b:4", "c:4"}));
  log.clear();
  b.fDuring = nullptr;
  s.Notify(n);
  EXPECT_EQ(log, (std::vector<std::string>{"a:4", "late:4", "c:4"}));
}

TEST(FrameworkObjects, EitherSideMayGoFirstAndLeavesNothingBehind) {
  {
    auto* s = new Subject;
    Observer o;
    o.AddInterest(s, 4, nullptr);
    o.AddInterest(s, kInterestHelp, nullptr);
    delete s;
    EXPECT_EQ(o.CountInterests(), 0u);
  }
  {
    Subject s;
    auto* o = new Observer;
    o->AddInterest(&s, 4, nullptr);
    delete o;
    EXPECT_EQ(s.CountObservers(), 0u);
    TNotification n(&s, 4, nullptr);
    s.Notify(n);  // reaches nothing (the address checker sees any stale call)
  }
}

TEST(FrameworkObjects, DisabledObserversHearNothingButKeepTheirSubscriptions) {
  Subject s;
  Observer o;
  o.AddInterest(&s, 4, nullptr);
  o.fEnabled = 0;
  TNotification n(&s, 4, nullptr);
  s.Notify(n);
  EXPECT_EQ(o.fReceived, 0);
  EXPECT_EQ(s.CountObservers(), 1u);
  o.fEnabled = 1;
  s.Notify(n);
  EXPECT_EQ(o.fReceived, 1);
}

TEST(FrameworkObjects, UnsubscribingByKindOrSubjectLeavesTheRest) {
  Subject s, t;
  Observer o, p;
  o.AddInterest(&s, 4, nullptr);
  o.AddInterest(&s, kInterestHelp, nullptr);
  o.AddInterest(&t, 4, nullptr);
  p.AddInterest(&s, 4, nullptr);
  s.RemoveObserver(&o, 4);  // the subject's side only: o's record of kind 4 goes
  EXPECT_EQ(s.CountObservers(), 2u);
  TNotification n(&s, 4, nullptr);
  s.Notify(n);
  EXPECT_EQ(o.fReceived, 0);
  EXPECT_EQ(p.fReceived, 1);
  o.RemoveInterestsIn(&s);
  EXPECT_EQ(o.CountInterests(), 1u);
  EXPECT_EQ(s.CountObservers(), 1u);
  o.RemoveAllInterests();
  EXPECT_EQ(t.CountObservers(), 0u);
}

class Named : public TObject {
 public:
  Named(std::string name, std::vector<std::string>* deleted) : fName(std::move(name)), fDeleted(deleted) {}
  ~Named() override {
    if (fDeleted) fDeleted->push_back(fName);
  }
  std::string fName;
  std::vector<std::string>* fDeleted;
};

class Collector : public TListIterator {
 public:
  using TListIterator::TListIterator;
  bool Visit(TObject* object) override {
    names.push_back(static_cast<Named*>(object)->fName);
    return names.size() < stopAfter;
  }
  std::vector<std::string> names;
  size_t stopAfter = 1000;
};

TEST(FrameworkObjects, TreesAreWalkedChildrenFirstAndDeletedDeepestAndLastFirst) {
  std::vector<std::string> deleted;
  auto* root = new Named("root", &deleted);
  auto* a = new Named("A", &deleted);
  auto* b = new Named("B", &deleted);
  ASSERT_TRUE(root->AppendChild(a));
  ASSERT_TRUE(root->AppendChild(b));
  a->AppendChild(new Named("A1", &deleted));
  a->AppendChild(new Named("A2", &deleted));
  EXPECT_EQ(ChildAt(root->fChildren, 1), b);
  EXPECT_EQ(ChildAt(root->fChildren, 2), nullptr);
  EXPECT_EQ(ChildAt(root->fChildren, -1), nullptr);

  Collector recursive(&root->fChildren, true);
  EXPECT_TRUE(recursive.Iterate());
  EXPECT_EQ(recursive.names, (std::vector<std::string>{"A1", "A2", "A", "B"}));
  Collector flat(&root->fChildren, false);
  EXPECT_TRUE(flat.Iterate());
  EXPECT_EQ(flat.names, (std::vector<std::string>{"A", "B"}));
  Collector fromObject(static_cast<TObject*>(root), true);
  EXPECT_TRUE(fromObject.Iterate());
  EXPECT_EQ(fromObject.names.back(), "root");
  Collector stopping(&root->fChildren, true);
  stopping.stopAfter = 2;
  EXPECT_FALSE(stopping.Iterate());
  EXPECT_EQ(stopping.names.size(), 2u);

  // A null entry ends the walk with false.
  TObject* none = nullptr;
  root->fChildren.Append(&none);
  Collector broken(&root->fChildren, false);
  EXPECT_FALSE(broken.Iterate());
  EXPECT_EQ(broken.names, (std::vector<std::string>{"A", "B"}));

  // The root's own destructor runs first; its children then go last first,
  // each after its own children.
  delete root;
  EXPECT_EQ(deleted, (std::vector<std::string>{"root", "B", "A2", "A1", "A"}));
}

}  // namespace
