// Test support: the read tests' fixture document as the current drawing's
// document, with its tables current, for the passes that run after reading.
#pragma once

#include "model/filing/DrawingRecord.h"
#include "model/filing/read/AllGet.h"
#include "model/filing/read/DocumentFileReader.h"
#include "model/filing/read/ReadTestSupport.h"
#include "model/undo/NameTable.h"

#include <gtest/gtest.h>

namespace readtest {

class CurrentFixtureDocument : public ::testing::Test {
 protected:
  void SetUp() override {
    document = MakeFixtureDocument();
    RenumberDocumentRefNumbers(document);
    saved = gCurrentDrawing;
    drawing.fDocumentHeader = document;
    gCurrentDrawing = &drawing;
    SelectDocumentTables(document);
  }
  void TearDown() override {
    SelectDocumentListContext();
    gCurrentDrawing = saved;
    drawing.fDocumentHeader = nullptr;
    DisposeRecordList(document);
  }
  ObjectHandle Layer() { return GetNodeFirstChild(document); }

  ObjectHandle document = nullptr;
  TDrawingRecord drawing;
  TDrawingRecord* saved = nullptr;
};

}  // namespace readtest
