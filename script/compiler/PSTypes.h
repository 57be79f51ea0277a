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

// Slot size of a type in a stack frame, and its size as a value.
int32_t FrameSlotSize(int16_t type);
int32_t ValueSize(int16_t type);

bool IsNumeric(int16_t type);
// STRING, CHAR, DYNARRAY OF CHAR or long STRING.
bool IsStringLike(int16_t type);
bool IsVectorLike(int16_t type);  // POINT3D or VECTOR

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

// The variable name of a parametric object's parameter: "P" followed by the
// name upper-cased, blanks as "_", at most 21 characters.
std::string ParameterVariableName(const std::string& parameterName);

// Upper case of one Mac Roman character, as the lexer uses it.
unsigned char UpperMacRoman(unsigned char c);
