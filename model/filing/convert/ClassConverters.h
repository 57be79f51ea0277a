// Classes of older documents: the class records (node type 94) through their
// layouts, and the class index table (node type 35) of documents up to
// format 88, which referred to classes by a small index (0 to 255) instead of
// a reference number. Formats 46 and 61 kept only a class name per index.
//
// After the file is read, FinishClassIndexTable makes the classes of the
// oldest names, fills the class map gClassIndexTable that the later passes
// use to replace old indices in objects and saved views, gives the classes
// their byte of the old document header, names classes without a name and
// puts the document's two standard classes at the front of the class list.
#pragma once

#include "model/objects/NodeRecord.h"

#include <cstdint>

int16_t ConvertClassNode(int16_t fileVersion, uint8_t swap, ObjectHandle* record, uint8_t* discard);
int16_t ConvertClassIndexTable(int16_t fileVersion, uint8_t swap, ObjectHandle* record, uint8_t* discard);

// One class reference number per old class index; emptied (all 0) with the
// other tables of a read (ClearReadConversionTables).
extern int32_t gClassIndexTable[256];
void ClearClassIndexTable();

// Runs after the read for format values 46, 61 and 88 (nothing for others):
// 0, or the error of MakeClassesFromOldNames.
int16_t FinishClassIndexTable(ObjectHandle* table, int16_t formatValue);
// Turns a table of names (formats 46 and 61) into a table of reference
// numbers, making a class for every name that is not empty. 0 (also for a
// null handle), -108 when memory runs out, -50 for a table whose count
// claims more names than it holds.
int16_t MakeClassesFromOldNames(ObjectHandle* table);

// The post-read pass of the class index tables: FinishClassIndexTable for
// every node of type 35 in the document header's attached list.
void PostTranslateClassIndexTables(ObjectHandle header, int16_t formatValue);

constexpr long kClassSize88 = 46;
constexpr long kClassSize101 = 76;
constexpr long kClassSize140 = 92;
constexpr long kClassSizeCurrent = 108;
// Document header fields the class map uses.
constexpr long kHeaderNoClassOffset = 1912;     // class for indices without one
constexpr long kHeaderSecondClassOffset = 1916;  // the second standard class
constexpr long kHeaderActiveClassOffset = 1848;  // an old index until the map is made
// The entry of string list 2103 that names a class read without a name.
constexpr int16_t kClassNameStrings = 2103;
constexpr int16_t kUnnamedClassItem = 101;
