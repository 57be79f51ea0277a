// Byte types of a whole multibyte text, as GetMbcsByteType gives them for each
// position, computed in one pass.
#pragma once

// Fills types[i] for each of count bytes of text: 0 single, 1 lead, 2 trail.
// Does nothing for a null text, a null array or count <= 0. flags is reserved.
void ClassifyMbcsBytes(const char* text, int* types, int count, int flags);
