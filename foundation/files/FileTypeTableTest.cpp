#include "foundation/files/FileTypeTable.h"

#include <gtest/gtest.h>

TEST(FileTypeTable, EntriesInDialogOrderAndTheirFilters) {
  EXPECT_STREQ(FileTypeEntry(0).filter, "*.pnx;*.dlt;*.sta");
  EXPECT_STREQ(FileTypeEntry(2).defaultExtension, "sta");
  EXPECT_STREQ(FileTypeEntry(4).defaultExtension, "");
  EXPECT_STREQ(FileTypeEntry(9).description, "All files");
  EXPECT_EQ(FileTypeDialogFilter(1), "Planora files (*.pnx *.dlt)");
  EXPECT_EQ(FileTypeDialogFilter(4), "All files (*)");
}
