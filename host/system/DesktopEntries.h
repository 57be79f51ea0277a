// The desktop's side of document types: a shared-mime-info package that
// names the program's document types and their file-name patterns, a
// desktop entry that opens documents of those types with the program, and
// the user's default-application list. All live in the user's own folders
// ($XDG_DATA_HOME/mime/packages, $XDG_DATA_HOME/applications and
// $XDG_CONFIG_HOME/mimeapps.list); the update tools of the desktop are run
// by argument vector when they are installed.
#pragma once

#include <string>
#include <vector>

namespace hostdesk {

struct TDocumentType {
  std::string mimeType;  // "application/x-planora-document"
  std::string comment;   // "Planora document"
  std::string pattern;   // "*.pnx"
};

// $XDG_DATA_HOME (else ~/.local/share) and $XDG_CONFIG_HOME (else ~/.config);
// empty when neither the variable nor HOME is usable.
std::string DataHome();
std::string ConfigHome();

// One argument of a desktop entry's Exec key, quoted by the Desktop Entry
// rules (reserved characters escaped inside double quotes, "%" doubled) and
// escaped as a string value. Empty for a text no entry can carry safely (a
// control character).
std::string QuoteExecArgument(const std::string& argument);
// The whole Exec value: the program quoted, then the field code "%f".
std::string ExecLine(const std::string& programPath);

// Writes the mime package "<name>.xml" and the desktop entry "<name>.desktop"
// (each atomically, mode 0644). False when a folder or file cannot be made,
// or the program path cannot be quoted.
bool WriteMimePackage(const std::string& name, const std::vector<TDocumentType>& types);
bool WriteDesktopEntry(const std::string& name, const std::string& title, const std::string& programPath,
                       const std::string& iconName, const std::vector<TDocumentType>& types);

// The desktop entry's value of a key in its main group; empty when absent.
std::string DesktopEntryValue(const std::string& name, const std::string& key);
// Whether the mime package names the type with the pattern.
bool MimePackageHasType(const std::string& name, const TDocumentType& type);

// The default application of a type in the user's mimeapps.list: the first
// desktop entry named, empty when none. Setting one rewrites the file
// atomically, keeping every other line.
std::string DefaultApplication(const std::string& mimeType);
bool SetDefaultApplication(const std::string& mimeType, const std::string& desktopFile);

// Runs update-mime-database and update-desktop-database on the user's folders
// when they are installed; waits for them. Failures are not errors (the
// desktop picks the files up on its own later).
void RefreshDesktopDatabases();

// Runs a program found on PATH with the arguments and waits; its exit
// status, or -1 when it could not be started.
int RunProgramAndWait(const std::vector<std::string>& argv);

}  // namespace hostdesk
