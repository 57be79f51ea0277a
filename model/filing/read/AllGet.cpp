#include "model/filing/read/AllGet.h"

#include "app/windows/DocumentWindowRecord.h"
#include "foundation/memory/HandleMemory.h"
#include "foundation/platform/ResourceFiles.h"
#include "foundation/platform/UserLog.h"
#include "host/toolbox/MemoryManager.h"
#include "model/filing/commands/FilingModes.h"
#include "model/filing/commands/OpenFileRecord.h"
#include "model/filing/convert/ClassConverters.h"
#include "model/filing/convert/DocumentHeaderConversion.h"
#include "model/filing/convert/DocumentTableConverters.h"
#include "model/filing/convert/NodeConversion.h"
#include "model/filing/format/NativeFormat.h"
#include "model/filing/read/DocumentFileReader.h"
#include "model/filing/read/PostReadFixUps.h"
#include "model/filing/read/PostReadPasses.h"
#include "model/geometry/LengthConversions.h"
#include "model/objects/NodeCreation.h"
#include "model/objects/ObjectLists.h"
#include "model/objects/Walkers.h"
#include "model/support/PStr.h"
#include "model/undo/NameTable.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

int16_t gFileProgramVersion[3] = {0, 0, 0};
int16_t gRepairReportLevel = 0;
ObjectHandle gDefaultDashStyles = nullptr;
ObjectHandle gCurrentDashStyles = nullptr;

namespace {

constexpr int kFontTableType = 74;
constexpr long kFontTableCountOffset = 40;
constexpr long kFontTableEntriesOffset = 42;
constexpr long kFontTableEntrySize = 262;
constexpr long kHeaderZoomOffset = 124;
constexpr long kHeaderSolidTestOffset = 443;
constexpr long kReferenceListCountOffset = 40;
constexpr long kLayerRenderModeOffset = 454;
constexpr int16_t kSheetLayerKind = 2;
constexpr short kCommandPrefixList = 8011;
constexpr int kCommandPaletteNode = 51;
constexpr int kCommandNode = 49;
constexpr long kCommandLengthOffset = 40;
constexpr long kCommandTextOffset = 46;
constexpr int kObjectTypeKeywordKind = 4;
constexpr int kKeywordTrue = 657;
constexpr int kKeywordFalse = 652;

TAllGetSteps Defaults() {
  TAllGetSteps s;
  s.readEntireFile = [](TOpenFileRecord& record, uint8_t* damaged) { return ReadEntireFile(record, damaged); };
  s.cleanUpFonts = [](ObjectHandle, bool, bool) {};
  s.widenTexts = [](ObjectHandle) {};
  s.verifyDrawing = [](ObjectHandle, int) { return 0; };
  s.highLevelPostTranslate = [](ObjectHandle, int, int) {};
  s.wallFeatureSpecialResets = [](ObjectHandle) {};
  s.updateSubscriptions = [](ObjectHandle, bool) {};
  s.isRenderEngineMode = [](int16_t) { return false; };
  s.renderSwitch1 = [] { return true; };
  s.renderSwitch2 = [] { return true; };
  s.relayoutText = [](ObjectHandle, int) {};
  s.setUpBounds = [](ObjectHandle, bool, bool) {};
  s.resetWalls = [](ObjectHandle) {};
  s.resolveWallStyleTextures = [](ObjectHandle) {};
  s.checkConstraints = [](ObjectHandle, int) {};
  s.translatePlantsAndStairs = [](ObjectHandle, int) {};
  s.updateWorksheets = [](ObjectHandle, int) {};
  s.makeResourcePreviews = [](ObjectHandle) {};
  s.adjustZHeights = [](ObjectHandle, int) {};
  s.setViewportFlags = [](int, int, int) {};
  s.generateSolidData = [](int, int) {};
  s.usesLocalizedCriteriaKeywords = [] { return false; };
  s.criteriaKeyword = [](int, TXString&, TXString&, int&) { return false; };
  s.commandPrefixes = [] {
    std::vector<TXString> items;
    for (short item : {2, 4, 6, 8, 10, 12}) {
      TXString text;
      GetIndexedString(text, kCommandPrefixList, item);
      items.push_back(text);
    }
    return items;
  };
  s.showRepairReport = [](const TXString& text) { LogMessage(3, "FILING: repairs: %s\n", text.fText); };
  return s;
}

void Step(const char* line, unsigned short level = 6) { LogMessage(level, "FILING: AllGet - %s\n", line); }

ObjectHandle CurrentHeader() { return gCurrentDrawing ? gCurrentDrawing->fDocumentHeader : nullptr; }

}  // namespace

TAllGetSteps& AllGetSteps() {
  static TAllGetSteps steps = Defaults();
  return steps;
}

void ResetAllGetSteps() { AllGetSteps() = Defaults(); }

std::vector<TRepairEntry>& RepairList() {
  static std::vector<TRepairEntry> list;
  return list;
}

double HeaderZoom(ObjectHandle header) {
  double zoom = 0.0;
  if (!ReadNodeField(header, kHeaderZoomOffset, &zoom) || !std::isfinite(zoom) || zoom <= 0.0) return 1.0;
  return zoom;
}

void SetZoomFromHeader(ObjectHandle header) {
  if (!gCurrentDrawing) return;
  const int16_t resolution = int16_t(gCurrentDrawing->fScreenPixelsPerInch);
  SetZoomAndScreenRect(resolution, resolution, HeaderZoom(header), nullptr);
}

ObjectHandle EnsureFontTable(ObjectHandle header) {
  if (!header) return nullptr;
  ObjectHandle table = nullptr;
  if (!FindObjectOfTypeInList(GetNodeAuxList(header), &table, kFontTableType) || !table) {
    NewObjectNode(kFontTableEntriesOffset, kFontTableType, false, &table);
    if (!table) return nullptr;
    WriteNodeField<int16_t>(table, kFontTableCountOffset, 0);
    InsertObject(table, kInsertLastAttached, header);
    return table;
  }
  int16_t count = 0;
  ReadNodeField(table, kFontTableCountOffset, &count);
  // Only the entries that the node really holds.
  const long room = (GetNodeSize(table) - kFontTableEntriesOffset) / kFontTableEntrySize;
  const long entries = std::clamp<long>(count, 0, std::max<long>(room, 0));
  for (long i = 0; i < entries; ++i)
    WriteNodeField<uint8_t>(table, kFontTableEntriesOffset + i * kFontTableEntrySize + 260, 0);
  return table;
}

bool WriterVersionIs(const int16_t version[3], const char* text) {
  char written[40];
  std::snprintf(written, sizeof written, "%d.%d.%d", version[0], version[1], version[2]);
  return TXString(written).CompareNoCase(text) == 0;
}

TXString BuildRepairReport(const std::vector<TRepairEntry>& entries,
                           const std::function<TXString(int code, bool plural)>& describe,
                           const TXString& heading, const TXString& more) {
  TXString text(heading);
  const size_t shown = std::min<size_t>(entries.size(), 3);
  for (size_t i = 0; i < shown; ++i) {
    text += "\r    ";
    text.AppendInteger(entries[i].fCount);
    text += " ";
    text += describe(entries[i].fCode, entries[i].fCount > 1);
  }
  if (entries.size() > 3) {
    text += "\r    ";
    text += more;
  }
  return text;
}

void ReplaceCriteriaTerm(TXString& text, const char* key, const char* oldName, const char* newName) {
  if (TXString(oldName).CompareNoCase(newName) == 0) return;
  TXString from = TXString("(") + key + "=" + oldName + ")";
  TXString to = TXString("(") + key + "=" + newName + ")";
  // Replacing can form the old term anew from its neighbours: repeat while
  // it occurs, a bounded number of times.
  for (int round = 0; round < 64 && text.Find(0, from.fText, true) >= 0; ++round)
    text.ReplaceAll(from.fText, to.fText, true);
}

void TranslateCommandKeywords(ObjectHandle command) {
  TAllGetSteps& steps = AllGetSteps();
  int16_t length = 0;
  if (!ReadNodeField(command, kCommandLengthOffset, &length) || length < 1) return;
  // A length past the node is damage: the command stays as it is.
  if (GetNodeSize(command) < kCommandTextOffset + length) return;
  TXString text(reinterpret_cast<const char*>(NodeOf(command)) + kCommandTextOffset, size_t(length));
  if (text.GetLength() != unsigned(length) || text.Find(0, "\r") >= 0) return;
  bool listed = false;
  for (const TXString& prefix : steps.commandPrefixes())
    if (!prefix.IsEmpty() && text.GetLength() >= prefix.GetLength() &&
        std::memcmp(text.fText, prefix.fText, prefix.GetLength()) == 0) {
      listed = true;
      break;
    }
  if (!listed) return;
  for (int j = 0; j < 128; ++j) {
    TXString english, localized;
    int kind = 0;
    if (steps.criteriaKeyword(j, english, localized, kind) && kind == kObjectTypeKeywordKind && !english.IsEmpty())
      ReplaceCriteriaTerm(text, "T", localized.fText, english.fText);
  }
  for (int index : {kKeywordTrue, kKeywordFalse}) {
    TXString english, localized;
    int kind = 0;
    if (steps.criteriaKeyword(index, english, localized, kind))
      ReplaceCriteriaTerm(text, "SEL", localized.fText, english.fText);
  }
  text += '\r';
  if (text.GetLength() > 32767) return;
  const long size = kCommandTextOffset + long(text.GetLength());
  if (!ResizeLockedHandle(command, size)) return;
  WriteNodeField<int16_t>(command, kCommandLengthOffset, int16_t(text.GetLength()));
  std::memcpy(reinterpret_cast<char*>(NodeOf(command)) + kCommandTextOffset, text.fText, text.GetLength());
}

void TranslateCommandPaletteKeywords(ObjectHandle header, int formatValue) {
  if (!AllGetSteps().usesLocalizedCriteriaKeywords() || formatValue > kFormatValue111) return;
  ObjectHandle aux57 = nullptr;
  if (!FindObjectOfTypeInList(GetNodeAuxList(header), &aux57, kDocAuxNode57) || !aux57) return;
  for (ObjectHandle palette = GetNodeFirstChild(aux57); palette; palette = GetNodeNext(palette)) {
    if (GetNodeType(palette) != kCommandPaletteNode || !HasChildList(palette)) continue;
    for (ObjectHandle command = GetNodeFirstChild(palette); command; command = GetNodeNext(command))
      if (GetNodeType(command) == kCommandNode) TranslateCommandKeywords(command);
  }
}

void BuildDashStyleRecord(uint8_t out[kDashStyleRecordSize], const std::vector<double>& lengths, bool scaleThickness,
                          const char* name) {
  std::memset(out, 0, kDashStyleRecordSize);
  const size_t n = std::min<size_t>(lengths.size(), 10);
  out[0] = scaleThickness ? 1 : 0;
  out[1] = uint8_t(n);
  double ends[10] = {};
  double total = 0.0;
  for (size_t i = 0; i < n; ++i) {
    total += lengths[i] > 0.0 ? lengths[i] : 0.005;
    ends[i] = total;
  }
  for (size_t i = n; i < 10; ++i) ends[i] = n ? ends[n - 1] : 0.0;
  const double patternLength = n ? ends[n - 1] : 0.0;
  std::memcpy(out + 2, &patternLength, sizeof patternLength);
  std::memcpy(out + 10, ends, sizeof ends);
  const size_t nameLength = name ? std::min<size_t>(std::strlen(name), 63) : 0;
  out[260] = uint8_t(nameLength);
  if (nameLength) std::memcpy(out + 261, name, nameLength);
}

void SetCurrentDashStyles(ObjectHandle header) {
  if (!header) {
    gCurrentDashStyles = gDefaultDashStyles;
    return;
  }
  uint32_t id = 0;
  ReadNodeField(header, kHeaderDashStylesOffset, &id);
  gCurrentDashStyles = id ? HandleFromId(id) : nullptr;
}

ObjectHandle EnsureDashStyleList(ObjectHandle header) {
  if (!NodeOf(header)) return nullptr;
  ObjectHandle list = nullptr;
  if (!FindObjectOfTypeInList(GetNodeAuxList(header), &list, kDashStyleListNode)) list = nullptr;
  WriteNodeField(header, kHeaderDashStylesOffset, list ? HandleToId(list) : uint32_t(0));
  return list;
}

ObjectHandle EnsureReferenceList(ObjectHandle header) {
  if (!NodeOf(header)) return nullptr;
  ObjectHandle list = nullptr;
  if (!FindObjectOfTypeInList(GetNodeAuxList(header), &list, kBlockListNode)) list = nullptr;
  if (!list) {
    constexpr long kEmptyReferenceListSize = 52;
    constexpr long kReferenceListWord42 = 42;
    NewObjectNode(kEmptyReferenceListSize, kBlockListNode, false, &list);
    if (list) {
      WriteNodeField(list, kReferenceListWord42, int16_t(15));
      InsertObject(list, kInsertLastAttached, header);
    }
  }
  WriteNodeField(header, kHeaderReferenceListOffset, list ? HandleToId(list) : uint32_t(0));
  return list;
}

void CheckNameTableEntries() {
  for (int32_t i = 1; i <= GetNameTableCount();) {
    PStr63 name;
    int32_t refNumber = 0;
    if (!GetNameTableEntry(i, name, &refNumber)) break;
    const int32_t before = GetNameTableCount();
    if (refNumber < 1 || refNumber > GetRefTableCount()) {
      RemoveNameAt(i);
    } else if (!RefNumberToHandle(refNumber)) {
      RemoveObjectName(refNumber);
    } else {
      ++i;
      continue;
    }
    // An entry that could not be removed is passed over, so the check ends.
    if (GetNameTableCount() >= before) ++i;
  }
}

int16_t AvailableRenderMode(int16_t mode) {
  TAllGetSteps& steps = AllGetSteps();
  if (steps.isRenderEngineMode(mode) && !steps.renderSwitch1()) mode = 11;
  if (mode == 11 && !steps.renderSwitch2()) mode = 0;
  return mode;
}

void PostTranslation(ObjectHandle header, int formatValue, int writerMaintenance) {
  // The passes of every format: classes, fills, colour maps, record formats,
  // and the rebuilding of older parametric formats and symbols.
  if (formatValue <= kFormatValue88) PostTranslateClassIndexTables(header, int16_t(formatValue));
  // Records that needed the whole document: views, records, the header.
  FixUpDocumentAfterRead(header, formatValue);
  // Documents of format 153 and below keep layer names in the layers: the
  // layers' name-table entries go. Then name-table entries whose reference
  // number is out of range are removed, and names of numbers without an
  // object are taken back; after a removal the same index is checked again.
  if (formatValue <= kFormatValue153) {
    for (ObjectHandle layer = GetNodeFirstChild(header); layer; layer = GetNodeNext(layer)) EmptyLayerName(layer);
    CheckNameTableEntries();
  }
  // Referenced resource names of format 146 are converted once per document:
  // byte 2065 records that it ran and is stored with the document.
  if (formatValue == kFormatValue146) {
    uint8_t converted = 0;
    ReadNodeField(header, 2065, &converted);
    if (!converted) WriteNodeField<uint8_t>(header, 2065, 1);
  }
  (void)writerMaintenance;
}

bool TDFileGet_AllGet(TOpenFileRecord& record, uint8_t* damaged, bool interactive) {
  TAllGetSteps& steps = AllGetSteps();
  const int format = record.fFormatValue;
  // 1. Read the file.
  Step("Begin", 5);
  ClearReadConversionTables();
  gDocumentReadInProgress = 1;
  gSolidConversionNotice = 0;
  // Files written before file headers hold their records high byte first.
  if (!FormatHasFileHeader(format)) gSwapOnRead = 1;
  uint8_t damagedByte = 0;
  const bool read = steps.readEntireFile(record, &damagedByte);
  if (damaged) *damaged = damagedByte;
  Step("After ReadEntireFile", 5);
  if (!read) {
    gFileProgramVersion[0] = gFileProgramVersion[1] = gFileProgramVersion[2] = 0;
    gDocumentReadInProgress = 0;
    ClearReadConversionTables();
    DisposeConvertedPrintNode();
    Step("TDFileGet_AllGet FAILED!");
    return false;
  }
  const int16_t writer[3] = {gFileProgramVersion[0], gFileProgramVersion[1], gFileProgramVersion[2]};
  ObjectHandle header = CurrentHeader();
  // 2. The font table and the view.
  EnsureFontTable(header);
  SetZoomFromHeader(header);
  Step("After SetNewView");
  // 3. Post-translation.
  PostTranslation(header, format, writer[2]);
  Step("After PostTranslation", 5);
  // 4. Fonts.
  steps.cleanUpFonts(header, interactive, format < kFormatValue88);
  Step("After CleanUpFontLookUpTable");
  // 5. Texts of older files.
  if (format < kFormatValue140) steps.widenTexts(header);
  Step("After PostPostTranslateTextObj");
  // 6. Consistency check.
  const int verified = steps.verifyDrawing(header, format);
  Step("After VerifyDrawingAfterFileRead");
  // 7, 8. Plug-in, wall and solid passes.
  steps.generateSolidData(writer[0], 1);
  steps.highLevelPostTranslate(header, format, writer[0]);
  Step("After DoHighLevelObjectPostTranslate");
  if (format == kFormatValue162 && writer[1] == 0 && writer[2] == 0) steps.wallFeatureSpecialResets(header);
  Step("After DoWallFeatureSpecialResets");
  // 10. Repair report.
  std::vector<TRepairEntry>& repairs = RepairList();
  if (gRepairReportLevel > 0 && verified == 2 && !repairs.empty() && !gBatchRunActive) {
    auto describe = [](int code, bool) {
      TXString d;
      if (code > 0) {
        d = "item ";
        d.AppendInteger(code);
      } else {
        d = "objects of type ";
        d.AppendInteger(~code);
      }
      return d;
    };
    steps.showRepairReport(BuildRepairReport(repairs, describe, "Objects were repaired:", "and more"));
  }
  repairs.clear();
  Step("After Door PIO Resets");
  // 11. The active layer.
  SetInitialActiveLayer(header);
  Step("After ResetActiveLayer");
  // 12. References.
  if (!gBatchRunActive) {
    Step("Updating Subscriptions");
    ObjectHandle kept = gCurrentDashStyles;
    if (gCurrentDrawing && !gCurrentDashStyles) SetCurrentDashStyles(header);
    uint32_t listId = 0;
    int16_t entries = 0;
    if (ReadNodeField(header, kHeaderReferenceListOffset, &listId) && listId &&
        ReadNodeField(HandleFromId(listId), kReferenceListCountOffset, &entries) && entries > 0)
      steps.updateSubscriptions(header, interactive);
    Step("After Updating Subscriptions");
    gCurrentDashStyles = kept;
  }
  // 13. Render modes of the layers.
  for (ObjectHandle layer = GetNodeFirstChild(header); layer; layer = GetNodeNext(layer)) {
    if (GetNodeType(layer) != kLayerNode) continue;
    int16_t mode = 0;
    if (ReadNodeField(layer, kLayerRenderModeOffset, &mode))
      WriteNodeField(layer, kLayerRenderModeOffset, AvailableRenderMode(mode));
  }
  Step("After Set Render Modes");
  SetZoomFromHeader(header);
  Step("After document globals setup");
  // 15. Text layout.
  steps.relayoutText(header, format);
  Step("After rewrapping document text");
  // 16, 17. Bounds.
  uint8_t solidTest = 0;
  ReadNodeField(header, kHeaderSolidTestOffset, &solidTest);
  bool slow = false;
  if (solidTest) ForEachObjectBelow(header, [&slow](ObjectHandle object) { slow = slow || IsSolidObject(object); });
  Step("After checking for slow backup");
  steps.setUpBounds(header, slow, format < kFormatValue153);
  Step("After document bounds setup");
  TranslateCommandPaletteKeywords(header, format);
  Step("After command palette localization translation");
  // 19, 20. Walls.
  steps.resetWalls(header);
  Step("After CallResetWall");
  if (WriterVersionIs(writer, "12.0.0")) steps.resolveWallStyleTextures(header);
  Step("After ResolveWallStyleDefaultTextures (global wall reset)");
  // 21. Constraints.
  steps.checkConstraints(header, format);
  Step("After CheckAndRepairOrDeleteBadConstraints ");
  // 22, 23. Plants, stairs, worksheets.
  gPostTranslationActive = 1;
  steps.translatePlantsAndStairs(header, format);
  gPostTranslationActive = 0;
  Step("After Plant Translation");
  steps.updateWorksheets(header, format);
  Step("After Updating Spreadsheets");
  // 24. Dash styles.
  SetCurrentDashStyles(header);
  Step("After TransferDashPats");
  // 26, 27. Previews.
  if (!gHiddenDocumentMode) steps.makeResourcePreviews(header);
  Step("After Resource Preview Image generation");
  // 28. Heights of older objects.
  if (format < kFormatValue153) steps.adjustZHeights(header, format);
  Step("After Object Z Height Adjustment");
  // 30, 31. Viewports and solids.
  steps.setViewportFlags(writer[0], writer[1], writer[2]);
  Step("After SetViewportFlags");
  steps.generateSolidData(writer[0], 0);
  Step("After GenerateParasolidData");
  // 32. Done. The converters' tables served the passes above only.
  ClearReadConversionTables();
  DisposeConvertedPrintNode();
  gFileProgramVersion[0] = gFileProgramVersion[1] = gFileProgramVersion[2] = 0;
  gDocumentReadInProgress = 0;
  Step("After TraverseAndCheckEveryObject");
  Step("TDFileGet_AllGet Succeeded!");
  return true;
}
