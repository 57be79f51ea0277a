#include "foundation/strings/CaretParams.h"

#include "foundation/platform/ResourceFiles.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr unsigned kMaxLength = 255;

// Appends up to `count` bytes; false when the text had to be cut at 255.
bool AppendBytes(StringPtr out, const unsigned char* bytes, unsigned count) {
  const unsigned room = kMaxLength - out[0];
  const unsigned taken = std::min(count, room);
  std::memcpy(out + 1 + out[0], bytes, taken);
  out[0] = static_cast<unsigned char>(out[0] + taken);
  return taken == count;
}

}  // namespace

bool IsOneOfChars(char c, char a, char b, char d, char e) { return c == a || c == b || c == d || c == e; }

void SubstituteCaretParams(StringPtr out, ConstStr255Param text, ConstStr255Param p0, ConstStr255Param p1,
                           ConstStr255Param p2, ConstStr255Param p3) {
  if (!out || out == text) return;
  out[0] = 0;
  if (!text || text[0] == 0) return;
  const ConstStr255Param params[4] = {p0, p1, p2, p3};
  const unsigned length = text[0];
  for (unsigned i = 1; i <= length; ++i) {
    const unsigned char c = text[i];
    if (c == '^' && i < length && IsOneOfChars(static_cast<char>(text[i + 1]), '0', '1', '2', '3')) {
      const ConstStr255Param param = params[text[i + 1] - '0'];
      ++i;
      if (param && param[0] != 0 && !AppendBytes(out, param + 1, param[0])) return;
      continue;
    }
    if (out[0] >= kMaxLength) return;
    AppendBytes(out, &c, 1);
  }
}

void FormatResourceString(StringPtr out, short listId, short index, ConstStr255Param p0, ConstStr255Param p1,
                          ConstStr255Param p2, ConstStr255Param p3) {
  if (!out) return;
  Str255 item = {};
  LoadIndexedPString(item, listId, index);
  out[0] = 0;
  if (item[0] != 0) SubstituteCaretParams(out, item, p0, p1, p2, p3);
}
