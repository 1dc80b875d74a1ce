// The keyword tables of the BASIC interpreters of the AC1 and the LLC2: the
// keyword of each token byte from 80h on, row by row of eight. SCCH-BASIC,
// AC1-8K-BASIC and both BACOBAS agree on 80h-CFh but for 9Ch (KEY or
// RENUMBER) and, in BACOBAS 3, A2h-A3h (LOAD, SAVE); above D0h they differ.
// AC1-12K-BASIC differs in a few places below D0h, AC1-BASIC6 everywhere,
// and it takes FFh as a prefix of a second table.

#include "core/util/text.h"
#include "core/viewer/basic.h"

namespace sektorix {
namespace {

// clang-format off
constexpr const char* kScch[] = {
    /* 80h */ "END", "FOR", "NEXT", "DATA", "INPUT", "DIM", "READ", "LET",
    /* 88h */ "GOTO", "RUN", "IF", "RESTORE", "GOSUB", "RETURN", "REM", "STOP",
    /* 90h */ "OUT", "ON", "NULL", "WAIT", "DEF", "POKE", "DOKE", "AUTO",
    /* 98h */ "LINES", "CLS", "WIDTH", "BYE", "KEY", "CALL", "PRINT", "CONT",
    /* A0h */ "LIST", "CLEAR", "CLOAD", "CSAVE", "NEW", "TAB(", "TO", "FN",
    /* A8h */ "SPC(", "THEN", "NOT", "STEP", "+", "-", "*", "/",
    /* B0h */ "^", "AND", "OR", ">", "=", "<", "SGN", "INT",
    /* B8h */ "ABS", "USR", "FRE", "INP", "POS", "SQR", "RND", "LN",
    /* C0h */ "EXP", "COS", "SIN", "TAN", "ATN", "PEEK", "DEEK", "POINT",
    /* C8h */ "LEN", "STR$", "VAL", "ASC", "CHR$", "LEFT$", "RIGHT$", "MID$",
    /* D0h */ "SET", "RESET", "RENUMBER", "LOCATE", "SOUND", "INKEY", "MODE", "TRON",
    /* D8h */ "TROFF", "PAUSE", "EDIT", "DIR", "BLOAD", "LPRINT", "LLIST", "BACO",
    /* E0h */ "CONV", "TRANS", "ALIST", "AEDIT", "ASAVE", "ALOAD", "INSTR", "JOY",
    /* E8h */ "TICKS", "TIME$", "PI", "UPPER$", "SCREEN", "GCLS", "PSET", "LINE",
    /* F0h */ "DRAWTO", "BOX", "CIRCLE", "TEXT", "PLOAD", "PSAVE", "DLOAD", "DSAVE",
    /* F8h */ "DGET", "DPUT", "CD",
};

constexpr const char* kAc1_8k[] = {
    /* 80h */ "END", "FOR", "NEXT", "DATA", "INPUT", "DIM", "READ", "LET",
    /* 88h */ "GOTO", "RUN", "IF", "RESTORE", "GOSUB", "RETURN", "REM", "STOP",
    /* 90h */ "OUT", "ON", "NULL", "WAIT", "DEF", "POKE", "DOKE", "AUTO",
    /* 98h */ "LINES", "CLS", "WIDTH", "BYE", "RENUMBER", "CALL", "PRINT", "CONT",
    /* A0h */ "LIST", "CLEAR", "CLOAD", "CSAVE", "NEW", "TAB(", "TO", "FN",
    /* A8h */ "SPC(", "THEN", "NOT", "STEP", "+", "-", "*", "/",
    /* B0h */ "^", "AND", "OR", ">", "=", "<", "SGN", "INT",
    /* B8h */ "ABS", "USR", "FRE", "INP", "POS", "SQR", "RND", "LN",
    /* C0h */ "EXP", "COS", "SIN", "TAN", "ATN", "PEEK", "DEEK", "POINT",
    /* C8h */ "LEN", "STR$", "VAL", "ASC", "CHR$", "LEFT$", "RIGHT$", "MID$",
    /* D0h */ "SET", "RESET", "WINDOW", "SCREEN", "EDIT", "ASAVE", "ALOAD", "TRON",
    /* D8h */ "TROFF",
};

constexpr const char* kAc1_12k[] = {
    /* 80h */ "END", "FOR", "NEXT", "DATA", "INPUT", "DIM", "READ", "LET",
    /* 88h */ "GO TO", "RUN", "IF", "RESTORE", "GO SUB", "RETURN", "REM", "STOP",
    /* 90h */ "OUT", "ON", "NULL", "WAIT", "DEF", "POKE", "BEEP", "AUTO",
    /* 98h */ "?", "CLS", "WIDTH", "FNEND", "RENUMBER", "CALL", "PRINT", "CONT",
    /* A0h */ "LIST", "CLEAR", "CLOAD", "CSAVE", "NEW", "TAB(", "TO", "FN",
    /* A8h */ "SPC(", "THEN", "NOT", "STEP", "+", "-", "*", "/",
    /* B0h */ "^", "AND", "OR", ">", "=", "<", "SGN", "INT",
    /* B8h */ "ABS", "USR", "FRE", "INP", "POS", "SQR", "RND", "LN",
    /* C0h */ "EXP", "COS", "SIN", "TAN", "ATN", "PEEK", "USING", "POINT",
    /* C8h */ "LEN", "STR$", "VAL", "ASC", "CHR$", "LEFT$", "RIGHT$", "MID$",
    /* D0h */ "SET", "RESET", "LPOS", "INSTR", "EDIT", "LVAR", "LLVAR", "TRACE",
    /* D8h */ "LTRACE", "FNRETURN", "!", "ELSE", "LPRINT", "RANDOMIZE", "LWIDTH", "LNULL",
    /* E0h */ "'", "PRECISION", "KILL", "EXCHANGE", "LINE", "CLOAD", "COPY", "LLIST",
    /* E8h */ "DELETE", "SWITCH", "SCREEN",
};

constexpr const char* kBacobas2[] = {
    /* 80h */ "END", "FOR", "NEXT", "DATA", "INPUT", "DIM", "READ", "LET",
    /* 88h */ "GOTO", "RUN", "IF", "RESTORE", "GOSUB", "RETURN", "REM", "STOP",
    /* 90h */ "OUT", "ON", "NULL", "WAIT", "DEF", "POKE", "DOKE", "AUTO",
    /* 98h */ "LINES", "CLS", "WIDTH", "BYE", "RENUMBER", "CALL", "PRINT", "CONT",
    /* A0h */ "LIST", "CLEAR", "CLOAD", "CSAVE", "NEW", "TAB(", "TO", "FN",
    /* A8h */ "SPC(", "THEN", "NOT", "STEP", "+", "-", "*", "/",
    /* B0h */ "^", "AND", "OR", ">", "=", "<", "SGN", "INT",
    /* B8h */ "ABS", "USR", "FRE", "INP", "POS", "SQR", "RND", "LN",
    /* C0h */ "EXP", "COS", "SIN", "TAN", "ATN", "PEEK", "DEEK", "POINT",
    /* C8h */ "LEN", "STR$", "VAL", "ASC", "CHR$", "LEFT$", "RIGHT$", "MID$",
    /* D0h */ "SET", "RESET", "WINDOW", "SCREEN", "EDIT", "DSAVE", "DLOAD", "TRON",
    /* D8h */ "TROFF", "POS", "BEEP", "BRON", "BROFF", "LPRINT", "LLIST", "BACO",
    /* E0h */ "CONV", "TRANS", "BLIST", "BEDIT", "BSAVE", "BLOAD", "DELETE", "DIR",
};

constexpr const char* kBacobas3[] = {
    /* 80h */ "END", "FOR", "NEXT", "DATA", "INPUT", "DIM", "READ", "LET",
    /* 88h */ "GOTO", "RUN", "IF", "RESTORE", "GOSUB", "RETURN", "REM", "STOP",
    /* 90h */ "OUT", "ON", "NULL", "WAIT", "DEF", "POKE", "DOKE", "AUTO",
    /* 98h */ "LINES", "CLS", "WIDTH", "BYE", "KEY", "CALL", "PRINT", "CONT",
    /* A0h */ "LIST", "CLEAR", "LOAD", "SAVE", "NEW", "TAB(", "TO", "FN",
    /* A8h */ "SPC(", "THEN", "NOT", "STEP", "+", "-", "*", "/",
    /* B0h */ "^", "AND", "OR", ">", "=", "<", "SGN", "INT",
    /* B8h */ "ABS", "USR", "FRE", "INP", "POS", "SQR", "RND", "LN",
    /* C0h */ "EXP", "COS", "SIN", "TAN", "ATN", "PEEK", "DEEK", "POINT",
    /* C8h */ "LEN", "STR$", "VAL", "ASC", "CHR$", "LEFT$", "RIGHT$", "MID$",
    /* D0h */ "SET", "RESET", "RENUMBER", "LOCATE", "SOUND", "INKEY", "MODE", "TRON",
    /* D8h */ "TROFF", "HELP", "EDIT", "BRON", "BROFF", "LPRINT", "LLIST", "BACO",
    /* E0h */ "CONV", "TRANS", "ALIST", "AEDIT", "ASAVE", "ALOAD", "DIR", "CD",
    /* E8h */ "BEEP", "DRAW",
};

constexpr const char* kBasic6[] = {
    /* 80h */ "END", "FOR", "NEXT", "DATA", "COLOR", "BLOAD", "INPUT", "DIM",
    /* 88h */ "READ", "LET", "GOTO", "FNEND", "IF", "RESTORE", "GOSUB", "RETURN",
    /* 90h */ "REM", "STOP", "OUT", "ON", "KEY", "WAIT", "DEF", "POKE",
    /* 98h */ "PRINT", "CLEAR", "FNRETURN", "SAVE", "!", "ELSE", "LPRINT", "TRACE",
    /* A0h */ "BSAVE", "RANDOMIZE", "LINES", "LWIDTH", "LNULL", "WIDTH", "LVAR", "WINDOW",
    /* A8h */ "'", "PRECISION", "CALL", "ERASE", "SWAP", "LINE", "RUN", "LOAD",
    /* B0h */ "NEW", "AUTO", "COPY", "DIR", "MODE", "SOUND", "LIST", "LLIST",
    /* B8h */ "RENUMBER", "DELETE", "EDIT", "DEG", "RAD", "WHILE", "WEND", "REPEAT",
    /* C0h */ "UNTIL", "ERROR", "RESUME", "PAUSE", "DOKE", "CLS", "CURSOR", "DRAW",
    /* C8h */ "CIRCLE", "SET", "RESET", "CD", "BYE", "CONT", "USING", "PI",
    /* D0h */ "TAB(", "TO", "FN", "SPC(", "THEN", "NOT", "STEP", "+",
    /* D8h */ "-", "*", "/", "DIV", "MOD", "^", "AND", "OR",
    /* E0h */ "XOR", ">", "=", "<",
};

// AC1-BASIC6: the byte after the prefix FFh.
constexpr const char* kBasic6Prefixed[] = {
    /* 80h */ "SGN", "INT", "FIX", "ABS", "USR", "FRE", "INP", "POS",
    /* 88h */ "LPOS", "GETCL", "SQR", "RND", "LOG", "EXP", "COS", "SIN",
    /* 90h */ "TAN", "ATN", "PEEK", "FRAC", "LGT", "SQU", "BIN$", "HEX$",
    /* 98h */ "LEN", "STR$", "VAL", "ASC", "SPACE$", "CHR$", "LEFT$", "RIGHT$",
    /* A0h */ "MID$", "INKEY$", "STRING$", "ERR", "ERL", "POINT", "INSTR", "TIME$",
    /* A8h */ "JOY", "DEEK", "VARPTR",
};
// clang-format on

// In the order of BasicDialect.
const BasicTokenTable kTables[] = {
    {"SCCH-BASIC", "scch", kScch, {}},
    {"AC1-8K-BASIC", "ac1-8k", kAc1_8k, {}},
    {"AC1-12K-BASIC", "ac1-12k", kAc1_12k, {}},
    {"BACOBAS 2", "bacobas2", kBacobas2, {}},
    {"BACOBAS 3", "bacobas3", kBacobas3, {}},
    {"AC1-BASIC6", "basic6", kBasic6, kBasic6Prefixed},
};

}  // namespace

const BasicTokenTable& BasicTable(BasicDialect dialect) {
  return kTables[static_cast<size_t>(dialect)];
}

std::optional<BasicDialect> BasicDialectOfName(std::string_view name) {
  const std::string wanted = ToUpperAscii(name);
  for (BasicDialect d : kBasicDialects) {
    const BasicTokenTable& t = BasicTable(d);
    if (wanted == ToUpperAscii(t.name) || wanted == ToUpperAscii(t.key)) return d;
  }
  return std::nullopt;
}

}  // namespace sektorix
