#include "model/filing/commands/DocumentWindowSetup.h"

#include "foundation/memory/HandleMemory.h"
#include "model/filing/commands/DocumentNames.h"
#include "model/filing/commands/DocumentWindowSlots.h"
#include "model/filing/commands/FilingHooks.h"
#include "model/filing/commands/FilingModes.h"
#include "model/filing/commands/OpenFileRecord.h"
#include "model/filing/read/AllGet.h"
#include "model/filing/read/DocumentFileReader.h"
#include "model/geometry/LengthConversions.h"
#include "model/objects/NodeCreation.h"
#include "model/objects/ObjectLists.h"
#include "model/objects/Walkers.h"
#include "model/requests/RequestDispatcher.h"
#include "model/support/UniqueNames.h"
#include "model/undo/NameTable.h"
#include "model/undo/UndoManager.h"
#include "model/undo/UndoPrimitive.h"

#include <cmath>
#include <cstring>

int16_t gDefaultDocumentViewKind = 6;

namespace {

constexpr int kNoFreeWindowAlert = 143;
constexpr long kSnappingStateSize = 9364;
constexpr long kAuxNodeSize = 96;
constexpr long kLayerPlaneOffset = 356;

template <class T>
void Put(ObjectHandle h, long offset, T value) {
  WriteNodeField(h, offset, value);
}

void PutBytes(ObjectHandle h, long offset, const void* bytes, long count) {
  NodeRecord* n = NodeWithSize(h, offset + count);
  if (n) std::memcpy(reinterpret_cast<char*>(n) + offset, bytes, size_t(count));
}

void SetFlags16(ObjectHandle h, long offset, uint16_t set, uint16_t clear) {
  uint16_t v = 0;
  ReadNodeField(h, offset, &v);
  Put<uint16_t>(h, offset, uint16_t((v | set) & ~clear));
}

void PostRequest(const char (&code)[5]) {
  if (!gHiddenDocumentMode) gRequestDispatcher().PostRequest(MakeRequestCode(code), 0);
}

// A view kind the document header takes: 0 to 9.
bool IsValidViewKind(int kind) { return kind >= 0 && kind <= 9; }

ObjectHandle NewLayerNode(int16_t kind) {
  PStr63 name;
  MakeUniqueLayerName(name);
  ObjectHandle layer = nullptr;
  NewObjectNode(kLayerNodeSize, kLayerNode, false, &layer);
  if (!layer) return nullptr;
  EnsureContainerEndNode(layer);
  PutBytes(layer, kLayerNameOffset, name.Data(), long(name.Length()) + 1);
  Put<int16_t>(layer, kLayerKindOffset, kind);
  return layer;
}

ObjectHandle NewAuxNode(int type) {
  ObjectHandle node = nullptr;
  NewObjectNode(kAuxNodeSize, type, true, &node);
  if (node) EnsureContainerEndNode(node);
  return node;
}

}  // namespace

TNewDocumentDefaults& NewDocumentDefaults() {
  static TNewDocumentDefaults defaults;
  return defaults;
}

TDocumentPreferenceValues& DocumentPreferenceValues() {
  static TDocumentPreferenceValues values;
  return values;
}

void FillNewDocumentHeader(ObjectHandle h) {
  const TNewDocumentDefaults& d = NewDocumentDefaults();
  const TDocumentPreferenceValues& p = DocumentPreferenceValues();
  PutBytes(h, 212, d.fBlock1, sizeof d.fBlock1);
  PutBytes(h, 1542, d.fBlock2, sizeof d.fBlock2);
  SetFlags16(h, 336, 0x800 | 0x400, 0);
  Put<uint8_t>(h, 180, (p.fByte94 >= 1 && p.fByte94 <= 9) ? p.fByte94 : 1);
  // The default attribute record twice, each keeping its own byte at 7.
  for (long at : {104L, 114L}) {
    uint8_t own = 0;
    ReadNodeField(h, at + 7, &own);
    PutBytes(h, at, d.fAttributeRecord, sizeof d.fAttributeRecord);
    Put<uint8_t>(h, at + 7, own);
  }
  Put<uint16_t>(h, 452, 0x841C);
  for (long at : {432L, 433L, 434L}) Put<uint8_t>(h, at, 1);
  Put<uint8_t>(h, 1866, 1);
  Put<uint8_t>(h, 1867, 0);
  Put<uint8_t>(h, 1868, 1);
  Put<uint8_t>(h, 1869, 0);
  Put<uint8_t>(h, 2062, 0);
  Put<uint8_t>(h, 2063, 0);
  Put<uint8_t>(h, 436, 1);
  Put<uint8_t>(h, 437, 0);
  Put<int16_t>(h, 182, 1);
  Put<int16_t>(h, 184, 1);
  Put<uint8_t>(h, 99, p.fByte12);
  Put<uint8_t>(h, 98, 2);
  Put<uint8_t>(h, 440, 0);
  Put<uint8_t>(h, 441, 0);
  Put<uint8_t>(h, 442, d.fDefaultByte);
  Put<int32_t>(h, 448, 1);
  Put<int32_t>(h, 1922, 0);
  Put<double>(h, 1926, d.fA);
  Put<double>(h, 1934, d.fB);
  Put<double>(h, 1942, d.fC);
  Put<double>(h, 1950, 0.0);
  Put<uint8_t>(h, 1958, 0);
  Put<uint8_t>(h, 1962, 0);
  Put<int16_t>(h, 1960, 1);
  Put<int32_t>(h, 1964, 0);
  Put<double>(h, 1968, d.fA);
  Put<double>(h, 1976, d.fB);
  Put<double>(h, 1984, d.fD);
  Put<double>(h, 1992, d.fD);
  Put<double>(h, 2000, 0.0);
  Put<uint8_t>(h, 2008, 1);
  Put<uint8_t>(h, 2010, 0);
  Put<uint8_t>(h, 2011, 0);
  Put<uint8_t>(h, 1963, 1);
  Put<int32_t>(h, 2072, 0);
  Put<int32_t>(h, 480, d.fValue1);
  Put<int32_t>(h, 484, d.fValue2);
  Put<uint8_t>(h, 2054, 100);
  Put<uint8_t>(h, 2055, 100);
  SetFlags16(h, 1870, 0, 0x8000 | 0x4000 | 0x2000 | 0x1000 | 0x800 | 0x400 | 0x200);
  for (long at : {438L, 439L, 443L}) Put<uint8_t>(h, at, 0);
  Put<int32_t>(h, 476, 0);
  Put<int32_t>(h, 488, 0);  // no dash-style list yet
  Put<int16_t>(h, 502, 72);
  Put<int16_t>(h, 504, 72);
  Put<int16_t>(h, 506, 1);
  static const char kInteractive[] = "QuickDraw 3D Interactive";
  PutBytes(h, 508, kInteractive, sizeof kInteractive);
  Put<int16_t>(h, 1878, 72);
  Put<double>(h, 492, 0.5);
  Put<int16_t>(h, 500, -1);
  Put<int16_t>(h, 1536, 0);
  Put<int32_t>(h, 1538, 0);  // no reference list
  Put<double>(h, 1850, 0.0);
  Put<double>(h, 1858, 0.0);
  Put<double>(h, 1904, 1.0);
  Put<uint8_t>(h, 1920, 1);
  Put<uint8_t>(h, 2053, 1);
  Put<uint8_t>(h, 2064, 1);
  Put<uint8_t>(h, 2065, 1);
  Put<uint8_t>(h, 186, 1);
  Put<uint8_t>(h, 434, uint8_t(IsValidViewKind(gDefaultDocumentViewKind) ? gDefaultDocumentViewKind : 6));
}

bool SetUpNewDocument() {
  TDocumentWindowRecord* w = CurrentDocumentWindow();
  if (!w) return false;
  TDrawingRecord* doc = &w->fDrawing;
  ObjectHandle header = doc->fDocumentHeader;
  if (!header) return false;
  EnsureContainerEndNode(header);
  // Reference and name tables as the first attached records, made current.
  if (!EnsureDocumentNameTables(doc)) return false;
  SelectDocumentListContext();
  // One design layer, active.
  uint8_t plane[96] = {};
  if (doc->fActiveLayer) ReadNodeField(doc->fActiveLayer, kLayerPlaneOffset, &plane);
  doc->fActiveLayer = nullptr;
  ObjectHandle layer = NewLayerNode(1);
  if (!layer) return false;
  PutBytes(layer, kLayerPlaneOffset, plane, sizeof plane);
  InsertObject(layer, kInsertLastChild, header);
  doc->fActiveLayer = layer;
  PostRequest("LAYR");
  // The auxiliary nodes 54 and 57, first in the attached list.
  if (ObjectHandle aux54 = NewAuxNode(kDocAuxNode54)) InsertObject(aux54, kInsertFirstAttached, header);
  ObjectHandle found = nullptr;
  if (!FindObjectOfTypeInList(GetNodeAuxList(header), &found, kDocAuxNode57) || !found)
    if (ObjectHandle aux57 = NewAuxNode(kDocAuxNode57)) InsertObject(aux57, kInsertFirstAttached, header);
  // An empty workgroup reference list, as every document read from a file
  // gets one.
  EnsureReferenceList(header);
  return true;
}

bool CreateDocumentWindow(const int16_t* rect, bool newerFormat, TOpenFileRecord* record) {
  TFilingCommandHooks& hooks = FilingCommandHooks();
  // 1. The highest free window number.
  int16_t number = 0;
  if (!FindHighestFreeWindow(&number)) {
    hooks.alert(kNoFreeWindowAlert, true);
    return false;
  }
  const int previous = gCurrentDocWindowIndex;
  // 2. A fresh record with a new document header node.
  gCurrentHeaderNode = nullptr;
  TDocumentWindowRecord& w = gDocumentWindowRecords[number - 1];
  w.Reset();
  w.fNewerFormat = newerFormat ? 1 : 0;
  ObjectHandle header = nullptr;
  NewObjectNode(kDocumentHeaderNodeSize, kDocumentHeaderNode, false, &header);
  w.fDrawing.fDocumentHeader = header;
  // Before the window becomes current: the slot is freed and the current
  // window stays what it was.
  bool viewMade = false;
  auto giveUp = [&w, &hooks, &viewMade] {
    if (viewMade) hooks.closeDocumentView(w);
    ObjectHandle h = w.fDrawing.fDocumentHeader;
    w.Reset();
    if (h) DisposeObjectTree(h);
    SelectDocumentWindow(gCurrentDocWindowIndex);
    return false;
  };
  if (!header) return giveUp();
  // 3. The window number and the platform window.
  if (!gHiddenDocumentMode) {
    w.fWindowNumber = number;
    if (!hooks.createDocumentView(w, rect)) return giveUp();
    viewMade = true;
  }
  // 4. The snapping state block.
  w.fSnappingState.reset(new (std::nothrow) uint8_t[kSnappingStateSize]());
  if (!w.fSnappingState) return giveUp();
  // 5. The window serial: 32767 goes on at 1.
  gNextWindowSerial = gNextWindowSerial >= 32767 || gNextWindowSerial < 0 ? 1 : int16_t(gNextWindowSerial + 1);
  w.fWindowSerial = gNextWindowSerial;
  // 6. The window becomes the current document window, with an empty history.
  w.fInUse = 1;
  SelectDocumentWindow(number);
  ResetWindowUndoManager(number);
  // 7. Undo options, the window rectangle and the zoom.
  if (DocumentPreferenceValues().fValue298 == 0) ClearUndoOption(0);
  ClearUndoOption(kUndoOptionOpening);
  int16_t client[4] = {0, 0, 100, 100};
  if (!gHiddenDocumentMode) hooks.clientRect(w, client);
  std::memcpy(w.fWindowRect, client, sizeof client);
  SetZoomAndScreenRect(int16_t(w.fDrawing.fScreenPixelsPerInch), int16_t(w.fDrawing.fScreenPixelsPerInch), 1.0,
                       client);
  Put<double>(header, 132, 0.0);
  Put<double>(header, 140, 0.0);
  // 8. The header's values of a new document.
  FillNewDocumentHeader(header);
  // 9. The empty document.
  if (!SetUpNewDocument()) {
    CloseDocumentWindow(number);
    SelectDocumentWindow(previous);
    return false;
  }
  // 10. Window values.
  w.fStartValue1122 = DocumentPreferenceValues().fValue118;
  w.fStartValue1130 = 0.0;
  w.fStartValue1138 = -1;
  // 11. The untitled title.
  uint16_t flags452 = 0;
  ReadNodeField(header, 452, &flags452);
  SetDocumentTitle(UntitledWord(), !gHiddenDocumentMode && (flags452 & 0x40) == 0);
  // 13. No file yet: the untitled word as the window's file name.
  w.fByte502 = 1;
  w.fValue496 = 0;
  w.fOpenFileWord = -1;
  w.fHasFile = 0;
  w.fFile.SetName(UntitledWord().fText);
  // 14. Page and grid values of the header.
  Put<double>(header, 1780, 0.0);
  Put<double>(header, 2044, 0.0);
  Put<double>(header, 1806, 0.0);
  Put<double>(header, 1820, 0.0);
  const struct {
    long at;
    uint8_t value;
  } kBytes[] = {{1804, 0}, {1805, 1}, {1814, 0}, {1815, 0}, {1816, 1}, {1817, 0}, {1818, 0}, {1819, 0},
                {1828, 0}, {1829, 0}, {1830, 1}, {1831, 0}, {1832, 0}, {1876, 1}, {1877, 2}};
  for (const auto& b : kBytes) Put<uint8_t>(header, b.at, b.value);
  // 15. The window is loaded.
  w.fLoaded = 1;
  // 16. Requests of the window layer.
  if (!gHiddenDocumentMode)
    for (RequestCode code : {MakeRequestCode("LAYR"), MakeRequestCode("CLAS"), MakeRequestCode("CCha"),
                             MakeRequestCode("NPVP"), MakeRequestCode("VPLP"), MakeRequestCode("VPCP")})
      gRequestDispatcher().PostRequest(code, 0);
  // 17. Undo option 12 marks the open in progress.
  SetUndoOption(kUndoOptionOpening);
  // 18. The view switches of the file.
  if (record) {
    SniffDocumentFile(*record);
    std::memcpy(w.fViewSwitches, record->fViewSwitches, sizeof w.fViewSwitches);
  }
  return true;
}
