// The XML document component over pugixml.
#include "settings/xml/XMLComponent.h"

#include "host/system/TextEncoding.h"

#include <pugixml.hpp>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

// {6C1B9D2E-4A57-4F1E-9C33-58A1E0C2B101} and {...B102}
const TPNInterfaceID IID_XMLFile = {
    {0x6C, 0x1B, 0x9D, 0x2E, 0x4A, 0x57, 0x4F, 0x1E, 0x9C, 0x33, 0x58, 0xA1, 0xE0, 0xC2, 0xB1, 0x01}};
const TPNInterfaceID IID_XMLFileNode = {
    {0x6C, 0x1B, 0x9D, 0x2E, 0x4A, 0x57, 0x4F, 0x1E, 0x9C, 0x33, 0x58, 0xA1, 0xE0, 0xC2, 0xB1, 0x02}};

namespace {

bool gWithdrawn = false;

// Program text is Mac Roman; the file holds UTF-8. Each of the 128 upper
// Mac Roman characters has its own Unicode character, so every byte of a
// text comes back as it went.
constexpr char16_t kMacRomanUpper[128] = {
    0x00C4, 0x00C5, 0x00C7, 0x00C9, 0x00D1, 0x00D6, 0x00DC, 0x00E1, 0x00E0, 0x00E2, 0x00E4, 0x00E3, 0x00E5,
    0x00E7, 0x00E9, 0x00E8, 0x00EA, 0x00EB, 0x00ED, 0x00EC, 0x00EE, 0x00EF, 0x00F1, 0x00F3, 0x00F2, 0x00F4,
    0x00F6, 0x00F5, 0x00FA, 0x00F9, 0x00FB, 0x00FC, 0x2020, 0x00B0, 0x00A2, 0x00A3, 0x00A7, 0x2022, 0x00B6,
    0x00DF, 0x00AE, 0x00A9, 0x2122, 0x00B4, 0x00A8, 0x2260, 0x00C6, 0x00D8, 0x221E, 0x00B1, 0x2264, 0x2265,
    0x00A5, 0x00B5, 0x2202, 0x2211, 0x220F, 0x03C0, 0x222B, 0x00AA, 0x00BA, 0x03A9, 0x00E6, 0x00F8, 0x00BF,
    0x00A1, 0x00AC, 0x221A, 0x0192, 0x2248, 0x2206, 0x00AB, 0x00BB, 0x2026, 0x00A0, 0x00C0, 0x00C3, 0x00D5,
    0x0152, 0x0153, 0x2013, 0x2014, 0x201C, 0x201D, 0x2018, 0x2019, 0x00F7, 0x25CA, 0x00FF, 0x0178, 0x2044,
    0x20AC, 0x2039, 0x203A, 0xFB01, 0xFB02, 0x2021, 0x00B7, 0x201A, 0x201E, 0x2030, 0x00C2, 0x00CA, 0x00C1,
    0x00CB, 0x00C8, 0x00CD, 0x00CE, 0x00CF, 0x00CC, 0x00D3, 0x00D4, 0xF8FF, 0x00D2, 0x00DA, 0x00DB, 0x00D9,
    0x0131, 0x02C6, 0x02DC, 0x00AF, 0x02D8, 0x02D9, 0x02DA, 0x00B8, 0x02DD, 0x02DB, 0x02C7,
};

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(char(c));
  } else if (c < 0x800) {
    out.push_back(char(0xC0 | (c >> 6)));
    out.push_back(char(0x80 | (c & 0x3F)));
  } else {
    out.push_back(char(0xE0 | (c >> 12)));
    out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(char(0x80 | (c & 0x3F)));
  }
}

std::string ToUtf8(const TXString& text) {
  std::string out;
  out.reserve(text.GetLength());
  for (unsigned i = 0; i < text.GetLength(); ++i) {
    const unsigned char b = static_cast<unsigned char>(text.fText[i]);
    AppendUtf8(out, b < 0x80 ? char32_t(b) : char32_t(kMacRomanUpper[b - 0x80]));
  }
  return out;
}

// Characters without a Mac Roman form, and malformed UTF-8, become '?'.
TXString FromUtf8(const char* utf8) {
  std::string out;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(utf8 ? utf8 : "");
  while (*p) {
    char32_t c = 0;
    int extra = 0;
    if (*p < 0x80) {
      c = *p;
    } else if ((*p & 0xE0) == 0xC0) {
      c = *p & 0x1F;
      extra = 1;
    } else if ((*p & 0xF0) == 0xE0) {
      c = *p & 0x0F;
      extra = 2;
    } else if ((*p & 0xF8) == 0xF0) {
      c = *p & 0x07;
      extra = 3;
    } else {
      c = 0xFFFD;
    }
    ++p;
    for (int i = 0; i < extra; ++i) {
      if ((*p & 0xC0) != 0x80) {
        c = 0xFFFD;
        break;
      }
      c = (c << 6) | (*p++ & 0x3F);
    }
    if (c < 0x80) {
      out.push_back(char(c));
      continue;
    }
    char mapped = '?';
    for (int i = 0; i < 128; ++i)
      if (kMacRomanUpper[i] == c) {
        mapped = char(0x80 + i);
        break;
      }
    out.push_back(mapped);
  }
  return TXString(out.c_str(), out.size());
}

std::string PathToUtf8(const TXString& fullPath) {
  return Windows1252ToUtf8(std::string_view(fullPath.fText, fullPath.GetLength()));
}

template <class Base>
class TRefCounted : public Base {
 public:
  uint32_t AddRef() override { return ++fRefs; }
  uint32_t Release() override {
    const uint32_t left = --fRefs;
    if (left == 0) delete this;
    return left;
  }

 private:
  uint32_t fRefs = 1;
};

using DocumentPtr = std::shared_ptr<pugi::xml_document>;

class TPugiNode final : public TRefCounted<IXMLFileNode> {
 public:
  // The node keeps its document alive, so a node may outlive the file object.
  TPugiNode(DocumentPtr doc, pugi::xml_node node) : fDoc(std::move(doc)), fNode(node) {}

  int32_t GetNodeName(TXString& out) override {
    out = FromUtf8(fNode.name());
    return kXMLStatusOK;
  }
  int32_t GetNodeValue(TXString& out) override {
    out = FromUtf8(fNode.child_value());
    return kXMLStatusOK;
  }
  int32_t SetNodeValue(const TXString& value) override {
    // The text replaces every text child; the element children stay.
    for (pugi::xml_node child = fNode.first_child(); child;) {
      pugi::xml_node next = child.next_sibling();
      if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) fNode.remove_child(child);
      child = next;
    }
    const std::string text = ToUtf8(value);
    if (text.empty()) return kXMLStatusOK;
    pugi::xml_node pcdata = fNode.first_child() ? fNode.insert_child_before(pugi::node_pcdata, fNode.first_child())
                                                 : fNode.append_child(pugi::node_pcdata);
    return pcdata && pcdata.set_value(text.c_str()) ? kXMLStatusOK : kXMLStatusFailed;
  }
  int32_t CreateChildNode(const TXString& name, IXMLFileNode** out) override {
    if (!out || name.IsEmpty()) return kXMLStatusBadArgument;
    pugi::xml_node child = fNode.append_child(ToUtf8(name).c_str());
    if (!child) return kXMLStatusFailed;
    *out = new TPugiNode(fDoc, child);
    return kXMLStatusOK;
  }
  int32_t GetChildNode(const TXString& name, int32_t index, IXMLFileNode** out) override {
    if (!out || index < 0) return kXMLStatusBadArgument;
    const std::string n = ToUtf8(name);
    int32_t seen = 0;
    for (pugi::xml_node child = fNode.child(n.c_str()); child; child = child.next_sibling(n.c_str()))
      if (seen++ == index) {
        *out = new TPugiNode(fDoc, child);
        return kXMLStatusOK;
      }
    return kXMLStatusNotFound;
  }
  int32_t FindChildNode(const TXString& name, IXMLFileNode** out) override { return GetChildNode(name, 0, out); }
  int32_t CountChildNodes(int32_t& count) override {
    count = 0;
    for (pugi::xml_node child = fNode.first_child(); child; child = child.next_sibling())
      if (child.type() == pugi::node_element) ++count;
    return kXMLStatusOK;
  }
  int32_t GetChildNodeAt(int32_t index, IXMLFileNode** out) override {
    if (!out || index < 0) return kXMLStatusBadArgument;
    int32_t seen = 0;
    for (pugi::xml_node child = fNode.first_child(); child; child = child.next_sibling())
      if (child.type() == pugi::node_element && seen++ == index) {
        *out = new TPugiNode(fDoc, child);
        return kXMLStatusOK;
      }
    return kXMLStatusNotFound;
  }

 private:
  DocumentPtr fDoc;
  pugi::xml_node fNode;
};

// Texts of a single element keep their white space; indentation between
// elements is dropped.
constexpr unsigned kParseOptions = (pugi::parse_default | pugi::parse_ws_pcdata_single) & ~pugi::parse_eol;

class TPugiFile final : public TRefCounted<IXMLFile> {
 public:
  TPugiFile() : fDoc(std::make_shared<pugi::xml_document>()) {}

  int32_t CreateNew(const TXString& rootName) override {
    if (rootName.IsEmpty()) return kXMLStatusBadArgument;
    // A fresh document: nodes handed out before keep the old one.
    auto doc = std::make_shared<pugi::xml_document>();
    if (!doc->append_child(ToUtf8(rootName).c_str())) return kXMLStatusFailed;
    fDoc = std::move(doc);
    return kXMLStatusOK;
  }

  int32_t ReadFile(const TXString& fullPath) override {
    std::string bytes;
    if (!ReadBounded(PathToUtf8(fullPath), bytes)) return kXMLStatusFailed;
    auto doc = std::make_shared<pugi::xml_document>();
    const pugi::xml_parse_result result =
        doc->load_buffer(bytes.data(), bytes.size(), kParseOptions, pugi::encoding_auto);
    if (!result) {
      char text[200];
      std::snprintf(text, sizeof text, "%s at byte %lld", result.description(), static_cast<long long>(result.offset));
      fLastError = text;
      return kXMLStatusFailed;
    }
    if (!doc->document_element()) {
      fLastError = "the file holds no root element";
      return kXMLStatusFailed;
    }
    fDoc = std::move(doc);
    return kXMLStatusOK;
  }

  int32_t WriteFile(const TXString& fullPath, uint32_t) override {
    struct StringWriter : pugi::xml_writer {
      std::string bytes;
      void write(const void* data, size_t size) override { bytes.append(static_cast<const char*>(data), size); }
    } writer;
    fDoc->save(writer, "  ", pugi::format_default, pugi::encoding_utf8);
    return WriteAtomically(PathToUtf8(fullPath), writer.bytes) ? kXMLStatusOK : kXMLStatusFailed;
  }

  int32_t GetRootNode(IXMLFileNode** out) override {
    if (!out) return kXMLStatusBadArgument;
    pugi::xml_node root = fDoc->document_element();
    if (!root) return kXMLStatusNotFound;
    *out = new TPugiNode(fDoc, root);
    return kXMLStatusOK;
  }

  int32_t GetLastError(TXString& out) override {
    out = TXString(fLastError.c_str());
    return kXMLStatusOK;
  }

 private:
  void SetSystemError(const char* what, int error) {
    fLastError = std::string(what) + ": " + std::strerror(error);
  }

  bool ReadBounded(const std::string& path, std::string& bytes) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
      SetSystemError("the file cannot be opened", errno);
      return false;
    }
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0;
    if (!ok) {
      SetSystemError("the file cannot be examined", errno);
    } else if (!S_ISREG(st.st_mode)) {
      fLastError = "the path names no ordinary file";
      ok = false;
    } else if (static_cast<uint64_t>(st.st_size) > kMaxXMLSettingsFileBytes) {
      fLastError = "the file is larger than " + std::to_string(kMaxXMLSettingsFileBytes) + " bytes";
      ok = false;
    }
    if (ok) {
      bytes.resize(static_cast<size_t>(st.st_size));
      size_t done = 0;
      while (done < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<size_t>(n);
      }
      bytes.resize(done);
    }
    ::close(fd);
    return ok;
  }

  bool WriteAtomically(const std::string& path, const std::string& bytes) {
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : path.substr(0, slash == 0 ? 1 : slash);
    const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    if (base.empty()) {
      fLastError = "the path names no file";
      return false;
    }
    std::string temp = folder + "/." + base + ".XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
      SetSystemError("no temporary file can be made beside the file", errno);
      return false;
    }
    bool ok = ::fchmod(fd, 0600) == 0;
    size_t done = 0;
    while (ok && done < bytes.size()) {
      const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        ok = false;
        break;
      }
      done += static_cast<size_t>(n);
    }
    if (ok) ok = ::fsync(fd) == 0;
    const int error = errno;
    if (::close(fd) != 0) ok = false;
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) ok = false;
    if (!ok) {
      SetSystemError("the file cannot be written", errno ? errno : error);
      ::unlink(temp.c_str());
      return false;
    }
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
      ::fsync(dir);
      ::close(dir);
    }
    return true;
  }

  DocumentPtr fDoc;
  std::string fLastError;
};

}  // namespace

void InstallXMLComponent() {
  if (gWithdrawn || IsGlobalInterfaceRegistered(IID_XMLFile)) return;
  RegisterGlobalInterface(IID_XMLFile, []() -> IPNUnknown* { return new TPugiFile; });
}

void SetXMLComponentWithdrawnForTesting(bool withdrawn) {
  gWithdrawn = withdrawn;
  if (withdrawn) UnregisterGlobalInterface(IID_XMLFile);
}
