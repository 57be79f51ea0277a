// Page information of a document or sheet layer, and conversions between the
// three spaces the program works in: world coordinates (millimetre-based, y
// upward), page coordinates (inches on the printed page, y downward, from the
// page origin) and view pixels (16-bit, in the drawing view's screen
// rectangle); and between world lengths and document units.
#pragma once

#include "drawing/drawpad/PadTypes.h"
#include "model/geometry/WorldGeometry.h"
#include "model/objects/NodeRecord.h"

#include <cstdint>

// The page origin, horizontal first.
struct TPageOrigin {
  double h = 0.0;
  double v = 0.0;
};

// Reads and changes the page arrangement that a document header or a sheet
// layer keeps. Page size 1 and 2 are the drawing's width and height in
// inches, page count 1 and 2 the pages across and down.
class PageInfoHandler {
 public:
  virtual ~PageInfoHandler() = default;
  virtual double GetPageSize1() = 0;
  virtual double GetPageSize2() = 0;
  virtual int16_t GetPageCount1() = 0;
  virtual int16_t GetPageCount2() = 0;
  // The drawing size is given by the page counts.
  virtual bool GetSizedByPages() = 0;
  virtual TPageOrigin GetPageOrigin() = 0;
  virtual void SetPageSize1(double size) = 0;
  virtual void SetPageSize2(double size) = 0;
  virtual void SetPageCount1(int16_t count) = 0;
  virtual void SetPageCount2(int16_t count) = 0;
  virtual void SetSizedByPages(bool sized) = 0;
  virtual void SetPageOrigin(double h, double v) = 0;
  // Records for undo what restores the drawing size.
  virtual void RecordDrawingSizeUndo() = 0;
};

// The page information of a handle for one call: the handler of the active
// sheet layer for a document header whose active layer is a sheet layer,
// otherwise the handler of the handle itself. It owns the handler; without
// one the getters answer 0, false or the origin (0, 0) and the setters do
// nothing.
class PageInfoAccess : public PageInfoHandler {
 public:
  explicit PageInfoAccess(ObjectHandle object);
  ~PageInfoAccess() override;
  PageInfoAccess(const PageInfoAccess&) = delete;
  PageInfoAccess& operator=(const PageInfoAccess&) = delete;

  bool HasHandler() const { return fHandler != nullptr; }

  double GetPageSize1() override { return fHandler ? fHandler->GetPageSize1() : 0.0; }
  double GetPageSize2() override { return fHandler ? fHandler->GetPageSize2() : 0.0; }
  int16_t GetPageCount1() override { return fHandler ? fHandler->GetPageCount1() : 0; }
  int16_t GetPageCount2() override { return fHandler ? fHandler->GetPageCount2() : 0; }
  bool GetSizedByPages() override { return fHandler ? fHandler->GetSizedByPages() : false; }
  TPageOrigin GetPageOrigin() override { return fHandler ? fHandler->GetPageOrigin() : TPageOrigin{}; }
  void SetPageSize1(double size) override {
    if (fHandler) fHandler->SetPageSize1(size);
  }
  void SetPageSize2(double size) override {
    if (fHandler) fHandler->SetPageSize2(size);
  }
  void SetPageCount1(int16_t count) override {
    if (fHandler) fHandler->SetPageCount1(count);
  }
  void SetPageCount2(int16_t count) override {
    if (fHandler) fHandler->SetPageCount2(count);
  }
  void SetSizedByPages(bool sized) override {
    if (fHandler) fHandler->SetSizedByPages(sized);
  }
  void SetPageOrigin(double h, double v) override {
    if (fHandler) fHandler->SetPageOrigin(h, v);
  }
  void RecordDrawingSizeUndo() override {
    if (fHandler) fHandler->RecordDrawingSizeUndo();
  }

 private:
  PageInfoHandler* fHandler;
};

// The document's units value u: the double at byte 216 of the document
// header; 25.4 / u is one document unit in world millimetres.
constexpr long kHeaderUnitsValueOffset = 216;

// Millimetres per inch.
constexpr double kMillimetresPerInch = 25.4;

// Page lengths (inches) and world lengths: U x 25.4 x S, with U the unit
// factor and S the layer scale (1 without a current drawing). A factor of 0
// turns every world length into a page length of 0.
double PageToWorldLength(double length);
double WorldToPageLength(double length);
// As PageToWorldLength; without a current drawing length x 25.4 whatever U is.
double PageUnitsToWorld(double length);

// Half the width and height of the current page in inches: the active sheet
// layer's page, else the document's; 4.25 by 5.5 (a letter page) when either
// side is 0 or there is no document.
void GetHalfPageSizeInches(double* halfWidth, double* halfHeight);
// The printable page in world coordinates: centred on the world origin,
// shifted by the page origin, at the current layer scale.
WorldRect GetPageBoundsInWorld();

// Page coordinates (from the current window's page origin, y downward) to
// world coordinates.
double PageXToWorldX(double x);
double PageYToWorldY(double y);
void PagePtToWorldPt(double h, double v, WorldPt& out);

// View pixels to page coordinates: the pixel's distance from the middle of
// the screen rectangle, at the zoom and screen resolution, from the page
// coordinates of the view centre.
double ViewHToPageX(int16_t h);
double ViewVToPageY(int16_t v);
// A packed view point: v in the low 16 bits, h in the high 16 bits.
void ViewPtToWorldPt(int32_t packedViewPoint, WorldPt& out);
void ConvertWorldPtToViewPt(const WorldPt& point, Point16& out);

// World lengths and document units. Without a current drawing (or, for
// DocumentUnitsToWorld, a document header) they answer 0, as they do for a
// header whose units value is not a positive number.
double WorldLengthInDocumentUnits(double length);
double DocumentUnitsToWorld(double length, ObjectHandle header = nullptr);

// The same in place: a length, and an area (the factor applied twice).
void ConvertDocumentLengthInPlace(double& value);
void ConvertDocumentAreaInPlace(double& value);
