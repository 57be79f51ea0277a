// The program's registry kept as an XML file, "Registry.xml" in the settings
// folder, read and written through the XML component:
//
//   <Registry>
//     <Key><Path>HKEY_CURRENT_USER\Software\...\General</Path>
//       <Value><Name>File1</Name><Type>string</Type><Data>/home/...</Data></Value>
//     </Key>
//   </Registry>
//
// Numbers are decimal, binary data hexadecimal. A file that cannot be read
// is set aside as "Registry.damaged.xml" (so nothing the user had is
// overwritten) and the session starts with an empty registry.
#pragma once

#include "host/system/RegistryKey.h"

#include <functional>
#include <string>

// Installs the store hooks for the file in the folder that settingsFolder
// names at each read or write (a POSIX path; empty: no file).
void InstallRegistryFile(std::function<std::string()> settingsFolder);

// The file's contents as a tree, and the tree written to a file; false when
// the file could not be read (or written).
bool ReadRegistryFile(const std::string& path, hostreg::TRegistryTree& out);
bool WriteRegistryFile(const std::string& path, const hostreg::TRegistryTree& tree);
