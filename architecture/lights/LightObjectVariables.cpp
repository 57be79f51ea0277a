#include "architecture/lights/LightObjectVariables.h"

#include "architecture/lights/LightData.h"
#include "architecture/lights/LightMaths.h"
#include "model/objects/LightNode.h"

#include <cstring>

namespace {

template <class T>
T Take(const void* value) {
  T v;
  std::memcpy(&v, value, sizeof v);
  return v;
}

template <class T>
bool Put(void* value, const T& v) {
  std::memcpy(value, &v, sizeof v);
  return true;
}

template <class Change>
bool Edit(ObjectHandle light, Change change) {
  LightNodeRecord r;
  if (!LoadLightNode(light, r)) return false;
  change(r);
  return StoreLightNode(light, r);
}

}  // namespace

bool SetLightObjectVariable(ObjectHandle light, int16_t selector, const void* value, bool extraFlag) {
  if (!value || !IsLightObject(light) || GetNodeSize(light) < kLightNodeSize) return false;
  switch (selector) {
    case 50:
      return Edit(light, [&](LightNodeRecord& r) { r.fIsOn = Take<uint8_t>(value); });
    case 51:
      return Edit(light, [&](LightNodeRecord& r) { r.fBrightness = Take<double>(value); });
    case 52: {
      uint16_t rgb[3];
      std::memcpy(rgb, value, sizeof rgb);
      return SetLightColor(light, rgb, true);
    }
    case 53:
      return Edit(light, [&](LightNodeRecord& r) { r.fCastShadows = Take<uint8_t>(value); });
    case 54: {
      WorldPt3 p = Take<WorldPt3>(value);
      if (extraFlag && LightServices().objectLayerElevation) p.z += LightServices().objectLayerElevation(light);
      return Edit(light, [&](LightNodeRecord& r) {
        r.fLocation[0] = p.x;
        r.fLocation[1] = p.y;
        r.fLocation[2] = p.z;
      });
    }
    case 55:
      return ChangeLightKind(light, Take<int16_t>(value));
    case 56:
      return SetLightDirectionVector(light, Take<WorldPt3>(value));
    case 57:
    case 58: {
      LightDirectionAngles angles;
      angles.Init(GetLightDirectionVector(light));
      if (selector == 57)
        angles.SetHorizontalAngle(Take<double>(value));
      else
        angles.SetVerticalAngle(Take<double>(value));
      return SetLightDirectionVector(light, angles.direction);
    }
    case 59:
      SetLightDistanceFalloff(light, Take<int16_t>(value));
      return true;
    case 60:
      SetSpotAngularFalloff(light, Take<int16_t>(value));
      return true;
    case 61:
      return SetSpotSpread(light, Take<double>(value));
    case 62:
      return SetSpotBeam(light, Take<double>(value));
    case 63:
      return SetLightBackgroundLink(light, Take<uint8_t>(value));
    case 64:
      return Edit(light, [&](LightNodeRecord& r) {
        if (Take<uint8_t>(value))
          r.fLightFlags |= kLightSecondShadowKind;
        else
          r.fLightFlags &= uint16_t(~kLightSecondShadowKind);
      });
    default:
      return false;
  }
}

bool GetLightObjectVariable(ObjectHandle light, int16_t selector, void* value) {
  LightNodeRecord r;
  if (!value || !LoadLightNode(light, r)) return false;
  switch (selector) {
    case 50: return Put<uint8_t>(value, r.fIsOn);
    case 51: return Put<double>(value, r.fBrightness);
    case 52: {
      uint16_t rgb[3];
      GetLightColorRGB16(light, rgb);
      std::memcpy(value, rgb, sizeof rgb);
      return true;
    }
    case 53: return Put<uint8_t>(value, r.fCastShadows);
    case 54: return Put(value, WorldPt3(r.fLocation[0], r.fLocation[1], r.fLocation[2]));
    case 55: return Put<int16_t>(value, r.fKind);
    case 56: return Put(value, GetLightDirectionVector(light));
    case 57:
    case 58: {
      LightDirectionAngles angles;
      angles.Init(GetLightDirectionVector(light));
      return Put<double>(value, selector == 57 ? angles.GetHorizontalAngle() : angles.GetVerticalAngle());
    }
    case 59: return Put<int16_t>(value, GetLightDistanceFalloff(light));
    case 60: return Put<int16_t>(value, GetSpotAngularFalloff(light));
    case 61: return Put<double>(value, GetSpotSpread(light));
    case 62: return Put<double>(value, GetSpotBeam(light));
    case 63: return Put<uint8_t>(value, r.fBackgroundLink);
    case 64: return Put<uint8_t>(value, (r.fLightFlags & kLightSecondShadowKind) ? 1 : 0);
    default: return false;
  }
}
