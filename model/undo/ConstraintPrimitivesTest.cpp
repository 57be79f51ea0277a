#include "model/undo/ConstraintPrimitives.h"
#include "model/undo/EditInPlacePrimitive.h"

#include "model/filing/DrawingRecord.h"
#include "model/undo/UndoCommands.h"
#include "model/undo/UndoTestSupport.h"
#include "presentation/references/ReferencedEdit.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using namespace undotest;

class ConstraintPrimitivesTest : public UndoFixture {
 protected:
  void TearDown() override {
    DiscardUndoHistory();
    DestroyWindowConstraintManager(gCurrentDocWindowIndex);
    UndoFixture::TearDown();
  }
  WindowConstraintManager& M() { return *GetWindowConstraintManager(gCurrentDocWindowIndex); }
};

TEST_F(ConstraintPrimitivesTest, UndoAndRedoOfAddingAPointLeaveExactlyThatPoint) {
  const long live = geometry::LiveCount();
  ptDCM p;
  p.fOwnerRef = 12;
  p.fValues[0] = 3;
  p.fPosition = WorldPt(4, 5);
  M().AddGeometry(p.Copy());
  BeginUndoEvent(1);
  ASSERT_TRUE(AddUndoPrimitive(std::make_unique<TUndoAddGeometryToDCMPrimitive>(p)));
  EndUndoEvent();
  UndoLastEvent();
  EXPECT_TRUE(M().fGeometries.empty());
  RedoNextEvent();
  ASSERT_EQ(M().fGeometries.size(), 1u);
  EXPECT_TRUE(M().fGeometries[0]->SameAs(p));
  EXPECT_EQ(M().fGeometries[0]->fSolverNode, nullptr);
  // A removal is the mirror image; a fixed circle is fixed again.
  circle c;
  c.fFixed = 1;
  c.fOwnerRef = 2;
  M().AddGeometry(c.Copy());
  BeginUndoEvent(1);
  ASSERT_TRUE(AddUndoPrimitive(std::make_unique<TUndoRemoveGeometryFromDCMPrimitive>(c)));
  M().RemoveGeometry(c);
  EndUndoEvent();
  EXPECT_TRUE(M().fFixed.empty());
  UndoLastEvent();
  EXPECT_EQ(M().fGeometries.size(), 2u);
  EXPECT_EQ(M().fFixed.size(), 1u);
  DiscardUndoHistory();
  DestroyWindowConstraintManager(gCurrentDocWindowIndex);
  EXPECT_EQ(geometry::LiveCount(), live + 2);  // p and c themselves
}

TEST_F(ConstraintPrimitivesTest, DimensionsComeAndGoAndTheirValuesAreExchanged) {
  TDCMDimension d;
  d.fKind = 1;
  d.fId = 7;
  d.fValue = 120;
  d.fFirst = std::make_unique<ptDCM>();
  d.fSecond = std::make_unique<line>();
  M().AddDimension(d.Copy());
  BeginUndoEvent(1);
  ASSERT_TRUE(AddUndoPrimitive(std::make_unique<TUndoBeforeEditDCMDimensionValuePrimitive>(d, 120)));
  M().fDimensions[0]->fValue = 150;
  EndUndoEvent();
  UndoLastEvent();
  EXPECT_EQ(M().fDimensions[0]->fValue, 120);
  RedoNextEvent();
  EXPECT_EQ(M().fDimensions[0]->fValue, 150);

  BeginUndoEvent(2);
  ASSERT_TRUE(AddUndoPrimitive(std::make_unique<TUndoRemoveDimensionFromDCMPrimitive>(d)));
  M().RemoveDimension(d);
  EndUndoEvent();
  EXPECT_TRUE(M().fDimensions.empty());
  UndoLastEvent();
  ASSERT_EQ(M().fDimensions.size(), 1u);
  EXPECT_NE(M().fDimensions[0]->fFirst, nullptr);
  RedoNextEvent();
  EXPECT_TRUE(M().fDimensions.empty());
}

TEST_F(ConstraintPrimitivesTest, VertexEditsReverseThemselvesAndIgnoreIdZero) {
  auto d = std::make_unique<TDCMDimension>();
  d->fId = 4;
  d->fVertices = {0, 2, 5};
  M().AddDimension(std::move(d));
  // The producer inserted vertex 2: undo removes it, redo inserts it again.
  BeginUndoEvent(1);
  ASSERT_TRUE(AddUndoPrimitive(std::make_unique<TUndoEditDCMDimensionVertexPrimitive>(4, 2, 1, 0)));
  EndUndoEvent();
  UndoLastEvent();
  EXPECT_EQ(M().fDimensions[0]->fVertices, (std::vector<int16_t>{0, 4}));
  RedoNextEvent();
  EXPECT_EQ(M().fDimensions[0]->fVertices, (std::vector<int16_t>{0, 2, 5}));
  TUndoEditDCMGeometryPrimitive none(0, 1, 0, 0);
  none.Swap();
  EXPECT_EQ(none.fMode, 0);
  TUndoEditDCMDimensionVertexPrimitive flagged(4, int16_t(0x8001), 0, 0);
  flagged.Swap();
  EXPECT_EQ(M().fDimensions[0]->fVertices, (std::vector<int16_t>{0, 2, 5}));
}

class EditInPlaceTest : public UndoFixture {
 protected:
  void SetUp() override {
    UndoFixture::SetUp();
    saves.clear();
    gReferencedEditHooks.save = [](const TReferencedEditContext& c) {
      saves.push_back(c.fOpenedBy);
      return !failSave;
    };
    failSave = false;
    UndoState().fUndoRevert = UndoState().fRedoRevert = 0;
    object = objtest::MakeLine();
  }
  void TearDown() override {
    DiscardUndoHistory();
    EndReferencedEdit();
    gReferencedEditHooks = TReferencedEditHooks{};
    UndoState().fUndoRevert = UndoState().fRedoRevert = 0;
    DisposeObjectNode(object);
    UndoFixture::TearDown();
  }
  static inline std::vector<int> saves;
  static inline bool failSave = false;
  ObjectHandle object = nullptr;
};

TEST_F(EditInPlaceTest, UndoOfAUsersBeginEndsTheEditWithoutSaving) {
  ASSERT_TRUE(BeginReferencedEdit(object, 0, 0, kReferencedEditByUser));
  BeginUndoEvent(1);
  ASSERT_TRUE(AddUndoPrimitive(std::make_unique<TUndoEditInPlacePrimitive>(object, true, 3)));
  EndUndoEvent();
  UndoCommand();
  EXPECT_EQ(GetReferencedEditContext(), nullptr);
  EXPECT_TRUE(saves.empty());
  RedoCommand();
  ASSERT_NE(GetReferencedEditContext(), nullptr);
  EXPECT_EQ(GetReferencedEditContext()->fOpenedBy, kReferencedEditByRedo);
}

TEST_F(EditInPlaceTest, AnEditReopenedByUndoIsSavedBackBeforeItEnds) {
  BeginUndoEvent(1);
  ASSERT_TRUE(AddUndoPrimitive(std::make_unique<TUndoEditInPlacePrimitive>(object, true, 3)));
  EndUndoEvent();
  BeginUndoEvent(2);
  ASSERT_TRUE(AddUndoPrimitive(std::make_unique<TUndoEditInPlacePrimitive>(object, false, 3)));
  EndUndoEvent();
  UndoCommand();  // undo of the end: the edit opens again, by undo
  ASSERT_NE(GetReferencedEditContext(), nullptr);
  EXPECT_EQ(GetReferencedEditContext()->fOpenedBy, kReferencedEditByUndo);
  UndoCommand();  // undo of the begin: saved back, then ended
  EXPECT_EQ(saves, std::vector<int>{kReferencedEditByUndo});
  EXPECT_EQ(GetReferencedEditContext(), nullptr);
}

// A failed save during an undo is reported and the event is done again.
TEST_F(EditInPlaceTest, AFailedSaveRevertsTheUndo) {
  BeginUndoEvent(1);
  ASSERT_TRUE(AddUndoPrimitive(std::make_unique<TUndoEditInPlacePrimitive>(object, true, 3)));
  EndUndoEvent();
  ASSERT_TRUE(BeginReferencedEdit(object, 0, 1, kReferencedEditByUndo));
  failSave = true;
  UndoCommand();
  EXPECT_EQ(CurrentUndoManager()->fCurrentIndex, 0);
  EXPECT_EQ(UndoState().fUndoRevert, 0);
  EXPECT_EQ(UndoState().fRedoRevert, 0);
  // Made without an object, the primitive is never kept.
  BeginUndoEvent(2);
  EXPECT_FALSE(AddUndoPrimitive(std::make_unique<TUndoEditInPlacePrimitive>(nullptr, true, 0)));
  EndUndoEvent();
}

}  // namespace
