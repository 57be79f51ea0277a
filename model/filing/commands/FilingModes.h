// Program-wide switches of the filing commands: the modes in which a
// document is opened or saved, and the state of an open in progress.
#pragma once

#include <cstdint>

// A document is opened, changed and saved out of sight (resource browser,
// reference updates, batch conversion): no questions, no window placement,
// no titles, no requests of the window layer.
extern uint8_t gHiddenDocumentMode;
// Batch conversion of document folders: a run is active, and one file is
// being converted now.
extern uint8_t gBatchRunActive;
extern uint8_t gBatchConvertingFile;
// Answer to the question asked before a file of an older format value is
// opened: the converted document gets a new name (set) or the older file on
// disk moves aside (clear).
extern uint8_t gConvertedDocumentGetsNewName;
// The file being opened exists, has an older format value and the open is
// not hidden.
extern uint8_t gOpeningOlderFile;
// The three conversion switches of that question: layer links into
// viewports, referenced layers into reference viewports, absolute references.
extern uint8_t gOlderFileConversions[3];
// Set while a file is opened: ruler and window refreshes are skipped.
extern uint8_t gSuspendWindowRefresh;
// Set while a document is being read (the AllGet sequence).
extern uint8_t gDocumentReadInProgress;
// Set while plant translation runs after a read.
extern uint8_t gPostTranslationActive;
// Set while a file is read when solids had to be rebuilt; the opener shows
// a notice afterwards.
extern uint8_t gSolidConversionNotice;
// Serial number given to each new document window: raised before use, and
// from 32767 it goes on at 1.
extern int16_t gNextWindowSerial;
