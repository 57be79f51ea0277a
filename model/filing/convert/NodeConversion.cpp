#include "model/filing/convert/NodeConversion.h"

#include "foundation/memory/ByteAccess.h"
#include "host/toolbox/MemoryManager.h"
#include "model/filing/convert/AttachedRecordConverters.h"
#include "model/filing/NodeSwapping.h"
#include "model/filing/convert/BoxConverters.h"
#include "model/filing/convert/CellTableConverter.h"
#include "model/filing/convert/ClassConverters.h"
#include "model/filing/convert/CompositeSurfaceConverter.h"
#include "model/filing/convert/ConverterSteps.h"
#include "model/filing/convert/DocumentTableConverters.h"
#include "model/filing/convert/ExtrudeConverters.h"
#include "model/filing/convert/FillResourceConverters.h"
#include "model/filing/convert/GeometryConverters.h"
#include "model/filing/convert/GroupConverter.h"
#include "model/filing/convert/HeaderConversion.h"
#include "model/filing/convert/LayerConverter.h"
#include "model/filing/convert/ListResourceConverters.h"
#include "model/filing/convert/Poly3DConverters.h"
#include "model/filing/convert/RoofConverters.h"
#include "model/filing/convert/RoofCsgNurbsConverters.h"
#include "model/filing/convert/RoundWallConverter.h"
#include "model/filing/convert/SlabDimensionConverters.h"
#include "model/filing/convert/SmallNodeConverters.h"
#include "model/filing/convert/SolidConverters.h"
#include "model/filing/convert/SubRecordSwaps.h"
#include "model/filing/convert/SwapLayouts.h"
#include "model/filing/convert/PlacedObjectConverters.h"
#include "model/filing/convert/PointImageConverters.h"
#include "model/filing/convert/PrintAndMappingConverters.h"
#include "model/filing/convert/SymbolConverters.h"
#include "model/filing/convert/TextConverter.h"
#include "model/filing/convert/ViewConverters.h"
#include "model/filing/convert/WallConverter.h"
#include "model/filing/convert/WallDataConverter.h"
#include "model/filing/convert/WorksheetDefinitionConverter.h"
#include "model/filing/format/NativeFormat.h"
#include "model/handlers/GraphicObjectHandler.h"

#include <array>
#include <cstring>

uint8_t gSwapOnRead = 0;

namespace {

constexpr uint16_t kLinkConversionBit = 0x8000;

std::array<TNodeConverter, 256>& Converters() {
  static std::array<TNodeConverter, 256> table{};
  return table;
}

// The handler types of the version gate: current files go through their
// graphic object handler, older ones through the type's converter.
bool IsHandlerGateType(int code) {
  switch (code) {
    case 82: case 83: case 84: case 85: case 86: case 87: case 89: case 95: case 111: case 113: case 114:
      return true;
    default:
      return false;
  }
}

bool IsConverterType(int code) {
  switch (code) {
    case 0: case 2: case 3: case 4: case 5: case 6: case 8: case 9: case 10: case 11: case 13: case 14: case 15:
    case 16: case 17: case 18: case 21: case 22: case 24: case 25: case 29: case 30: case 31: case 33: case 34:
    case 35: case 38: case 39: case 40: case 41: case 42: case 43: case 44: case 45: case 47: case 48: case 49:
    case 51: case 55: case 56: case 58: case 59: case 60: case 61: case 62: case 63: case 65: case 66: case 68:
    case 69: case 71: case 74: case 75: case 76: case 77: case 79: case 80: case 81: case 88: case 90: case 91:
    case 93: case 94: case 97: case 107: case 108: case 109: case 110: case 112: case 115: case 116: case 117:
    case 119: case 120: case 121: case 122: case 123: case 124: case 125: case 126: case 127: case 128:
      return true;
    default:
      return false;
  }
}

}  // namespace

int16_t ConvertThroughHandler(int16_t version, uint8_t swap, ObjectHandle* record) {
  if (swap) SwapCurrentGraphicRecord(*record);
  TGraphicObjectHandler* handler = CreateGraphicObjectHandler(*record);
  if (!handler) return MemError() == memFullErr ? kConvertNoMemory : 0;
  const int16_t result = handler->ConvertFromVersion(version, 0);
  delete handler;
  return result;
}

bool ResizeRecord(ObjectHandle record, long size) {
  const int8_t state = HGetState(record);
  HUnlock(record);
  SetHandleSize(record, size);
  const bool ok = MemError() == noErr && GetHandleSize(record) == size;
  HSetState(record, state);
  return ok;
}

void ClearReadConversionTables() {
  ClearWallConversionTable();
  ClearClassIndexTable();
}

int16_t SplitTrailingData(ObjectHandle* record, long count, Handle* block) {
  *block = nullptr;
  const long rounded = (count + 1) & ~1L;
  if (count <= 0 || rounded <= 0) return 0;
  const long size = GetNodeSize(*record);
  if (size - rounded < kNodeHeaderSize) return paramErr;
  Handle data = NewHandle(count);
  if (data) std::memcpy(*data, **record + (size - rounded), size_t(count));
  if (!ResizeRecord(*record, size - rounded)) {
    if (data) DisposeHandle(data);
    return memFullErr;
  }
  if (!data) return memFullErr;
  *block = data;
  return 0;
}

void SetNodeConverter(int typeCode, TNodeConverter converter) {
  if (typeCode < 0 || typeCode > 255) return;
  Converters()[size_t(typeCode)] = converter;
}

TNodeConverter BuiltInNodeConverter(int typeCode) {
  switch (typeCode) {
    case 2: return ConvertLineNode;
    case 3: case 4: return ConvertBoxNode;
    case 5: case 8: return ConvertPolygonNode;
    case 6: return ConvertArcNode;
    case 9: return ConvertLocus3DNode;
    case 10: return ConvertTextNode;
    case 11: return ConvertGroupNode;
    case 13: return ConvertRoundBoxNode;
    case 14: return ConvertBitmapNode;
    case 15: return ConvertSymbolNode;
    case 16: return ConvertSymbolDefinitionNode;
    case 18: return ConvertWorksheetDefinitionNode;
    case 21: return ConvertPolylineNode;
    case 22: return ConvertPictureNode;
    case 24: case 38: return ConvertExtrudeNode;
    case 25: return Convert3DPolygonNode;
    case 29: return ConvertLayerLinkNode;
    case 30: return ConvertDashStyleList;
    case 31: return ConvertLayerNode;
    case 33: return ConvertReferenceTableNode;
    case 34: return ConvertSweepNode;
    case 35: return ConvertClassIndexTable;
    case 39: return ConvertDimensionStandardList;
    case 40: return ConvertMeshNode;
    case 41: return ConvertIndexList41Node;
    case 43: return ConvertSavedViewNode;
    case 44: return ConvertLayerAttachmentNode;
    case 47: return ConvertRecordFormatNode;
    case 51: return ConvertType51Node;
    case 55: return ConvertNameTableNode;
    case 60: return ConvertCellTableNode;
    case 56: return ConvertWorksheetNode;
    case 63: return ConvertDimensionNode;
    case 65: return ConvertType65Node;
    case 66: return ConvertHatchNode;
    case 68: return ConvertWall;
    case 69: return ConvertWallComponentList;
    case 71: return ConvertSlabNode;
    case 76: return ConvertTagNode;
    case 81: return ConvertLightNode;
    case 83: return ConvertRoofNode;
    case 84: return ConvertCSGSolidNode;
    case 82: return ConvertRoofEdgeNode;
    case 85: return ConvertBoundaryRepNode;
    case 86: return ConvertPluginObjectNode;
    case 87: return ConvertRoofElementNode;
    case 88: return ConvertBlockTableNode;
    case 89: return ConvertRoundWall;
    case 91: return ConvertMappingNode;
    case 94: return ConvertClassNode;
    case 95: return ConvertSolidNode;
    case 107: case 127: return ConvertWallData;
    case 111: return ConvertNurbsCurveNode;
    case 112: return ConvertPrintRecordNode;
    case 113: return ConvertNurbsSurfaceNode;
    case 114: return ConvertCompositeSurface;
    case 116: return ConvertWallPolylineNode;
    case 119: case 120: case 121: return ConvertFillResourceNode;
    case 122: return ConvertViewportNode;
    default: return SmallNodeConverter(typeCode);
  }
}

TNodeConverter GetNodeConverter(int typeCode) {
  if (typeCode < 0 || typeCode > 255) return nullptr;
  if (TNodeConverter installed = Converters()[size_t(typeCode)]) return installed;
  return BuiltInNodeConverter(typeCode);
}

TNodeConversionKind NodeConversionKind(int typeCode) {
  switch (typeCode) {
    case 54: case 57: case 78: case 92: case 118: return TNodeConversionKind::kHeaderOnly;
    case 64: return TNodeConversionKind::kObsolete;
    default: break;
  }
  if (IsHandlerGateType(typeCode)) return TNodeConversionKind::kHandlerGate;
  if (IsConverterType(typeCode)) return TNodeConversionKind::kConverter;
  return TNodeConversionKind::kUnchanged;
}

int16_t ConvertCurrentLayoutRecord(uint8_t swap, ObjectHandle* record) {
  const int type = GetNodeType(*record);
  if (type == kPictNode) {
    if (GetNodeSize(*record) < kPictureNodeSize) return paramErr;
    Handle block = nullptr;
    const long extra = GetNodeSize(*record) - kPictureNodeSize;
    if (extra > 0) {
      block = NewHandle(extra);
      if (!block) return memFullErr;
      std::memcpy(*block, **record + kPictureNodeSize, size_t(extra));
      if (!ResizeRecord(*record, kPictureNodeSize)) {
        DisposeHandle(block);
        return memFullErr;
      }
    }
    WriteNodeField(*record, kPictureDataOffset, block ? HandleToId(block) : uint32_t(0));
  }
  if (swap) SwapCurrentRecord(*record, 0);
  return 0;
}

int16_t ConvertNodeRecord(int formatValue, int type, ObjectHandle* record, bool* discard) {
  if (discard) *discard = false;
  // Records of old layouts may be shorter than today's header; the
  // conversion is what grows them.
  if (!record || !*record || !**record || GetHandleSize(*record) < 14) return paramErr;
  const int code = type & 0xFF;
  const int16_t version = int16_t(formatValue);
  const uint8_t swap = gSwapOnRead ? 1 : 0;
  const bool current = formatValue >= kCurrentFormatValue;
  uint8_t dropped = 0;
  int16_t result = 0;
  switch (NodeConversionKind(code)) {
    case TNodeConversionKind::kHeaderOnly:
      result = ConvertCommonNodeHeader(version, swap, *record);
      // A record the header steps left in an old layout (a type the layout
      // did not have, or a type word that is not one) is not linked as it is.
      if (result == 0 && GetHandleSize(*record) < kNodeChildListEnd) result = kConvertDamaged;
      break;
    case TNodeConversionKind::kObsolete:
      dropped = 1;
      break;
    case TNodeConversionKind::kUnchanged:
      // Records of the current layout are still brought into memory order.
      if (current) result = ConvertCurrentLayoutRecord(swap, record);
      break;
    case TNodeConversionKind::kHandlerGate:
      if (current) {
        result = ConvertThroughHandler(version, swap, record);
        break;
      }
      [[fallthrough]];
    case TNodeConversionKind::kConverter:
      if (TNodeConverter converter = GetNodeConverter(code))
        result = converter(version, swap, record, &dropped);
      else if (current)
        result = ConvertCurrentLayoutRecord(swap, record);
      else
        result = kConvertDamaged;  // an older layout nothing here can read
      break;
  }
  // A record still shorter than the common header after its conversion is
  // not one the object model can hold.
  if (result == 0 && !dropped && GetHandleSize(*record) < kNodeHeaderSize) result = kConvertDamaged;
  if (record && *record && **record) {
    uint16_t link = 0;
    if (ReadNodeField(*record, 30, &link)) WriteNodeField(*record, 30, uint16_t(link & ~kLinkConversionBit));
    if (result == 0 && code != 45 && code != 49 && code != 59 && code != 76) {
      const long size = GetHandleSize(*record);
      if ((size & 1) && ResizeRecord(*record, size + 1)) (**record)[size] = 0;  // a failure keeps the odd size
    }
  }
  if (dropped && discard) *discard = true;
  return result;
}
