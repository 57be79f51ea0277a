// TRawOsFile: the thin owner of one operating-system file descriptor, on which
// the program's buffered file and the plug-ins' raw file are built.
//
// Every failure is answered by false; the system's errno tells more. Offsets
// are 32-bit: files are positioned only within their first 4 GB.
#pragma once

#include "foundation/files/FileIdentifier.h"

#include <cstdint>

class TRawOsFile {
 public:
  TRawOsFile() = default;
  TRawOsFile(const TRawOsFile&) = delete;
  TRawOsFile& operator=(const TRawOsFile&) = delete;
  // Closes the file when it is open.
  virtual ~TRawOsFile();

  // Opens the identifier's full path for reading and/or writing. With create
  // set the file is made anew (its contents discarded); otherwise the existing
  // file is opened, or a new empty one made when it is missing. A file opened
  // only for reading may be opened by other programs for reading and writing
  // as well; opened for writing it is shared with no one. randomAccess hints
  // the access pattern (random or sequential). A file already open is closed
  // first. True when a file descriptor was obtained.
  bool Open(const TFileIdentifier& file, bool read, bool write, bool randomAccess, bool create) {
    return Open(file.GetFullPathCStr(), read, write, randomAccess, create);
  }
  bool Open(const char* path, bool read, bool write, bool randomAccess, bool create);

  // Closes the file; false when none was open or the system reported an error
  // (the descriptor is released in either case).
  bool Close();
  bool IsOpen() const { return fHandle >= 0; }

  // The file's size; 0xFFFFFFFF for a file of 4 GB or more. False when it
  // cannot be read.
  bool GetSize(uint32_t& out) const;
  bool GetLength(uint32_t& out) const { return GetSize(out); }

  // Reads up to count bytes from the absolute position; done (when given)
  // receives the count read, fewer at the end of the file.
  bool ReadAt(uint32_t position, uint32_t count, void* buffer, uint32_t* done);
  // Writes count bytes at the absolute position.
  bool WriteAt(uint32_t position, uint32_t count, const void* buffer);

  // The file descriptor, -1 while no file is open.
  int GetHandle() const { return fHandle; }

 private:
  int fHandle = -1;
};
