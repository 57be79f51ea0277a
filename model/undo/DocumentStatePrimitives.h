// Undo of changes to the state of the document, the current window or the
// program rather than to objects. Each primitive takes a snapshot when it is
// made (before the change); its swap exchanges the snapshot with the live
// state, so that afterwards it holds what the swap replaced: undo and redo
// are the same operation. A primitive made while undo is not recording
// stores nothing and is never kept.
//
// Most of these states are fields of the document header node: the
// primitives keep their bytes by offset, and fields past the end of a
// shorter header are left alone. States held by subsystems above the object
// model (working plane, unified view, display precision, the interactive
// settings, the text defaults) are reached through DocumentStateUndoHooks().
//
// The preference primitive is TUndoPNPrefsPrimitive (settings/preferences),
// the name primitive TUndoRefNamePrimitive (NameTable.h).
#pragma once

#include "model/support/PStr.h"
#include "model/undo/UndoPrimitive.h"

#include <cstdint>
#include <vector>

struct TDocumentStateUndoHooks {
  // The current window's working plane (twelve doubles) and its mode byte.
  bool (*getWorkingPlane)(double plane[12], uint8_t* mode) = nullptr;
  void (*setWorkingPlane)(const double plane[12], uint8_t mode) = nullptr;
  // Unified view of the current window switched with redraw.
  void (*setUnifiedView)(bool on) = nullptr;
  // The document's display precision.
  int16_t (*getDisplayPrecision)() = nullptr;
  void (*setDisplayPrecision)(int16_t precision) = nullptr;
  // The current window's view recomputed; the drawing size recalculated.
  void (*recomputeView)() = nullptr;
  void (*recalcDrawingSize)() = nullptr;
  // A design layer rescaled with the global scale option.
  void (*rescaleLayer)(ObjectHandle layer, double scale, int16_t option) = nullptr;
  // Opaque program-wide state kept with a primitive and put back by it: the
  // snap and grid settings, the document font and text defaults, the
  // drawing-size preference flags. Null: not kept.
  std::vector<uint8_t> (*captureGridSettings)() = nullptr;
  void (*restoreGridSettings)(const std::vector<uint8_t>& state) = nullptr;
  std::vector<uint8_t> (*captureFontInfo)() = nullptr;
  void (*restoreFontInfo)(const std::vector<uint8_t>& state) = nullptr;
};
TDocumentStateUndoHooks& DocumentStateUndoHooks();

// Fields of the document header kept by offset and length.
struct THeaderSpan {
  long offset;
  long length;
};

// The common part of the primitives whose state is header fields.
class TUndoHeaderFieldsPrimitive : public TUndoPrimitive {
 public:
  void Swap() override;

 protected:
  explicit TUndoHeaderFieldsPrimitive(std::vector<THeaderSpan> spans);
  // Exchanges the kept bytes with the header's; true when any differed.
  bool ExchangeHeader();
  // After the exchange: the notices of the kind of state.
  virtual void AfterSwap(bool changed) = 0;

  std::vector<THeaderSpan> fSpans;
  std::vector<uint8_t> fBytes;
};

class TUndoDocumentAttributesPrimitive : public TUndoHeaderFieldsPrimitive {
 public:
  TUndoDocumentAttributesPrimitive();

 protected:
  void AfterSwap(bool changed) override;
};

class TUndoUnitsPrimitive : public TUndoHeaderFieldsPrimitive {
 public:
  TUndoUnitsPrimitive();
  void Swap() override;

 protected:
  void AfterSwap(bool changed) override;
  int16_t fPrecision = 0;
};

class TUndoDrawingSizePrimitive : public TUndoHeaderFieldsPrimitive {
 public:
  TUndoDrawingSizePrimitive();

 protected:
  void AfterSwap(bool changed) override;
};

class TUndoGridPrimitive : public TUndoHeaderFieldsPrimitive {
 public:
  TUndoGridPrimitive();
  void Swap() override;

 protected:
  void AfterSwap(bool changed) override;
  std::vector<uint8_t> fSettings;
};

class TUndoDocPrefsPrimitive : public TUndoHeaderFieldsPrimitive {
 public:
  TUndoDocPrefsPrimitive();

 protected:
  void AfterSwap(bool changed) override;
};

// The user origin: two doubles and a point of the document header. Values
// nearly equal to the live ones change nothing and post nothing.
class TUndoUserOriginPrimitive : public TUndoPrimitive {
 public:
  TUndoUserOriginPrimitive();
  void Swap() override;
  double fValues[4] = {0, 0, 1e100, 1e100};
};

class TUndoUnifiedViewPrimitive : public TUndoPrimitive {
 public:
  TUndoUnifiedViewPrimitive();
  void Swap() override;
  uint8_t fUnifiedView = 0;
};

class TUndoWorkingPlanePrimitive : public TUndoPrimitive {
 public:
  TUndoWorkingPlanePrimitive();
  void Swap() override;
  double fPlane[12] = {0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 1, 0};
  uint8_t fMode = 0;
};

class TUndoDocumentFontInfoPrimitive : public TUndoPrimitive {
 public:
  TUndoDocumentFontInfoPrimitive();
  void Swap() override;
  std::vector<uint8_t> fState;
};

// The settings of one layer. The layer is found by name at every swap, so
// that the primitive survives the layer's handle being replaced; a rename is
// undone by finding the layer under its new name and giving it the old one.
class TUndoLayerPrimitive : public TUndoPrimitive {
 public:
  // `currentName`: the name under which the layer will be found at undo.
  TUndoLayerPrimitive(ObjectHandle layer, ConstStr255Param currentName);
  void Swap() override;

  PStr63 fOldName;
  PStr63 fCurrentName;
  double fElevation = 0;
  std::vector<uint8_t> fFields;  // the layer's fields, by the table of spans
  int32_t fRefNumber = 0;
  int16_t fScaleOption = 0;
};
