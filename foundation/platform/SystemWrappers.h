// Thin functions through which the portable code reaches the system and a
// few application services: case conversion of byte buffers, file tests and
// times, raw file calls, dynamic libraries, opening files with the desktop,
// float clamping, string-list texts into C buffers, and forwarding calls
// whose owners install them at start-up.
#pragma once

#include "host/toolbox/MacTypes.h"

#include <cstdint>
#include <string>

class TFileIdentifier;

// Lower- or upper-cases length bytes in place with the C library in the
// current locale. On a double-byte system upper-casing leaves the lead and
// trail bytes of double-byte characters as they are.
void LowerCaseBuffer(char* bytes, long length);
void UpperCaseBuffer(char* bytes, long length);

// Whether the path names a file (not a folder), or a folder. The whole path
// is tested; paths of fewer than two characters answer false; a trailing
// "/" is removed. A last component with "*" or "?" matches the first entry
// that fits it.
bool FileExists(const char* path);
bool FolderExists(const char* path);

// A symbolic link at the link file's path to the target; true when made.
bool CreateShortcut(const TFileIdentifier& target, const TFileIdentifier& linkFile);

// The file's last-write time in local calendar fields; false when the file
// cannot be read.
bool GetFileModificationTime(const char* path, int* year, int* month, int* day, int* hour, int* minute,
                             int* second);

// Item `index` of string list `listId` as a C string of at most size - 1
// characters (empty when missing).
void LoadIndexedCString(short listId, short index, char* destination, long size);

// Raw files: descriptors of the program's file objects.
bool CloseFileHandle(int fd);
bool ReadFileAt(int fd, void* buffer, int64_t position, long count, long* read);
int64_t GetFileSizeOf(int fd);
bool DeleteFileByPath(const char* path);

// Opens a file with the user's preferred application. Never through a
// command line; a program or a desktop launcher is opened only when the
// user agrees (the application installs the question). False for a
// missing file, a refused one, or when the opener cannot start.
bool ShellOpen(const char* path);
bool ShellOpenFile(const TFileIdentifier& file);

// The double clamped to the float range.
double ClampToFloatRange(double value);

// A dynamically loaded library.
class TLibrary {
 public:
  TLibrary() = default;
  ~TLibrary() { Free(); }
  TLibrary(const TLibrary&) = delete;
  TLibrary& operator=(const TLibrary&) = delete;
  // Frees a loaded library first; true when the new one is loaded.
  bool Load(const char* name);
  void* GetProc(const char* name) const;
  // False when freeing failed; the handle is forgotten either way.
  bool Free();
  bool IsLoaded() const { return fModule != nullptr; }

 private:
  void* fModule = nullptr;
};

enum : short { kArrangeTile = 1, kArrangeCascade = 2, kArrangeIcons = 3 };

// What the higher layers provide; each default is stated.
struct TSystemWrapperHooks {
  // Asks whether a program or launcher may be opened; refused without one.
  bool (*confirmOpenProgram)(const std::string& path) = nullptr;
  // Opens a path with the desktop (the system's opener without one).
  bool (*openWithDesktop)(const std::string& path) = nullptr;
  // Moves the mouse pointer; nothing without a window layer.
  void (*setCursorPosition)(int x, int y) = nullptr;
  // The class name of a native window; empty without a window layer.
  std::string (*windowClassName)(void* window) = nullptr;
  // Tiles, cascades or arranges the document windows; nothing without a frame.
  void (*arrangeDocumentWindows)(short kind) = nullptr;
  // The 32-bit program variable of a selector; 0 without one.
  int32_t (*programVariableLong)(short selector) = nullptr;
  // The application's quit routine; answers true (quit) without one.
  bool (*quitRoutine)() = nullptr;
  // The file-association question; without one, dialog 4149 asks it.
  void (*askFileAssociations)(bool* associate, bool* doNotAsk) = nullptr;
  // Help: the main page and a topic by id; false without a help manager.
  bool (*showMainHelpPage)() = nullptr;
  bool (*showHelpForId)(const char* helpId) = nullptr;
  // Image export of a list item; nothing without it.
  void (*exportBrowsedImage)(void* item) = nullptr;
  void (*exportWindowImage)(void* item) = nullptr;
  // Draws an object node through the drawing engine.
  void (*drawNode)(void* node) = nullptr;
  // The node type of an object (for DrawIfType14); 0 without the object model.
  int (*nodeType)(void* node) = nullptr;
};
TSystemWrapperHooks& SystemWrapperHooks();

void SetCursorPosition(int x, int y);
bool GetWindowClassName(void* window, char* buffer, long size);
void ArrangeDocumentWindows(short kind);
inline long ReturnMinusOne() { return -1; }
int32_t GetProgramVariableLong(short selector);
// Runs the quit routine once and answers its answer ever after.
bool QuitOnce();
// Forgets the remembered answer (tests).
void ResetQuitOnce();
void AskFileAssociations(bool* associate, bool* doNotAsk);
bool ShowMainHelpPage();
bool ShowHelpForId(const char* helpId);
void ExportBrowsedImage(void* item);
void ExportWindowImage(void* item);
void DrawIfType14(void* node);
// Equality of a C string and a length-prefixed string.
bool EqualCStringStr255(const char* text, ConstStr255Param string);
