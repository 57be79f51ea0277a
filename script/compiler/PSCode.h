// The compiled form of PlanScript: token kinds (which are also the opcodes of
// compiled code), the element record TPSToken, the growable byte buffers and
// the code object of one routine.
//
// The compiler writes this format and the interpreter reads it; it is never
// written to a file. All multi-byte operands are little-endian and every
// element starts at an even offset with its 2-byte kind:
//
//   form        operands after the kind                               bytes
//   none        -                                                         2
//   reference   scope distance (16-bit), entry offset (32-bit)            8
//   real        IEEE double                                              10
//   string      signed 32-bit pool offset; negative: a 32-bit length    6/10
//   short       16-bit value                                              4
//   long        32-bit value                                              6
//   for-loop    scope distance, entry offset, 32-bit value               12
//   marker      32-bit source line, 16-bit flags                          8
//
// Scope distance: 0 is the table of the routine that runs, 1 the routine that
// encloses it and so on; 0xFFFF is the predefined table. A name found in the
// outermost table of the compilation gets the number of tables on the chain.
// The entry offset is the index of the entry in its table (0 for the first).
//
// A string operand of 0 or more is the offset of a length-prefixed string in
// the code object's string pool; a negative one is the negated offset of raw
// text (a long string) followed by its length. Raw text is never placed at
// pool offset 0, so the two forms never meet.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

class TPSRoutine;
class TPSSymbolTable;

// Token kinds and opcodes.
constexpr int16_t tkOrElseTest = 2;
constexpr int16_t tkAndThenTest = 3;
constexpr int16_t tkGreaterEqual = 5;
constexpr int16_t tkLessEqual = 6;
constexpr int16_t tkGreater = 7;
constexpr int16_t tkLess = 8;
constexpr int16_t tkNotEqual = 9;
constexpr int16_t tkEqual = 10;
constexpr int16_t tkBar = 11;
constexpr int16_t tkOr = 12;
constexpr int16_t tkMinus = 13;
constexpr int16_t tkNegate = 14;
constexpr int16_t tkUnaryPlus = 15;
constexpr int16_t tkPlus = 16;
constexpr int16_t tkDotProduct = 17;
constexpr int16_t tkAmpersand = 18;
constexpr int16_t tkAnd = 19;
constexpr int16_t tkMod = 20;
constexpr int16_t tkDiv = 21;
constexpr int16_t tkSlash = 22;
constexpr int16_t tkStar = 23;
constexpr int16_t tkPower = 24;
constexpr int16_t tkNot = 25;
constexpr int16_t tkVariable = 26;
constexpr int16_t tkValueParam = 27;
constexpr int16_t tkConstant = 28;
constexpr int16_t tkRealConst = 29;
constexpr int16_t tkStringConst = 30;
constexpr int16_t tkCharConst = 33;
constexpr int16_t tkUserFunction = 34;
constexpr int16_t tkBuiltinFunction = 35;
constexpr int16_t tkLeftBracket = 36;
constexpr int16_t tkLeftParen = 37;
constexpr int16_t tkFalse = 38;
constexpr int16_t tkTrue = 39;
constexpr int16_t tkNil = 40;
constexpr int16_t tkDimensionConst = 41;
constexpr int16_t tkPeriod = 42;
constexpr int16_t tkComma = 43;
constexpr int16_t tkRightParen = 44;
constexpr int16_t tkColon = 45;
constexpr int16_t tkSemicolon = 46;
constexpr int16_t tkRightBracket = 47;
constexpr int16_t tkAngleConst = 48;
constexpr int16_t tkLongintConst = 49;
constexpr int16_t tkIntegerConst = 50;
constexpr int16_t tkForTo = 51;
constexpr int16_t tkForDownto = 52;
constexpr int16_t tkSimpleAssign = 53;
constexpr int16_t tkComponent = 54;
constexpr int16_t tkConstOffset = 55;
constexpr int16_t tkRange = 58;
constexpr int16_t tkAllocate = 59;
constexpr int16_t tkBegin = 60;
constexpr int16_t tkConst = 61;
constexpr int16_t tkDo = 62;
constexpr int16_t tkDownto = 63;
constexpr int16_t tkElse = 64;
constexpr int16_t tkEnd = 65;
constexpr int16_t tkFor = 66;
constexpr int16_t tkFunction = 67;
constexpr int16_t tkGoto = 68;
constexpr int16_t tkIf = 69;
constexpr int16_t tkLabel = 70;
constexpr int16_t tkOf = 71;
constexpr int16_t tkProcedure = 72;
constexpr int16_t tkRepeat = 73;
constexpr int16_t tkThen = 75;
constexpr int16_t tkTo = 76;
constexpr int16_t tkUntil = 77;
constexpr int16_t tkVar = 78;
constexpr int16_t tkWhile = 79;
constexpr int16_t tkType = 80;
constexpr int16_t tkStructure = 81;
constexpr int16_t tkDeclaredName = 82;
constexpr int16_t tkEndOfText = 83;
constexpr int16_t tkUserProcedure = 84;
constexpr int16_t tkBuiltinProcedure = 85;
constexpr int16_t tkRoutineParam = 86;
constexpr int16_t tkUnknownWord = 87;
constexpr int16_t tkAssign = 88;
constexpr int16_t tkJump = 89;
constexpr int16_t tkTypeName = 90;
constexpr int16_t tkLabelDef = 91;
constexpr int16_t tkCase = 92;
constexpr int16_t tkOtherwise = 93;
constexpr int16_t tkPluginParam = 94;
constexpr int16_t tkSkippedMarker = 95;
constexpr int16_t tkStatementMarker = 96;
constexpr int16_t tkInvalidChar = 111;

// Flags of a statement marker.
constexpr uint16_t kMarkerFirstInBlock = 1;
constexpr uint16_t kMarkerBreakpoint = 2;

// Scope distance of the predefined table.
constexpr uint16_t kPredefinedScope = 0xFFFF;

// A growable byte array. Appends are padded to even lengths so that every
// append starts at an even offset. Memory-only: a std::vector stands for the
// relocatable block.
class TPSByteBuffer {
 public:
  explicit TPSByteBuffer(int32_t initialCapacity = 0);

  // Appends n bytes (zeros when bytes is null), padded to even; answers the
  // offset, or -1 when the buffer cannot grow (nothing changes then).
  int32_t Append(const void* bytes, int32_t n);
  // Appends without padding.
  int32_t AppendUnpadded(const void* bytes, int32_t n);
  // Adds a length-prefixed string (s[0] is the length). With reuse, an equal
  // string added before with reuse is answered by its offset.
  int32_t AddPString(const unsigned char* s, bool reuse);
  // Copies the last n bytes into out and shortens the buffer.
  bool Pop(void* out, int32_t n);
  void Shrink() { fBytes.shrink_to_fit(); }

  int32_t Length() const { return int32_t(fBytes.size()); }
  uint8_t* Data() { return fBytes.data(); }
  const uint8_t* Data() const { return fBytes.data(); }
  void Truncate(int32_t n) {
    if (n >= 0 && n < Length()) fBytes.resize(size_t(n));
  }

  // Limit for tests of the out-of-memory paths: appends that would pass it
  // fail as an allocation failure would. Negative: no limit.
  static void SetLimitForTesting(int32_t limit);

 private:
  std::vector<uint8_t> fBytes;
  std::vector<int32_t> fReusable;  // offsets of the strings added with reuse
};

// The element record: the lexer's current token, a symbol-table entry, the
// record handed to PushCode and the record a reader decodes an element into.
struct TPSToken {
  int16_t kind = 0;
  int16_t type = 0;
  unsigned char name[22] = {};   // length-prefixed, upper case, at most 21 characters
  int32_t availability = 0;
  uint8_t byReference = 0;
  uint8_t version = 0;
  uint8_t version2 = 0;
  uint8_t placeholder = 0;       // a routine entered by VerifyLibraryRoutine
  uint8_t value[12] = {};
  int16_t resultType = 0;        // result type code of a built-in function
  void* pool = nullptr;          // string pool of the value, or the declaring frame of a variable
  int32_t poolOffset = -1;       // offset in that pool, or the frame slot of a variable
  TPSSymbolTable* descriptorTable = nullptr;
  int32_t descriptorIndex = 0;
  int32_t nextField = 0;
  // The value's own block: the text of a STRING constant or a long string
  // (type 34), or the bytes of a POINT, POINT3D or VECTOR value that lives in
  // no pool.
  std::shared_ptr<std::string> block;

  // Typed views of the value field.
  int16_t Short() const { int16_t v; std::memcpy(&v, value, 2); return v; }
  int32_t Long() const { int32_t v; std::memcpy(&v, value, 4); return v; }
  double Real() const { double v; std::memcpy(&v, value, 8); return v; }
  TPSRoutine* Routine() const { TPSRoutine* r; std::memcpy(&r, value, sizeof r); return r; }
  void SetShort(int16_t v) { std::memset(value, 0, sizeof value); std::memcpy(value, &v, 2); }
  void SetLong(int32_t v) { std::memset(value, 0, sizeof value); std::memcpy(value, &v, 4); }
  void SetReal(double v) { std::memset(value, 0, sizeof value); std::memcpy(value, &v, 8); }
  void SetRoutine(TPSRoutine* r) { std::memset(value, 0, sizeof value); std::memcpy(value, &r, sizeof r); }

  std::string Name() const { return std::string(reinterpret_cast<const char*>(name + 1), name[0]); }
  void SetName(const std::string& s);
};

// Array descriptor kept in the value field of ARRAY and DYNARRAY entries.
struct TPSArrayDescriptor {
  int16_t low1 = 0, high1 = 0, low2 = 0, high2 = 0;
  int16_t elementType = 0;
  uint8_t twoIndexes = 0;

  static TPSArrayDescriptor From(const TPSToken& t);
  void Into(TPSToken& t) const;
  int64_t Count() const;
};

// One entry of a label table.
struct TPSLabelEntry {
  int32_t number = 0;
  int32_t codeOffset = -1;
  int16_t gotoDepth = -1;
  int16_t labelDepth = -1;
  bool used = false;
};

// The compiled code of one routine.
class TPSCode {
 public:
  TPSCode();

  TPSByteBuffer code;
  int32_t references = 0;  // extra owners: a copied routine shares its code
  std::unique_ptr<TPSByteBuffer> stringPool;
  std::unique_ptr<std::vector<TPSLabelEntry>> labels;

  TPSByteBuffer& Pool();
};

// Releases a code object: an extra reference is dropped, the last one
// destroys it.
void ReleaseCode(TPSCode* code);

// One decoded element with its raw operands (no symbol resolution; that is
// the interpreter's part of reading).
struct TPSElement {
  int32_t offset = 0;
  int16_t kind = 0;
  uint16_t scope = 0;
  int32_t entry = 0;
  int32_t longValue = 0;
  int16_t shortValue = 0;
  double real = 0;
  int32_t stringOffset = 0;
  int32_t stringLength = 0;  // for the long form
  uint32_t line = 0;
  uint16_t flags = 0;
};

// Operand form of a kind, by the table at the top of this file.
enum class TPSOperandForm { kNone, kReference, kReal, kString, kShort, kLong, kForLoop, kMarker };
TPSOperandForm OperandForm(int16_t kind);

// Decodes the element at offset; answers false (and leaves offset) when the
// element is cut off or its kind is unknown.
bool DecodeElement(const TPSByteBuffer& code, int32_t& offset, TPSElement& out);
