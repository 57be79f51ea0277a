#include "architecture/lights/LightData.h"

#include "architecture/lights/LightMaths.h"
#include "foundation/records/TaggedData.h"
#include "foundation/records/TaggedDataAccess.h"
#include "foundation/strings/TXString.h"
#include "host/toolbox/MemoryManager.h"
#include "model/attributes/ByClassAttributes.h"
#include "model/bounds/BoundsCalculator.h"
#include "model/mesh/MeshServices.h"
#include "model/requests/RequestDispatcher.h"
#include "model/support/ObjectNames.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

constexpr OSType kLightVectorTag = FourCharCode("lfvs");
constexpr uint16_t kVectorLengthEntry = 1;
constexpr uint16_t kFillByClassBit = 0x40;

// The vectors of the packed record are copied in and out byte-wise: their
// doubles do not sit on 8-byte boundaries.
WorldPt3 Vec(const void* v) {
  double d[3];
  std::memcpy(d, v, sizeof d);
  return WorldPt3(d[0], d[1], d[2]);
}
void Put(void* v, const WorldPt3& p) {
  const double d[3] = {p.x, p.y, p.z};
  std::memcpy(v, d, sizeof d);
}

// Loads the light, lets the change edit it, stores it when the change says so.
template <class Change>
bool Edit(ObjectHandle light, Change change) {
  LightNodeRecord r;
  if (!LoadLightNode(light, r)) return false;
  if (!change(r)) return false;
  return StoreLightNode(light, r);
}

bool FillColorByClass(ObjectHandle light) {
  uint16_t byClass = 0;
  return ReadNodeField(light, 24, &byClass) && (byClass & kFillByClassBit) != 0;
}

void PostEdit() { gRequestDispatcher().PostRequest(RequestCodes::kEdit, 0); }
int16_t RenderMode() { return LightServices().renderMode ? LightServices().renderMode() : 0; }

}  // namespace

TLightServices& LightServices() {
  static TLightServices services;
  return services;
}

const char* LightKindName(int16_t kind) {
  static const char* const kNames[] = {"Directional Light", "Point Light", "Spot Light",
                                       "Custom Light",      "Area Light",  "Line Light"};
  return kind >= 0 && kind <= 5 ? kNames[kind] : "";
}

void InitLightSettings(LightSettings& s) { s = LightSettings{}; }
void InitLightRenderSettings(LightRenderSettings& s) { s = LightRenderSettings{}; }

void InitAreaEmitterRecord(EmitterRecord& r) { r = EmitterRecord{0, 1, 1, 2, 0, 0}; }

void InitLineEmitterRecord(EmitterRecord& r) {
  // Bytes 3 and 7 are not set for line lights.
  r.fShapeChoice = 0;
  r.fEmitterShown = 1;
  r.fUnitChoice = 2;
  r.fByte6 = 0;
}

void InitLightNodeFields(LightNodeRecord& r) {
  uint8_t keep[sizeof r.fHeader];
  std::memcpy(keep, r.fHeader, sizeof keep);
  std::memset(&r, 0, sizeof r);
  std::memcpy(r.fHeader, keep, sizeof keep);
  r.fIsOn = 1;
  r.fColor[0] = r.fColor[1] = r.fColor[2] = 1.0;
  r.fBrightness = 1.0;
  r.fEmitterValue = 1000.0;
  r.fTemperature = 3400.0;
  r.fKind = kDirectionalLight;
  Put(r.fDirection, DefaultLightDirection());
  InitSpotLightRecord(r.fSpot);
  InitAreaEmitterRecord(r.fArea);
  InitLineEmitterRecord(r.fLine);
  InitCustomOrientation(r.fCustom);
}

WorldPt3 GetLightDirectionVector(ObjectHandle light) {
  LightNodeRecord r;
  if (!LoadLightNode(light, r)) return WorldPt3(1, 0, 0);
  switch (r.fKind) {
    case kDirectionalLight: return Vec(r.fDirection);
    case kSpotLight: return Vec(r.fSpot.direction);
    case kCustomLight: return Vec(r.fCustom.fDirection);
    default: return WorldPt3(1, 0, 0);
  }
}

WorldPt3 GetCustomLightUp(ObjectHandle light) {
  LightNodeRecord r;
  if (!LoadLightNode(light, r) || r.fKind != kCustomLight) return WorldPt3(1, 0, 0);
  return Vec(r.fCustom.fUp);
}

bool SetLightDirectionVector(ObjectHandle light, const WorldPt3& v) {
  const WorldPt3 n = NormalizedOrSame(v);
  return Edit(light, [&](LightNodeRecord& r) {
    switch (r.fKind) {
      case kDirectionalLight: Put(r.fDirection, n); return true;
      case kSpotLight: Put(r.fSpot.direction, n); return true;
      case kCustomLight:
        Put(r.fCustom.fDirection, n);
        UpdateCustomUp(r.fCustom);
        return true;
      default: return false;
    }
  });
}

bool SetDirectionalLightDirection(ObjectHandle light, const WorldPt3& v) {
  return Edit(light, [&](LightNodeRecord& r) {
    if (r.fKind != kDirectionalLight) return false;
    Put(r.fDirection, NormalizedOrSame(v));
    return true;
  });
}

bool SetSpotLightRecord(ObjectHandle light, const SpotLightRecord& record) {
  return Edit(light, [&](LightNodeRecord& r) {
    if (r.fKind != kSpotLight) return false;
    r.fSpot = record;
    Put(r.fSpot.direction, NormalizedOrSame(Vec(record.direction)));
    return true;
  });
}

WorldPt3 GetSpotAimPoint(ObjectHandle light) {
  LightNodeRecord r;
  if (!LoadLightNode(light, r) || r.fKind != kSpotLight) return WorldPt3();
  return Vec(r.fLocation) + Vec(r.fSpot.direction) * r.fSpot.fAimDistance;
}

bool SetSpotAimPoint(ObjectHandle light, const WorldPt3& p) {
  return Edit(light, [&](LightNodeRecord& r) {
    if (r.fKind != kSpotLight) return false;
    const WorldPt3 location = Vec(r.fLocation);
    const WorldPt3 aim = location + Vec(r.fSpot.direction) * r.fSpot.fAimDistance;
    if (IsNearlyEqual(p, aim) || IsNearlyEqual(p, location)) return false;
    const WorldPt3 d = p - location;
    r.fSpot.fAimDistance = d.Length();
    Put(r.fSpot.direction, NormalizedOrSame(d));
    return true;
  });
}

void CopySpotLightRecord(SpotLightRecord& dest, const SpotLightRecord& source) {
  std::memcpy(dest.direction, source.direction, sizeof dest.direction);
  dest.fSpread = source.fSpread;
  dest.fBeam = source.fBeam;
  dest.fAngularFalloff = source.fAngularFalloff;
  dest.fDistanceFalloff = source.fDistanceFalloff;
  dest.fAimDistance = source.fAimDistance;
}

bool CopyLightNodeFields(LightNodeRecord& dest, ObjectHandle light) {
  LightNodeRecord r;
  if (!LoadLightNode(light, r)) return false;
  const uint8_t kept147 = dest.fByte147;
  dest = r;
  dest.fByte147 = kept147;
  return true;
}

bool SetSpotSpread(ObjectHandle light, double radians) {
  return Edit(light, [&](LightNodeRecord& r) {
    if (r.fKind != kSpotLight) return false;
    r.fSpot.fSpread = radians;
    return true;
  });
}

bool SetSpotBeam(ObjectHandle light, double radians) {
  return Edit(light, [&](LightNodeRecord& r) {
    if (r.fKind != kSpotLight) return false;
    r.fSpot.fBeam = radians;
    return true;
  });
}

double GetSpotSpread(ObjectHandle light) {
  LightNodeRecord r;
  return LoadLightNode(light, r) && r.fKind == kSpotLight ? r.fSpot.fSpread : 0;
}

double GetSpotBeam(ObjectHandle light) {
  LightNodeRecord r;
  return LoadLightNode(light, r) && r.fKind == kSpotLight ? r.fSpot.fBeam : 0;
}

bool SetPointLightFalloff(ObjectHandle light, int16_t value) {
  return Edit(light, [&](LightNodeRecord& r) {
    if (r.fKind != kPointLight) return false;
    r.fPointFalloff = value;
    return true;
  });
}

int16_t GetLightDistanceFalloff(ObjectHandle light) {
  LightNodeRecord r;
  if (!LoadLightNode(light, r)) return 0;
  if (r.fKind == kPointLight) return r.fPointFalloff;
  if (r.fKind == kSpotLight) return int16_t(r.fSpot.fDistanceFalloff);
  return 0;
}

int16_t SetLightDistanceFalloff(ObjectHandle light, int16_t value) {
  if (value >= 0 && value <= 2)
    Edit(light, [&](LightNodeRecord& r) {
      if (r.fKind == kPointLight) r.fPointFalloff = value;
      else if (r.fKind == kSpotLight) r.fSpot.fDistanceFalloff = uint16_t(value);
      else return false;
      return true;
    });
  return value;
}

int16_t GetSpotAngularFalloff(ObjectHandle light) {
  LightNodeRecord r;
  return LoadLightNode(light, r) && r.fKind == kSpotLight ? r.fSpot.fAngularFalloff : 0;
}

int16_t SetSpotAngularFalloff(ObjectHandle light, int16_t value) {
  if (value >= 0 && value <= 3)
    Edit(light, [&](LightNodeRecord& r) {
      if (r.fKind != kSpotLight) return false;
      r.fSpot.fAngularFalloff = value;
      return true;
    });
  return value;
}

bool GetAreaEmitter(ObjectHandle light, EmitterRecord& out) {
  LightNodeRecord r;
  if (!LoadLightNode(light, r) || r.fKind != kAreaLight) return false;
  out = r.fArea;
  return true;
}

bool GetLineEmitter(ObjectHandle light, EmitterRecord& out) {
  LightNodeRecord r;
  if (!LoadLightNode(light, r) || r.fKind != kLineLight) return false;
  out = r.fLine;
  return true;
}

bool SetAreaEmitter(ObjectHandle light, const EmitterRecord& record) {
  return Edit(light, [&](LightNodeRecord& r) {
    if (r.fKind != kAreaLight) return false;
    r.fArea = record;
    return true;
  });
}

bool SetLineEmitter(ObjectHandle light, const EmitterRecord& record) {
  return Edit(light, [&](LightNodeRecord& r) {
    if (r.fKind != kLineLight) return false;
    r.fLine = record;
    return true;
  });
}

bool SetLightColor(ObjectHandle light, const uint16_t rgb[3], bool refresh) {
  if (!IsLightObject(light) || GetNodeSize(light) < kLightNodeSize) return false;
  const TLightServices& s = LightServices();
  const int16_t index = s.rgbToColorIndex ? s.rgbToColorIndex(rgb[0], rgb[1], rgb[2]) : 0;
  WriteNodeField(light, 42, uint16_t(index));
  WriteNodeField(light, 44, uint16_t(index));
  SetNodeFillColorByClass(light, false);
  Edit(light, [&](LightNodeRecord& r) {
    for (int i = 0; i < 3; ++i) r.fColor[i] = rgb[i] / 65535.0;
    return true;
  });
  PostEdit();
  if (RenderMode() != 0 && refresh && s.refreshRulers) s.refreshRulers();
  return true;
}

bool SetLightColorIndex(ObjectHandle light, int16_t index) {
  if (!IsLightObject(light) || GetNodeSize(light) < kLightNodeSize) return false;
  const TLightServices& s = LightServices();
  if (!FillColorByClass(light)) {
    WriteNodeField(light, 42, uint16_t(index));
    WriteNodeField(light, 44, uint16_t(index));
  }
  uint16_t rgb[3] = {65535, 65535, 65535};
  if (s.colorIndexToColor) s.colorIndexToColor(index, rgb[0], rgb[1], rgb[2]);
  Edit(light, [&](LightNodeRecord& r) {
    for (int i = 0; i < 3; ++i) r.fColor[i] = rgb[i] / 65535.0;
    return true;
  });
  PostEdit();
  if (RenderMode() != 0) {
    if (s.refreshRulers) s.refreshRulers();
  } else if (s.invalidateLightArea) {
    s.invalidateLightArea(light);
  }
  return true;
}

bool GetLightColorRGB16(ObjectHandle light, uint16_t rgb[3]) {
  LightNodeRecord r;
  if (!LoadLightNode(light, r)) return false;
  for (int i = 0; i < 3; ++i) {
    const double v = r.fColor[i] * 65535;
    rgb[i] = std::isfinite(v) ? uint16_t(std::clamp(v, 0.0, 65535.0)) : 0;
  }
  return true;
}

void GetLightDefaultName(char out[64]) {
  TXString base;
  if (!base.SetFromStringList(502, 69)) base = "Light";
  TXString suffix;
  suffix.SetFromStringList(2103, 100);
  if (base.GetLength() > 63) base.Truncate(63);
  if (base.GetLength() + suffix.GetLength() > 63) suffix.Truncate(63 - base.GetLength());
  base += suffix;
  unsigned char pbase[256];
  base.CopyToStr255(pbase);
  PStr63 unique;
  MakeUniqueObjectName(unique, pbase);
  ConstStr255Param text = unique;
  const unsigned n = std::min<unsigned>(text[0], 63);
  std::memcpy(out, text + 1, n);
  out[n] = 0;
}

double GetLightVectorLength(ObjectHandle light) {
  if (!IsLightObject(light)) return 1.0;
  const void* block = GetTaggedDataEntry(light, kLightVectorTag, kVectorLengthEntry);
  if (!block) return 1.0;
  int16_t type = 0;
  int32_t count = 0;
  std::memcpy(&type, block, 2);
  std::memcpy(&count, static_cast<const char*>(block) + 2, 4);
  if (type != kTaggedDoubles || count < 1) return 1.0;
  double length = 1.0;
  std::memcpy(&length, static_cast<const char*>(block) + 6, 8);
  return length;
}

bool SetLightVectorLength(ObjectHandle light, double length) {
  if (!IsLightObject(light)) return false;
  void* value = NewTaggedValue(kTaggedDoubles, 1);
  if (!value) return false;
  std::memcpy(static_cast<char*>(value) + 6, &length, 8);
  bool ok = false;
  try {
    TaggedDataAccess access(light, kLightVectorTag, false);
    access.RemoveData(kVectorLengthEntry);
    ok = access.SetData(kVectorLengthEntry, value);
  } catch (const TKVException&) {
    ok = false;
  }
  std::free(value);
  return ok;
}

bool SetLightBackgroundLink(ObjectHandle light, uint8_t value) {
  if (!Edit(light, [&](LightNodeRecord& r) {
        r.fBackgroundLink = value;
        return true;
      }))
    return false;
  if (value == 1) {
    if (LightServices().ensureLayerLightBackground) LightServices().ensureLayerLightBackground();
    NotifyRenderPipeline(4, reinterpret_cast<intptr_t>(light));
  }
  return true;
}

bool ChangeLightKind(ObjectHandle light, int16_t kind) {
  LightNodeRecord r;
  if (!LoadLightNode(light, r) || kind < 0 || kind > 5) return false;
  // A custom light that becomes a directional, point or spot light drops
  // its photometric table.
  if (r.fKind == kCustomLight && kind <= kSpotLight && GetNodeSize(light) > kLightNodeSize) {
    if (!ResizeObjectNode(light, kLightNodeSize)) return false;
    const int32_t count = r.fCustomValueCount;
    r.fCustomValueCount = count > 1 ? 1 : count;
    StoreLightNode(light, r);
  }
  if (LightServices().setLightKind) {
    LightServices().setLightKind(light, kind);
    return true;
  }
  return Edit(light, [&](LightNodeRecord& n) {
    n.fKind = kind;
    return true;
  });
}
