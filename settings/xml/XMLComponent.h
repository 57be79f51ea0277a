// The XML document component behind every settings file. The settings code
// reaches it only through these two interfaces, obtained from the component
// registry under IID_XMLFile; the one implementation, over pugixml, lives in
// PugiXMLComponent.cpp and is the only code that sees the parser.
//
// Every operation answers a 32-bit status: 0 success, anything else failure.
// Texts are the program's own text (Mac Roman) on this side; the component
// stores them in the file as UTF-8 and gives back exactly the text set.
// Element order and several children of one name are kept.
#pragma once

#include "foundation/components/GlobalHooks.h"
#include "foundation/strings/TXString.h"

#include <cstdint>

extern const TPNInterfaceID IID_XMLFile;
extern const TPNInterfaceID IID_XMLFileNode;

enum : int32_t {
  kXMLStatusOK = 0,
  kXMLStatusFailed = 1,
  kXMLStatusNotFound = 2,
  kXMLStatusBadArgument = 3,
};

// Files larger than this are refused before they are parsed.
constexpr uint64_t kMaxXMLSettingsFileBytes = 16u * 1024u * 1024u;

class IXMLFileNode : public IPNUnknown {
 public:
  virtual int32_t GetNodeName(TXString& out) = 0;
  // The element's own text.
  virtual int32_t GetNodeValue(TXString& out) = 0;
  // Replaces the element's text.
  virtual int32_t SetNodeValue(const TXString& value) = 0;
  // Appends a new child element, always (even when one of that name exists).
  virtual int32_t CreateChildNode(const TXString& name, IXMLFileNode** out) = 0;
  // The child of that name at a 0-based position among the children of that name.
  virtual int32_t GetChildNode(const TXString& name, int32_t index, IXMLFileNode** out) = 0;
  // The first child of that name; kXMLStatusNotFound when there is none.
  virtual int32_t FindChildNode(const TXString& name, IXMLFileNode** out) = 0;
  // The element children of any name, in document order (for owners that
  // keep a section as they found it).
  virtual int32_t CountChildNodes(int32_t& count) = 0;
  virtual int32_t GetChildNodeAt(int32_t index, IXMLFileNode** out) = 0;
};

class IXMLFile : public IPNUnknown {
 public:
  // Discards the document and starts an empty one with that root element.
  virtual int32_t CreateNew(const TXString& rootName) = 0;
  // Replaces the document by the one read from the file (a full path in the
  // Windows character set). A failure leaves the document as it was and
  // leaves a description in GetLastError.
  virtual int32_t ReadFile(const TXString& fullPath) = 0;
  // Writes the document to the file: a temporary file in the same folder,
  // flushed to the disk, then renamed over the file (mode 0600). Options are
  // reserved (0).
  virtual int32_t WriteFile(const TXString& fullPath, uint32_t options) = 0;
  virtual int32_t GetRootNode(IXMLFileNode** out) = 0;
  // What went wrong in the last failed ReadFile or WriteFile, in words (the
  // parser's description with the byte offset, or the system's error).
  virtual int32_t GetLastError(TXString& out) = 0;
};

// Registers the built-in component under IID_XMLFile unless a component is
// registered there already. Start-up calls it; TXMLSettingsFile calls it
// too, so that any program of the project has the component.
void InstallXMLComponent();
// Tests take the component away to see the missing-component path; while
// taken away, InstallXMLComponent does nothing.
void SetXMLComponentWithdrawnForTesting(bool withdrawn);
