#include "model/filing/commands/FilingModes.h"

uint8_t gHiddenDocumentMode = 0;
uint8_t gBatchRunActive = 0;
uint8_t gBatchConvertingFile = 0;
// The question's default answer, which also holds for opens that do not ask
// it (the command line): the older file on disk is left as it is.
uint8_t gConvertedDocumentGetsNewName = 1;
uint8_t gOpeningOlderFile = 0;
uint8_t gOlderFileConversions[3] = {0, 0, 0};
uint8_t gSuspendWindowRefresh = 0;
uint8_t gDocumentReadInProgress = 0;
uint8_t gPostTranslationActive = 0;
uint8_t gSolidConversionNotice = 0;
int16_t gNextWindowSerial = 0;
