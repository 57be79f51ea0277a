#include "buildtools/ResourceText.h"

#include "buildtools/ResourceForms.h"

#include "host/system/FileSystem.h"
#include "host/system/TextEncoding.h"
#include "host/toolbox/MemoryManager.h"
#include "host/toolbox/ResourceManager.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace rc {

namespace {

std::string Hex(uint32_t cp) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "U+%04X", unsigned(cp));
  return buf;
}

struct Token {
  enum Kind { kWord, kString, kPString, kType } kind;
  std::string text;  // words: as written; strings: converted bytes; types: 4 bytes
};

class Reader {
 public:
  Reader(std::string_view text, const std::string& file, const Defines& defines)
      : text_(text), file_(file), defines_(defines) {}

  bool Run(std::vector<Resource>& out, std::string& error) {
    bool ok = RunLines(out);
    if (!ok) error = error_;
    return ok;
  }

 private:
  bool Fail(const std::string& message) {
    if (error_.empty()) error_ = file_ + ":" + std::to_string(line_) + ": " + message;
    return false;
  }

  // Splits the next line into tokens; false at the end of the text or on an
  // error (then error_ is set).
  bool NextLine(std::vector<Token>& tokens) {
    tokens.clear();
    if (pos_ >= text_.size()) return false;
    size_t end = text_.find('\n', pos_);
    if (end == std::string_view::npos) end = text_.size();
    std::string_view line = text_.substr(pos_, end - pos_);
    pos_ = end + 1;
    ++line_;
    size_t i = 0;
    while (i < line.size()) {
      char c = line[i];
      if (c == ' ' || c == '\t' || c == '\r') {
        ++i;
      } else if (c == '#') {
        break;
      } else if (c == '"' || (c == 'p' && i + 1 < line.size() && line[i + 1] == '"')) {
        Token t{c == 'p' ? Token::kPString : Token::kString, {}};
        if (c == 'p') ++i;
        if (!ReadString(line, i, t.text)) return false;
        tokens.push_back(std::move(t));
      } else if (c == '\'') {
        size_t close = line.find('\'', i + 1);
        if (close == std::string_view::npos) return Fail("a resource type lacks its closing quote");
        std::string bytes;
        uint32_t bad = 0;
        if (!Utf8ToWindows1252(line.substr(i + 1, close - i - 1), bytes, bad))
          return Fail(BadCharacter(bad));
        if (bytes.size() != 4) return Fail("a resource type has exactly four characters");
        tokens.push_back({Token::kType, bytes});
        i = close + 1;
      } else {
        size_t j = i;
        while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r' && line[j] != '"' &&
               line[j] != '#' && line[j] != '\'')
          ++j;
        tokens.push_back({Token::kWord, std::string(line.substr(i, j - i))});
        i = j;
      }
    }
    return true;
  }

  std::string BadCharacter(uint32_t cp) {
    if (cp == 0xFFFFFFFF) return "the text is not valid UTF-8";
    return "the character " + Hex(cp) + " has no Windows-1252 form";
  }

  // Reads a quoted text starting at the quote at line[i]; leaves i after the
  // closing quote. The result is in Windows-1252.
  bool ReadString(std::string_view line, size_t& i, std::string& out) {
    ++i;  // opening quote
    std::string utf8;  // runs of source text are converted together
    auto flush = [&]() {
      if (utf8.empty()) return true;
      std::string bytes;
      uint32_t bad = 0;
      if (!Utf8ToWindows1252(utf8, bytes, bad)) return Fail(BadCharacter(bad));
      out += bytes;
      utf8.clear();
      return true;
    };
    while (true) {
      if (i >= line.size()) return Fail("a text lacks its closing quote");
      char c = line[i];
      if (c == '"') {
        ++i;
        return flush();
      }
      if (c == '\\') {
        if (i + 1 >= line.size()) return Fail("a text ends with a lone backslash");
        char e = line[i + 1];
        i += 2;
        switch (e) {
          case '\\': utf8 += '\\'; break;
          case '"': utf8 += '"'; break;
          case 'n': utf8 += '\n'; break;
          case 'r': utf8 += '\r'; break;
          case 't': utf8 += '\t'; break;
          case 'x': {
            if (i + 2 > line.size() || !isxdigit(uint8_t(line[i])) || !isxdigit(uint8_t(line[i + 1])))
              return Fail("\\x takes two hex digits");
            if (!flush()) return false;
            out += char(std::strtol(std::string(line.substr(i, 2)).c_str(), nullptr, 16));
            i += 2;
            break;
          }
          default: return Fail(std::string("unknown escape \\") + e);
        }
        continue;
      }
      if (c == '$' && i + 1 < line.size() && line[i + 1] == '{') {
        size_t close = line.find('}', i + 2);
        if (close == std::string_view::npos) return Fail("${ lacks its closing }");
        std::string name(line.substr(i + 2, close - i - 2));
        auto it = defines_.find(name);
        if (it == defines_.end()) return Fail("no value was given for ${" + name + "} (use -D " + name + "=...)");
        utf8 += it->second;
        i = close + 1;
        continue;
      }
      utf8 += c;
      ++i;
    }
  }

  static bool ParseInt(const std::string& s, long lo, long hi, long& v) {
    if (s.empty()) return false;
    char* end = nullptr;
    errno = 0;
    v = std::strtol(s.c_str(), &end, 10);
    return errno == 0 && *end == '\0' && v >= lo && v <= hi && s[0] != '+' && !isspace(uint8_t(s[0]));
  }

  bool RunLines(std::vector<Resource>& out) {
    std::vector<Token> tokens;
    while (NextLine(tokens)) {
      if (tokens.empty()) continue;
      if (tokens[0].kind != Token::kWord || tokens[0].text != "resource")
        return Fail("expected \"resource 'TYPE' ID\"");
      Resource r;
      if (!Header(tokens, r)) return false;
      if (!Body(r)) return false;
      out.push_back(std::move(r));
    }
    return error_.empty();
  }

  bool Header(const std::vector<Token>& t, Resource& r) {
    r.where = file_ + ":" + std::to_string(line_);
    if (t.size() < 3 || t[1].kind != Token::kType || t[2].kind != Token::kWord)
      return Fail("expected \"resource 'TYPE' ID\"");
    r.type = ResType(uint8_t(t[1].text[0])) << 24 | ResType(uint8_t(t[1].text[1])) << 16 |
             ResType(uint8_t(t[1].text[2])) << 8 | ResType(uint8_t(t[1].text[3]));
    long id = 0;
    if (!ParseInt(t[2].text, -32768, 32767, id)) return Fail("the id \"" + t[2].text + "\" is not a number from -32768 to 32767");
    r.id = int16_t(id);
    size_t i = 3;
    if (i < t.size() && t[i].kind == Token::kString) {
      if (t[i].text.size() > 255) return Fail("a resource name has at most 255 bytes");
      r.hasName = !t[i].text.empty();
      r.name = t[i].text;
      ++i;
    }
    for (; i < t.size(); ++i) {
      const std::string& w = t[i].text;
      if (t[i].kind != Token::kWord) return Fail("unexpected text after the resource's id");
      if (w == "purgeable") r.attributes |= resPurgeable;
      else if (w == "locked") r.attributes |= resLocked;
      else if (w == "protected") r.attributes |= resProtected;
      else if (w == "preload") r.attributes |= resPreload;
      else if (w == "sysheap") r.attributes |= resSysHeap;
      else return Fail("unknown resource attribute \"" + w + "\"");
    }
    return true;
  }

  bool Body(Resource& r) {
    const size_t startLine = line_;
    std::vector<Token> t;
    std::vector<std::string> items;
    std::vector<FormLine> formLines;
    int strings = 0;
    while (true) {
      if (!NextLine(t)) {
        if (!error_.empty()) return false;
        line_ = startLine;
        return Fail("the resource has no \"end\" line");
      }
      if (t.empty()) continue;
      if (t[0].kind == Token::kWord && t[0].text == "end") {
        if (t.size() > 1) return Fail("unexpected text after \"end\"");
        break;
      }
      if (HasResourceForm(r.type)) {
        FormLine& formLine = formLines.emplace_back();
        formLine.line = line_;
        for (auto& tok : t) {
          if (tok.kind != Token::kWord && tok.kind != Token::kString) return Fail("unexpected token in the resource");
          formLine.tokens.push_back({tok.kind == Token::kString, tok.text});
        }
      } else if (r.type == kStringListType) {
        size_t i = 0;
        if (t[0].kind == Token::kWord) {
          long n = 0;
          const std::string& w = t[0].text;
          if (w.size() < 2 || w.back() != ':' || !ParseInt(w.substr(0, w.size() - 1), 1, 32767, n))
            return Fail("expected a quoted item or \"N: \"item\"\"");
          if (size_t(n) <= items.size())
            return Fail("item " + std::to_string(n) + " comes after item " + std::to_string(items.size()));
          items.resize(size_t(n - 1));
          i = 1;
        }
        if (t.size() != i + 1 || t[i].kind != Token::kString) return Fail("expected one quoted item per line");
        if (t[i].text.size() > 255)
          return Fail("item " + std::to_string(items.size() + 1) + " has " + std::to_string(t[i].text.size()) +
                      " bytes; an item holds at most 255");
        if (items.size() >= 32767) return Fail("a string list holds at most 32767 items");
        items.push_back(t[i].text);
      } else if (r.type == kStringType || r.type == FourCharCode("TEXT")) {
        for (auto& tok : t)
          if (tok.kind != Token::kString) return Fail("expected quoted text");
        if (r.type == kStringType && (++strings > 1 || t.size() != 1))
          return Fail("a 'STR ' resource holds one text");
        for (auto& tok : t) r.data += tok.text;
        if (r.type == kStringType && r.data.size() > 255)
          return Fail("a 'STR ' text has at most 255 bytes (this one has " + std::to_string(r.data.size()) +
                      "); use 'TEXT' for longer texts");
      } else {
        for (auto& tok : t) {
          if (tok.kind == Token::kString) {
            r.data += tok.text;
          } else if (tok.kind == Token::kPString) {
            if (tok.text.size() > 255) return Fail("a p\"\" text has at most 255 bytes");
            r.data += char(tok.text.size());
            r.data += tok.text;
          } else if (tok.kind == Token::kWord && !tok.text.empty() && tok.text[0] == '@') {
            // @N: zero bytes up to offset N, for records with fixed offsets.
            long offset = 0;
            if (!ParseInt(tok.text.substr(1), 0, 1 << 20, offset)) return Fail("\"" + tok.text + "\" is not an offset");
            if (size_t(offset) < r.data.size())
              return Fail("the data already has " + std::to_string(r.data.size()) + " bytes, beyond offset " +
                          std::to_string(offset));
            r.data.resize(size_t(offset), '\0');
          } else if (tok.kind == Token::kWord) {
            const std::string& w = tok.text;
            if (w.size() % 2 != 0) return Fail("hex data \"" + w + "\" has an odd number of digits");
            for (size_t k = 0; k < w.size(); k += 2) {
              if (!isxdigit(uint8_t(w[k])) || !isxdigit(uint8_t(w[k + 1])))
                return Fail("\"" + w + "\" is not hex data");
              r.data += char(std::strtol(w.substr(k, 2).c_str(), nullptr, 16));
            }
          } else {
            return Fail("unexpected resource type in data");
          }
        }
      }
    }
    if (HasResourceForm(r.type)) {
      std::string message;
      size_t at = 0;
      if (!CompileResourceForm(r.type, r.id, formLines, r.data, message, at)) {
        if (at != 0) line_ = at;
        return Fail(DescribeResource(r.type, r.id) + ": " + message);
      }
    } else if (r.type == kStringListType) {
      r.data.push_back(char(items.size() >> 8));
      r.data.push_back(char(items.size() & 0xFF));
      for (auto& item : items) {
        r.data.push_back(char(item.size()));
        r.data += item;
      }
    } else if (r.type == kStringType) {
      r.data.insert(r.data.begin(), char(r.data.size()));
    }
    return true;
  }

  std::string_view text_;
  std::string file_;
  const Defines& defines_;
  size_t pos_ = 0;
  size_t line_ = 0;
  std::string error_;
};

}  // namespace

bool Utf8ToWindows1252(std::string_view s, std::string& out, uint32_t& badCodePoint) {
  return Utf8ToWindows1252Exact(s, out, badCodePoint);
}

bool ParseResourceText(std::string_view text, const std::string& fileName, const Defines& defines,
                       std::vector<Resource>& out, std::string& error) {
  return Reader(text, fileName, defines).Run(out, error);
}

std::string DescribeResource(ResType type, int16_t id) {
  std::string s = "'";
  for (int shift = 24; shift >= 0; shift -= 8) s += char((type >> shift) & 0xFF);
  return s + "' " + std::to_string(id);
}

bool WriteResourceFile(const std::string& path, const std::vector<Resource>& resources, std::string& error) {
  // The resource manager takes paths in the Windows character set.
  const std::string tmp = path + ".tmp";
  const std::string programTmp = hostfs::FromSystemPath(tmp);
  if (hostfs::ToSystemPath(programTmp) != tmp) {
    error = path + ": the path cannot be written in the Windows character set";
    return false;
  }
  ::unlink(tmp.c_str());
  FSSpec spec;
  FSMakeFSSpecFromPath(programTmp.c_str(), &spec);
  FSpCreateResFile(&spec, FourCharCode("PLNR"), FourCharCode("rsrc"), smSystemScript);
  if (ResError() != noErr) {
    error = tmp + ": cannot create the file (error " + std::to_string(ResError()) + ")";
    return false;
  }
  const int16_t ref = FSpOpenResFile(&spec, fsRdWrPerm);
  if (ref < 0) {
    error = tmp + ": cannot open the new file (error " + std::to_string(ResError()) + ")";
    ::unlink(tmp.c_str());
    return false;
  }
  OSErr err = noErr;
  std::string failed;
  for (const Resource& r : resources) {
    Handle h = nullptr;
    if (PtrToHand(r.data.data(), &h, long(r.data.size())) != noErr) {
      err = memFullErr;
    } else {
      Str255 name;
      name[0] = uint8_t(r.name.size());
      std::copy(r.name.begin(), r.name.end(), name + 1);
      AddResource(h, r.type, r.id, r.hasName ? name : nullptr);
      err = ResError();
      if (err != noErr) {
        DisposeHandle(h);
      } else if (r.attributes != 0) {
        SetResAttrs(h, r.attributes);
        err = ResError();
      }
    }
    if (err != noErr) {
      failed = r.where + ": cannot add " + DescribeResource(r.type, r.id);
      break;
    }
  }
  CloseResFile(ref);
  if (err == noErr) err = ResError();
  if (err == noErr && ::rename(tmp.c_str(), path.c_str()) != 0) err = ioErr;
  if (err != noErr) {
    error = failed.empty() ? path + ": cannot write the file" : failed;
    error += " (error " + std::to_string(err) + ")";
    ::unlink(tmp.c_str());
    return false;
  }
  return true;
}

}  // namespace rc
