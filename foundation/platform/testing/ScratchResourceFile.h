// A resource file of a temporary folder, open for writing while a test runs,
// to which the test adds the resources its code then reads.
#pragma once

#include "foundation/files/testing/TempFolder.h"
#include "host/toolbox/MemoryManager.h"
#include "host/toolbox/ResourceManager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

class ScratchResourceFile {
 public:
  ScratchResourceFile() {
    FSSpec spec;
    FSMakeFSSpecFromPath((fFolder.Path() + "/scratch.ziv").c_str(), &spec);
    FSpCreateResFile(&spec, FourCharCode("PLAN"), FourCharCode("rsrc"), smSystemScript);
    fRef = FSpOpenResFile(&spec, fsRdWrPerm);
    EXPECT_GT(fRef, 0);
  }
  ~ScratchResourceFile() {
    if (fRef > 0) CloseResFile(fRef);
  }
  ScratchResourceFile(const ScratchResourceFile&) = delete;
  ScratchResourceFile& operator=(const ScratchResourceFile&) = delete;

  void Add(const char (&type)[5], int16_t id, const std::vector<uint8_t>& data) const {
    Handle h = nullptr;
    ASSERT_EQ(PtrToHand(data.data(), &h, long(data.size())), noErr);
    AddResource(h, FourCharCode(type), id, nullptr);
    ASSERT_EQ(ResError(), noErr);
  }
  bool IsOpen() const { return fRef > 0; }
  const TempFolder& Folder() const { return fFolder; }

 private:
  TempFolder fFolder;
  int16_t fRef = -1;
};
