// The Z80-Code view: one instruction per line, in Zilog notation, from a
// byte buffer and the Z80 address of its first byte.
//
// Usage:
//   std::vector<std::string> lines = Z80ListLines(bytes, 0x0100);
//   // "0100  C3 00 01     JP   0100h"
//   Z80Instruction in = DecodeZ80(bytes, offset, address);  // one instruction
//   std::string text = in.Text();                          // "JP   0100h"
//
// Notation: upper case; the operation padded to 5 characters, then the
// operands separated by commas without blanks. Numbers are hexadecimal with
// a trailing "h", bytes with 2 digits, words with 4, and a leading 0 when the
// first digit is a letter ("0FFh", "0C300h"), so that a line's text can be
// given to an assembler again. Displacements are signed ("(IX-80h)",
// "(IY+05h)"); relative jumps show their target address ("JR   0136h").
//
// Every byte sequence decodes; what the Z80 has no instruction for is shown
// as data ("DB   0EDh,00h"):
//   - ED with an undefined second byte: two data bytes (the Z80 skips both);
//   - DD or FD before an instruction that uses neither HL, H, L nor (HL), and
//     before DD, ED or FD: the prefix alone, as one data byte (the Z80 ignores
//     it); the instruction follows on the next line;
//   - an instruction cut off by the end of the buffer: its bytes as data.
// The undocumented instructions are shown in their common notation: SLL,
// IXH/IXL/IYH/IYL, "RLC  (IX+12h),B" for the DD CB forms that also copy the
// result to a register, "IN   F,(C)", "OUT  (C),0", and the repeated ED
// codes as NEG, RETN, RETI and IM 0/1/2.
//
// Addresses are 16 bits and wrap from FFFF to 0000.
#ifndef SEKTORIX_CORE_VIEWER_Z80_DISASM_H_
#define SEKTORIX_CORE_VIEWER_Z80_DISASM_H_

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace sektorix {

// The longest instruction (DD CB d op, LD (IX+d),n, ED with a word).
inline constexpr size_t kZ80MaxInstructionLength = 4;
// The operation field's width in Text().
inline constexpr size_t kZ80OperationWidth = 5;
// Where the instruction text starts in a list line: address (4), 2 blanks,
// the bytes (up to 4 x "HH " less the last blank = 11), 2 blanks.
inline constexpr size_t kZ80TextColumn = 19;

struct Z80Instruction {
  uint16_t address = 0;   // Z80 address of the first byte
  size_t offset = 0;      // position of the first byte in the buffer
  size_t length = 0;      // 1 to 4 bytes
  bool data = false;      // shown as DB: undefined, ignored prefix or cut off
  std::string operation;  // "LD", "DB", ...
  std::string operands;   // "A,0FFh"; empty for e.g. "NOP"
  // The operation padded to kZ80OperationWidth, then the operands; just the
  // operation when there are none.
  std::string Text() const;
};

// Decodes the instruction at `offset` (< bytes.size()) whose first byte has
// the Z80 address `address`. Reads nothing outside `bytes`.
Z80Instruction DecodeZ80(std::span<const uint8_t> bytes, size_t offset, uint16_t address);

// "AAAA  HH HH HH HH  TEXT": the address, the instruction's bytes padded to
// 11 characters, the text from column kZ80TextColumn. `bytes` is the buffer
// the instruction was decoded from.
std::string Z80ListLine(std::span<const uint8_t> bytes,
                        const Z80Instruction& instruction);

// The whole buffer, instruction after instruction, the first at
// `start_address`. An empty buffer gives no lines.
std::vector<Z80Instruction> DecodeZ80All(std::span<const uint8_t> bytes,
                                         uint16_t start_address);
std::vector<std::string> Z80ListLines(std::span<const uint8_t> bytes,
                                      uint16_t start_address);

}  // namespace sektorix

#endif  // SEKTORIX_CORE_VIEWER_Z80_DISASM_H_
