// Inside of the PlanScript compiler: its program-wide state and the parser's
// routines. Only the compiler's own files include this header.
#pragma once

#include "script/compiler/PSCompiler.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A set of token kinds 0..95, used as follow sets for error recovery.
struct TPSTokenSet {
  uint32_t words[3] = {};
  void Add(int16_t kind) {
    if (kind >= 0 && kind < 96) words[kind / 32] |= 1u << (kind % 32);
  }
  bool Has(int16_t kind) const { return kind >= 0 && kind < 96 && (words[kind / 32] >> (kind % 32)) & 1u; }
};

// A compile-time constant value.
struct TPSConstValue {
  int16_t type = kTypeNone;
  int16_t kind = 0;  // the literal kind it came from
  double real = 0;
  int32_t integer = 0;  // INTEGER, LONGINT, BOOLEAN, CHAR, HANDLE
  std::string text;     // STRING
};

// Result of ParseExpression.
struct TPSExprResult {
  TPSTypeInfo type;
  bool constant = false;  // a compile-time value (code generation off, or a single literal)
  TPSConstValue value;
  bool hadError = false;
  bool singleLiteral = false;  // one numeric literal and nothing else
};

// Where a name was found.
struct TPSLocation {
  TPSSymbolTable* table = nullptr;
  int32_t entry = -1;
};

class TPSCompiler {
 public:
  // --- limits that keep untrusted scripts from exhausting the stack ---
  static constexpr int kMaxNesting = 200;

  // --- start and source reading (PSSource.cpp) ---
  bool StartCompiler(int kind, const char* text, int32_t length, const std::string& path, bool keepListing,
                     bool debuggingDisabled);
  bool OpenSource(int kind, const char* text, int32_t length, const std::string& path);
  void ReleaseReader();
  int ReadRawByte();
  bool ReadLine();
  void NextChar();
  void PutBack(int n);
  int Peek(int k) const;  // character k places after the current one on this line, or -1
  void CompileError(int number);
  void CompileWarning(int number);
  void Report(int number, bool warning);
  void WriteOutput(const std::string& text);
  std::string Message(int number);
  std::string Entry(int number);
  void LogOutOfMemory(const char* where);
  void SetFatal();

  // --- lexer (PSLexer.cpp) ---
  void NextToken();
  void NextTokenUnwritten();
  void ScanToken();
  void SkipWhite();
  void GetWord();
  void LookUpWord(const unsigned char* word);
  void ReadNumber(bool noIntegerPart);
  void ReadString();
  void ReadAngle();
  double ReadPlainNumber(bool& ok);
  void HandleComment(bool parenStar);
  void Directive(const std::string& text);
  bool ReadFieldName(TPSSymbolTable* table, int32_t structIndex, bool reportUnknown);

  // --- code (PSEmit.cpp) ---
  void PushCode(TPSToken& element, const TPSLocation& location, bool statementStart);
  int32_t EmitOp(int16_t kind, bool withMarker, int32_t value = 0);
  void EmitElement(int16_t kind, bool withMarker = false);
  void EmitLong(int16_t kind, int32_t value, bool withMarker = false);
  void EmitShort(int16_t kind, int16_t value, bool withMarker = false);
  void EmitToken(const TPSToken& token, const TPSLocation& location, bool withMarker = false);
  void PatchJump(int32_t operandOffset, int32_t target);
  int32_t CodeEnd();
  uint16_t ScopeDistance(const TPSSymbolTable* table) const;
  void AppendBytes(const void* bytes, int32_t n);

  // --- symbols ---
  bool FindInAllScopes(const unsigned char* name, TPSLocation& where);
  void SetCurrentRoutine(TPSRoutine* routine);
  int32_t NewFrameSlot(int64_t size);
  TPSLocation NewTemporary(int16_t type);
  void EndChecks();
  void PushConstruct(int16_t kind);
  void PopConstruct(int16_t kind);
  void ReportOpenConstruct(int16_t kind);
  int32_t StatementDepth() const { return int32_t(fConstructs.size()); }
  TPSLabelEntry* FindLabel(int32_t number);

  // --- blocks (PSBlocks.cpp) ---
  void GetBlock(const TPSParameterFormat* format, const std::vector<TPSObjectParameter>* definitions);
  void ParseParameterList(TPSToken* signature, int* signatureCount);
  bool ParseTypeDenoter(TPSTypeInfo& out);
  void TypeDeclaredNames(const TPSTypeInfo& type, bool byReference, bool isParameter);
  void ParseBlockBody();
  void ParseLabelSection();
  void ParseConstSection();
  void ParseTypeSection();
  void ParseVarSection();
  void DeclareObjectParameters(const std::vector<TPSObjectParameter>& parameters);
  TPSRoutine* CompileRunCall();
  void UserBreakTest();

  // --- statements (PSStatements.cpp) ---
  void ParseStatement(const TPSTokenSet& follow);
  void SkipToSeparator(int error);
  void SkipToSemicolon();
  void ExpectSemicolon();
  void ParseAssignment();
  bool CheckAssignment(const TPSTypeInfo& target, const TPSExprResult& value);
  void ParseCompound(const TPSTokenSet& follow);
  void ParseIf(const TPSTokenSet& follow);
  void ParseWhile(const TPSTokenSet& follow);
  void ParseRepeat(const TPSTokenSet& follow);
  void ParseFor(const TPSTokenSet& follow);
  void ParseCase(const TPSTokenSet& follow);
  void ParseGoto();
  void ParseLabelPlacement();
  void ParseAllocate();
  void ParseBuiltinStatement();

  // --- expressions (PSExpressions.cpp) ---
  void ParseExpression(TPSExprResult& out);
  void ParseRelation();
  void ParseSimple();
  void ParseTerm();
  void ParseFactor();
  void PushOperator(int16_t op);
  void PopOperator();
  void PopToMarker();
  void ApplyTypeRule(int16_t op);
  void PushOperand(const TPSToken& token, const TPSLocation& location);
  void ParseSelectors(TPSTypeInfo& type, bool dynArrayTarget);
  void ParseIndex(TPSTypeInfo& type, const TPSToken& arrayToken, bool dynArrayTarget);
  void ParsePointComponent(TPSTypeInfo& type);
  void ParseVectorComponent(TPSTypeInfo& type);
  void ParseColorComponent(TPSTypeInfo& type);
  void ParseField(TPSTypeInfo& type);
  void ParseIntegerOperand(TPSExprResult& out);
  void CloseBracket();
  void CloseParen();
  bool ParenNeeded() const;
  void ConstPush(const TPSConstValue& v);
  void ConstApply(int16_t op);
  void ConstantFunction(int16_t routine);
  TPSConstValue LiteralValue(const TPSToken& t) const;

  // --- calls (PSCalls.cpp) ---
  void CompileProcedureCall();
  TPSTypeInfo CompileFunctionCall();
  void CompileArguments(TPSRoutine* routine);
  TPSTypeInfo CompileParamCall(bool asOperand);
  TPSTypeInfo CompileBuiltinCall(TPSToken entry, bool asOperand);
  TPSTypeInfo CompileBuiltinFunction();
  void ParseValueArgument(int code);
  void ParseVarArgument(const std::vector<int16_t>& allowed);
  void ParseRoutineArgument(int code, int16_t callee, const TPSToken* formal);
  void CompileWriteCall(int16_t routine);
  void CompileReadCall(int16_t routine);
  TPSTypeInfo CompileConcat();
  bool VariableArgument(TPSTypeInfo& type);
  void CompilePolyCall(int16_t routine);
  void CompileTextBlock();
  void CompileSortArray();
  TPSTypeInfo CompileVerifyLibraryRoutine();
  void ParseStyleSet();
  void ParseColorArgument();
  void ParseCriteriaText();

  // --- results (PSEntry.cpp) ---
  bool FinishCompilation(const std::string& path);
  bool JudgeWarnings();

  // ===== state =====
  // Source.
  struct Reader {
    int kind = 2;
    std::string path;
    const unsigned char* text = nullptr;
    int32_t length = 0;
    int32_t position = 0;
    int fd = -1;
    unsigned char block[512];
    int32_t blockLength = 0;
    int32_t blockPosition = 0;
    bool atEnd = false;
    int32_t lineCount = 0;
    int pendingChar = -1;
    bool debuggingDisabled = false;
  };
  std::unique_ptr<Reader> fReader;
  std::string fLine;
  int32_t fColumn = 0;
  bool fLineIsEnd = false;
  bool fLineLoaded = false;
  int fChar = ' ';
  int fUpper = ' ';
  std::unique_ptr<TPSByteBuffer> fListing;
  bool fKeepListing = false;
  int32_t fListingLines = 0;
  int32_t fCurrentLineNumber = 0;
  int32_t fTokenLine = 0;
  int fErrorCount = 0;
  int fWarningCount = 0;
  bool fFatal = false;
  int32_t fLastReportLine = -1;
  std::vector<TPSDiagnostic> fDiagnostics;
  std::string fOutput;
  std::chrono::steady_clock::time_point fStartTime;  // taken with the diagnostics option on

  // Lexer.
  TPSToken fTok;
  TPSLocation fLoc;
  int fLanguageLevel = 10;
  int fNameLevel = 0;
  int fTargetVersion = 0;
  bool fCodeGen = false;
  bool fEcho = false;
  bool fInString = false;
  bool fIntegerOnly = false;
  bool fLongStrings = false;
  bool fExpressionContext = false;
  bool fAngleMode = false;
  bool fRoutineNamesOnly = false;
  bool fReportUnknown = true;
  bool fStatementStart = false;
  bool fFirstInBlock = false;
  bool fBreakpoint = false;
  bool fStrictComment = false;

  // Code writer.
  int16_t fPreviousKind = 0;
  int fSkipCounter = 0;
  int32_t fLastMarkerLine = 0;

  // Scope.
  TPSRoutine* fRoutine = nullptr;
  TPSSymbolTable* fTable = nullptr;
  TPSCode* fCode = nullptr;
  TPSSymbolTable* fOutermost = nullptr;

  // Parser.
  bool fAbort = false;
  int32_t fBreakCounter = -10;
  std::vector<int16_t> fConstructs;
  int fTemporaryCounter = 1;
  bool fConstantMode = false;
  bool fSingleOperand = false;
  bool fSingleBeforeUnary = false;
  int fNesting = 0;
  std::vector<std::pair<int32_t, int32_t>> fCaseRanges;

  // Expression stacks.
  std::vector<int16_t> fOperators;
  std::vector<TPSTypeInfo> fTypes;
  std::vector<TPSConstValue> fValues;
  std::vector<bool> fShortCircuit;
  int fConstSkip = 0;
  bool fExprError = false;
  int16_t fLastType = kTypeNone;
  int32_t fLastLiteralOffset = -1;  // where the last literal was written, for narrowing
  int fOperandCount = 0;             // operands and operators of the current expression
  int fOperatorCount = 0;
  TPSConstValue fLastLiteral;
};

// Guard for recursion depth: reports a fatal compile error when the script
// nests deeper than the compiler allows.
class TPSNestingGuard {
 public:
  explicit TPSNestingGuard(TPSCompiler& c);
  ~TPSNestingGuard() { --fC.fNesting; }
  bool TooDeep() const { return fTooDeep; }

 private:
  TPSCompiler& fC;
  bool fTooDeep = false;
};
