// The program's own pseudo-random generator: 15-bit results (0..32767) from
// the classic linear congruential sequence, the same on every system, so
// that drawings that vary their strokes (sketch styles) look the same
// wherever they are drawn. The object walk seeds it with each object's
// handle id, so a sketched object has the same strokes on every redraw.
#pragma once

#include <cstdint>

inline uint32_t gProgramRandomState = 1;

inline void ProgramSRand(uint32_t seed) { gProgramRandomState = seed; }

inline int ProgramRand() {
  gProgramRandomState = gProgramRandomState * 1103515245u + 12345u;
  return int((gProgramRandomState / 65536u) % 32768u);
}
