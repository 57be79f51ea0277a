#include "model/attributes/AttributeServices.h"

#include "model/objects/ObjectModelHooks.h"

TAttributeHooks& AttributeHooks() {
  static TAttributeHooks hooks;
  return hooks;
}

bool gExtendedPaletteMode = false;

uint16_t GetBlackColorIndex() { return gExtendedPaletteMode ? 257 : 255; }
uint16_t GetWhiteColorIndex() { return gExtendedPaletteMode ? 256 : 0; }

ObjectHandle ResolveRefNumber(int32_t refNumber) {
  auto lookup = ObjectModelHooks().refNumberToHandle;
  if (refNumber == 0 || !lookup) return nullptr;
  return lookup(refNumber);
}

ObjectHandle ResolveClassRecord(int32_t classRef) {
  ObjectHandle h = ResolveRefNumber(classRef);
  if (GetNodeType(h) != kClassNode || GetNodeSize(h) < kClassRecordMinSize) return nullptr;
  return h;
}

bool ReadClassAttributes(ObjectHandle classRecord, TClassAttributes* out) {
  if (!out || GetNodeType(classRecord) != kClassNode) return false;
  TClassAttributes a;
  bool ok = ReadNodeField(classRecord, kClassOptionsOffset, &a.options) &&
            ReadNodeField(classRecord, kClassFillForeOffset, &a.fillFore) &&
            ReadNodeField(classRecord, kClassFillBackOffset, &a.fillBack) &&
            ReadNodeField(classRecord, kClassPenForeOffset, &a.penFore) &&
            ReadNodeField(classRecord, kClassPenBackOffset, &a.penBack) &&
            ReadNodeField(classRecord, kClassLineStyleOffset, &a.lineStyle) &&
            ReadNodeField(classRecord, kClassLineWeightOffset, &a.lineWeight) &&
            ReadNodeField(classRecord, kClassFillOffset, &a.fill) &&
            ReadNodeField(classRecord, kClassOpacityOffset, &a.opacity);
  if (ok) *out = a;
  return ok;
}

void InitClassOverrideRecord(TClassOverrideRecord* record) {
  if (!record) return;
  *record = TClassOverrideRecord{};
  for (TMarkerPart* part : {&record->startMarker, &record->endMarker}) {
    part->style = 0;
    part->size = 2048;
    part->angle = 15;
    part->visibility = 255;
  }
}
