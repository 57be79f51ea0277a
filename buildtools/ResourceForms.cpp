#include "buildtools/ResourceForms.h"

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>

namespace rc {

namespace {

constexpr ResType Type(const char (&code)[5]) {
  return ResType(uint8_t(code[0])) << 24 | ResType(uint8_t(code[1])) << 16 | ResType(uint8_t(code[2])) << 8 |
         ResType(uint8_t(code[3]));
}

void Put16(std::string& data, long value) {
  const int16_t v = int16_t(value);
  char bytes[2];
  std::memcpy(bytes, &v, 2);
  data.append(bytes, 2);
}

void Put32(std::string& data, long value) {
  const int32_t v = int32_t(value);
  char bytes[4];
  std::memcpy(bytes, &v, 4);
  data.append(bytes, 4);
}

// Reads the tokens of one line in order; the first failure is kept.
class LineReader {
 public:
  LineReader(const FormLine& line, std::string& error) : fLine(line), fError(error) {}

  bool AtEnd() const { return fAt >= fLine.tokens.size(); }
  // The next token when it is the word; it is then taken.
  bool TakeWord(const char* word) {
    if (AtEnd() || fLine.tokens[fAt].quoted || fLine.tokens[fAt].text != word) return false;
    ++fAt;
    return true;
  }
  bool PeekQuoted() const { return !AtEnd() && fLine.tokens[fAt].quoted; }
  bool PeekNumber() const {
    if (AtEnd() || fLine.tokens[fAt].quoted) return false;
    const std::string& t = fLine.tokens[fAt].text;
    return !t.empty() && (std::isdigit(uint8_t(t[0])) || (t[0] == '-' && t.size() > 1));
  }
  bool Number(const char* what, long lo, long hi, long& out) {
    if (AtEnd() || fLine.tokens[fAt].quoted) return Fail(std::string("expected ") + what);
    const std::string& t = fLine.tokens[fAt].text;
    char* end = nullptr;
    errno = 0;
    out = std::strtol(t.c_str(), &end, 10);
    if (t.empty() || errno != 0 || *end != '\0' || out < lo || out > hi)
      return Fail(std::string(what) + " \"" + t + "\" is not a number from " + std::to_string(lo) + " to " +
                  std::to_string(hi));
    ++fAt;
    return true;
  }
  bool Text(const char* what, size_t most, std::string& out) {
    if (!PeekQuoted()) return Fail(std::string("expected ") + what + " as a quoted text");
    out = fLine.tokens[fAt++].text;
    if (out.size() > most)
      return Fail(std::string(what) + " has " + std::to_string(out.size()) + " bytes; at most " +
                  std::to_string(most));
    return true;
  }
  // One character given as a quoted text.
  bool Character(const char* what, uint8_t& out) {
    std::string text;
    if (!Text(what, 1, text)) return false;
    if (text.size() != 1) return Fail(std::string(what) + " is one character");
    out = uint8_t(text[0]);
    return true;
  }
  bool Rect(long (&r)[4]) {
    static const char* const names[] = {"the top", "the left", "the bottom", "the right"};
    for (int i = 0; i < 4; ++i)
      if (!Number(names[i], -32768, 32767, r[i])) return false;
    return true;
  }
  bool Done() {
    if (!AtEnd()) return Fail("unexpected \"" + fLine.tokens[fAt].text + "\"");
    return true;
  }
  bool Fail(const std::string& message) {
    if (fError.empty()) fError = message;
    return false;
  }

 private:
  const FormLine& fLine;
  std::string& fError;
  size_t fAt = 0;
};

bool CompileDialogTemplate(int16_t id, const std::vector<FormLine>& lines, std::string& data, std::string& error,
                           size_t& errorLine) {
  long bounds[4] = {};
  long procId = 0, refCon = 0, items = id;
  bool visible = false, closeBox = false, haveBounds = false;
  std::string title;
  for (const FormLine& line : lines) {
    errorLine = line.line;
    LineReader r(line, error);
    bool ok;
    if (r.TakeWord("bounds")) ok = (haveBounds = r.Rect(bounds));
    else if (r.TakeWord("items")) ok = r.Number("the item list id", -32768, 32767, items);
    else if (r.TakeWord("title")) ok = r.Text("the title", 255, title);
    else if (r.TakeWord("procid")) ok = r.Number("the window definition id", -32768, 32767, procId);
    else if (r.TakeWord("refcon")) ok = r.Number("the reference value", INT32_MIN, INT32_MAX, refCon);
    else if (r.TakeWord("visible")) ok = visible = true;
    else if (r.TakeWord("closebox")) ok = closeBox = true;
    else ok = r.Fail("expected bounds, items, title, procid, refcon, visible or closebox");
    if (!ok || !r.Done()) return false;
  }
  if (!haveBounds) {
    error = "a dialog template needs its bounds";
    return false;
  }
  for (long v : bounds) Put16(data, v);
  Put16(data, procId);
  data += char(visible ? 1 : 0);
  data += '\0';
  data += char(closeBox ? 1 : 0);
  data += '\0';
  Put32(data, refCon);
  Put16(data, items);
  data += char(title.size());
  data += title;
  return true;
}

bool CompileItemList(const std::vector<FormLine>& lines, std::string& data, std::string& error, size_t& errorLine) {
  static const std::map<std::string, long> kinds = {{"user", 0},   {"button", 4}, {"checkbox", 5}, {"radio", 6},
                                                    {"static", 8}, {"edit", 16},  {"icon", 32}};
  if (lines.empty()) {
    error = "an item list needs at least one item";
    return false;
  }
  if (lines.size() > 32767) {
    error = "an item list holds at most 32767 items";
    return false;
  }
  Put16(data, long(lines.size()) - 1);
  for (const FormLine& line : lines) {
    errorLine = line.line;
    LineReader r(line, error);
    const bool disabled = r.TakeWord("disabled");
    long kind = -1;
    if (r.TakeWord("kind")) {
      if (!r.Number("the item kind", 0, 127, kind)) return false;
    } else {
      for (const auto& [name, value] : kinds)
        if (r.TakeWord(name.c_str())) kind = value;
      if (kind < 0) return r.Fail("expected an item kind (button, checkbox, radio, static, edit, icon, user, kind N)");
    }
    long rect[4];
    if (!r.Rect(rect)) return false;
    std::string itemData;
    if (kind == 32) {
      long iconId = 0;
      if (!r.Number("the icon id", -32768, 32767, iconId)) return false;
      Put16(itemData, iconId);
    } else if (r.PeekQuoted() && !r.Text("the item text", 255, itemData)) {
      return false;
    }
    if (!r.Done()) return false;
    data.append(4, '\0');
    for (long v : rect) Put16(data, v);
    data += char(kind | (disabled ? 0x80 : 0));
    data += char(itemData.size());
    data += itemData;
    if (itemData.size() % 2) data += '\0';
  }
  return true;
}

bool CompileItemOrder(const std::vector<FormLine>& lines, std::string& data, std::string& error, size_t& errorLine) {
  uint8_t flags = 0;
  std::string entries;
  long count = 0;
  for (const FormLine& line : lines) {
    errorLine = line.line;
    LineReader r(line, error);
    if (r.TakeWord("order")) {
      flags |= 0x40;
    } else {
      long a = 0, b = 0;
      uint8_t mnemonic = 0;
      if (!r.Number("item A", -128, 127, a)) return false;
      if (r.PeekNumber() && !r.Number("item B", -128, 127, b)) return false;
      if (r.PeekQuoted() && !r.Character("the mnemonic", mnemonic)) return false;
      entries += char(a);
      entries += char(b);
      entries += char(mnemonic);
      entries += '\0';
      if (++count > 32767) return r.Fail("an order table holds at most 32767 entries");
    }
    if (!r.Done()) return false;
  }
  data += '\0';
  data += char(flags);
  Put16(data, count);
  data += entries;
  return true;
}

bool CompileMenu(int16_t id, const std::vector<FormLine>& lines, std::string& data, std::string& error,
                 size_t& errorLine) {
  std::string title, items;
  uint32_t enabled = 1;  // bit 0: the menu itself
  int count = 0;
  bool haveTitle = false;
  for (const FormLine& line : lines) {
    errorLine = line.line;
    LineReader r(line, error);
    if (r.TakeWord("title")) {
      if (!r.Text("the title", 255, title)) return false;
      haveTitle = true;
    } else {
      const bool disabled = r.TakeWord("disabled");
      if (!r.TakeWord("item")) return r.Fail("expected title \"text\" or item \"text\"");
      std::string text;
      if (!r.Text("the item text", 255, text)) return false;
      if (++count > 31) return r.Fail("a menu holds at most 31 items");
      uint8_t key = 0, mark = 0;
      long icon = 0, style = 0;
      while (!r.AtEnd()) {
        bool ok;
        if (r.TakeWord("key")) ok = r.Character("the key", key);
        else if (r.TakeWord("mark")) ok = r.Character("the mark", mark);
        else if (r.TakeWord("icon")) ok = r.Number("the icon number", 0, 255, icon);
        else if (r.TakeWord("style")) ok = r.Number("the style", 0, 255, style);
        else ok = r.Fail("expected key, mark, icon or style");
        if (!ok) return false;
      }
      if (!disabled && text != "-") enabled |= 1u << count;
      items += char(text.size());
      items += text;
      items += char(icon);
      items += char(key);
      items += char(mark);
      items += char(style);
    }
    if (!r.Done()) return false;
  }
  if (!haveTitle) {
    error = "a menu needs its title";
    return false;
  }
  Put16(data, id);
  Put16(data, 0);  // width and height: computed when the menu is shown
  Put16(data, 0);
  Put16(data, 0);  // the standard menu definition
  Put16(data, 0);
  Put32(data, long(enabled));
  data += char(title.size());
  data += title;
  data += items;
  data += '\0';
  return true;
}

bool CompileTextStyle(const std::vector<FormLine>& lines, std::string& data, std::string& error, size_t& errorLine) {
  long font = 0, size = 0;
  bool haveFont = false, haveSize = false;
  for (const FormLine& line : lines) {
    errorLine = line.line;
    LineReader r(line, error);
    bool ok;
    if (r.TakeWord("font")) ok = (haveFont = r.Number("the font number", INT32_MIN, INT32_MAX, font));
    else if (r.TakeWord("size")) ok = (haveSize = r.Number("the size", 1, 255, size));
    else ok = r.Fail("expected font N or size N");
    if (!ok || !r.Done()) return false;
  }
  if (!haveFont || !haveSize) {
    error = "a text style needs its font and its size";
    return false;
  }
  // The font number is stored with its high byte first, as the text-style
  // reader takes it.
  for (int shift = 24; shift >= 0; shift -= 8) data += char((uint32_t(font) >> shift) & 0xFF);
  data += char(size);
  return true;
}

}  // namespace

bool HasResourceForm(ResType type) {
  return type == Type("DLOG") || type == Type("DITL") || type == Type("ASID") || type == Type("MENU") ||
         type == Type("TSTL");
}

bool CompileResourceForm(ResType type, int16_t id, const std::vector<FormLine>& lines, std::string& data,
                         std::string& error, size_t& errorLine) {
  data.clear();
  error.clear();
  errorLine = 0;
  if (type == Type("DLOG")) return CompileDialogTemplate(id, lines, data, error, errorLine);
  if (type == Type("DITL")) return CompileItemList(lines, data, error, errorLine);
  if (type == Type("ASID")) return CompileItemOrder(lines, data, error, errorLine);
  if (type == Type("MENU")) return CompileMenu(id, lines, data, error, errorLine);
  if (type == Type("TSTL")) return CompileTextStyle(lines, data, error, errorLine);
  error = "the type has no readable form";
  return false;
}

}  // namespace rc
