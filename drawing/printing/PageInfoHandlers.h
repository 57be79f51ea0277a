// The page arrangement kept by a document header (type 32) and by a sheet
// layer (type 31 of layer kind 2): drawing width and height in inches, pages
// across and down, the flag that derives the size from the page counts, and
// the page origin.
#pragma once

#include "model/filing/format/NativeFormat.h"
#include "model/geometry/PageConversions.h"

// Field offsets of the arrangement in the two kinds of node.
constexpr long kHeaderPagesAcrossOffset = 182;
constexpr long kHeaderPagesDownOffset = 184;
constexpr long kHeaderDrawingWidthOffset = 188;
constexpr long kHeaderDrawingHeightOffset = 196;
constexpr long kHeaderSizedByPagesOffset = 436;
constexpr long kHeaderPageOriginOffset = 1880;
constexpr long kSheetPagesAcrossOffset = 564;
constexpr long kSheetPagesDownOffset = 566;
constexpr long kSheetDrawingWidthOffset = 568;
constexpr long kSheetDrawingHeightOffset = 576;
constexpr long kSheetSizedByPagesOffset = 584;
constexpr long kSheetPageOriginOffset = 604;

// Reads and writes the arrangement fields of one node. A node that lacks a
// field reads 0 there and ignores writes to it; so does a null node.
class TNodePageInfoHandler : public PageInfoHandler {
 public:
  struct Offsets {
    long pagesAcross, pagesDown, width, height, sizedByPages, origin;
  };
  TNodePageInfoHandler(ObjectHandle node, const Offsets& offsets) : fNode(node), fOffsets(offsets) {}

  double GetPageSize1() override;
  double GetPageSize2() override;
  int16_t GetPageCount1() override;
  int16_t GetPageCount2() override;
  bool GetSizedByPages() override;
  TPageOrigin GetPageOrigin() override;
  void SetPageSize1(double size) override;
  void SetPageSize2(double size) override;
  void SetPageCount1(int16_t count) override;
  void SetPageCount2(int16_t count) override;
  void SetSizedByPages(bool sized) override;
  void SetPageOrigin(double h, double v) override;
  // Undo of the arrangement is recorded by the printing code's own handlers;
  // this one records nothing.
  void RecordDrawingSizeUndo() override {}

  ObjectHandle Node() const { return fNode; }

 private:
  ObjectHandle fNode;
  Offsets fOffsets;
};

class HdrPageInfoHandler : public TNodePageInfoHandler {
 public:
  explicit HdrPageInfoHandler(ObjectHandle header);
};

// Keeps the layer only when it is a sheet layer.
class PresentationLayerPageInfoHandler : public TNodePageInfoHandler {
 public:
  explicit PresentationLayerPageInfoHandler(ObjectHandle layer);
};

// The active layer of a document header: the current drawing's for its own
// header, otherwise the one the header records.
ObjectHandle GetHeaderActiveLayer(ObjectHandle header);

// A new handler for a document header or a sheet layer; for a document
// header whose active layer is a sheet layer, the handler of that layer. Null
// for a null handle or a node of another kind. The caller deletes it.
PageInfoHandler* CreatePageInfoHandler(ObjectHandle object);
