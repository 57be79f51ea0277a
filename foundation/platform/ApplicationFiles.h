// The application's own files at start-up: the folder that holds the program
// and the resource files (.ziv) opened from it before any window exists. The
// main file is named after the executable (with ".ziv" in place of its
// extension), or "Planora.ziv" when there is no such file; string list 300 of
// the main file names the further files.
//
// Also the byte-order converters of classic resource types, which the resource
// layer applies when resources written in big-endian order are read here.
#pragma once

#include "foundation/strings/TXString.h"
#include "host/toolbox/MacTypes.h"

#include <cstdint>
#include <string>

class TFolderIdentifier;

struct TApplicationFiles {
  TFolderIdentifier* fApplicationFolder = nullptr;  // owned
  TFolderIdentifier* fResourceFolder = nullptr;     // the same object, not owned separately
  short fMainResFile = -1;
  short fResFile2 = -1;
  short fResFile3 = -1;
  short fResFile5 = -1;
  short fResFile6 = -1;
  short fResFile4 = -1;
  uint8_t fOpened = 0;

  // Sets the application folder from the program's own folder; false when the
  // record has no folder object.
  bool SetApplicationFolder();
  // Opens the main file and then the files of list 300 items 2, 3, 5, 6 and 4.
  // True when every file opened; a missing further file does not stop the
  // others from being opened.
  bool OpenApplicationResourceFiles();
};

// The one record, null until OpenApplicationFiles and after CloseApplicationFiles.
extern TApplicationFiles* gApplicationFiles;

// Start-up status codes of OpenApplicationFiles.
constexpr short kAppFilesNoMemory = 5;
constexpr short kAppFilesNoFolder = -2;
constexpr short kAppFilesNotOpened = -1;

// Creates the record, sets the folder and opens the files. Writes its code
// into `status` only while `status` is 0, so an earlier failure stays.
void OpenApplicationFiles(short& status);
// Frees the record (the resource files stay open) and nulls gApplicationFiles.
void CloseApplicationFiles();
// Item `index` (1 to 6) of string list 300 as a C string in the Windows
// character set, with ".ziv" appended for 2 to 6; other indexes give an empty
// text. `buffer` holds 256 bytes.
void GetResourceFileName(char* buffer, short index);
// Assigns the application folder; always true.
bool SetFolderToApplicationFolder(TFolderIdentifier& folder);

// What the program does when even the main resource file is missing: the
// message (in UTF-8) and the immediate end of the process. The shell installs
// its message box and its quit; the defaults write to standard error and end
// the process with status 1.
extern void (*gApplicationFilesAlertHook)(const std::string& message);
extern void (*gApplicationFilesQuitHook)(int code);

// The full path of the running program. A test may set another path; an empty
// text goes back to the real one.
std::string GetApplicationExecutablePath();
void SetApplicationExecutablePathForTesting(const std::string& path);

// The main resource file's path for an executable path: the extension of the
// file name (not of a folder) replaced by ".ziv", or ".ziv" appended when the
// name has none. Empty when the result does not fit in 255 characters.
std::string MainResourceFilePathFor(const std::string& executablePath);

// --- byte-order converters ---

// Converts a resource's data in place. `nativeOrder` is true when the data is
// in this machine's order (it is about to be written), false when it was just
// read in file order. Answers -109 for a null handle or data, else 0.
using TResourceFlipper = OSErr (*)(Handle data, bool nativeOrder);

// Registers the converters of 'FOND', 'INTL', 'mctb', 'PAT#', 'pltt' and
// 'PICT', then those that gResourceFlipperExtraHook adds (the plug-in
// layer's). Answers 1 as soon as one registration fails, else 0.
short RegisterResourceFlippers();
extern short (*gResourceFlipperExtraHook)();
// One registration; false when the type already has another converter.
bool RegisterResourceFlipper(ResType type, TResourceFlipper flipper);
TResourceFlipper GetResourceFlipper(ResType type);
void ClearResourceFlippersForTesting();
