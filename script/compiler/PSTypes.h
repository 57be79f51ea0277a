// PlanScript type codes, their sizes and the comparisons of array and
// structure types.
#pragma once

#include "script/compiler/PSSymbols.h"

#include <string>

constexpr int16_t kTypeNone = 0;
constexpr int16_t kTypeInteger = 1;
constexpr int16_t kTypeLongint = 3;
constexpr int16_t kTypeReal = 5;
constexpr int16_t kTypePoint = 12;
constexpr int16_t kTypePoint3D = 16;
constexpr int16_t kTypeVector = 18;
constexpr int16_t kTypeBoolean = 20;
constexpr int16_t kTypeString = 22;
constexpr int16_t kTypeChar = 24;
constexpr int16_t kTypeCharArray = 26;  // DYNARRAY OF CHAR in parameter lists
constexpr int16_t kTypeHandle = 28;
constexpr int16_t kTypeColor = 30;
constexpr int16_t kTypeLongString = 34;
constexpr int16_t kTypeArray = 36;
constexpr int16_t kTypeDynArray = 38;
constexpr int16_t kTypeStructure = 40;
constexpr int16_t kTypeBuiltinProcedure = 42;
constexpr int16_t kTypeBuiltinFunction = 43;
constexpr int16_t kTypeProcedure = 44;
constexpr int16_t kTypeFunction = 45;
constexpr int16_t kTypeRoutineParam = 46;
constexpr int16_t kTypeLength = 48;  // a REAL written with a length unit

// The frame slot of a procedural parameter: room for one symbol entry.
constexpr int32_t kRoutineSlotSize = int32_t((sizeof(TPSToken) + 7) / 8 * 8);

// Slot size of a type in a stack frame, and its size as a value.
int32_t FrameSlotSize(int16_t type);
int32_t ValueSize(int16_t type);

bool IsNumeric(int16_t type);
// STRING, CHAR, DYNARRAY OF CHAR or long STRING.
bool IsStringLike(int16_t type);
bool IsVectorLike(int16_t type);  // POINT3D or VECTOR
// A parameter code of a built-in that takes a variable (the VAR form of a
// type is its code plus one).
bool IsVarParameterCode(int code);

// A type as the parser carries it: the code, for arrays the descriptor, for
// structures (and arrays of structures) the descriptor table and index.
struct TPSTypeInfo {
  int16_t code = kTypeNone;
  TPSArrayDescriptor array;
  TPSSymbolTable* table = nullptr;
  int32_t index = 0;

  static TPSTypeInfo Of(const TPSToken& t);
  void Into(TPSToken& t) const;
  bool IsCharArray() const;  // a one-dimensional ARRAY or DYNARRAY OF CHAR
};

// Total size of a STRUCTURE type and of one element of an array.
int32_t StructureSize(const TPSSymbolTable* table, int32_t index);
int64_t ElementSize(const TPSTypeInfo& t);

bool StructuresEqual(const TPSSymbolTable* ta, int32_t ia, const TPSSymbolTable* tb, int32_t ib, int depth = 0);
bool ElementTypesCompatible(const TPSTypeInfo& a, const TPSTypeInfo& b);
bool ArrayTypesEqual(const TPSTypeInfo& a, const TPSTypeInfo& b);

// Values held in a TPSToken. A value lives in a pool when the pool is set and
// the offset is not negative (the pool is then a TPSByteBuffer, a string pool
// or a frame); otherwise a STRING is its block, or up to 7 characters inline
// in the value field as a length-prefixed string, and a POINT, POINT3D or
// VECTOR value is its block.

// A CHAR gives a 1-character string, a STRING its text; other kinds the
// empty string. `out` is length-prefixed.
void ValueAsString(const TPSToken& value, unsigned char out[256]);
// The value becomes a STRING holding `s` (length-prefixed): a constant
// becomes a string constant outside any pool; a value in a pool gets the
// string at its offset, any other keeps up to 7 characters inline and longer
// ones in its block.
void StoreStringIntoValue(const unsigned char* s, TPSToken& value);
// POINT3D and VECTOR values (x, y, z) and POINT values (y, then x): false
// when the value holds none.
bool ValueAsVector(const TPSToken& value, double out[3]);
void StoreVectorIntoValue(const double v[3], TPSToken& value);  // becomes a VECTOR
bool ValueAsPoint(const TPSToken& value, double out[2]);
void StorePointIntoValue(const double p[2], TPSToken& value);  // becomes a POINT
// Bytes of a variable: arrays count times element size (a DYNARRAY by the
// dimensions of its run-time descriptor, two 16-bit bound pairs at the start
// of its 22-byte slot, when a frame is given), a STRUCTURE its size, a
// procedural parameter its slot, anything else its frame slot.
int64_t VariableSize(const TPSToken& entry, const TPSByteBuffer* frame);

// The variable name of a parametric object's parameter: "P" followed by the
// name upper-cased, blanks as "_", at most 21 characters.
std::string ParameterVariableName(const std::string& parameterName);

// A double rounded half away from zero into 16 bits, saturating at the ends
// of the range (NaN gives 0); the whole-number conversions of constants use
// it. WholeNumber truncates toward zero into 64 bits the same way.
int16_t RoundToShort(double x);
int64_t WholeNumber(double x);

// Upper case of one Mac Roman character, as the lexer uses it.
unsigned char UpperMacRoman(unsigned char c);
