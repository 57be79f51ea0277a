// Opens the built main resource file, which holds the unit tables, for the
// life of a test object.
#pragma once

#include "foundation/values/UnitsRecord.h"
#include "host/toolbox/ResourceManager.h"

#include <gtest/gtest.h>

#include <string>

class BuiltUnitTables {
 public:
  BuiltUnitTables() {
    FSSpec spec;
    FSMakeFSSpecFromPath((std::string(PLANORA_BINARY_DIR) + "/app/Planora.ziv").c_str(), &spec);
    fRef = FSpOpenResFile(&spec, fsRdPerm);
    EXPECT_GT(fRef, 0) << "the built Planora.ziv";
  }
  ~BuiltUnitTables() {
    if (fRef > 0) CloseResFile(fRef);
  }
  BuiltUnitTables(const BuiltUnitTables&) = delete;
  BuiltUnitTables& operator=(const BuiltUnitTables&) = delete;

 private:
  int16_t fRef = -1;
};

// A units record loaded from the tables: length entry `length` (1-based),
// area and volume entries of the same family.
inline TUnitsRecord LoadedUnits(int16_t length, int16_t area, int16_t volume) {
  TUnitsRecord units;
  EXPECT_TRUE(LoadLengthUnit(&units, length));
  EXPECT_TRUE(LoadAreaUnit(&units, area));
  EXPECT_TRUE(LoadVolumeUnit(&units, volume));
  return units;
}
