// The light node (type 81): a position, a kind, a colour and brightness and
// the kind-dependent aiming and emission data. The record is stored whole in
// native documents, so every offset below is part of the file format.
//
// A light node is 348 bytes while its photometric table holds at most one
// value, and 344 + 4 n bytes for n values (fCustomValueCount). The table's
// first value is the last field of the fixed part; the others follow it.
#pragma once

#include "model/objects/NodeRecord.h"

#include <cstddef>
#include <cstdint>

enum : int16_t {
  kDirectionalLight = 0,
  kPointLight = 1,
  kSpotLight = 2,
  kCustomLight = 3,
  kAreaLight = 4,
  kLineLight = 5,
};

constexpr long kLightNodeSize = 348;
// Bit 0x200 of the link word: the object sits in a light's attached list.
constexpr uint16_t kLinkInLightAuxList = 0x200;
// fLightFlags: the renderer is asked for the second shadow kind.
constexpr uint16_t kLightSecondShadowKind = 0x100;

#pragma pack(push, 2)

struct SpotLightRecord {
  double direction[3];  // 0   unit vector in which the spot points
  double fSpread;       // 24  spread angle, radians
  double fBeam;         // 32  beam angle, radians
  int16_t fAngularFalloff;    // 40  0..3
  uint16_t fDistanceFalloff;  // 42  0..2
  double fAimDistance;  // 44  distance from the location to the aim point
};

// The emitter data of area and line lights. Only fEmitterShown means
// something to the light code; the rest is copied as it is.
struct EmitterRecord {
  int16_t fShapeChoice;   // 0
  uint8_t fEmitterShown;  // 2   the emitting geometry is shown and rendered
  uint8_t fByte3;         // 3
  int16_t fUnitChoice;    // 4
  uint8_t fByte6;         // 6
  uint8_t fByte7;         // 7
};

// The custom light's orientation and the head of its photometric data; the
// last four bytes are the table's first value.
struct CustomLightRecord {
  double fDirection[3];   // 0
  double fUp[3];          // 24
  double fSpin;           // 48  degrees
  int16_t fValue56;       // 56  2 for a fresh record
  uint8_t fPhotometric[12];  // 58 the photometric header (kept as it is)
  int32_t fFirstValue;    // 70
};

struct LightNodeRecord {
  uint8_t fHeader[88];       // 0    the common node header, attributes and 2D bounds
  double fLocation[3];       // 88
  uint8_t fIsOn;             // 112
  uint8_t fCastShadows;      // 113
  double fColor[3];          // 114  red, green, blue in 0..1
  double fBrightness;        // 138  1.0 is 100 percent
  uint8_t fBackgroundLink;   // 146
  uint8_t fByte147;          // 147  not copied by CopyLightNodeFields
  uint8_t fRenderBrightnessMode;  // 148
  uint8_t fEmitterFromFile;  // 149
  uint8_t fUseTemperature;   // 150
  uint8_t fByte151;          // 151
  double fEmitterValue;      // 152
  double fTemperature;       // 160  kelvin
  int16_t fEmitterUnit;      // 168
  uint16_t fLightFlags;      // 170
  uint16_t fReserved172;     // 172
  int16_t fKind;             // 174
  double fDirection[3];      // 176  directional lights
  int16_t fPointFalloff;     // 200  0..2
  SpotLightRecord fSpot;     // 202
  EmitterRecord fArea;       // 254
  EmitterRecord fLine;       // 262
  int32_t fCustomValueCount; // 270  4-byte values of the photometric table
  CustomLightRecord fCustom; // 274
};

#pragma pack(pop)

static_assert(sizeof(SpotLightRecord) == 52);
static_assert(offsetof(SpotLightRecord, fSpread) == 24);
static_assert(offsetof(SpotLightRecord, fBeam) == 32);
static_assert(offsetof(SpotLightRecord, fAngularFalloff) == 40);
static_assert(offsetof(SpotLightRecord, fDistanceFalloff) == 42);
static_assert(offsetof(SpotLightRecord, fAimDistance) == 44);
static_assert(sizeof(EmitterRecord) == 8);
static_assert(offsetof(EmitterRecord, fEmitterShown) == 2);
static_assert(offsetof(EmitterRecord, fUnitChoice) == 4);
static_assert(sizeof(CustomLightRecord) == 74);
static_assert(offsetof(CustomLightRecord, fFirstValue) == 70);
static_assert(offsetof(LightNodeRecord, fLocation) == 88);
static_assert(offsetof(LightNodeRecord, fIsOn) == 112);
static_assert(offsetof(LightNodeRecord, fCastShadows) == 113);
static_assert(offsetof(LightNodeRecord, fColor) == 114);
static_assert(offsetof(LightNodeRecord, fBrightness) == 138);
static_assert(offsetof(LightNodeRecord, fBackgroundLink) == 146);
static_assert(offsetof(LightNodeRecord, fRenderBrightnessMode) == 148);
static_assert(offsetof(LightNodeRecord, fEmitterFromFile) == 149);
static_assert(offsetof(LightNodeRecord, fUseTemperature) == 150);
static_assert(offsetof(LightNodeRecord, fEmitterValue) == 152);
static_assert(offsetof(LightNodeRecord, fTemperature) == 160);
static_assert(offsetof(LightNodeRecord, fEmitterUnit) == 168);
static_assert(offsetof(LightNodeRecord, fLightFlags) == 170);
static_assert(offsetof(LightNodeRecord, fKind) == 174);
static_assert(offsetof(LightNodeRecord, fDirection) == 176);
static_assert(offsetof(LightNodeRecord, fPointFalloff) == 200);
static_assert(offsetof(LightNodeRecord, fSpot) == 202);
static_assert(offsetof(LightNodeRecord, fArea) == 254);
static_assert(offsetof(LightNodeRecord, fLine) == 262);
static_assert(offsetof(LightNodeRecord, fCustomValueCount) == 270);
static_assert(offsetof(LightNodeRecord, fCustom) == 274);
static_assert(sizeof(LightNodeRecord) == kLightNodeSize);

// True when the handle is a light node (type 81).
bool IsLightObject(ObjectHandle h);
// Copies the fixed part of a light node; false (out untouched) for a handle
// that is no light or a node shorter than the fixed part.
bool LoadLightNode(ObjectHandle h, LightNodeRecord& out);
// Writes the fixed part back (the header bytes 0 to 87 are left as they are);
// false when the handle is no light of full size.
bool StoreLightNode(ObjectHandle h, const LightNodeRecord& record);
// The kind (0 to 5); -1 for no light or a short node.
int GetLightNodeKind(ObjectHandle h);
// The number of photometric values the node really holds: its count when the
// node's size agrees with it (at most one value in 348 bytes, otherwise
// 344 + 4 n bytes), else -1 (a damaged node, whose table is never read).
int32_t GetLightTableCount(ObjectHandle h);
