#include "foundation/memory/PortUtilities.h"

#include "foundation/memory/HandleMemory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Makes a fresh port current for a test and puts the previous one back.
class PortFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    GetGWorld(&fSavedPort, &fSavedDevice);
    fPort = CreateNewPort();
    ASSERT_NE(fPort, nullptr);
  }
  void TearDown() override {
    DisposePort(fPort);
    SetGWorld(fSavedPort, fSavedDevice);
  }
  GrafPtr fPort = nullptr;
  CGrafPtr fSavedPort = nullptr;
  GDHandle fSavedDevice = nullptr;
};

using QuickDrawGlobalsTest = PortFixture;
using PortUtilitiesTest = PortFixture;

TEST_F(QuickDrawGlobalsTest, PatternsScreenAndFallbackPort) {
  QuickDrawHooks().screenSize = [](int32_t* w, int32_t* h) {
    *w = 1280;
    *h = 1024;
    return true;
  };
  InitQuickDrawGlobals(fPort);
  QuickDrawHooks().screenSize = nullptr;

  BitMap screen;
  GetQDScreenBits(&screen);
  EXPECT_EQ(screen.bounds, (Rect16{0, 0, 1024, 1280}));
  EXPECT_EQ(screen.baseAddr, nullptr);
  EXPECT_EQ(screen.rowBytes, 0);

  struct Case {
    void (*get)(Pattern*);
    uint8_t a, b;
  } cases[] = {{GetQDDarkGray, 0x77, 0xDD}, {GetQDLightGray, 0x88, 0x22}, {GetQDGray, 0xAA, 0x55},
               {GetQDBlack, 0xFF, 0xFF}, {GetQDWhite, 0x00, 0x00}};
  for (const Case& c : cases) {
    Pattern p;
    c.get(&p);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(p.pat[i], (i & 1) ? c.b : c.a) << int(c.a) << " row " << i;
  }
  Cursor arrow;
  GetQDArrow(&arrow);  // no cursor resource is open: all zero
  EXPECT_EQ(arrow.data[0], 0);

  // No port current: the fallback answers.
  SetPort(nullptr);
  EXPECT_EQ(GetCurrentPort(), fPort);
  SetPort(fPort);
  DisposePort(fPort);  // the fallback goes with it
  fPort = CreateNewPort();
  SetPort(nullptr);
  EXPECT_EQ(GetCurrentPort(), nullptr);
}

TEST_F(PortUtilitiesTest, PortAccessorsReadTheFieldsAndNullPortsGiveNothing) {
  const RGBColor red{0xFFFF, 0, 0};
  RGBForeColor(&red);
  TextFont(3);
  TextSize(12);
  TextFace(bold | italic);
  PenSize(2, 3);
  MoveTo(10, 20);
  int procs = 0;
  SetPortGrafProcs(fPort, &procs);

  RGBColor c;
  GetPortForeColor(fPort, &c);
  EXPECT_EQ(c, red);
  GetPortBackColor(fPort, &c);
  EXPECT_EQ(c, (RGBColor{0xFFFF, 0xFFFF, 0xFFFF}));
  EXPECT_EQ(GetPortTextFont(fPort), 3);
  EXPECT_EQ(GetPortTextSize(fPort), 12);
  EXPECT_EQ(GetPortTextFace(fPort), bold | italic);
  Point16 p;
  GetPortPenSize(fPort, &p);
  EXPECT_EQ(p, (Point16{3, 2}));
  GetPortPenLocation(fPort, &p);
  EXPECT_EQ(p, (Point16{20, 10}));
  EXPECT_TRUE(IsPortColor(fPort));
  EXPECT_TRUE(IsColorPort(fPort));
  EXPECT_EQ(fPort->grafProcs, &procs);

  Rect16 r{1, 2, 3, 4};
  EXPECT_EQ(GetPortBounds(nullptr, &r), nullptr);
  EXPECT_EQ(r, (Rect16{1, 2, 3, 4}));
  EXPECT_EQ(GetPortTextSize(nullptr), 0);
  EXPECT_FALSE(IsColorPort(nullptr));
  EXPECT_EQ(GetPortDepth(nullptr), 1);
  fPort->rowBytes = 0x20;  // a black-and-white port
  EXPECT_FALSE(IsPortColor(fPort));
  EXPECT_EQ(GetPortDepth(fPort), 1);
}

TEST_F(PortUtilitiesTest, MenuAndControlFieldsThroughHandles) {
  Handle menu = NewHandleClear(20);
  SetMenuWidth(menu, 120);
  SetMenuHeight(menu, 80);
  const uint32_t flags = 0x00000003;  // the menu and item 1
  std::memcpy(*menu + 10, &flags, 4);
  EXPECT_EQ(GetMenuWidth(menu), 120);
  EXPECT_EQ(GetMenuHeight(menu), 80);
  EXPECT_TRUE(IsMenuItemEnabled(menu, 0));
  EXPECT_TRUE(IsMenuItemEnabled(menu, 1));
  EXPECT_TRUE(IsMenuItemEnabled(menu, 33));  // the same bit as item 1
  EXPECT_FALSE(IsMenuItemEnabled(menu, 2));
  DisposeHandle(menu);

  Handle shortMenu = NewHandleClear(4);  // too short for the flags and the height
  EXPECT_FALSE(IsMenuItemEnabled(shortMenu, 0));
  SetMenuHeight(shortMenu, 9);
  EXPECT_EQ(GetMenuHeight(shortMenu), 0);
  DisposeHandle(shortMenu);
  EXPECT_EQ(GetMenuID(nullptr), 0);

  Handle control = NewHandleClear(40);
  (*control)[17] = char(255);
  EXPECT_EQ(GetControlHilite(control), 255);
  DisposeHandle(control);
}

// A menu record: the 14-byte head, the title "File", items "Open" and
// "Save" (each with icon, key, mark and style bytes) and the ending zero.
std::vector<uint8_t> MenuRecordBytes() {
  std::vector<uint8_t> bytes(14, 0);
  for (const char* text : {"File", "Open", "Save"}) {
    bytes.push_back(uint8_t(std::strlen(text)));
    bytes.insert(bytes.end(), text, text + std::strlen(text));
    if (text[0] != 'F') bytes.insert(bytes.end(), {0, 0, 0, 0});
  }
  bytes.push_back(0);
  return bytes;
}

TEST_F(PortUtilitiesTest, CheckMenuItemSetsTheMarkOfThatItemOnly) {
  const std::vector<uint8_t> bytes = MenuRecordBytes();
  constexpr long kOpenMark = 14 + 5 + 5 + 2, kSaveMark = kOpenMark + 9;
  Handle menu = NewHandleClear(long(bytes.size()));
  std::memcpy(*menu, bytes.data(), bytes.size());
  CheckMenuItem(menu, 2, true);
  EXPECT_EQ(uint8_t((*menu)[kSaveMark]), kMenuCheckMark);
  EXPECT_EQ((*menu)[kOpenMark], 0);
  CheckMenuItem(menu, 2, false);
  EXPECT_EQ((*menu)[kSaveMark], 0);
  for (int16_t outside : {0, 3, -1}) CheckMenuItem(menu, outside, true);
  EXPECT_EQ(std::memcmp(*menu, bytes.data(), bytes.size()), 0);
  // A record cut inside the second item's bytes is left alone.
  SetHandleSize(menu, kSaveMark);
  CheckMenuItem(menu, 2, true);
  EXPECT_EQ(std::memcmp(*menu, bytes.data(), size_t(kSaveMark)), 0);
  DisposeHandle(menu);
  CheckMenuItem(nullptr, 1, true);
}

TEST_F(PortUtilitiesTest, DialogTextEditHandleAndPortPixMap) {
  Handle text = NewHandle(8);
  Ptr dialog = NewPtrClear(170);
  const uint32_t id = HandleToId(text);
  std::memcpy(dialog + kDialogTextEditOffset, &id, 4);
  EXPECT_EQ(GetDialogTextEditHandle(dialog), text);
  Ptr shortRecord = NewPtrClear(100);
  EXPECT_EQ(GetDialogTextEditHandle(shortRecord), nullptr);
  EXPECT_EQ(GetDialogTextEditHandle(nullptr), nullptr);
  DisposePtr(shortRecord);
  DisposePtr(dialog);
  DisposeHandle(text);

  fPort->portRect = Rect16{0, 0, 20, 30};
  fPort->pixelSize = 32;
  const PixMap* map = GetPortPixMap(fPort);
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(map->bounds, fPort->portRect);
  EXPECT_EQ(map->rowBytes & 0x3FFF, 120);
  EXPECT_EQ(map->rowBytes & 0xC000, fPort->rowBytes & 0xC000);
  EXPECT_EQ(map->pixelSize, 32);
  const BitMap* bits = GetPortBitMapForCopyBits(fPort);
  ASSERT_NE(bits, nullptr);
  EXPECT_EQ(bits->bounds, map->bounds);
  EXPECT_EQ(bits->rowBytes, map->rowBytes);
  // A port too wide for the 14 bits keeps its row bytes in the extension.
  fPort->portRect.right = 5000;
  map = GetPortPixMap(fPort);
  EXPECT_TRUE(map->hasExtension);
  EXPECT_EQ(map->extensionRowBytes, 20000u);
  EXPECT_EQ(GetPortPixMap(nullptr), nullptr);
  EXPECT_EQ(GetPortBitMapForCopyBits(nullptr), nullptr);
}

GrafPtr gAssociatedPort = nullptr;
GrafPtr AssociateTestPort(TNativeWindowTag*) { return gAssociatedPort; }

TEST_F(QuickDrawGlobalsTest, InitForWindowTakesTheWindowsPortAsTheFallback) {
  InitQuickDrawGlobals(nullptr);
  GrafPtr before = QuickDrawGlobals().fallbackPort;
  InitQuickDrawForWindow(nullptr);
  EXPECT_EQ(QuickDrawGlobals().fallbackPort, before);
  auto* window = reinterpret_cast<TNativeWindowTag*>(&before);
  InitQuickDrawForWindow(window);  // no window layer: the globals stay
  QuickDrawHooks().associatePort = &AssociateTestPort;
  InitQuickDrawForWindow(window);  // no port: the globals stay
  EXPECT_EQ(QuickDrawGlobals().fallbackPort, before);
  gAssociatedPort = fPort;
  InitQuickDrawForWindow(window);
  QuickDrawHooks().associatePort = nullptr;
  EXPECT_EQ(QuickDrawGlobals().fallbackPort, fPort);
  Pattern gray;
  GetQDGray(&gray);
  EXPECT_EQ(gray.pat[0], 0xAA);
}

TEST(PortConversions, PackedPointsRowBytesAndPixMaps) {
  RECT32 r;
  // top -2 (low half), left 5 (high half); bottom 30, right -7
  RectFromPackedPoints(&r, (uint32_t(5) << 16) | 0xFFFE, (uint32_t(0xFFF9) << 16) | 30);
  EXPECT_EQ(r.left, 5);
  EXPECT_EQ(r.top, -2);
  EXPECT_EQ(r.right, -7);
  EXPECT_EQ(r.bottom, 30);

  EXPECT_EQ(RowBytesForWidth(1, 1), 4u);
  EXPECT_EQ(RowBytesForWidth(33, 1), 8u);
  EXPECT_EQ(RowBytesForWidth(10, 24), 32u);

  PixMap pm;
  pm.rowBytes = int16_t(0xC000 | 100);
  EXPECT_EQ(GetPixMapRowBytes(&pm), 100u);
  pm.hasExtension = true;
  EXPECT_EQ(GetPixMapRowBytes(&pm), 100u);  // the extension's row bytes are 0
  pm.extensionRowBytes = 70000;
  EXPECT_EQ(GetPixMapRowBytes(&pm), 70000u);

  Rect16 z{1, 2, 3, 4};
  ClearRect16(&z);
  EXPECT_EQ(z, Rect16{});
  EXPECT_TRUE(EqualRGBColor({1, 2, 3}, {1, 2, 3}));
  EXPECT_FALSE(EqualRGBColor({1, 2, 3}, {1, 2, 4}));
}

TEST_F(PortUtilitiesTest, ColourSaverRestoresOnlyIntoItsOwnPort) {
  const RGBColor blue{0, 0, 0xFFFF}, green{0, 0xFFFF, 0};
  RGBForeColor(&blue);
  {
    TPortColorSaver saver;
    RGBForeColor(&green);
  }
  RGBColor c;
  GetForeColor(&c);
  EXPECT_EQ(c, blue);

  GrafPtr other = CreateNewPort();
  {
    TPortColorSaver saver;  // made for `other`
    RGBForeColor(&green);
    SetPort(fPort);  // another port is current when it ends
  }
  GetPortForeColor(other, &c);
  EXPECT_EQ(c, green);
  DisposePort(other);
}

TEST_F(PortUtilitiesTest, GWorldStateMakesAScratchPortAndPutsTheWorldBack) {
  {
    TPortGWorldState state;
    GrafPtr current = nullptr;
    GetPort(&current);
    EXPECT_NE(current, fPort);
    EXPECT_EQ(current, state.ScratchPort());
    TextSize(40);
  }
  GrafPtr current = nullptr;
  GetPort(&current);
  EXPECT_EQ(current, fPort);
  EXPECT_EQ(GetPortTextSize(fPort), 0);
}

TEST_F(PortUtilitiesTest, TextStylesAndSavedStates) {
  ApplyTextStyle(TTextStyle{4, 10, 0, condense, 0});
  EXPECT_EQ(GetPortTextFont(fPort), 4);
  EXPECT_EQ(GetPortTextSize(fPort), 10);
  EXPECT_EQ(GetPortTextFace(fPort), condense);
  TextScaling() = TTextScaling{true, [](int16_t s) { return int16_t(s * 2); }};
  ApplyTextStyle(TTextStyle{4, 10, 0, 0, 0});
  TextScaling() = TTextScaling{};
  EXPECT_EQ(GetPortTextSize(fPort), 20);
  const TSavedTextState saved{7, 9, bold};
  RestoreTextState(saved);
  const TSavedTextState now = SaveTextState();
  EXPECT_EQ(now.font, 7);
  EXPECT_EQ(now.size, 9);
  EXPECT_EQ(now.face, bold);
}

TEST_F(PortUtilitiesTest, OriginsMoveThePortRectangleAndGlobalPoints) {
  fPort->portRect = Rect16{0, 0, 100, 200};
  SetPortGlobalPosition(fPort, Point16{50, 60});
  TPortOrigin origin;
  ASSERT_TRUE(InitPortOrigin(&origin, fPort));
  EXPECT_EQ(origin.h, 0);
  EXPECT_FALSE(InitPortOrigin(&origin, nullptr));

  GrafPtr other = CreateNewPort();  // current now
  SetPortOrigin(TPortOrigin{fPort, 10, 20});
  GrafPtr current = nullptr;
  GetPort(&current);
  EXPECT_EQ(current, other);
  EXPECT_EQ(fPort->portRect, (Rect16{10, 20, 110, 220}));
  DisposePort(other);

  SetPort(fPort);
  TPortOrigin now;
  GetCurrentPortOrigin(&now);
  EXPECT_EQ(now.port, fPort);
  EXPECT_EQ(now.v, 10);
  EXPECT_EQ(now.h, 20);
  Rect16 global;
  LocalToGlobalRect(&global, Rect16{10, 20, 15, 30});
  EXPECT_EQ(global, (Rect16{50, 60, 55, 70}));

  SetPort(nullptr);
  GetCurrentPortOrigin(&now);
  EXPECT_EQ(now.port, nullptr);
}

TEST(CountedHandles, AppendDeleteAndDamagedHeaders) {
  Handle h = NewCountedHandle(0, 4, 2);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(GetHandleSize(h), 8);
  for (int32_t v : {10, 20, 30, 40}) ASSERT_TRUE(AppendCountedElementData(h, &v, 4));
  EXPECT_EQ(CountedElementCount(h), 4);
  EXPECT_EQ(GetHandleSize(h), 8 + 16);

  DeleteCountedElements(h, 4, 1);  // index = count: nothing
  EXPECT_EQ(CountedElementCount(h), 4);
  DeleteCountedElements(h, -1, 1);
  EXPECT_EQ(CountedElementCount(h), 4);
  DeleteCountedElements(h, 1, 1);
  int32_t v;
  std::memcpy(&v, CountedElement(h, 1), 4);
  EXPECT_EQ(v, 30);
  DeleteCountedElements(h, 1, 50);  // more than remain: up to the end
  EXPECT_EQ(CountedElementCount(h), 1);
  EXPECT_EQ(GetHandleSize(h), 8 + 4);
  std::memcpy(&v, CountedElement(h, 0), 4);
  EXPECT_EQ(v, 10);

  EXPECT_FALSE(AppendCountedElementData(h, nullptr, 4));
  EXPECT_FALSE(AppendCountedElementData(nullptr, &v, 4));
  EXPECT_FALSE(AppendCountedElementData(h, &v, 5));  // longer than an element

  // A count that claims more than the block holds is refused, not followed.
  const int16_t bad = 1000;
  std::memcpy(*h + 4, &bad, 2);
  EXPECT_EQ(CountedElementCount(h), 0);
  EXPECT_EQ(CountedElement(h, 999), nullptr);
  EXPECT_FALSE(AppendCountedElement(h));
  DeleteCountedElements(h, 0, 1);
  EXPECT_EQ(GetHandleSize(h), 12);
  DisposeHandle(h);
}

TEST(HandleStateSaver, PutsTheLockBack) {
  Handle h = NewHandle(8);
  THandleStateSaver saver;
  saver.Save(h);
  HLock(h);
  saver.Restore();
  EXPECT_FALSE(HGetState(h) & kHandleLockedBit);
  HLock(h);
  saver.Save(h);
  HUnlock(h);
  saver.Restore();
  EXPECT_TRUE(HGetState(h) & kHandleLockedBit);
  DisposeHandle(h);
  THandleStateSaver none;
  none.Save(nullptr);
  none.Restore();
}

TEST(RenderObjectToPixels, FalseUntilTheRendererIsInstalled) {
  uint32_t buffer[4] = {};
  EXPECT_FALSE(RenderObjectToPixels(1, 2, 2, buffer));
  PortUtilityHooks().renderObjectToPixels = [](int32_t ref, int32_t, int32_t, void* out) {
    static_cast<uint32_t*>(out)[0] = uint32_t(ref);
    return true;
  };
  EXPECT_TRUE(RenderObjectToPixels(7, 2, 2, buffer));
  EXPECT_FALSE(RenderObjectToPixels(7, 0, 2, buffer));
  PortUtilityHooks() = TPortUtilityHooks{};
  EXPECT_EQ(buffer[0], 7u);
  int16_t counter = 0;
  CountingVisitor(nullptr, &counter);
  CountingVisitor(nullptr, &counter);
  EXPECT_EQ(counter, 2);
}

}  // namespace
