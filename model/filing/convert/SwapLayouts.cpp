#include "model/filing/convert/SwapLayouts.h"

#include "model/filing/convert/SubRecordSwaps.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

namespace {

// ---------------------------------------------------------------------------
// The tables. A row: node types, "@" format values, the era (E88, E101,
// E140, E162, H88, HB, HF) with "3D" for the vertex-count step and "mem" for
// layouts swapped on reading only; then "|" the fixed fields; then one "|"
// section per array: "n=off:w" the count, "+1" a bias, "at=off" the start
// (else after the previous array), "s=N" the stride and "{...}" the fields of
// an entry.

const char* const kRows[] = {
    // Straight walls.
    "68 @40,46,61 E88 | 50:4x9 | n=86:2 at=88 s=16 {0:4}",
    "68 @101 E101 mem | 82:8x9, 156:4x3 | n=168:2 at=170 s=28 {0:8}",
    "68 @111,122 E140 | 84:8x9, 158:4x3 | n=170:2 at=172 s=32 {0:8, 12:4}",
    "68 @140 E140 | 84:8x9, 158:4x4, 176:8 | n=184:2 at=186 s=32 {0:8, 12:4}",
    "68 @146,147 E162 | 96:8x9, 170:4x4, 188:8 | n=196:2 at=198 s=32 {0:8, 12:4}",
    "68 @153 E162 | 96:8x9, 170:4x4, 188:8, 196:2 | n=198:2 at=200 s=34 {0:8, 12:4, 16:2}",
    "68 @162 E162 | 96:8x9, 170:4, 176:8, 184:2, 186:2 | n=188:2 at=190 s=36 {0:8, 12:4, 16:2, 18:2}",
    // 2D objects.
    "5,8 @88 E88 | | n=44:2 at=46 s=8 {0:4, 4:4}",
    "6 @88 E88 | 44:2, 48:4x8",
    "6 @101 E101 | 76:2, 80:8x8",
    "6 @111,122 E140 | 78:2, 80:8x8",
    "6 @140 E140 | 80:8x8",
    "13 @40,46,61,88 E88 | 42:4x2",
    "13 @140 E140 | 76:8x2",
    "15 @153 E162 | 88:2, 90:4, 98:8x12, 194:8",
    "15 @162 E162 | 88:2, 90:4, 98:8x12, 194:8, 204:8x3",
    "22 @88 E88 | 42:4x12, 94:4, 98:4",
    // The picture data word at 184 names no block in a file: it is not
    // followed, and the data block the reader attaches is swapped by the
    // picture's converter.
    "22 @146,147,153,162 E162 | 88:8x12, 188:8, 196:8",
    "29 @101 E101 | 76:4, 84:8x12",
    "29 @140 E140 | 76:8x12, 172:4",
    "29 @146,147,153,162 E162 | 88:8x12, 184:4",
    "63 @146,147,153 E162 3D | 98:8x7, 162:8x7, 218:2, 350:8x2, 388:4x2, 396:8",
    "63 @162 E162 3D | 98:8x7, 162:8x7, 218:2, 350:8x2, 388:4x2, 396:8, 468:2, 470:8x4, 502:4, 506:2x2, 514:2",
    "71 @40,46,61 E88 3D | 50:4x8, 82:2, 84:4x2, 92:2, 94:4x2",
    "71 @162 E162 3D | 96:8x8, 160:2, 162:8x2, 180:8x2, 196:4",
    // Texts: arrays A, B, C, then D and E. The character count F of layouts
    // from 146 on counts a block of its own, which is not followed here.
    "10 @40,46,61 E88 | 42:4, 46:2, 50:4, 54:4, 58:2, 62:2 | n=70:2 at=72 s=2 {0:2}",
    "10 @88 E88 | 42:4x8, 80:4, 84:2 | n=90:2 at=96 s=2 {0:2} | n=92:2 s=14 {0:2, 2:2, 4:2, 8:2, 10:4} "
    "| n=94:2 s=4 {0:2, 2:2}",
    "10 @122 E140 | 76:8x3, 104:8x8, 174:8, 182:2 | n=188:2 at=194 s=2 {0:2} "
    "| n=190:2 s=18 {0:2, 2:2, 4:2, 8:2, 10:8} | n=192:2 s=4 {0:2, 2:2} | n=100:2 s=10 {0:8} | n=102:2 s=8 {0:8}",
    "10 @146,147,153 E162 | 88:8x3, 116:8x8, 186:8, 194:2 | n=200:2 at=206 s=2 {0:2} "
    "| n=202:2 s=18 {0:2, 2:2, 4:2, 8:2, 10:8} | n=204:2 s=4 {0:2, 2:2} | n=112:2 s=10 {0:8} | n=114:2 s=8 {0:8}",
    "10 @162 E162 | 88:8x3, 116:8x8, 186:8, 194:2 | n=200:2 at=206 s=2 {0:2} "
    "| n=202:2 s=22 {0:2, 2:2, 4:2, 8:2, 10:8, 18:4} | n=204:2 s=4 {0:2, 2:2} | n=112:2 s=10 {0:8} "
    "| n=114:2 s=8 {0:8}",
    "14 @40,46,61 E88 | 42:2x4, 54:2x6",
    // 3D objects.
    "16 @146,147,153,162 E162 3D | 96:8x6, 274:2, 276:4, 280:2",
    "24,38 @40,46,61 E88 3D | 50:4x18, 124:4x2",
    "24,38 @140 E140 3D | 84:8x18, 232:8x2, 248:4",
    "24,38 @146,147,153,162 E162 3D | 96:8x18, 244:8x2, 260:4",
    "34 @40,46,61 E88 3D | 50:4x18, 124:4x3, 136:10x3",
    "34 @140 E140 3D | 84:8x18, 232:8x6, 280:4",
    "34 @146,147,153,162 E162 3D | 96:8x18, 244:8x6, 292:4",
    "25 @40,46,61 E88 3D | 50:4x6 | n=44:2 at=74 s=12 {0:4x3}",
    "25 @111,122,140 E140 3D | 84:8x6, 132:4 | n=78:2 at=136 s=24 {0:8x3}",
    "40 @40,46,61 E88 3D | 50:4x6 | n=74:2 at=76 s=12 {0:4x3}",
    "40 @101 E101 | 130:4 | n=134:2 at=136 s=24 {0:8x3}",
    "40 @140 E140 3D exact | 84:8x6, 132:4 | n=136:2 at=140 s=28 {0:8x3}",
    "40 @146,147,153,162 E162 3D exact | 96:8x6, 144:4 | n=148:2 at=152 s=28 {0:8x3}",
    "85 @61,88 E88 mem | | n=42:4 at=58 s=24 {0:8x3} | n=46:4 s=4 {0:4} | n=50:4 s=8 {0:4x2} | n=54:4 s=16 {0:4x4}",
    "85 @101 E101 mem | | n=74:4 at=90 s=24 {0:8x3} | n=78:4 s=4 {0:4} | n=82:4 s=8 {0:4x2} | n=86:4 s=16 {0:4x4}",
    "85 @140 E140 mem | | n=76:4 at=92 s=24 {0:8x3} | n=80:4 s=4 {0:4} | n=84:4 s=8 {0:4x2} | n=88:4 s=16 {0:4x4}",
    "86 @140 E140 | 84:8x10",
    "81 @88 E88 | 42:4x3, 56:4x3, 68:8, 78:2, 80:4x3, 92:2, 94:4x3, 106:8, 116:8, 126:2x2",
    "81 @111,122 E140 | 76:8x3, 102:8x4, 134:2, 136:8x3, 160:2, 162:8x5, 202:2x2",
    // Layers.
    "31 @101 E101 | 130:2x2, 198:2, 202:2, 204:8, 212:2x2, 216:4, 220:2x5, 230:8, 306:8x4, 340:8x12, 436:2, "
    "438:8x6, 486:2, 488:8x2, 506:8x4, 538:2",
    "31 @111 E140 3D | 84:8x6, 132:2x2, 200:2, 204:2, 206:8, 214:2x2, 218:4, 222:2x5, 232:8, 308:8x4, 342:2, "
    "344:8x12, 440:2x2, 444:8x8, 510:8x4, 542:4",
    "31 @122 E140 3D | 84:8x6, 132:2x2, 200:2, 204:2, 206:8, 214:2x2, 218:4, 222:2x5, 232:8, 308:8x4, 342:2, "
    "344:8x12, 440:2x2, 444:8x8, 510:8x4, 542:4, 546:2, 548:4, 552:2x4, 564:8x4",
    "31 @140 E140 3D | 84:8x6, 132:2x2, 200:2, 204:2, 206:8, 214:2x2, 218:4, 222:2x5, 232:8, 308:8x4, 342:2, "
    "344:8x12, 440:2x2, 444:8x8, 510:8x4, 542:4, 546:2, 548:4, 552:2x2, 556:8x2, 576:8x5",
    "31 @146,147,153,162 E162 3D | 96:8x6, 144:2x2, 212:2, 216:2, 218:8, 226:2x2, 230:4, 234:2x5, 244:8, 320:8x4, "
    "354:2, 356:8x12, 452:2x2, 456:8x8, 522:8x4, 554:4, 558:2, 560:4, 564:2x2, 568:8x2, 588:8x5",
    "56 @140 E140 | 76:4",
    // Records that are not graphic objects.
    "33 @146,147,153,162 HF | | n=40:4 +1 at=48 s=8 {0:4}",
    "35 @88 H88 | | n=18:2 +1 at=20 s=2 {0:2}",
    "35 @140 HB | | n=32:2 +1 at=34 s=4 {0:4}",
    "35 @146,147,153,162 HF | | n=40:2 +1 at=42 s=4 {0:4}",
    "47 @88 H88 | 20:2, 22:4, 28:2 | n=18:2 at=30 s=28 {0:2, 2:2}",
    "47 @140 HB | 34:2, 36:4, 42:2 | n=32:2 at=44 s=28 {0:2, 2:2}",
    "47 @146,147,153,162 HF | 42:2, 44:4, 50:2 | n=40:2 at=52 s=28 {0:2, 2:2}",
    "55 @140 HB | | n=32:4 +1 at=36 s=68 {0:4}",
    "55 @146,147 HB | | n=40:4 +1 at=44 s=68 {0:4}",
    "55 @153,162 HF | | n=48:4 +1 at=52 s=68 {0:4}",
    // The document header node in each of its layouts.
    "32 @40,46 E88 | 50:4, 54:2, 60:2x5, 70:10x5, 120:2x4, 128:10x2, 156:2x15, 188:2x12, 218:2x3, 234:2, 238:2x21, "
    "280:4, 288:2x2, 294:2x4, 302:10, 456:4, 460:2, 462:10, 524:2, 540:4, 558:4x2, 568:4x3, 584:2, 588:4, 594:2x5, "
    "608:2x2, 698:2, 2064:4",
    "32 @61 E88 | 50:4, 54:2, 60:2, 62:10x5, 112:2x4, 120:10x2, 142:2x15, 174:2x12, 204:2x3, 220:2, 224:2x21, 266:4, "
    "274:2x6, 286:10, 440:4, 444:2, 446:10, 508:2, 524:4, 542:4x2, 552:4, 568:4x2, 580:2, 584:4, 588:2x6, 872:4, "
    "876:2x4, 1908:2, 1916:4, 1920:2, 1922:10, 1984:2, 2000:4, 2018:4x2, 2028:4, 2034:4x2, 2042:10, 2052:4x2, "
    "2062:4, 2072:4",
    "32 @88 E88 | 50:4, 54:2, 60:2, 62:8, 72:8, 82:8, 92:8, 102:8, 112:2x4, 120:8, 130:8, 142:2x15, 174:2x12, "
    "204:2x3, 220:2, 224:2x21, 266:4, 274:2x6, 286:8, 440:4, 444:2, 446:10, 508:2, 524:4, 542:4x2, 552:4, 572:2, "
    "576:4, 580:2x6, 864:4, 868:2x4, 1900:2, 1908:4, 1912:2, 1914:10, 1976:2, 1992:4, 2010:4x2, 2020:4, 2026:4x2, "
    "2034:8, 2044:4x2, 2054:4, 2064:4, 2074:8, 2084:8, 2094:8, 2104:8, 2380:2",
    "32 @101 E101 | 88:2, 90:8x3, 114:4, 122:2x4, 130:8x2, 148:2x4, 156:8, 310:2x2, 314:8, 374:2, 390:4, 408:4x2, "
    "418:4x3, 430:2, 448:4, 454:8, 462:4, 466:2x5, 488:8, 496:2x4, 1528:4, 1532:2, 1540:2x2, 1544:8, 1604:2, "
    "1620:4, 1638:4x2, 1648:4x3, 1660:2, 1664:8x5, 1706:8, 1720:8, 1734:8x4, 1778:2, 1780:8x4, 1812:4x2",
    "32 @111 E140 | 84:2, 90:2, 92:8x3, 116:4, 124:2x4, 132:8x2, 150:2x4, 160:8, 314:2, 316:8, 324:2, 378:2, 394:4, "
    "412:4x2, 422:4x3, 434:2, 452:4, 458:8, 466:4, 470:2x5, 492:8, 500:2x4, 1532:4, 1536:2, 1544:2, 1546:8, "
    "1554:2, 1608:2, 1624:4, 1642:4x2, 1652:4x3, 1664:2, 1668:8x5, 1710:8, 1724:8, 1738:8x4, 1782:2, 1784:8x4, "
    "1816:4x2, 1826:4, 1830:8x4, 1864:2, 1868:4, 1872:8x5",
    "32 @122 E140 | 84:2, 90:2, 92:8x3, 116:4, 124:2x4, 132:8x2, 150:2x4, 160:8, 314:2, 316:8, 324:2, 378:2, 394:4, "
    "412:4x2, 422:4x3, 434:2, 452:4, 458:8, 466:4, 470:2x5, 492:8, 500:2x4, 1532:4, 1536:2, 1544:2, 1546:8, "
    "1554:2, 1608:2, 1624:4, 1642:4x2, 1652:4x3, 1664:2, 1668:8x5, 1710:8, 1724:8, 1738:8x4, 1782:2, 1784:8x4, "
    "1816:4x2, 1826:4, 1830:8x4, 1864:2, 1868:4, 1872:8x5, 1916:8x5",
    "32 @140 E140 | 84:2, 92:2x2, 100:2x2, 108:8x3, 132:4, 140:2x4, 148:8x2, 166:2x2, 172:8x3, 198:2, 200:8x3, "
    "224:2, 278:2, 294:4, 312:4x2, 322:4x3, 334:2, 372:4, 412:4, 432:4, 446:4, 450:2x5, 472:8, 480:2x4, 1512:4, "
    "1516:2, 1524:2, 1526:8x3, 1550:2, 1604:2, 1620:4, 1638:4x2, 1648:4x3, 1660:2, 1698:4, 1738:4, 1744:8x5, "
    "1786:8, 1800:8, 1814:8x4, 1858:2, 1860:8x4, 1892:4x2, 1902:4, 1906:8x4, 1940:2, 1944:4, 1948:8x5, 1992:8x5",
    "32 @146,147,153 E162 | 96:2, 104:2x2, 112:2x3, 122:2, 124:8x3, 148:4, 156:2x4, 164:8x2, 182:2x2, 188:8x3, "
    "214:2, 216:8x3, 240:2, 294:2, 310:4, 328:4x2, 338:4x3, 350:2, 388:4, 428:4, 448:4, 454:8, 462:4, 466:2x5, "
    "480:2x4, 492:8, 500:2x4, 1532:4, 1536:2, 1544:2, 1546:8x3, 1570:2, 1624:2, 1640:4, 1658:4x2, 1668:4x3, "
    "1680:2, 1718:4, 1758:4, 1764:8x5, 1806:8, 1820:8, 1834:8x4, 1878:2, 1880:8x4, 1912:4x2, 1922:4, 1926:8x4, "
    "1960:2, 1964:4, 1968:8x5, 2012:8x5",
    "32 @162 E162 | 96:2, 104:2x2, 112:2x3, 122:2, 124:8x3, 148:4, 156:2x4, 164:8x2, 182:2x2, 188:8x3, 214:2, "
    "216:8x3, 240:2, 294:2, 310:4, 328:4x2, 338:4x3, 350:2, 388:4, 428:4, 448:4, 454:8, 462:4, 466:2x5, 480:2x4, "
    "492:8, 500:2x4, 1532:4, 1536:2, 1544:2, 1546:8x3, 1570:2, 1624:2, 1640:4, 1658:4x2, 1668:4x3, 1680:2, "
    "1718:4, 1758:4, 1764:8x5, 1806:8, 1820:8, 1834:8x4, 1878:2, 1880:8x4, 1912:4x2, 1922:4, 1926:8x4, 1960:2, "
    "1964:4, 1968:8x5, 2012:8x5, 2072:4, 2076:8x5, 2120:8x5",
    // A dimension of layout 88.
    "63 @88 E88 | 52:4x7, 88:4x7, 116:2, 152:4x2",
};

const char* SkipSpace(const char* p) {
  while (*p == ' ') ++p;
  return p;
}

bool ParseInt(const char*& p, long& out) {
  p = SkipSpace(p);
  if (!std::isdigit(static_cast<unsigned char>(*p))) return false;
  char* end = nullptr;
  out = std::strtol(p, &end, 10);
  p = end;
  return true;
}

// One field "off:w" or "off:wxN" at p; p moves past it.
bool ParseField(const char*& p, TSwapField& f) {
  long off = 0, w = 0, n = 1;
  if (!ParseInt(p, off) || *p != ':') return false;
  ++p;
  if (!ParseInt(p, w)) return false;
  if (*p == 'x') {
    ++p;
    if (!ParseInt(p, n)) return false;
  }
  if (w != 2 && w != 4 && w != 8 && w != 10) return false;
  f.offset = int32_t(off);
  f.width = int16_t(w);
  f.count = int32_t(n);
  return true;
}

bool ParseFieldList(const char*& p, char stop, std::vector<TSwapField>& out) {
  for (;;) {
    p = SkipSpace(p);
    if (*p == stop || *p == '\0' || *p == '|') return true;
    TSwapField f;
    if (!ParseField(p, f)) return false;
    out.push_back(f);
    p = SkipSpace(p);
    if (*p == ',') ++p;
  }
}

bool ParseArray(const char*& p, TSwapArray& a) {
  p = SkipSpace(p);
  if (std::strncmp(p, "n=", 2) != 0) return false;
  p += 2;
  if (!ParseField(p, a.countAt)) return false;
  for (;;) {
    p = SkipSpace(p);
    long v = 0;
    if (*p == '+') {
      ++p;
      if (!ParseInt(p, v)) return false;
      a.bias = int32_t(v);
    } else if (std::strncmp(p, "at=", 3) == 0) {
      p += 3;
      if (!ParseInt(p, v)) return false;
      a.start = int32_t(v);
    } else if (std::strncmp(p, "s=", 2) == 0) {
      p += 2;
      if (!ParseInt(p, v)) return false;
      a.stride = int32_t(v);
    } else if (*p == '{') {
      ++p;
      if (!ParseFieldList(p, '}', a.entry) || *p != '}') return false;
      ++p;
      return a.stride > 0;
    } else {
      return false;
    }
  }
}

struct TParsedRow {
  std::vector<int> types, formats;
  TSwapLayout layout;
  bool exact = false;
};

bool ParseRow(const char* text, TParsedRow& row) {
  const char* p = text;
  long v = 0;
  while (ParseInt(p, v)) {
    row.types.push_back(int(v));
    if (*p == ',') ++p;
  }
  p = SkipSpace(p);
  if (*p != '@') return false;
  ++p;
  while (ParseInt(p, v)) {
    row.formats.push_back(int(v));
    if (*p == ',') ++p;
  }
  for (;;) {
    p = SkipSpace(p);
    if (*p == '|' || *p == '\0') break;
    const char* word = p;
    while (*p && *p != ' ' && *p != '|') ++p;
    const std::string w(word, size_t(p - word));
    if (w == "E88") row.layout.era = TSwapEra::kE88;
    else if (w == "E101") row.layout.era = TSwapEra::kE101;
    else if (w == "E140") row.layout.era = TSwapEra::kE140;
    else if (w == "E162") row.layout.era = TSwapEra::kE162;
    else if (w == "H88") row.layout.era = TSwapEra::kHdr88;
    else if (w == "HB") row.layout.era = TSwapEra::kHdrBase;
    else if (w == "HF") row.layout.era = TSwapEra::kHdrFull;
    else if (w == "3D") row.layout.threeD = true;
    else if (w == "mem") row.layout.intoMemoryOnly = true;
    else if (w == "exact") row.exact = true;
    else return false;
  }
  if (*p == '|') {
    ++p;
    if (!ParseFieldList(p, '|', row.layout.fields)) return false;
  }
  while (*p == '|') {
    ++p;
    TSwapArray a;
    if (!ParseArray(p, a)) return false;
    row.layout.arrays.push_back(std::move(a));
    p = SkipSpace(p);
  }
  return *p == '\0' && !row.types.empty() && !row.formats.empty();
}

struct TLayoutTable {
  std::map<std::pair<int, int>, TSwapLayout> layouts;
  std::map<std::pair<int, int>, bool> exact;
  bool sound = true;
};

const TLayoutTable& Table() {
  static const TLayoutTable table = [] {
    TLayoutTable t;
    for (const char* text : kRows) {
      TParsedRow row;
      if (!ParseRow(text, row)) {
        t.sound = false;
        continue;
      }
      for (int type : row.types)
        for (int format : row.formats) {
          t.layouts[{type, format}] = row.layout;
          t.exact[{type, format}] = row.exact;
        }
    }
    return t;
  }();
  return table;
}

void AppendHeaderFields(TSwapEra era, int nodeType, std::vector<TSwapField>& out) {
  auto add = [&](int32_t off, int16_t w, int32_t n) { out.push_back(TSwapField{off, w, n}); };
  auto base = [&] {
    add(14, 4, 1);
    add(20, 4, 1);
    add(24, 2, 1);
  };
  switch (era) {
    case TSwapEra::kNone: return;
    case TSwapEra::kHdr88: add(14, 2, 1); return;
    case TSwapEra::kHdrBase: base(); return;
    case TSwapEra::kHdrFull: base(); add(34, 4, 1); return;
    case TSwapEra::kE88:
      add(14, 2, 1);
      add(24, 2, 1);
      if (nodeType == 51) add(30, 2, 4); else add(26, 4, 4);
      return;
    case TSwapEra::kE101:
      base();
      add(38, 4, 1);
      if (nodeType == 51) add(46, 2, 4); else add(42, 8, 4);
      return;
    case TSwapEra::kE140:
      base();
      add(40, 4, 1);
      if (nodeType == 51) add(48, 2, 4); else add(44, 8, 4);
      return;
    case TSwapEra::kE162:
      base();
      add(34, 4, 1);
      add(42, 2, 4);
      add(52, 4, 1);
      if (nodeType == 51) add(60, 2, 4); else add(56, 8, 4);
      return;
  }
}

// The vertex count of the 3D header step, for node types 25 and 41.
bool VertexCountField(TSwapEra era, int nodeType, TSwapField& out) {
  if (nodeType != 25 && nodeType != 41) return false;
  switch (era) {
    case TSwapEra::kE88: out = {44, 2, 1}; return true;
    case TSwapEra::kE140: out = {78, 2, 1}; return true;
    case TSwapEra::kE162: out = {90, 2, 1}; return true;
    default: return false;
  }
}

long FieldEnd(const TSwapField& f) { return long(f.offset) + long(f.width) * f.count; }

long ReadCount(const unsigned char* record, const TSwapField& f, bool reversed) {
  unsigned char b[4] = {};
  std::memcpy(b, record + f.offset, size_t(f.width));
  if (reversed) std::reverse(b, b + f.width);
  if (f.width == 2) {
    int16_t v;
    std::memcpy(&v, b, 2);
    return v;
  }
  int32_t v;
  std::memcpy(&v, b, 4);
  return v;
}

void SwapField(unsigned char* record, long base, const TSwapField& f) {
  SwapFieldRun(record + base + f.offset, f.width, f.count);
}

}  // namespace

TSwapEra GraphicHeaderEra(int formatValue) {
  if (formatValue <= 88) return TSwapEra::kE88;
  if (formatValue <= 101) return TSwapEra::kE101;
  if (formatValue <= 140) return TSwapEra::kE140;
  return TSwapEra::kE162;
}

bool ParseSwapFields(const char* text, std::vector<TSwapField>& out) {
  const char* p = text;
  return ParseFieldList(p, '\0', out) && *SkipSpace(p) == '\0';
}

long SwapLayoutFixedEnd(const TSwapLayout& layout, int nodeType) {
  std::vector<TSwapField> header;
  AppendHeaderFields(layout.era, nodeType, header);
  long end = 0;
  for (const TSwapField& f : header) end = std::max(end, FieldEnd(f));
  for (const TSwapField& f : layout.fields) end = std::max(end, FieldEnd(f));
  for (const TSwapArray& a : layout.arrays) {
    end = std::max(end, FieldEnd(a.countAt));
    if (a.start >= 0) end = std::max(end, long(a.start));
  }
  TSwapField count;
  if (layout.threeD && VertexCountField(layout.era, nodeType, count)) end = std::max(end, FieldEnd(count));
  return end;
}

TSwapResult SwapWithLayout(void* record, long size, int nodeType, const TSwapLayout& layout, int32_t direction) {
  auto* r = static_cast<unsigned char*>(record);
  if (!r || size < SwapLayoutFixedEnd(layout, nodeType)) return TSwapResult::kDamaged;
  std::vector<TSwapField> fields;
  AppendHeaderFields(layout.era, nodeType, fields);
  TSwapField vertexCount;
  if (layout.threeD && VertexCountField(layout.era, nodeType, vertexCount)) fields.push_back(vertexCount);
  fields.insert(fields.end(), layout.fields.begin(), layout.fields.end());

  // Plan the arrays first, with every count read in memory order, so that a
  // record whose counts claim more than it holds is left as it was.
  const bool countsReversed = direction == kSwapIntoMemoryOrder || layout.intoMemoryOnly;
  struct Walk {
    long start, count;
  };
  std::vector<Walk> walks;
  long at = -1;
  for (const TSwapArray& a : layout.arrays) {
    long count = ReadCount(r, a.countAt, countsReversed) + a.bias;
    if (count < 0) count = 0;
    const long start = a.start >= 0 ? long(a.start) : at;
    if (start < 0 || start > size) return TSwapResult::kDamaged;
    long entryEnd = 0;
    for (const TSwapField& f : a.entry) entryEnd = std::max(entryEnd, FieldEnd(f));
    if (entryEnd > a.stride) return TSwapResult::kDamaged;
    if (count > 0 && (size - start) / a.stride < count) return TSwapResult::kDamaged;
    walks.push_back({start, count});
    at = start + count * a.stride;
    bool counted = false;
    for (const TSwapField& f : fields) counted = counted || f.offset == a.countAt.offset;
    if (!counted) fields.push_back(a.countAt);
  }
  for (const TSwapField& f : fields) SwapField(r, 0, f);
  for (size_t i = 0; i < walks.size(); ++i)
    for (long e = 0; e < walks[i].count; ++e)
      for (const TSwapField& f : layout.arrays[i].entry) SwapField(r, walks[i].start + e * layout.arrays[i].stride, f);
  return TSwapResult::kSwapped;
}

const TSwapLayout* FindSwapLayout(int nodeType, int formatValue) {
  const TLayoutTable& t = Table();
  auto it = t.layouts.find({nodeType, formatValue});
  return it == t.layouts.end() ? nullptr : &it->second;
}

TSwapResult SwapNodeRecordLayout(void* record, long size, int nodeType, int formatValue, int32_t direction) {
  const TSwapLayout* layout = FindSwapLayout(nodeType, formatValue);
  if (!layout) return TSwapResult::kNoLayout;
  const TLayoutTable& t = Table();
  auto exact = t.exact.find({nodeType, formatValue});
  if (exact != t.exact.end() && exact->second && direction == kSwapIntoMemoryOrder && !layout->arrays.empty()) {
    // The mesh layouts hold exactly their vertices; any other size is damage.
    const TSwapArray& a = layout->arrays.front();
    if (size < FieldEnd(a.countAt)) return TSwapResult::kDamaged;
    long count = ReadCount(static_cast<unsigned char*>(record), a.countAt, true);
    if (count < 0) count = 0;
    if (size != a.start + a.stride * count) return TSwapResult::kDamaged;
  }
  return SwapWithLayout(record, size, nodeType, *layout, direction);
}

std::vector<TSwapLayoutKey> AllSwapLayoutKeys() {
  std::vector<TSwapLayoutKey> keys;
  for (const auto& [key, layout] : Table().layouts) keys.push_back({key.first, key.second});
  return keys;
}

bool SwapLayoutTablesAreSound() { return Table().sound; }
