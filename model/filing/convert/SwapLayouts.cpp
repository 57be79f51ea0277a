#include "model/filing/convert/SwapLayouts.h"

#include "model/filing/NodeSwapping.h"
#include "model/filing/convert/SubRecordSwaps.h"
#include "model/filing/convert/WorksheetSwaps.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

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
    "68 @40,46,61 E88 | 50:4x9 | n=86:2 at=88 s=16 {0:4; k@6; 1= 8:4, 12:2; 2,3= 8:4; 4= 8:4x2}",
    "68 @101 E101 mem | 82:8x9, 156:4x3 | n=168:2 at=170 s=28 {0:8; k@10; 1= 12:8, 20:4; 2,3= 12:8; 4= 12:8x2}",
    "68 @111,122 E140 | 84:8x9, 158:4x3 | n=170:2 at=172 s=32 {0:8, 12:4; k@10; 1= 16:8, 24:4; 2,3= 16:8; "
    "4= 16:8x2}",
    "68 @140 E140 | 84:8x9, 158:4x4, 176:8 | n=184:2 at=186 s=32 {0:8, 12:4; k@10; 1= 16:8, 24:4; 2,3= 16:8; "
    "4= 16:8x2}",
    "68 @146,147 E162 | 96:8x9, 170:4x4, 188:8 | n=196:2 at=198 s=32 {0:8, 12:4; k@10; 1= 16:8, 24:4; 2,3= 16:8; "
    "4= 16:8x2}",
    "68 @153 E162 | 96:8x9, 170:4x4, 188:8, 196:2 | n=198:2 at=200 s=34 {0:8, 12:4, 16:2; k@10; 1= 18:8, 26:4; "
    "2,3= 18:8; 4= 18:8x2}",
    "68 @162 E162 | 96:8x9, 170:4, 176:8, 184:2, 186:2 | n=188:2 at=190 s=36 {0:8, 12:4, 16:2x2; k@10; "
    "1= 20:8, 28:4; 2,3= 20:8; 4= 20:8x2}",
    // 2D objects.
    "2 @46,61,88 E88 | 44:2",
    "2 @111,122 E140 | 78:2",
    "2 @140 E140 |",
    "5,8 @88 E88 | | n=44:2 at=46 s=8 {0:4, 4:4}",
    "5,8 @140 E140 | | n=78:2 at=80 s=16 {0:8, 8:8}",
    "21 @46,61,88 E88 | | n=44:2 at=46 s=18 {0:4x2; k@9; 2= 10:4x2; 3= 10:4, 14:2, 16:2}",
    "21 @101 E101 | | n=76:2 at=78 s=34 {0:8x2; k@17; 2= 18:8x2; 3= 18:8, 26:2, 28:2}",
    "21 @111,122,140 E140 | | n=78:2 at=80 s=36 {0:8x2; k@17; 2= 20:8x2; 3= 20:8, 28:2, 30:2}",
    "116 @146,147,153,162 E162 | | n=90:2 at=92 s=36 {0:8x2; k@17; 2= 20:8x2; 3= 20:8, 28:2, 30:2}",
    "6 @88 E88 | 44:2, 48:4x8",
    "6 @101 E101 | 76:2, 80:8x8",
    "6 @111,122 E140 | 78:2, 80:8x8",
    "6 @140 E140 | 80:8x8",
    "3,4 @40,46,61,88 E88 |",
    "3,4 @111,122,140 E140 |",
    "13 @40,46,61,88 E88 | 42:4x2",
    "13 @140 E140 | 76:8x2",
    // The 32-bit word after the definition reference (46, 80, 82, 94) is
    // carried along as the file holds it.
    "15 @61 E88 | 42:2, 44:2, 50:4x12, 98:10",
    "15 @88 E88 | 42:2, 44:2, 50:4x12, 98:8",
    "15 @101 E101 | 74:2, 76:4, 84:8x12, 180:8",
    "15 @111,122,140 E140 | 76:2, 78:4, 86:8x12, 182:8",
    "15 @146,147,153 E162 | 88:2, 90:4, 98:8x12, 194:8",
    "15 @162 E162 | 88:2, 90:4, 98:8x12, 194:8, 204:8x3",
    "22 @40,46,61 E88 |",
    "22 @88 E88 | 42:4x12, 94:4, 98:4",
    "22 @101 E101 | 74:8x12, 174:8, 182:8",
    "22 @111,122,140 E140 | 76:8x12, 176:8, 184:8",
    // The picture data word at 184 names no block in a file: it is not
    // followed, and the data block the reader attaches is swapped by the
    // picture's converter.
    "22 @146,147,153,162 E162 | 88:8x12, 188:8, 196:8",
    // The two single bytes and the 32-bit word after the layer reference
    // are carried along as the file holds them.
    "29 @46,61,88 E88 | 44:2, 50:4x12",
    "29 @101 E101 | 76:4, 84:8x12",
    "29 @111,122,140 E140 | 76:8x12, 172:4",
    "29 @146,147,153,162 E162 | 88:8x12, 184:4",
    "63 @101 E101 | 84:8x7, 148:8x7, 204:2, 336:8x2, 374:4x2",
    "63 @111,122 E140 | 86:8x7, 150:8x7, 206:2, 338:8x2, 376:4x2",
    "63 @140 E140 | 86:8x7, 150:8x7, 206:2, 338:8x2, 376:4x2, 384:8",
    "63 @146,147,153 E162 3D | 98:8x7, 162:8x7, 218:2, 350:8x2, 388:4x2, 396:8",
    "63 @162 E162 3D | 98:8x7, 162:8x7, 218:2, 350:8x2, 388:4x2, 396:8, 468:2, 470:8x4, 502:4, 506:2x2, 514:2",
    "71 @40,46,61 E88 3D | 50:4x8, 82:2, 84:4x2, 92:2, 94:4x2",
    "71 @101 E101 | 82:8x8, 146:2, 148:8x2, 166:8x2, 182:4",
    "71 @111,122,140 E140 | 84:8x8, 148:2, 150:8x2, 168:8x2, 184:4",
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
    // The row size and frame of the oldest bitmaps; their pixel rows from
    // 64 are bytes.
    "14 @40,46,61 E88 | 42:2x4, 54:2x5",
    // 3D objects.
    "16 @146,147,153,162 E162 3D | 96:8x6, 144:2, 274:2, 276:4, 280:2",
    "24,38 @40,46,61 E88 3D | 50:4x18, 124:4x2",
    "24,38 @101 E101 | 82:8x18, 228:8x2, 244:4",
    "24,38 @140 E140 3D | 84:8x18, 232:8x2, 248:4",
    "24,38 @146,147,153,162 E162 3D | 96:8x18, 244:8x2, 260:4",
    "34 @40,46,61 E88 3D | 50:4x18, 124:4x3, 136:10x3",
    "34 @101 E101 | 82:8x18, 228:8x6, 276:4",
    "34 @140 E140 3D | 84:8x18, 232:8x6, 280:4",
    "34 @146,147,153,162 E162 3D | 96:8x18, 244:8x6, 292:4",
    "25 @40,46,61 E88 3D | 50:4x6 | n=44:2 at=74 s=12 {0:4x3}",
    "25 @111,122,140 E140 3D | 84:8x6, 132:4 | n=78:2 at=136 s=24 {0:8x3}",
    "40 @40,46,61 E88 3D | 50:4x6 | n=74:2 at=76 s=12 {0:4x3}",
    // Vertices of 26 bytes: three doubles and a 16-bit value kept as stored.
    "40 @101 E101 | 130:4 | n=134:2 at=136 s=26 {0:8x3}",
    "41 @61,88 E88 3D | 50:4x6 | n=44:2 at=74 s=2 {0:2}",
    "41 @140 E140 3D | 84:8x6",
    "51 @61,88 E88 | 50:2",
    "51 @111,122,140 E140 | 84:2",
    "40 @140 E140 3D exact | 84:8x6, 132:4 | n=136:2 at=140 s=28 {0:8x3}",
    "40 @146,147,153,162 E162 3D exact | 96:8x6, 144:4 | n=148:2 at=152 s=28 {0:8x3}",
    "85 @61,88 E88 mem | | n=42:4 at=58 s=24 {0:8x3} | n=46:4 s=4 {0:4} | n=50:4 s=8 {0:4x2} | n=54:4 s=16 {0:4x4}",
    "85 @101 E101 mem | | n=74:4 at=90 s=24 {0:8x3} | n=78:4 s=4 {0:4} | n=82:4 s=8 {0:4x2} | n=86:4 s=16 {0:4x4}",
    "85 @140 E140 mem | | n=76:4 at=92 s=24 {0:8x3} | n=80:4 s=4 {0:4} | n=84:4 s=8 {0:4x2} | n=88:4 s=16 {0:4x4}",
    "86 @140 E140 | 84:8x10, 164:4, 168:8x12",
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
    "31 @88 E88 | 50:4x6, 74:2, 76:2, 100:2, 104:2, 106:4, 110:2, 112:2, 114:4, 118:2x5, 128:8, 138:8, 148:8, "
    "160:4, 166:4, 170:8, 180:8, 190:4x7, 218:2, 220:4x12, 268:2, 270:4x6, 294:2, 296:4, 300:4, 306:8, 316:4x3, "
    "328:2",
    // The old header fields of containers (groups and the prefix of their
    // derived types) and of the header-only container 65.
    "11 @61,88 E88 3D | 50:4x6",
    "86 @88 E88 | 50:4x6, 74:4x4, 90:4x12",
    "65 @61,88 E88 |",
    "56 @46,61,88 E88 | 42:2",
    "56 @101 E101 | 74:4",
    "56 @111,122,140 E140 | 76:4",
    "56 @146,147,153,162 E162 | 88:4, 92:8x4",
    // Records that are not graphic objects.
    "33 @146,147 HB | 40:4",
    "33 @153,162 HF | | n=40:4 +1 at=44 s=8 {4:4}",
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
    // Lines and loci.
    "2 @88 H88 | 24:2, 26:4x4, 44:2",
    "2 @111,122 HB | 40:4, 44:8x4, 78:2",
    "2 @140 HB | 40:4, 44:8x4",
    "2 @146,147,153,162 HF | 42:2x4, 52:4, 56:8x4",
    "17 @88 H88 | 24:2, 26:4x2",
    "17 @101 HB | 38:4, 42:8x2",
    "17 @111,122,140 HB | 40:4, 44:8x2",
    "17 @146,147,153,162 HF | 42:2x4, 52:4, 56:8x2",
    "9 @88 H88 | 24:2, 26:4x3",
    "9 @101 HB | 40:8x3",
    "9 @111,122,140 HB | 42:8x3",
    "9 @146,147,153,162 HF | 42:2x4, 54:8x3",
    // Older layouts the converters swap at their first step.
    "16 @88 E88 | 50:4x6, 74:2, 204:2, 206:4, 210:2",
    "24,38 @88 E88 | 50:4x6, 74:4x12, 124:4x2, 132:2",
    "34 @88 E88 | 50:4x6, 74:4x12, 124:4x3, 136:8, 146:8, 156:8, 166:2",
    "25 @88 E88 3D | 50:4x6, 74:2 | n=44:2 at=76 s=12 {0:4x3}",
    "40 @88 E88 | 50:4x6, 74:2 | n=76:2 at=78 s=14 {0:4x3}",
    "63 @61,88 E88 | 52:4x7, 88:4x2, 96:4x4, 112:4, 116:2, 184:4x2, 214:4x2",
    "71 @88 E88 | 50:4x8, 82:2, 84:4x2, 94:4x2, 102:2",
    "68 @88 E88 | 50:4x8, 82:4, 88:2, 90:2, 92:2 | n=94:2 at=96 s=16 {0:4; k@6; 1= 8:4, 12:2; 2,3= 8:4; 4= 8:4x2}",
    "89 @61,88 E88 mem | 50:2, 52:4x8, 86:4x5, 108:2, 110:2, 112:2 | n=114:2 at=116 s=16 {0:4; k@6; 1= 8:4, 12:2; "
    "2,3= 8:4; 4= 8:4x2}",
    "89 @101 E101 mem | 82:2, 84:8x6, 132:8, 140:8, 150:8x5, 192:4x3 | n=204:2 at=206 s=28 "
    "{0:8; k@10; 1= 12:8, 20:4; 2,3= 12:8; 4= 12:8x2}",
    "89 @111,122 E140 | 84:8x8, 148:2, 152:8x5, 194:4x3 | n=206:2 at=208 s=32 {0:8, 12:4; k@10; 1= 16:8, 24:4; "
    "2,3= 16:8; 4= 16:8x2}",
    "89 @140 E140 | 84:8x8, 148:2, 152:8x5, 194:4x4, 212:8 | n=220:2 at=222 s=32 "
    "{0:8, 12:4; k@10; 1= 16:8, 24:4; 2,3= 16:8; 4= 16:8x2}",
    "89 @146,147 E162 | 96:8x8, 160:2, 164:8x5, 206:4x4, 224:8 | n=232:2 at=234 s=32 "
    "{0:8, 12:4; k@10; 1= 16:8, 24:4; 2,3= 16:8; 4= 16:8x2}",
    "89 @153 E162 | 96:8x8, 160:2, 164:8x5, 206:4x4, 224:8, 232:2 | n=234:2 at=236 s=34 "
    "{0:8, 12:4, 16:2; k@10; 1= 18:8, 26:4; 2,3= 18:8; 4= 18:8x2}",
    "89 @162 E162 | 96:8x8, 160:2, 164:8x5, 204:4, 210:8, 218:2, 220:2 | n=222:2 at=224 s=36 "
    "{0:8, 12:4, 16:2x2; k@10; 1= 20:8, 28:4; 2,3= 20:8; 4= 20:8x2}",
    "82 @61,88 E88 mem | 44:4, 48:4, 52:2, 58:4 | n=62:2 at=64 s=26 {0:4x2, 8:8, 16:4x2, 24:2}",
    "82 @101 E101 mem | 76:8x2, 92:2, 102:8 | n=110:2 at=112 s=42 {0:8x5, 40:2}",
    "82 @111,122 E140 mem | 78:8x2, 94:2, 104:8 | n=112:2 at=114 s=42 {0:8x5, 40:2}",
    "82 @140 E140 mem | 78:8x2, 94:2, 104:8, 118:8x6 | n=112:2 at=166 s=58 {0:8x5, 40:2, 42:8x2}",
    "87 @101 E101 mem | 74:8x2 | n=90:2 at=92 s=134 {86:8x6; k@0:2; 1= 2:2, 6:8x2, 22:4, 26:8x2, 44:8, 52:2; "
    "2= 2:2, 4:8x2, 22:4}",
    "87 @140 E140 mem | 76:8x2 | n=92:2 at=94 s=134 {86:8x6; k@0:2; 1= 2:2, 6:8x2, 22:4, 26:8x2, 44:8, 52:2; "
    "2= 2:2, 4:8x2, 22:4}",
    "83 @61,88 E88 | 50:4x6, 76:2x2",
    "83 @101 E101 | 82:8x6, 132:4x2",
    "83 @140 E140 | 84:8x6, 134:4x2",
    "86 @146,147,153,162 E162 3D | 96:8x10, 176:4, 180:8x12, 276:2, 278:2, 282:2",
    // Boxes of the current layout (their handlers' swap).
    "3,4 @146,147,153,162 E162 | 88:8x2, 104:8x2, 120:8, 128:8",
    "13 @146,147,153,162 E162 | 88:8x2, 104:8x2, 120:8, 128:8, 136:8x2",
    // Resources, settings and attached records.
    "30 @146,147,153,162 HF | | n=40:2 at=42 s=324 cap {2:8, 90:8, 258:2; k@1; 1= 10:8x1, 98:8x2; 2= 10:8x2, "
    "98:8x4; 3= 10:8x3, 98:8x6; 4= 10:8x4, 98:8x8; 5= 10:8x5, 98:8x10; 6= 10:8x6, 98:8x12; 7= 10:8x7, 98:8x14; "
    "8= 10:8x8, 98:8x16; 9= 10:8x9, 98:8x18; 10= 10:8x10, 98:8x20}",
    "39 @46 H88 mem | 24:2 | n=26:2 at=28 s=86 {0:4x11, 54:2x3}",
    "39 @61 H88 mem | 24:2 | n=26:2 at=28 s=98 {0:4x11, 54:2x3, 86:2}",
    "39 @101 HB | 38:4 | n=42:2 at=44 s=146 {0:8x11, 98:2x3, 130:2, 132:8}",
    "39 @111,122,140 HB | 40:4 | n=44:2 at=46 s=146 {0:8x11, 98:2x3, 130:2, 132:8}",
    "39 @146,147,153 HF | 42:2x4, 52:4 | n=56:2 at=58 s=166 {0:8x11, 130:2, 132:8, 146:2x2, 154:2x3, 164:2}",
    "39 @162 HF | 42:2x4, 52:4 | n=56:2 at=58 s=180 {0:8x11, 130:2, 132:8, 146:2x2, 154:2x3, 164:2x3, 174:2, 176:4}",
    "74 @146,147,153,162 HF | | n=40:2 at=42 s=262 {0:2, 2:2}",
    "66 @140 HB | 34:2 | n=36:2 at=38 s=60 {0:8x6, 48:8}",
    "66 @146,147,153,162 HF | 42:2, 46:2 | n=44:2 at=48 s=60 {0:8x6, 48:8, 56:2}",
    "124 @140 HB | | n=32:2 at=34 s=8 {0:2, 2:2, 4:4}",
    "124 @146,147,153,162 HF | | n=40:2 at=42 s=8 {0:2, 2:2, 4:4}",
    "80 @146,147,153,162 HF | 40:2x768",
    "94 @88 H88 | 26:2, 30:2x8",
    "94 @101,111,122 HB | 40:4, 46:2x2, 50:4x6",
    "94 @140 HB | 40:4, 48:2x2, 56:2x2, 64:2, 66:4x6",
    "94 @146,147,153,162 HF | 42:2x4, 52:4, 60:2x2, 68:2x3, 78:2x2, 82:4x6",
    "110 @101,140 HB | 32:2, 34:2, 36:4, 40:2x3, 46:4, 54:8",
    "110 @146,147 HF | 40:2, 42:2, 44:4, 48:2x3, 54:4, 62:8",
    "110 @153,162 HF | 40:2, 42:2, 44:4, 48:2, 50:4, 54:2, 58:2x3, 64:4, 72:8",
    "48 @140 HB | 32:4, 36:2",
    "48 @146,147,153,162 HF | 40:4, 44:2",
    "49 @146,147,153,162 HF | 40:2, 42:4",
    "58 @101,111,122,140 HB | 32:4, 36:2",
    "58 @146,147,153,162 HF | 40:4, 44:2",
    "59 @101,111,122,140 HB |",
    "59 @146,147,153,162 HF |",
    "61 @40,46,61,88 H88 | | n=18:2 +1 at=20 s=2 {0:2}",
    "61 @101,111,122,140 HB | | n=32:2 +1 at=34 s=2 {0:2}",
    "61 @146,147,153,162 HF | | n=40:2 +1 at=42 s=2 {0:2}",
    "62 @40,46,61,88 H88 | 18:2",
    "62 @101,111,122,140 HB | 32:2",
    "62 @146,147,153,162 HF | 40:2",
    "74 @40,46,61,88 H88 | | n=18:2 at=20 s=262 {0:2, 2:2}",
    "74 @101,111,122,140 HB | | n=32:2 at=34 s=262 {0:2, 2:2}",
    "80 @40,46,61,88 H88 | 18:2x768",
    "80 @101,111,122,140 HB | 32:2x768",
    "90 @146,147,153,162 HF |",
    "115 @101,111,122,140 HB | 32:2",
    "115 @146,147,153,162 HF | 40:2",
    "123 @101,111,122,140 HB |",
    "123 @146,147,153,162 HF |",
    "128 @101,111,122,140 HB |",
    "128 @146,147,153,162 HF |",
    "0,76 @140 HB | 32:4",
    "33 @140 HB | 32:4",
    "76 @146,147,153,162 HF | 40:4",
    "44 @146,147,153,162 HF | 52:4",
    "0 @40,46,61,88 H88 | 18:4",
    "45 @140 HB | 32:8x4",
    "45 @146,147,153,162 HF | 40:8x4",
    "49 @46,61 H88 | 50:2, 52:4",
    "49 @88 H88 | 18:2, 20:4",
    "49 @140 HB | 32:2, 34:4",
    "77 @88 H88 | 50:4x13",
    "77 @101,111,122,140 HB | 64:8x12, 160:4",
    "77 @146,147,153,162 HF | 72:8x12, 168:4",
    "91 @88 H88 | 18:2, 20:4x14, 76:8x2, 92:4",
    "91 @122,140 HB | 32:2, 34:8x17",
    "91 @146,147,153,162 HF | 40:2, 42:8x17",
    "93 @140 HB | 32:8x7",
    "93 @146,147,153,162 HF | 40:8x7",
    "97 @88 H88 | 18:2x3, 24:4, 28:8",
    "97 @140 HB | 32:2x3, 38:4, 42:8",
    "97 @146,147,153,162 HF | 40:2x3, 46:4, 50:8",
    "107,127 @140 HB | 32:2, 34:4, 38:4, 42:8, 52:8, 60:4, 64:2, 66:8x2, 84:4, 94:4x3",
    "107,127 @146,147 HF | 40:2, 42:4x2, 50:8, 60:8, 68:4, 72:2, 74:8x2, 92:4, 96:2x4, 106:4x3",
    "107,127 @153 HF | 40:2, 42:4x2, 50:8, 60:8, 68:4, 72:2, 74:8x2, 92:4, 96:2x5, 108:4x3",
    "107,127 @162 HF | 40:4, 44:2, 46:4, 50:8, 58:4, 64:2x4, 74:2, 76:8x2, 94:8, 102:2, 104:4, 108:8, 116:2",
    "109 @146,147,153,162 HF | 40:2x2, 46:2, 48:8, 56:2, 62:8",
    "117 @111,122 HB | 552:2x2, 556:4x2, 566:2, 600:4, 612:4x6",
    "117 @140 HB | 552:2x2, 556:4x2, 566:2, 602:4, 614:4x6",
    "117 @153,162 HF | 560:2x2, 564:4x2, 574:2, 610:4, 622:4x6",
    "125 @140 HB | 32:2x2, 40:2x2",
    "125 @146,147,153,162 HF | 40:2x2, 48:2x3, 58:2",
    "126 @140 HB | 32:2, 38:8x5, 78:4",
    "126 @146,147,153,162 HF | 40:2, 46:8x5, 86:4",
    "108 @40,46,61,88,101,111,122,140,146,147,153,162 HF | 40:2, 48:2, 50:8x2, 66:8x2",
    "121 @101,111,122,140 HB | 32:8x6, 86:2",
    "121 @146,147,153,162 HF | 40:8x6, 94:2",
    "42 @146,147,153,162 HF | 42:2x4, 54:4, 60:2, 62:2",
    "42 @46,61,88 H88 | 24:2, 28:2, 30:2",
    "42 @101 HB | 38:4, 44:2, 46:2",
    "42 @111,122,140 HB | 42:4, 48:2, 50:2",
    "75 @40,46,61,88 H88 mem | 22:4 | n=18:2 at=26 s=14 {0:2, 2:2, 4:2, 8:2, 10:4} | n=20:2 s=4 {0:2, 2:2}",
    "69 @61,88 H88 mem | | n=18:2 at=20 s=14 {0:4, 4:4, 10:2}",
    "69 @101,111,122,140 HB | | n=32:2 at=34 s=24 {0:8x2, 18:4}",
    "69 @146,147 HF | | n=40:2 at=42 s=110 {64:4, 68:8x2, 86:4, 94:2x6}",
    "69 @153,162 HF | | n=40:2 at=42 s=142 {64:4, 68:8x4, 102:2, 104:8, 114:4, 122:2x6, 138:4}",
    "93 @88 H88 | 18:8, 28:8, 38:8, 48:8, 58:8, 68:8, 78:8",
    "35 @101,111,122 HB | | n=32:2 +1 at=34 s=4 {0:4}",
    "88 @146,147,153,162 HF | 42:2, 44:4 | n=40:2 at=52 s=112 cap {0:2, 86:4, 90:4}",
    "120 @101,111,122,140 HB | 32:2 | n=34:2 at=38 s=22 {0:8, 8:8, 16:2x3} | n=36:2 s=22 {0:8, 8:8, 16:2x3}",
    "120 @146,147,153,162 HF | 40:2 | n=42:2 at=46 s=22 {0:8, 8:8, 16:2x3} | n=44:2 s=22 {0:8, 8:8, 16:2x3}",
    "119 @146,147,153,162 HF | 40:2, 42:2, 80:4, 84:4, 88:2, 92:4, 96:4, 100:4",
    "119 @101,111,122,140 HB | 32:2, 34:2, 72:4, 76:4, 80:2, 84:4, 88:4, 92:4",
    // Worksheet definitions and worksheet-like records: their fixed parts
    // and the two counts; the cell table and the cells are walked below.
    "18 @46,61,88 E88 | 44:2x4, 56:2x16, 88:4, 94:2, 96:2, 98:2x4, 270:2, 392:4",
    "18 @101 E101 | 76:2x4, 88:2x16, 120:4, 126:2, 128:2, 130:2x4, 302:2, 308:4",
    "18 @111,122,140 E140 | 78:2x4, 90:2x16, 122:4, 128:2, 130:2, 132:2x4, 304:2, 310:4",
    "18 @146,147,153,162 E162 | 90:2x4, 102:2x16, 134:4, 140:2, 142:2, 144:2x4, 316:2, 322:4",
    "60 @40,46,61,88 E88 | 42:2, 44:2",
    "60 @101 E101 | 74:2, 76:2",
    "60 @111,122,140 E140 | 76:2, 78:2",
    "60 @146,147,153,162 E162 | 88:2, 90:2",
    // CSG solids of layouts 101 and 140 (their surface data is walked below),
    // roof elements of layouts 61 and 88 (their entries too).
    "84 @88 E88 | 50:4x6, 76:4x12, 204:2",
    "84 @101 E101 | 132:8x12, 308:4",
    "113 @111 E140 | 76:4",
    "84 @140 E140 | 84:8x6, 132:8x12, 310:4",
    "87 @61,88 E88 mem | 42:4x2, 50:2",
    // Viewports: the fixed part and the two list counts.
    "122 @101,111,122,140 E140 | 76:8x12, 176:8x6, 224:4, 228:8x12, 324:2, 326:2, 328:8x2, 344:8x4, 376:8, "
    "452:8x4, 486:2, 488:2",
    "122 @146,147 E162 | 88:8x12, 188:8x6, 236:4, 240:8x12, 336:2, 338:2, 340:8x2, 356:8x4, 388:8, 464:8x4, "
    "498:2, 500:2",
    "122 @153 E162 | 88:8x12, 188:8x6, 236:4, 368:8x12, 464:2, 466:2, 468:8x2, 484:8x4, 516:8, 592:8x4, 626:2, 628:2",
    "122 @162 E162 | 88:8x12, 188:8x7, 248:4, 380:8x12, 476:2, 478:2, 480:8x2, 496:8x4, 528:8, 604:8x4, 638:2, 640:2",
    // Fixed parts of the layouts whose variable parts are walked below.
    "14 @88 E88 | 42:4x12, 90:4, 94:4, 98:2, 100:4, 106:4, 110:4, 114:4",
    "14 @101 E101 | 74:8x12, 170:4x2, 178:2, 180:4, 186:8x2, 202:4",
    "14 @111,122,140 E140 | 76:8x12, 172:8x2, 188:2, 226:4x2, 234:2, 236:4, 240:4",
    "14 @146,147,153,162 E162 | 88:8x12, 184:8, 192:8, 200:2, 238:4, 242:4, 246:2, 248:4, 252:4",
    "95 @88 E88 | 44:2x2, 48:4x12, 96:4x6",
    "95 @101 E101 | 76:2, 78:4, 82:8x12, 178:8x6",
    "95 @140 E140 | 78:2, 80:4, 84:8x12, 180:8x6",
    "81 @140 E140 | 76:8x3, 102:8x4, 140:8x2, 156:2x4, 164:8x3, 188:2, 190:8x5, 230:2x2, 234:8, 242:2, 246:2, "
    "250:2, 254:2, 258:4",
    "81 @146,147,153,162 E162 | 88:8x3, 114:8x4, 152:8x2, 168:2x4, 176:8x3, 200:2, 202:8x5, 242:2x2, 246:8, "
    "254:2, 258:2, 262:2, 266:2, 270:4",
    "112 @146,147,153,162 HF | 42:2x2, 46:4x8, 78:2x2, 84:2x3, 118:4",
    // Saved views; the flag word (18, 32, 264, 272) is swapped with the rest.
    "43 @88 H88 | 18:2, 20:2, 22:8, 32:8, 42:8, 52:8, 62:8, 72:2x4, 80:8, 90:8, 100:4x12, 148:2, 150:4x6, 174:2x2, "
    "180:2",
    "43 @101 HF | 32:2, 38:8x3, 62:4, 70:2x4, 78:8x14, 190:2, 192:8x6, 240:2, 242:4x2, 250:4, 254:4",
    "43 @140 HB | 32:4, 36:8x3, 60:4, 68:2x4, 76:8x16, 204:2x2, 208:8x6, 256:4x2, 264:2, 266:4, 270:4",
    "43 @153,162 HF | 40:4, 44:8x3, 68:4, 76:2x4, 84:8x16, 212:2x2, 216:8x6, 264:4x2, 272:2, 274:4, 278:4",
};

// Parts of records, by name: "Name | fields | arrays".
const char* const kPartRows[] = {
    "OldArcGeometry | 2:4x8",
    "ArcGeometryV101 | 2:8x6, 50:8, 58:8",
    "PolylineVertexV88 | | n=#1 at=0 s=18 {0:4x2; k@9; 2= 10:4x2; 3= 10:4, 14:2, 16:2}",
    "PolylineVertexV101 | | n=#1 at=0 s=34 {0:8x2; k@17; 2= 18:8x2; 3= 18:8, 26:2, 28:2}",
    "PolylineVertex | | n=#1 at=0 s=36 {0:8x2; k@17; 2= 20:8x2; 3= 20:8, 28:2, 30:2}",
    "OldWallEntry | | n=#1 at=0 s=16 {0:4; k@6; 1= 8:4, 12:2; 2,3= 8:4; 4= 8:4x2}",
    "WallEntry28 | | n=#1 at=0 s=28 {0:8; k@10; 1= 12:8, 20:4; 2,3= 12:8; 4= 12:8x2}",
    "WallEntry32 | | n=#1 at=0 s=32 {0:8, 12:4; k@10; 1= 16:8, 24:4; 2,3= 16:8; 4= 16:8x2}",
    "WallEntry34 | | n=#1 at=0 s=34 {0:8, 12:4, 16:2; k@10; 1= 18:8, 26:4; 2,3= 18:8; 4= 18:8x2}",
    "WallEntry36 | | n=#1 at=0 s=36 {0:8, 12:4, 16:2x2; k@10; 1= 20:8, 28:4; 2,3= 20:8; 4= 20:8x2}",
    "LightPart36 | 0:4x3, 12:8, 22:8, 32:2x2",
    "LightPart44 | 0:8x3, 24:8, 32:8, 40:2x2",
    "LightPart52 | 0:8x3, 24:8, 32:8, 40:2x2, 44:8",
    "LightPart22 | 4:8x2, 20:2",
    "TextStyleRun | 0:2x3, 8:2, 10:8, 18:4",
    "BitmapPart | 0:4x2, 8:2, 10:4",
    "RoofEdgePartA | 0:8x5, 40:2, 42:8x2",
    "RoofEdgePartB | 0:8x5, 40:2",
    "RoofEdgePartC | 0:4x2, 8:8, 16:4x2, 24:2",
    "RoofElementHead | 0:2, 2:4x2, 12:2",
    "RoofElementPart | | n=#1 at=0 s=58 {0:2, 4:4x2, 12:2, 14:4x2, 24:4; k@28:2; 0= 30:8, 40:4; 1= 30:4, 34:8x2; "
    "2= 30:4, 34:8; 3= 30:4, 34:8x3; 4= 30:4, 34:8, 42:4x2}",
    "RoofPartD | 0:2, 4:8x2, 20:4, 24:8x2, 42:8, 50:2",
    "RoofPartE | 0:2, 2:8x2, 20:4",
    "Type30ItemOld | 2:10, 52:10 | n=#1 at=0 s=142 {; k@1; 1= 12:4x1, 62:4x2; 2= 12:4x2, 62:4x4; 3= 12:4x3, "
    "62:4x6; 4= 12:4x4, 62:4x8; 5= 12:4x5, 62:4x10; 6= 12:4x6, 62:4x12; 7= 12:4x7, 62:4x14; 8= 12:4x8, 62:4x16; "
    "9= 12:4x9, 62:4x18; 10= 12:4x10, 62:4x20}",
    "Type30ItemMid | 2:8, 90:8 | n=#1 at=0 s=258 {; k@1; 1= 10:8x1, 98:8x2; 2= 10:8x2, 98:8x4; 3= 10:8x3, "
    "98:8x6; 4= 10:8x4, 98:8x8; 5= 10:8x5, 98:8x10; 6= 10:8x6, 98:8x12; 7= 10:8x7, 98:8x14; 8= 10:8x8, 98:8x16; "
    "9= 10:8x9, 98:8x18; 10= 10:8x10, 98:8x20}",
    "Type30Item | 2:8, 90:8, 258:2 | n=#1 at=0 s=324 {; k@1; 1= 10:8x1, 98:8x2; 2= 10:8x2, 98:8x4; 3= 10:8x3, "
    "98:8x6; 4= 10:8x4, 98:8x8; 5= 10:8x5, 98:8x10; 6= 10:8x6, 98:8x12; 7= 10:8x7, 98:8x14; 8= 10:8x8, 98:8x16; "
    "9= 10:8x9, 98:8x18; 10= 10:8x10, 98:8x20}",
    "Type39Item92 | 0:4x11, 54:2x3, 86:2, 88:4",
    "Type69Entry24 | 0:8x2, 18:4",
    "Type69Entry110 | 64:4, 68:8x2, 86:4, 94:2x6",
    "Type69Entry | 64:4, 68:8x4, 102:2, 104:8, 114:4, 122:2x6, 138:4",
    "HatchEntryOld | 0:8, 10:8, 20:8, 30:8, 40:8, 50:8, 60:8",
    "HatchEntry | 0:8x6, 48:8, 56:2",
    "GradientEntry | 0:8, 8:8, 16:2x3",
    "LayerPart | 0:8, 10:8, 20:8, 32:4, 38:4, 42:8, 52:8, 62:4x7, 90:2",
    "LayerPartExtended | 0:10, 10:10, 20:10, 32:4, 38:4, 42:10, 52:10, 62:4x7, 90:2",
    "OldViewRecord | 0:4x12, 48:2, 50:4x6, 74:2",
    "ViewSettingsOld | 0:8x12, 96:2, 98:8x6, 146:2",
    "ViewSettings | 0:8x12, 96:2, 98:2, 100:8x2, 116:8x4",
    "PageSetupRecord | 0:8, 8:8x2, 24:4, 32:2x4, 40:8x2",
    "RealAndRect | 0:8, 76:8x4",
    "UnitsRecord | 2:2, 4:8x3, 28:2, 82:2, 98:4, 116:4x2, 126:4x3, 138:2",
    "UnitsRecordV111 | 2:2, 4:8, 12:2, 66:2, 82:4, 100:4x2, 110:4x3, 122:2",
    "UnitsRecordV101 | 2:2x2, 6:8, 66:2, 82:4, 100:4x2, 110:4x3, 122:2",
    "OldUnitsRecordA | 0:4, 4:2, 6:10, 68:2, 84:4, 102:4x2",
    "OldUnitsRecordB | 0:4, 4:2, 6:10, 68:2, 84:4, 102:4x2, 112:4",
    "PrintRecord | 0:2x15, 32:2x12, 62:2x3, 78:2, 82:2x19",
    "PageRecord | 0:2x2, 4:4, 12:2x2",
    "OldRealPair | 0:8, 10:8",
    "Type58Mid | 14:4, 20:4, 24:2, 32:4, 36:2",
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
    if (*p == stop || *p == '\0' || *p == '|' || *p == ';' || *p == '}') return true;
    TSwapField f;
    if (!ParseField(p, f)) return false;
    out.push_back(f);
    p = SkipSpace(p);
    if (*p == ',') ++p;
  }
}

// The fields of an entry: "fields; k@off[:2]; v1,v2= fields; v3= fields".
bool ParseEntry(const char*& p, TSwapArray& a) {
  if (!ParseFieldList(p, ';', a.entry)) return false;
  while (*SkipSpace(p) == ';') {
    p = SkipSpace(p) + 1;
    p = SkipSpace(p);
    long v = 0;
    if (std::strncmp(p, "k@", 2) == 0) {
      p += 2;
      if (!ParseInt(p, v)) return false;
      a.kindAt = int32_t(v);
      if (*p == ':') {
        ++p;
        long w = 0;
        if (!ParseInt(p, w) || (w != 1 && w != 2)) return false;
        a.kindWidth = int16_t(w);
      }
      continue;
    }
    TSwapKindTail tail;
    while (ParseInt(p, v)) {
      tail.kinds.push_back(int(v));
      if (*p == ',') ++p;
    }
    if (tail.kinds.empty() || *p != '=') return false;
    ++p;
    // A tail ends at the next ';' or at the closing brace.
    const char* q = p;
    while (*q && *q != ';' && *q != '}') ++q;
    std::string text(p, size_t(q - p));
    const char* t = text.c_str();
    if (!ParseFieldList(t, '\0', tail.fields)) return false;
    p = q;
    a.tails.push_back(std::move(tail));
  }
  return a.kindAt >= 0 || a.tails.empty();
}

bool ParseArray(const char*& p, TSwapArray& a) {
  p = SkipSpace(p);
  if (std::strncmp(p, "n=", 2) != 0) return false;
  p += 2;
  if (*p == '#') {
    // A fixed number of entries: the count field is left alone.
    ++p;
    long n = 0;
    if (!ParseInt(p, n)) return false;
    a.countAt = {-1, 0, int32_t(n)};
  } else if (!ParseField(p, a.countAt)) {
    return false;
  }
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
    } else if (std::strncmp(p, "cap", 3) == 0) {
      p += 3;
      a.capped = true;
    } else if (*p == '{') {
      ++p;
      if (!ParseEntry(p, a) || *p != '}') return false;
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
    if (a.countAt.offset >= 0) end = std::max(end, FieldEnd(a.countAt));
    if (a.start >= 0) end = std::max(end, long(a.start));
  }
  TSwapField count;
  if (layout.threeD && VertexCountField(layout.era, nodeType, count)) end = std::max(end, FieldEnd(count));
  return end;
}

namespace {

long EntryEnd(const TSwapArray& a) {
  long end = 0;
  for (const TSwapField& f : a.entry) end = std::max(end, FieldEnd(f));
  for (const TSwapKindTail& t : a.tails)
    for (const TSwapField& f : t.fields) end = std::max(end, FieldEnd(f));
  if (a.kindAt >= 0) end = std::max(end, long(a.kindAt) + a.kindWidth);
  return end;
}

// The kind of an entry, in memory order.
int EntryKind(const unsigned char* entry, const TSwapArray& a, bool reversed) {
  if (a.kindWidth == 1) return entry[a.kindAt];
  return int(ReadCount(entry, TSwapField{a.kindAt, 2, 1}, reversed));
}

void SwapEntry(unsigned char* entry, const TSwapArray& a, int32_t direction, bool intoMemoryOnly) {
  // A 16-bit kind is read in memory order: after its reversal on reading,
  // before it on writing.
  const bool kindFirst = direction == kSwapIntoMemoryOrder || intoMemoryOnly;
  const int kind = a.kindAt >= 0 ? EntryKind(entry, a, kindFirst) : -1;
  for (const TSwapField& f : a.entry) SwapField(entry, 0, f);
  if (a.kindAt >= 0 && a.kindWidth == 2) {
    bool listed = false;
    for (const TSwapField& f : a.entry) listed = listed || f.offset == a.kindAt;
    if (!listed) SwapField(entry, 0, TSwapField{a.kindAt, 2, 1});
  }
  for (const TSwapKindTail& t : a.tails)
    if (std::find(t.kinds.begin(), t.kinds.end(), kind) != t.kinds.end())
      for (const TSwapField& f : t.fields) SwapField(entry, 0, f);
}

}  // namespace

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
    long count = a.countAt.offset < 0 ? a.countAt.count : ReadCount(r, a.countAt, countsReversed) + a.bias;
    if (count < 0) count = 0;
    const long start = a.start >= 0 ? long(a.start) : at;
    if (start < 0 || start > size) return TSwapResult::kDamaged;
    if (EntryEnd(a) > a.stride) return TSwapResult::kDamaged;
    if (a.capped) count = std::min(count, (size - start) / a.stride);
    if (count > 0 && (size - start) / a.stride < count) return TSwapResult::kDamaged;
    walks.push_back({start, count});
    at = start + count * a.stride;
    if (a.countAt.offset < 0) continue;
    bool counted = false;
    for (const TSwapField& f : fields) counted = counted || f.offset == a.countAt.offset;
    if (!counted) fields.push_back(a.countAt);
  }
  for (const TSwapField& f : fields) SwapField(r, 0, f);
  for (size_t i = 0; i < walks.size(); ++i)
    for (long e = 0; e < walks[i].count; ++e)
      SwapEntry(r + walks[i].start + e * layout.arrays[i].stride, layout.arrays[i], direction, layout.intoMemoryOnly);
  return TSwapResult::kSwapped;
}

TSwapResult SwapCurrentLayoutFields(void* record, long size, int nodeType, int32_t direction) {
  const TSwapLayout* layout = FindSwapLayout(nodeType, 162);
  if (!layout) return TSwapResult::kNoLayout;
  TSwapLayout body = *layout;
  body.era = TSwapEra::kNone;
  body.threeD = false;
  return SwapWithLayout(record, size, nodeType, body, direction);
}

namespace {

struct TPartTable {
  std::map<std::string, TSwapLayout> parts;
  std::vector<std::string> names;
  bool sound = true;
};

const TPartTable& Parts() {
  static const TPartTable table = [] {
    TPartTable t;
    for (const char* text : kPartRows) {
      const char* bar = std::strchr(text, '|');
      if (!bar) {
        t.sound = false;
        continue;
      }
      std::string name(text, size_t(bar - text));
      while (!name.empty() && name.back() == ' ') name.pop_back();
      // The rest is a row without types, formats or era.
      const std::string row = "0 @0 " + std::string(bar);
      TParsedRow parsed;
      if (!ParseRow(row.c_str(), parsed)) {
        t.sound = false;
        continue;
      }
      t.parts[name] = parsed.layout;
      t.names.push_back(name);
    }
    return t;
  }();
  return table;
}

}  // namespace

const TSwapLayout* FindPartLayout(const char* name) {
  const TPartTable& t = Parts();
  auto it = t.parts.find(name);
  return it == t.parts.end() ? nullptr : &it->second;
}

TSwapResult SwapPart(const char* name, void* part, long size, int32_t direction) {
  const TSwapLayout* layout = FindPartLayout(name);
  if (!layout) return TSwapResult::kNoLayout;
  return SwapWithLayout(part, size, -1, *layout, direction);
}

std::vector<const char*> AllPartLayoutNames() {
  std::vector<const char*> names;
  for (const std::string& n : Parts().names) names.push_back(n.c_str());
  return names;
}

const TSwapLayout* FindSwapLayout(int nodeType, int formatValue) {
  const TLayoutTable& t = Table();
  auto it = t.layouts.find({nodeType, formatValue});
  return it == t.layouts.end() ? nullptr : &it->second;
}

namespace {

// A value that steers a walk, in memory order.
long Steering(const unsigned char* r, long at, int width, int32_t direction) {
  return ReadCount(r, TSwapField{int32_t(at), int16_t(width), 1}, direction == kSwapIntoMemoryOrder);
}

bool Holds(long size, long at, long count, long stride) {
  return at >= 0 && at <= size && count >= 0 && (count == 0 || (size - at) / stride >= count);
}

// Pixels and colour entries of a bitmap: samples from `pixels`, and 256
// colour entries of three 16-bit values at `pixels` + the colour offset.
bool PlanBitmapData(long size, long pixels, long rows, long bits, long rowBytes, long colours, long* sampleBytes) {
  *sampleBytes = 0;
  if (rows < 0 || rowBytes < 0) return false;
  if ((bits == 16 || bits == 32) && rows > 0) {
    if (rowBytes > 0 && (size - pixels) / rowBytes < rows) return false;
    *sampleBytes = rows * rowBytes;
  }
  if (colours != 0 && !Holds(size, pixels + colours, 256, 6)) return false;
  return true;
}

// Where a bitmap keeps its pixel-map descriptor, colour-table offset, pixel
// data and storage kind in each layout (layouts 88 and 101 store pixels
// only).
struct TBitmapPlaces {
  long descriptor, colours, pixels, kind;
};

TBitmapPlaces BitmapPlaces(int format) {
  if (format <= 88) return {90, 114, 118, -1};
  if (format == 101) return {170, 202, 206, -1};
  if (format <= 140) return {226, 240, 244, 188};
  return {238, 252, 256, 200};
}

TSwapResult SwapBitmap(unsigned char* r, long size, int format, int32_t direction, const TSwapLayout& fixed) {
  if (size < SwapLayoutFixedEnd(fixed, 14)) return TSwapResult::kDamaged;
  const bool old = format <= 88;
  const TBitmapPlaces at = BitmapPlaces(format);
  const long rows = Steering(r, at.descriptor + 4, 4, direction), bits = Steering(r, at.descriptor + 8, 2, direction),
             rowBytes = Steering(r, at.descriptor + 10, 4, direction), colours = Steering(r, at.colours, 4, direction);
  const long pixels = at.pixels;
  const long kind = at.kind < 0 ? 0 : Steering(r, at.kind, 2, direction);
  long sampleBytes = 0;
  if (kind == 0 && !PlanBitmapData(size, pixels, rows, bits, rowBytes, colours, &sampleBytes))
    return TSwapResult::kDamaged;
  if (kind == 1 && size < pixels + 86) return TSwapResult::kDamaged;
  const TSwapResult result = SwapWithLayout(r, size, 14, fixed, direction);
  if (result != TSwapResult::kSwapped) return result;
  if (kind == 0) {
    if (old) {
      // Layout 88 walks whole samples of each row's bytes.
      if (bits == 16) SwapFieldRun(r + pixels, 2, int(rows * (rowBytes / 2)));
      if (bits == 32) SwapFieldRun(r + pixels, 4, int(rows * (rowBytes / 4)));
    } else {
      SwapSampleArray(r + pixels, int32_t(sampleBytes), int16_t(bits));
    }
    if (colours != 0) SwapFieldRun(r + pixels + colours, 2, 256 * 3);
  } else if (kind == 1) {
    static const TSwapField kHead[] = {{0, 4, 3}, {12, 2, 4}, {20, 4, 3}, {32, 2, 2}, {36, 4, 3}, {48, 2, 1}, {82, 2, 2}};
    for (const TSwapField& f : kHead) SwapFieldRun(r + pixels + f.offset, f.width, f.count);
  }
  return TSwapResult::kSwapped;
}

// The image description that heads compressed image data (86 bytes), with
// the colour table after it when it names none of its own.
bool SwapImageDescription(unsigned char* d, long available, int32_t direction) {
  if (available < 86) return false;
  const long recordSize = Steering(d, 0, 4, direction);
  static const TSwapField kFields[] = {{0, 4, 3}, {12, 2, 4}, {20, 4, 3}, {32, 2, 2}, {36, 4, 3}, {48, 2, 1}, {82, 2, 2}};
  const long tableId = Steering(d, 84, 2, kSwapIntoMemoryOrder);  // read after reversing, in both directions
  bool table = false;
  if (tableId == 0 && recordSize > 101 && available >= 94) {
    const long last = Steering(d, 92, 2, direction);
    table = recordSize >= 8 * last + 102 && recordSize <= available;
  }
  for (const TSwapField& f : kFields) SwapFieldRun(d + f.offset, f.width, f.count);
  if (table) return SwapColorTable(d + 86, d + recordSize, direction);
  return true;
}

TSwapResult SwapImage(unsigned char* r, long size, int format, int32_t direction, const TSwapLayout& fixed) {
  const bool wide = format > 140;
  const long base = wide ? 0 : -8;
  if (size < SwapLayoutFixedEnd(fixed, 119)) return TSwapResult::kDamaged;
  const long kind = Steering(r, 42 + base, 2, direction), rows = Steering(r, 84 + base, 4, direction),
             bits = Steering(r, 88 + base, 2, direction), rowBytes = Steering(r, 92 + base, 4, direction),
             colours = Steering(r, 100 + base, 4, direction);
  const long data = 104 + base;
  long sampleBytes = 0;
  if (kind == 0 && !PlanBitmapData(size, data, rows, bits, rowBytes, colours, &sampleBytes)) return TSwapResult::kDamaged;
  if (kind == 1 && size < data + 86) return TSwapResult::kDamaged;
  const TSwapResult result = SwapWithLayout(r, size, 119, fixed, direction);
  if (result != TSwapResult::kSwapped) return result;
  if (kind == 0) {
    SwapSampleArray(r + data, int32_t(sampleBytes), int16_t(bits));
    if (colours != 0) SwapFieldRun(r + data + colours, 2, 256 * 3);
  } else if (kind == 1 && !SwapImageDescription(r + data, size - data, direction)) {
    return TSwapResult::kDamaged;
  }
  return result;
}

TSwapResult SwapSolid(unsigned char* r, long size, int format, int32_t direction, const TSwapLayout& fixed) {
  const long kindAt = format <= 88 ? 44 : format == 101 ? 76 : 78;
  const long first = format <= 88 ? 120 : format == 101 ? 226 : 228;
  if (size < kindAt + 2) return TSwapResult::kDamaged;
  const long n = SolidParameterCount(int16_t(Steering(r, kindAt, 2, direction)));
  if (!Holds(size, first, n, 8)) return TSwapResult::kDamaged;
  const TSwapResult result = SwapWithLayout(r, size, 95, fixed, direction);
  if (result == TSwapResult::kSwapped) SwapFieldRun(r + first, 8, int(n));
  return result;
}

// The light value table: two WorldPt3, a double, a 16-bit value, counts a
// and b, a 32-bit value, then a + (a + 1) × b 32-bit values.
TSwapResult SwapLight(unsigned char* r, long size, int format, int32_t direction, const TSwapLayout& fixed) {
  const long table = format == 140 ? 262 : 274;
  if (size < table + 70) return TSwapResult::kDamaged;
  const long a = Steering(r, table + 58, 4, direction), b = Steering(r, table + 62, 4, direction);
  if (a < 0 || b < 0 || a > 1000000 || b > 1000000) return TSwapResult::kDamaged;
  const long values = a + (a + 1) * b;
  if (!Holds(size, table + 70, values, 4)) return TSwapResult::kDamaged;
  const TSwapResult result = SwapWithLayout(r, size, 81, fixed, direction);
  if (result != TSwapResult::kSwapped) return result;
  SwapFieldRun(r + table, 8, 7);
  SwapFieldRun(r + table + 56, 2, 1);
  SwapFieldRun(r + table + 58, 4, 3);
  SwapFieldRun(r + table + 70, 4, int(values));
  return result;
}

TSwapResult SwapPrintRecordNode(unsigned char* r, long size, int32_t direction, const TSwapLayout& fixed) {
  if (size < 122) return TSwapResult::kDamaged;
  const bool keepsOldRecord = r[40] == 1 && Steering(r, 118, 4, direction) == 120;
  if (keepsOldRecord && size < 122 + 120) return TSwapResult::kDamaged;
  const TSwapResult result = SwapWithLayout(r, size, 112, fixed, direction);
  if (result == TSwapResult::kSwapped && keepsOldRecord) SwapPart("PrintRecord", r + 122, 120, direction);
  return result;
}

// Saved views: a list of entries up to an end offset, and from layout 101 on
// a second list of a stored count from that offset.
TSwapResult SwapSavedView(unsigned char* r, long size, int format, int32_t direction, const TSwapLayout& fixed) {
  if (size < SwapLayoutFixedEnd(fixed, 43)) return TSwapResult::kDamaged;
  long list1 = 0, list1At = 0, stride = 5, count2 = 0, end = 0;
  if (format <= 88) {
    end = Steering(r, 180, 2, direction);
    list1At = 182;
    stride = 3;
    list1 = end == 0 ? 0 : long(uint16_t(end - 182)) / 3;
  } else {
    const long countAt = format == 101 ? 250 : format == 140 ? 266 : 274;
    count2 = Steering(r, countAt, 4, direction);
    end = Steering(r, countAt + 4, 4, direction);
    list1At = countAt + 8;
    list1 = end == 0 ? 0 : long(uint16_t(end - list1At)) / 5;
  }
  if (!Holds(size, list1At, list1, stride)) return TSwapResult::kDamaged;
  if (format > 88 && count2 != 0 && (end <= 0 || !Holds(size, end, count2, 5))) return TSwapResult::kDamaged;
  const TSwapResult result = SwapWithLayout(r, size, 43, fixed, direction);
  if (result != TSwapResult::kSwapped) return result;
  for (long i = 0; i < list1; ++i) SwapFieldRun(r + list1At + stride * i, 2 * (stride == 5 ? 2 : 1), 1);
  for (long i = 0; i < count2; ++i) SwapFieldRun(r + end + 5 * i, 4, 1);
  return result;
}

// Worksheets: counts m and n, a table of (m + 1) × (n + 1) + 1 cell
// offsets (low 24 bits, from the table's start; the last one the end of the
// data), then the cells.
TSwapResult SwapWorksheet(unsigned char* r, long size, int type, int format, int32_t direction,
                          const TSwapLayout& fixed) {
  static const struct {
    int type, format;
    long m, table;
  } kPlaces[] = {{18, 88, 94, 396}, {18, 101, 126, 312}, {18, 140, 128, 314}, {18, 162, 140, 326},
                 {60, 88, 42, 46},  {60, 101, 74, 78},   {60, 140, 76, 80},   {60, 162, 88, 92}};
  const int era = format <= 88 ? 88 : format == 101 ? 101 : format <= 140 ? 140 : 162;
  long mAt = 0, tableAt = 0;
  for (const auto& p : kPlaces)
    if (p.type == type && p.format == era) {
      mAt = p.m;
      tableAt = p.table;
    }
  if (!mAt || size < SwapLayoutFixedEnd(fixed, type) || size < tableAt) return TSwapResult::kDamaged;
  const long m = Steering(r, mAt, 2, direction), n = Steering(r, mAt + 2, 2, direction);
  if (m < 0 || n < 0) return TSwapResult::kDamaged;
  const long entries = (m + 1) * (n + 1) + 1;
  if (!Holds(size, tableAt, entries, 4)) return TSwapResult::kDamaged;
  const long tableBytes = size - tableAt;
  std::vector<long> offsets(static_cast<size_t>(entries), 0);
  for (long e = 0; e < entries; ++e) offsets[size_t(e)] = Steering(r, tableAt + 4 * e, 4, direction) & 0xFFFFFF;
  // A cell runs from its offset to the next larger offset of the table.
  std::vector<long> sorted = offsets;
  std::sort(sorted.begin(), sorted.end());
  auto cellEnd = [&](long offset) {
    auto it = std::upper_bound(sorted.begin(), sorted.end(), offset);
    return it == sorted.end() ? tableBytes : std::min(*it, tableBytes);
  };
  for (long offset : offsets)
    if (offset > tableBytes) return TSwapResult::kDamaged;
  const TSwapResult result = SwapWithLayout(r, size, type, fixed, direction);
  if (result != TSwapResult::kSwapped) return result;
  SwapFieldRun(r + tableAt, 4, int(entries));
  const bool older = format <= 88;
  for (long i = 0; i <= n; ++i)
    for (long j = 0; j <= m; ++j) {
      const long offset = offsets[size_t(i * (m + 1) + j)];
      if (offset == 0) continue;
      unsigned char* cell = r + tableAt + offset;
      const long length = cellEnd(offset) - offset;
      if (type == 60) {
        older ? SwapCellRecordOld(cell, length, direction) : SwapCellRecord(cell, length, direction);
      } else if (i == 0 && j == 0) {
      } else if (i == 0) {
        if (length >= 4) SwapFieldRun(cell, 2, 2);
      } else if (j == 0) {
        if (length < 6) continue;
        SwapFieldRun(cell, 2, 2);
        if (cell[5] == 1 && length >= 26) {
          SwapFieldRun(cell + 6, 2, 3);
          older ? SwapFormulaTokensOld(cell + 26, length - 26, direction)
                : SwapFormulaTokens(cell + 26, length - 26, direction);
        }
      } else {
        older ? SwapCellRecordOld(cell, length, direction) : SwapCellRecord(cell, length, direction);
      }
    }
  return result;
}

// Viewports: two lists of doubles after the fixed part; the second begins
// after max(C1, 1) slots of the first.
TSwapResult SwapViewport(unsigned char* r, long size, int format, int32_t direction, const TSwapLayout& fixed) {
  const long countAt = format <= 140 ? 486 : format <= 147 ? 498 : format == 153 ? 626 : 638;
  const long lists = countAt + 4;
  if (size < SwapLayoutFixedEnd(fixed, 122)) return TSwapResult::kDamaged;
  long c1 = Steering(r, countAt, 2, direction), c2 = Steering(r, countAt + 2, 2, direction);
  if (c1 < 0) c1 = 0;
  if (c2 < 0) c2 = 0;
  const long second = lists + 8 * std::max(c1, 1L);
  if (!Holds(size, lists, c1, 8) || !Holds(size, second, c2, 8)) return TSwapResult::kDamaged;
  const TSwapResult result = SwapWithLayout(r, size, 122, fixed, direction);
  if (result != TSwapResult::kSwapped) return result;
  SwapFieldRun(r + lists, 8, int(c1));
  SwapFieldRun(r + second, 8, int(c2));
  return result;
}

// CSG solids of layouts 101 and 140 whose kind byte names surface data: the
// data's own layout is the NURBS data's, which is not read here, so such a
// record is refused rather than passed on half swapped.
TSwapResult SwapOldCsgSolid(unsigned char* r, long size, int format, int32_t direction, const TSwapLayout& fixed) {
  if (format <= 88) return SwapWithLayout(r, size, 84, fixed, direction);
  const long kindAt = format == 101 ? 131 : 309;
  if (size <= kindAt) return TSwapResult::kDamaged;
  if (r[kindAt] >= 16 && r[kindAt] != 26) return TSwapResult::kDamaged;
  return SwapWithLayout(r, size, 84, fixed, direction);
}

// Roof elements of layouts 101 to 140: the table swaps the entries; the
// doubles of a dormer's own kind follow its dormer kind, a second selector
// the table cannot name.
TSwapResult SwapRoofElement101(unsigned char* r, long size, int format, const TSwapLayout& fixed) {
  const TSwapResult result = SwapWithLayout(r, size, 87, fixed, kSwapIntoMemoryOrder);
  if (result != TSwapResult::kSwapped) return result;
  const long countAt = format == 101 ? 90 : 92;
  long count = Steering(r, countAt, 2, kSwapOutOfMemoryOrder);
  for (long i = 0; i < count; ++i) {
    unsigned char* entry = r + countAt + 2 + kRoofAdornerElementSize * i;
    if (Steering(entry, 0, 2, kSwapOutOfMemoryOrder) == 1)
      SwapDormerKindPart(entry, int16_t(Steering(entry, 52, 2, kSwapOutOfMemoryOrder)));
  }
  return result;
}

// NURBS surfaces of layout 111: the header and the value at 76 by the
// table, and the counts at 80 with the data they steer. A surface whose
// counts claim more than it holds is refused before anything is swapped.
TSwapResult SwapNurbsSurface111(unsigned char* r, long size, int32_t direction, const TSwapLayout& fixed) {
  if (size < 104 || !SwapNurbsSurfaceData(r, size, 80, direction)) return TSwapResult::kDamaged;
  return SwapWithLayout(r, size, 113, fixed, direction);
}

// Roof elements of layouts 61 and 88: entries of 84 bytes with a 16-bit kind
// (swapped first), a part at 2 by kind and the six 32-bit values of two
// points at 60. A dormer of kind 0 whose flag byte at 40 is clear holds two
// doubles at 42 and 50, not the 32-bit length the part names.
TSwapResult SwapOldRoofElement(unsigned char* r, long size, const TSwapLayout& fixed) {
  if (size < 52) return TSwapResult::kDamaged;
  long count = Steering(r, 50, 2, kSwapIntoMemoryOrder);
  if (count < 0) count = 0;
  if (!Holds(size, 52, count, 84)) return TSwapResult::kDamaged;
  const TSwapResult result = SwapWithLayout(r, size, 87, fixed, kSwapIntoMemoryOrder);
  if (result != TSwapResult::kSwapped) return result;
  for (long i = 0; i < count; ++i) {
    unsigned char* entry = r + 52 + 84 * i;
    SwapBytes16(entry);
    int16_t kind;
    std::memcpy(&kind, entry, 2);
    if (kind == 1) {
      SwapPart("RoofElementPart", entry + 2, 58, kSwapIntoMemoryOrder);
      if (Steering(entry, 30, 2, kSwapOutOfMemoryOrder) == 0 && entry[40] == 0) {
        SwapFieldRun(entry + 42, 4, 1);
        SwapFieldRun(entry + 42, 8, 2);
      }
    }
    if (kind == 2) SwapPart("RoofElementHead", entry + 2, 14, kSwapIntoMemoryOrder);
    SwapFieldRun(entry + 60, 4, 6);
  }
  return result;
}

// Node type 42: r × c 3D points, three 32-bit integers each in the old
// layout, WorldPt3 in the later ones.
TSwapResult SwapType42(unsigned char* r, long size, int format, int32_t direction, const TSwapLayout& fixed) {
  if (size < SwapLayoutFixedEnd(fixed, 42)) return TSwapResult::kDamaged;
  const bool old = format <= 88;
  // Where the row count is; the column count and the points follow it.
  const long rowsAt = old ? 28 : format == 101 ? 44 : format <= 140 ? 48 : 60;
  const long rows = Steering(r, rowsAt, 2, direction), columns = Steering(r, rowsAt + 2, 2, direction);
  const long count = rows > 0 && columns > 0 ? rows * columns : 0;
  const long first = rowsAt + 4, stride = old ? 12 : 24;
  if (!Holds(size, first, count, stride)) return TSwapResult::kDamaged;
  const TSwapResult result = SwapWithLayout(r, size, 42, fixed, direction);
  if (result == TSwapResult::kSwapped) SwapFieldRun(r + first, old ? 4 : 8, int(count * 3));
  return result;
}

}  // namespace

TSwapResult SwapNodeRecordLayout(void* record, long size, int nodeType, int formatValue, int32_t direction) {
  const TSwapLayout* layout = FindSwapLayout(nodeType, formatValue);
  if (!layout) return TSwapResult::kNoLayout;
  auto* r = static_cast<unsigned char*>(record);
  if (!r) return TSwapResult::kDamaged;
  switch (nodeType) {
    case 14:
      if (formatValue >= 88) return SwapBitmap(r, size, formatValue, direction, *layout);
      break;
    case 95: return SwapSolid(r, size, formatValue, direction, *layout);
    case 81:
      if (formatValue >= 140) return SwapLight(r, size, formatValue, direction, *layout);
      break;
    case 112: return SwapPrintRecordNode(r, size, direction, *layout);
    case 119: return SwapImage(r, size, formatValue, direction, *layout);
    case 18: case 60: return SwapWorksheet(r, size, nodeType, formatValue, direction, *layout);
    case 122: return SwapViewport(r, size, formatValue, direction, *layout);
    case 84: return SwapOldCsgSolid(r, size, formatValue, direction, *layout);
    case 113: return SwapNurbsSurface111(r, size, direction, *layout);
    case 42: return SwapType42(r, size, formatValue, direction, *layout);
    case 87:
      if (formatValue <= 88) return SwapOldRoofElement(r, size, *layout);
      if (direction == kSwapIntoMemoryOrder) return SwapRoofElement101(r, size, formatValue, *layout);
      break;
    case 43: return SwapSavedView(r, size, formatValue, direction, *layout);
    default: break;
  }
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

bool SwapLayoutTablesAreSound() { return Table().sound && Parts().sound; }
