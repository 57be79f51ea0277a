#include "model/filing/convert/FillResourceConverters.h"

#include "foundation/memory/ByteAccess.h"
#include "model/filing/convert/ConverterSteps.h"
#include "foundation/progress/WaitCursor.h"
#include "model/filing/convert/HeaderConversion.h"
#include "model/objects/ObjectLists.h"

#include <cstring>

TFillResourceHooks& FillResourceHooks() {
  static TFillResourceHooks hooks;
  return hooks;
}

namespace {

constexpr int kImageType = 119;
constexpr int kFillSpaceType = 121;
constexpr long kCachedImageAt = 44;
constexpr OSType kPngCodec = FourCharCode("png ");
constexpr int kTextureBitmapType = 93;

// The fixed part of each type in layout 140; layout 146 adds 8 bytes.
long FixedSize140(int type) { return type == kImageType ? 96 : type == kFillSpaceType ? 88 : 38; }

}  // namespace

int16_t ConvertFillResourceNode(int16_t fileVersion, uint8_t swap, ObjectHandle* record, uint8_t* /*discard*/) {
  ObjectHandle r = *record;
  const int type = GetNodeType(r) >= 0 ? GetNodeType(r) : RecordBytes(r)[13];
  const long fixed = FixedSize140(type);
  if (fileVersion >= 46 && fileVersion <= 140) {
    if (RecordSize(r) < fixed) return kConvertDamaged;
    if (const int16_t err = SwapRecordLayoutOnce(swap, r, type, 140)) return err;
    // A fill space has its 56 bytes of body; the others move whole.
    const bool moved = type == kFillSpaceType ? ResizeRecordZeroed(r, 96) : InsertRecordBytes(r, 32, 8);
    if (!moved) return kConvertNoMemory;
    if (type == kFillSpaceType) std::memmove(RecordBytes(r) + 40, RecordBytes(r) + 32, 56);
    if (const int16_t err = ConvertBaseHeader(140, 0, r)) return err;
  }
  if (RecordSize(r) < fixed + 8) return kConvertDamaged;
  if (fileVersion >= 46 && fileVersion <= 147) {
    if (const int16_t err = SwapRecordLayoutOnce(swap, r, type, 162, true)) return err;
    if (const int16_t err = ConvertBaseHeader(147, 0, r)) return err;
  }
  if (type == kImageType) StoreAt<int32_t>(RecordBytes(r), kCachedImageAt, 0);
  if (const int16_t err = SwapRecordLayoutOnce(swap, r, type, 162, true)) return err;
  if (type == kImageType && FillResourceHooks().applyImageCompression)
    FillResourceHooks().applyImageCompression(r, kPngCodec, 0, 512, 4, 0);
  return 0;
}

void ConvertBitmapOfImageRecord(ObjectHandle object) {
  if (!object || GetNodeType(object) != kBitmapNode) return;
  uint16_t link = 0;
  if (!ReadNodeField(object, 30, &link) || !(link & kLinkInAuxList)) return;
  ObjectHandle owner = GetNodeOwner(object);
  if (!owner || GetNodeType(owner) != kTextureBitmapType) return;
  const TFillResourceHooks& hooks = FillResourceHooks();
  ObjectHandle image = hooks.attachImageFromBitmap ? hooks.attachImageFromBitmap(owner, object) : nullptr;
  // Without its image the bitmap is the only copy of the pixels: it stays.
  if (!image) return;
  if (hooks.applyImageCompression) hooks.applyImageCompression(image, kPngCodec, 0, 1024, 0, 0);
  DeleteObjectRef(object);
  SpinWaitCursor();
}
