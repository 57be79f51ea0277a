// The sequence that turns a native document file into a document ready to
// be drawn and edited: the file is read into the current window, then a
// fixed order of steps brings older content up to date, rebuilds derived
// data and settles the document's view. Every step ends with a "FILING:
// AllGet" line in the user log, so that the log shows how far an open came.
//
// The steps that belong to subsystems above the object model go through
// TAllGetSteps; a step whose subsystem has not installed itself does nothing
// (its log line is still written).
#pragma once

#include "foundation/strings/TXString.h"
#include "model/objects/NodeRecord.h"

#include <cstdint>
#include <functional>
#include <vector>

struct TOpenFileRecord;

// The steps of other subsystems, each with the document header node where it
// works on the document. Defaults: nothing, and the answers stated.
struct TAllGetSteps {
  // Reads the file into the current window; true when the document is
  // usable, with the damaged byte set when the record stream ended early.
  // Default: false.
  std::function<bool(TOpenFileRecord& record, uint8_t* damaged)> readEntireFile;
  // Fonts: clean up the font table and translate its names.
  std::function<void(ObjectHandle header, bool interactive, bool olderThan88)> cleanUpFonts;
  // Text widening of files older than 140.
  std::function<void(ObjectHandle header)> widenTexts;
  // Consistency check and repair: 2 when objects were repaired or deleted.
  // Default: 0.
  std::function<int(ObjectHandle header, int formatValue)> verifyDrawing;
  // Plug-in and wall post-translation (format value, writer's major number).
  std::function<void(ObjectHandle header, int formatValue, int writerMajor)> highLevelPostTranslate;
  std::function<void(ObjectHandle header)> wallFeatureSpecialResets;
  // References of the document (with the interactive flag).
  std::function<void(ObjectHandle header, bool interactive)> updateSubscriptions;
  // Render modes: the render-engine test of a mode and the two switches.
  // Defaults: no render-engine modes, both switches on.
  std::function<bool(int16_t mode)> isRenderEngineMode;
  std::function<bool()> renderSwitch1;
  std::function<bool()> renderSwitch2;
  // Text and dimension layout, bounds of every object, walls, stairs,
  // plants, worksheets, previews, constraints, viewports, solids.
  std::function<void(ObjectHandle header, int formatValue)> relayoutText;
  std::function<void(ObjectHandle header, bool slow, bool olderThan153)> setUpBounds;
  std::function<void(ObjectHandle header)> resetWalls;
  std::function<void(ObjectHandle header)> resolveWallStyleTextures;
  std::function<void(ObjectHandle header, int formatValue)> checkConstraints;
  std::function<void(ObjectHandle header, int formatValue)> translatePlantsAndStairs;
  std::function<void(ObjectHandle header, int formatValue)> updateWorksheets;
  std::function<void(ObjectHandle header)> makeResourcePreviews;
  std::function<void(ObjectHandle header, int formatValue)> adjustZHeights;
  std::function<void(int major, int minor, int maintenance)> setViewportFlags;
  std::function<void(int writerMajor, int pass)> generateSolidData;
  // Criteria keywords (for command palettes of older documents): whether the
  // program runs with localized keywords, a keyword's English and localized
  // names with its kind (4: object type), and the texts a one-line command
  // begins with (items 2, 4, 6, 8, 10 and 12 of string list 8011). Defaults:
  // not localized, no keywords, the items of the resource files.
  std::function<bool()> usesLocalizedCriteriaKeywords;
  std::function<bool(int index, TXString& english, TXString& localized, int& kind)> criteriaKeyword;
  std::function<std::vector<TXString>()> commandPrefixes;
  // The repair report shown after the consistency check (heading and lines
  // built by BuildRepairReport). Default: logged at level 3.
  std::function<void(const TXString& text)> showRepairReport;
};
TAllGetSteps& AllGetSteps();
void ResetAllGetSteps();

// The program version of the file being read (major, minor, maintenance),
// set by the reader; 0.0.0 outside a read.
extern int16_t gFileProgramVersion[3];
// The repair report level (program variable 999); 0 reports nothing.
extern int16_t gRepairReportLevel;
// The repair list: (code, count) pairs that the consistency check fills.
struct TRepairEntry {
  int16_t fCode = 0;
  int16_t fCount = 0;
};
std::vector<TRepairEntry>& RepairList();

// The sequence. True when the document was read, false when the read failed.
bool TDFileGet_AllGet(TOpenFileRecord& record, uint8_t* damaged, bool interactive);

// A render mode as this run can show it: a render-engine mode becomes 11
// without the render engine, and 11 becomes 0 without hardware rendering.
int16_t AvailableRenderMode(int16_t mode);

// Post-translation of the document (step 3): the passes of older formats and
// the once-only conversion of referenced resource names of format 146
// (header byte 2065 records that it ran).
void PostTranslation(ObjectHandle header, int formatValue, int writerMaintenance);

// The check of the current name table after reading an older document:
// entries whose reference number is below 1 or above the reference table's
// count are removed, the names of numbers without an object are taken back
// (with undo), and after a removal the same index is checked again.
void CheckNameTableEntries();

// The zoom stored in the document header node (a real at offset 124); 1 for
// a value that is not a finite positive number.
double HeaderZoom(ObjectHandle header);
// The current drawing takes the header's zoom, keeping its screen resolution
// and rectangle.
void SetZoomFromHeader(ObjectHandle header);

// The attached font table of the header (node type 74: 16-bit count at 40,
// 262-byte entries from 42), made when missing; byte 260 of every entry
// cleared. Null when it cannot be made.
ObjectHandle EnsureFontTable(ObjectHandle header);

// True when the writer's version "%d.%d.%d" is the given text (without
// regard to case): the test of the one program version whose wall textures
// need resolving.
bool WriterVersionIs(const int16_t version[3], const char* text);

// The repair report: item 39 of string list 600, then for each of the first
// three entries a line break, four blanks, the count, a blank and the entry's
// description; with more than three entries a last line "more". Item texts
// and type names come from `describe` (code, plural) so that the resource
// files can give them.
TXString BuildRepairReport(const std::vector<TRepairEntry>& entries,
                           const std::function<TXString(int code, bool plural)>& describe,
                           const TXString& heading, const TXString& more);

// Criteria text translation: every "(key=old)" becomes "(key=new)" without
// regard to case; nothing when old and new are the same without regard to
// case.
void ReplaceCriteriaTerm(TXString& text, const char* key, const char* oldName, const char* newName);

// Command palettes of documents of format value 111 and below, in a program
// with localized criteria keywords: the object-type criteria of one-line
// commands get their English names back.
void TranslateCommandPaletteKeywords(ObjectHandle header, int formatValue);
// One command node (text length 16-bit at 40, characters from 46). A command
// whose length does not fit its node is left as it is.
void TranslateCommandKeywords(ObjectHandle command);

// A dash-style record (324 bytes) from 1 to 10 lengths: lengths of 0 or
// below count as 0.005; end positions are cumulative and repeat the total
// from n on; the name (at most 63 characters) at offset 260.
constexpr long kDashStyleRecordSize = 324;
void BuildDashStyleRecord(uint8_t out[kDashStyleRecordSize], const std::vector<double>& lengths, bool scaleThickness,
                          const char* name);

// The program's dash-style lists: the default list made at start-up and the
// list of the current document.
extern ObjectHandle gDefaultDashStyles;
extern ObjectHandle gCurrentDashStyles;
// The header's dash-style list (handle at offset 488) becomes current, or the
// default list when `header` is null.
void SetCurrentDashStyles(ObjectHandle header);
// The dash-style list of a document read from a file: the header's attached
// record of the dash-style list type is kept at offset 488 and answered;
// without one the header keeps none (null). The program has no default
// list to give such a document yet.
ObjectHandle EnsureDashStyleList(ObjectHandle header);
// The document's workgroup reference list: the header's attached record of
// the reference-list type is kept at offset 1538 and answered; without one a
// new empty list (52 bytes, count 0, the word at 42 set to 15) is attached
// last and kept. Null, with the header keeping none, when it cannot be made.
ObjectHandle EnsureReferenceList(ObjectHandle header);
