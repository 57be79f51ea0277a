// The list view in a dialog window of Qt widgets, offscreen: sorted rows,
// selection, the search key and rows drawn by the view.
#include "foundation/views/ListBase.h"

#include "foundation/views/testing/TextList.h"
#include "host/gdi/PadImages.h"
#include "host/win/NativeControls.h"
#include "host/win/QtWindowBinding.h"
#include "host/win/testing/TestApplication.h"

#include <QApplication>
#include <QListWidget>
#include <QPalette>

#include <gtest/gtest.h>

using listtesting::P;
using listtesting::Parent;
using listtesting::TextList;

TEST(NativeList, RowsSortSelectAndDrawInTheQtList) {
  hostwin::testing::EnsureTestApplication();
  RegisterRasterPads();
  InstallQtWindowBinding();
  Parent dialog;
  Rect16 frame{0, 0, 200, 220};
  TNativeWindow window = CreateNativeDialogWindow(nullptr, frame, &dialog, "List", false, false, false, -1, -1, true);
  ASSERT_NE(window, nullptr);
  auto* list = new TextList;
  dialog.AddSubView(list, true);
  ASSERT_TRUE(list->PlaceList(3, {10, 10, 150, 200}, 18, false, false));
  auto* box = qobject_cast<QListWidget*>(WidgetOf(list->GetOwnNativeWindow()));
  ASSERT_NE(box, nullptr);
  for (const char* t : {"Wall", "roof", "Slab"}) list->AddRow(P(t).data(), kListAddSorted);
  EXPECT_EQ(list->AddRow(P("Zone").data(), kListAddFirst), 0);  // first even in a sorted list
  ASSERT_EQ(box->count(), 4);
  EXPECT_EQ(box->item(0)->text(), "Zone");
  EXPECT_EQ(box->item(1)->text(), "roof");
  EXPECT_EQ(box->item(3)->text(), "Wall");
  list->texts = {"Zone", "roof", "Slab", "Wall"};
  list->SelectRow(2);
  EXPECT_EQ(box->currentRow(), 2);
  EXPECT_EQ(list->GetSelectedRow(), 2);
  list->SetSearchKey(P("WALL").data());
  int16_t row = -1;
  EXPECT_TRUE(list->FindKeyRow(row));
  EXPECT_EQ(row, 3);
  box->item(1)->setData(Qt::UserRole, 42);
  list->ReplaceRowText(list->GetOwnNativeWindow(), 1, P("Roofs").data());
  EXPECT_EQ(box->item(1)->text(), "Roofs");
  EXPECT_EQ(box->item(1)->data(Qt::UserRole).toInt(), 42);
  list->texts[1] = "Roofs";

  WidgetOf(window)->show();
  QApplication::processEvents();
  Rect16 rect;
  list->GetRowRect(2, rect);
  EXPECT_EQ(rect.bottom - rect.top, 18);  // the rows take the list's row height
  // The selected row is painted in the highlight colour by the view.
  const QImage picture = box->viewport()->grab().toImage();
  const QColor highlight = QApplication::palette().color(QPalette::Highlight);
  EXPECT_EQ(picture.pixelColor(rect.right - 4, rect.top + 2).rgb(), highlight.rgb());
  picture.save(PLANORA_BINARY_DIR "/list-control.png");  // kept as a test artefact
  dialog.DeleteChildren();
  DestroyNativeDialogWindow(window);
  SetNativeWindowBinding(nullptr);
}
