#include "foundation/views/ListBase.h"

#include "foundation/views/testing/RecordingBinding.h"
#include "foundation/views/testing/TextList.h"


#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace {

using listtesting::P;
using listtesting::Parent;
using listtesting::TextList;

std::string Lower(std::string s) {
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// A binding with one native list kept in memory: rows, their data and
// selection, the top row and the sorted flag.
class ListBinding : public RecordingBinding {
 public:
  struct Row {
    std::string text;
    intptr_t data = 0;
    bool selected = false;
  };
  TNativeWindow CreateListBox(TNativeWindow, Rect16&, TView*, bool isSorted, bool) override {
    sorted = isSorted;
    return Window(5);
  }
  int ListRowCount(TNativeWindow) override { return int(rows.size()); }
  int ListInsertRow(TNativeWindow, int row, const char* text) override {
    int at = row;
    if (row < 0) {
      at = int(rows.size());
      if (sorted) {
        at = 0;
        while (at < int(rows.size()) && Lower(rows[size_t(at)].text) <= Lower(text)) ++at;
      }
    }
    rows.insert(rows.begin() + at, Row{text});
    return at;
  }
  void ListDeleteRow(TNativeWindow, int row) override {
    log.push_back("delete " + std::to_string(row));
    rows.erase(rows.begin() + row);
  }
  intptr_t ListRowData(TNativeWindow, int row) override { return rows[size_t(row)].data; }
  void SetListRowData(TNativeWindow, int row, intptr_t data) override { rows[size_t(row)].data = data; }
  bool IsListRowSelected(TNativeWindow, int row) override { return rows[size_t(row)].selected; }
  void SetListRowSelected(TNativeWindow, int row, bool on) override {
    if (row >= 0 && row < int(rows.size())) rows[size_t(row)].selected = on;
  }
  int ListSelection(TNativeWindow) override {
    for (size_t i = 0; i < rows.size(); ++i)
      if (rows[i].selected) return int(i);
    return -1;
  }
  void SetListSelection(TNativeWindow w, int row) override {
    for (Row& r : rows) r.selected = false;
    SetListRowSelected(w, row, true);
  }
  int ListTopRow(TNativeWindow) override { return top; }
  void SetListTopRow(TNativeWindow, int row) override { top = row; }
  bool ListRowRect(TNativeWindow, int row, Rect16& out) override {
    out = Rect16{int16_t(row * 16), 0, int16_t(row * 16 + 16), 100};
    return true;
  }
  int ListFindExact(TNativeWindow, const char* text) override {
    for (size_t i = 0; i < rows.size(); ++i)
      if (Lower(rows[i].text) == Lower(text)) return int(i);
    return -1;
  }
  void SetListRedraw(TNativeWindow, bool on) override { log.push_back(on ? "redraw on" : "redraw off"); }
  int ListRowFromPoint(TNativeWindow, Point16 p) override {
    const int row = p.v / 16;
    return row < int(rows.size()) ? row : -1;
  }
  int VerticalScrollBarWidth() override { return 16; }

  std::vector<std::string> Texts() const {
    std::vector<std::string> out;
    for (const Row& r : rows) out.push_back(r.text);
    return out;
  }
  std::vector<Row> rows;
  bool sorted = false;
  int top = 0;
};

class ListModel : public ::testing::Test {
 protected:
  TextList* Add(bool keepOrder, bool multiple, std::vector<std::string> texts = {}, int16_t item = 3) {
    auto* list = new TextList;
    parent.AddSubView(list, true);
    EXPECT_TRUE(list->PlaceList(item, {0, 0, 102, 120}, 16, keepOrder, multiple));
    for (const std::string& t : texts) list->AddRow(P(t).data(), kListAddSorted);
    return list;
  }
  void TearDown() override { parent.DeleteChildren(); }
  ListBinding binding;
  Parent parent;
};

}  // namespace

TEST_F(ListModel, WithoutANativeListEveryQueryAnswersItsDefault) {
  TextList list;
  EXPECT_EQ(list.GetKind(), kViewList);
  EXPECT_EQ(list.GetRowCount(), 0);
  EXPECT_EQ(list.GetSelectedRow(), -1);
  EXPECT_EQ(list.HasSelection(), 0);
  EXPECT_EQ(list.GetTopRow(), -1);
  EXPECT_EQ(list.AddRow(P("Wall").data(), kListAddSorted), -1);
  EXPECT_FALSE(list.IsRowSelected(0));
  list.SelectRow(0);
  list.ScrollToRow(3);
  Rect16 rect{1, 2, 3, 4};
  list.GetRowRect(0, rect);
  EXPECT_EQ(rect, Rect16{});
  EXPECT_EQ(list.selectionChanges, 0);
}

TEST_F(ListModel, PlacingComputesTheInnerRectangleAndRowSize) {
  TextList* list = Add(false, false);
  EXPECT_EQ(list->GetKind(), kViewList);
  EXPECT_TRUE(binding.sorted);
  EXPECT_EQ(list->GetInnerRect(), (Rect16{1, 1, 101, 104}));  // the scroll bar is 16 wide
  int16_t width = 0, height = 0;
  list->GetRowSize(width, height);
  EXPECT_EQ(width, 103);
  EXPECT_EQ(height, 16);
  auto* flat = new TextList;
  parent.AddSubView(flat, true);
  ASSERT_TRUE(flat->PlaceList(4, {0, 0, 50, 50}, -3, true, true));
  flat->GetRowSize(width, height);
  EXPECT_EQ(height, 1);
  EXPECT_FALSE(binding.sorted);
  TextList loose;
  EXPECT_FALSE(loose.PlaceList(5, {0, 0, 50, 50}, 16, true, false));  // no parent
}

TEST_F(ListModel, RowsGoWhereTheirPlacementSays) {
  struct Case {
    bool keepOrder;
    int16_t placement;
    int16_t answer;
    std::vector<std::string> rows;
  };
  const Case cases[] = {
      {false, kListAddSorted, 1, {"Roof", "slab", "Wall"}},
      {true, kListAddSorted, 2, {"Wall", "Roof", "slab"}},
      {false, kListAddFirst, 0, {"slab", "Roof", "Wall"}},  // first even when sorted
      {false, kListAddLast, 2, {"Roof", "Wall", "slab"}},
      {false, 3, -1, {"Roof", "Wall"}},
  };
  for (const Case& c : cases) {
    binding.rows.clear();
    TextList* list = Add(c.keepOrder, false, {"Wall", "Roof"});
    EXPECT_EQ(list->AddRow(P("slab").data(), c.placement), c.answer) << c.placement;
    EXPECT_EQ(binding.Texts(), c.rows) << c.placement << " " << c.keepOrder;
  }
}

TEST_F(ListModel, InsertingAndScrollingStayInsideTheRows) {
  TextList* list = Add(true, false, {"a", "b", "c"});
  EXPECT_EQ(list->InsertRow(P("end").data(), 50), 3);
  EXPECT_EQ(list->InsertRow(P("top").data(), -7), 0);
  EXPECT_EQ(binding.Texts(), (std::vector<std::string>{"top", "a", "b", "c", "end"}));
  // A text longer than 255 characters is cut.
  std::vector<uint8_t> longText(256, 'x');
  longText[0] = 255;
  list->InsertRow(longText.data(), 0);
  EXPECT_EQ(binding.rows[0].text.size(), 255u);
  for (int i = 0; i < 4; ++i) list->AddRow(P("more").data(), kListAddLast);
  ASSERT_EQ(list->GetRowCount(), 10);
  list->ScrollToRow(-5);
  EXPECT_EQ(list->GetTopRow(), 0);
  list->ScrollToRow(1000);
  EXPECT_EQ(list->GetTopRow(), 9);
}

TEST_F(ListModel, SingleSelectionKeepsOneRow) {
  TextList* list = Add(true, false, {"a", "b", "c"});
  list->SelectRow(1);
  EXPECT_EQ(list->GetSelectedRow(), 1);
  EXPECT_EQ(list->HasSelection(), 1);
  list->SetRowSelected(2, false);  // another row: the selection stays
  EXPECT_EQ(list->GetSelectedRow(), 1);
  list->SetRowSelected(2, true);
  EXPECT_EQ(list->GetSelectedRow(), 2);
  list->SetRowSelected(2, false);
  EXPECT_EQ(list->GetSelectedRow(), -1);
  EXPECT_FALSE(list->IsRowSelected(7));
  EXPECT_EQ(list->selectionChanges, 4);
}

TEST_F(ListModel, MultipleSelectionCountsItsRows) {
  TextList* list = Add(true, true, {"a", "b", "c", "d"});
  list->SetRowSelected(3, true);
  list->SetRowSelected(1, true);
  EXPECT_EQ(list->HasSelection(), 2);
  EXPECT_EQ(list->GetSelectedRow(), 1);
  list->SelectRow(2);  // deselects the others first
  EXPECT_EQ(list->HasSelection(), 1);
  EXPECT_TRUE(list->IsRowSelected(2));
  list->DeselectAll();
  EXPECT_EQ(list->HasSelection(), 0);
  EXPECT_EQ(list->GetSelectedRow(), -1);
}

TEST_F(ListModel, RebuildingSelectsTheFirstRowAndDeletingGoesFromTheLast) {
  TextList* list = Add(true, false);
  list->refill = {"Level 1", "Level 2", "Level 3"};
  EXPECT_TRUE(list->RebuildList());
  EXPECT_EQ(list->GetSelectedRow(), 0);
  EXPECT_EQ(binding.log.front(), "redraw off");
  binding.log.clear();
  list->DeleteAllRows();
  EXPECT_EQ(binding.log,
            (std::vector<std::string>{"redraw off", "delete 2", "delete 1", "delete 0", "redraw on"}));
}

TEST_F(ListModel, ReplacingATextKeepsItsPlaceAndData) {
  TextList* list = Add(true, false, {"a", "b", "c"});
  binding.rows[1].data = 77;
  list->ReplaceRowText(list->GetOwnNativeWindow(), 1, P("B").data());
  EXPECT_EQ(binding.Texts(), (std::vector<std::string>{"a", "B", "c"}));
  EXPECT_EQ(binding.rows[1].data, 77);
  list->ReplaceRowText(list->GetOwnNativeWindow(), 9, P("x").data());  // no such row
  EXPECT_EQ(list->GetRowCount(), 3);
}

TEST_F(ListModel, TheSearchKeyFindsItsRowIgnoringCase) {
  TextList* list = Add(false, false, {"Door", "Window", "Stair"});
  int16_t row = -2;
  list->SetSearchKey(P("WINDOW").data());
  EXPECT_TRUE(list->FindKeyRow(row));
  EXPECT_EQ(row, 2);  // sorted: Door, Stair, Window
  list->SetSearchKey(P("Win").data());
  EXPECT_FALSE(list->FindKeyRow(row));
  EXPECT_EQ(row, -1);
}

TEST_F(ListModel, KeysAndClicksReportHitsToTheParent) {
  TextList* list = Add(true, false, {"a", "b", "c"}, 3);
  TextList* linked = Add(true, false, {"x"}, 8);
  EventRecord key;
  key.what = kEventKeyDown;
  EXPECT_FALSE(list->HandleKey(key));  // the key goes on to the native list
  EXPECT_EQ(parent.hits, (std::vector<int32_t>{3}));
  EXPECT_EQ(list->selectionChanges, 1);
  list->SetDisabled(true);
  list->HandleKey(key);
  EXPECT_EQ(parent.hits.size(), 1u);
  list->SetDisabled(false);

  list->SetLinkedView(linked);
  EXPECT_TRUE(list->Click(Point16{37, 20}, 0));
  EXPECT_EQ(list->clickedRow, 2);
  EXPECT_EQ(list->clickedOffset, (Point16{5, 20}));
  EXPECT_EQ(parent.hits.back(), 8);  // the linked view's item number
  parent.hits.clear();
  list->DoubleClick(Point16{200, 20}, 0);  // below the rows: only the linked view
  EXPECT_EQ(parent.hits, (std::vector<int32_t>{8}));
  parent.hits.clear();
  list->DoubleClick(Point16{3, 3}, 0);
  EXPECT_EQ(parent.hits, (std::vector<int32_t>{3, 8}));
}

TEST(ListText, LongTextsAreCondensedThenCutWithTheEllipsis) {
  // Every character 10 pixels wide, 7 when condensed.
  const auto measure = [](const std::string& s, bool condensed) { return int(s.size()) * (condensed ? 7 : 10); };
  const auto noLeadBytes = [](unsigned char) { return false; };
  struct Case {
    std::string text;
    bool condensed;
    std::string fitted;
  };
  const Case cases[] = {
      {"Wall", false, "Wall"},
      {"Wall styles", true, "Wall styles"},  // 110 wide, 77 condensed
      {std::string(30, 'w'), true, std::string(13, 'w') + "~"},  // 300 wide: 13 + 1 characters fit
  };
  for (const Case& c : cases) {
    const TFittedText fitted = FitTextToWidth(c.text, 100, "~", measure, noLeadBytes);
    EXPECT_EQ(fitted.condensed, c.condensed) << c.text;
    EXPECT_EQ(fitted.text, c.fitted) << c.text;
  }
  // A double-byte character (lead byte 0x81) is never cut in half.
  const auto lead = [](unsigned char b) { return b == 0x81; };
  const std::string wide = std::string(12, 'a') + "\x81\x40" + std::string(10, 'b');
  EXPECT_EQ(FitTextToWidth(wide, 100, "~", measure, lead).text, std::string(12, 'a') + "~");
  // A trail byte equal to a lead byte ends a pair and stays.
  const std::string pair = std::string(11, 'a') + "\x81\x81" + std::string(10, 'b');
  EXPECT_EQ(FitTextToWidth(pair, 100, "~", measure, lead).text, std::string(11, 'a') + "\x81\x81~");
}
