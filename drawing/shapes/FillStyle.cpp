#include "drawing/shapes/FillStyle.h"

bool gFillsOffMode = false;

int FillKindOfResourceType(int nodeType) {
  switch (nodeType) {
    case kHatchResourceType: return kFillKindHatch;
    case kTileResourceType: return kFillKindTile;
    case kGradientResourceType: return kFillKindGradient;
    case kImageResourceType: return kFillKindImage;
    default: return kFillKindInvalid;
  }
}

int FillKindOfReference(int32_t fill, int resourceType) {
  if (gFillsOffMode) return kFillKindInvalid;
  if (fill == 0) return kFillKindNone;
  if (fill == 1 || fill == 2) return kFillKindSolid;
  if (fill >= 3 && fill <= 71) return kFillKindPattern;
  if (fill < 0) return FillKindOfResourceType(resourceType);
  return kFillKindInvalid;
}
