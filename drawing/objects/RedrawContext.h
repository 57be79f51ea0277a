// The redraw context that object drawing runs in, the polygon fillers that
// area fills are handed to, and the document's dash table.
//
// The context carries the draw pad, the drawing modes that are on, and what
// the context keeps for the current figure: its own dash record, the dash
// phase of a continuing outline and a vertex budget.
#pragma once

#include "drawing/drawpad/DrawPad.h"

#include <array>
#include <bitset>
#include <cstdint>

// Modes of the redraw context that polygon framing tests.
enum : int {
  kRedrawModeOwnDashes = 0x12,   // with kRedrawModeOwnDashes2: the context supplies its dashes
  kRedrawModeOwnDashes2 = 0x17,
  kRedrawModeWholePaths = 0x1d,  // paths are framed whole, runs ignored
};

// A dash record: a flag byte (lengths follow the line weight), the number of
// entries n, then n + 1 cumulative positions p0..pn as doubles. Stored as
// 324 bytes, so n is at most 39.
constexpr long kDashRecordSize = 324;
constexpr int kDashRecordMaxEntries = int((kDashRecordSize - 2) / 8) - 1;

struct TDashRecord {
  bool followsWeight = false;
  int count = 0;
  std::array<double, kDashRecordMaxEntries + 1> positions{};
  // Length i (0-based): p1 for the first, p(i+1) - p(i) for the others.
  double Length(int i) const { return positions[size_t(i) + 1] - (i ? positions[size_t(i)] : 0.0); }
};

// Decodes a stored 324-byte record; false when the entry count does not fit.
bool DecodeDashRecord(const uint8_t* bytes, long size, TDashRecord* out);
// Encodes a record into 324 bytes (for tests and for the dash editor).
void EncodeDashRecord(const TDashRecord& rec, uint8_t* bytes);

// The document's dash table: a handle holding a 16-bit style count followed
// by one 324-byte record per style; null when the document has none.
extern Handle gDocumentDashTable;
// The record of a negative line style s (record -s - 1). False for a style
// that is not negative, at or beyond the stored count, a record that lies
// beyond the block, or a record whose entry count does not fit.
bool GetDocumentDashRecord(int lineStyle, TDashRecord* out);

class TRedrawContext {
 public:
  explicit TRedrawContext(TDrawPad* pad) : pad_(pad) {}
  virtual ~TRedrawContext() = default;

  TDrawPad* Pad() const { return pad_; }

  bool IsInMode(int mode) const { return mode >= 0 && mode < 64 && modes_.test(size_t(mode)); }
  void SetMode(int mode, bool on) {
    if (mode >= 0 && mode < 64) modes_.set(size_t(mode), on);
  }
  bool OwnDashesOn() const { return IsInMode(kRedrawModeOwnDashes) && IsInMode(kRedrawModeOwnDashes2); }

  // Whether a polygon has more vertices than the pad frames in one call.
  virtual bool NeedToSplitPoly(PolyHandle poly) const;
  virtual bool NeedToSplitPoly(const TKVPoly& poly) const;
  int padPolyLimit = kPolyMaxPoints;
  // Whether dashes are drawn exactly (the pad then dashes the part of a
  // polygon too long to keep).
  bool useExactDashes = true;
  // Whether a crop fill overrides the clip (pads with their own clip stack
  // then push and pop it around saved clips).
  bool cropFillOverride = false;

  // Output grouping.
  bool CanGroupOutput() const { return canGroup; }
  void BeginGroup() {
    if (pad_) pad_->BeginGroup();
  }
  void EndGroup() {
    if (pad_) pad_->EndGroup();
  }
  bool canGroup = true;

  void MyPenSize(int16_t size) {
    if (pad_) pad_->PenSize(size, size);
  }
  void SetFrameAttributes(uint32_t attributes) {
    if (pad_) pad_->SetFrameAttributes(attributes);
  }

  // The context's own dash record, used while both own-dash modes are on;
  // with ownDashesClearOption the frame option's low byte is cleared then.
  TDashRecord ownDashRecord;
  bool ownDashesClearOption = false;

  // The dash phase carried from one dashed segment to the next.
  bool keepsDashPhase = false;
  int32_t dashPhase = 0;

  // Vertex budget: when kept and set (not negative), spending takes from it.
  bool keepsVertexBudget = false;
  long vertexBudget = -1;

  // Whether objects of grayed classes count for point walks (snapping and
  // bounds take their points too).
  bool IsGrayedObjectsIncluded() const { return grayedObjectsIncluded; }
  bool grayedObjectsIncluded = false;

 private:
  TDrawPad* pad_;
  std::bitset<64> modes_;
};

// The redraw context of the drawing in progress; null outside drawing.
extern TRedrawContext* gRedrawContext;

// A polygon filler: fills one polygon, and says whether a polygon must be
// split into smaller pieces first. The plain filler paints on the pad; the
// hatch, gradient, image and tile fillers derive from it.
class KVPolyFill {
 public:
  explicit KVPolyFill(TDrawPad* pad) : pad_(pad) {}
  virtual ~KVPolyFill() = default;
  virtual void FillPoly(PolyHandle poly);
  virtual bool NeedToSplitPoly(PolyHandle poly);
  virtual void FillPoly(const TKVPoly& poly);
  virtual bool NeedToSplitPoly(const TKVPoly& poly);

 protected:
  TDrawPad* pad_;
};

// The filler that polygon pieces are handed to; null when none is installed.
extern KVPolyFill* gCurrentPolyFiller;
