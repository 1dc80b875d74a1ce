/*
 * Turns Z80 machine code into instructions and list lines. Each decode starts a fresh decoder at
 * one offset; it picks a table by the prefix, splits the opcode into bit fields and collects the
 * operation and operand text while reading the operand bytes. Flags raised on the way decide at
 * the end whether that text is used or the bytes come out as DB data. The list functions step by
 * the decoded length, so each byte appears in exactly one instruction.
 */
#include "core/viewer/z80_disasm.h"

#include "core/util/text.h"

namespace sektorix {
namespace {

// The operand and operation tables, indexed by the opcode fields
// x = bits 7-6, y = bits 5-3, z = bits 2-0, p = bits 5-4, q = bit 3.
constexpr const char* kReg8[8] = {"B", "C", "D", "E", "H", "L", "(HL)", "A"};
constexpr const char* kReg16Sp[4] = {"BC", "DE", "HL", "SP"};
// Differs from kReg16Sp only in entry 3: PUSH and POP take AF where the other 16-bit instructions
// take SP.
constexpr const char* kReg16Af[4] = {"BC", "DE", "HL", "AF"};
constexpr const char* kCondition[8] = {"NZ", "Z", "NC", "C", "PO", "PE", "P", "M"};
constexpr const char* kAlu[8] = {"ADD", "ADC", "SUB", "SBC", "AND", "XOR", "OR", "CP"};
// ADD, ADC and SBC name the accumulator ("ADD  A,B"); the others do not.
constexpr bool kAluNamesA[8] = {true, true, false, true, false, false, false, false};
constexpr const char* kRotate[8] = {"RLC", "RRC", "RL", "RR", "SLA", "SRA", "SLL", "SRL"};
// Entry 0 is not read, since x = 0 selects kRotate instead.
constexpr const char* kBitOperation[4] = {"", "BIT", "RES", "SET"};
constexpr const char* kAccumulator[8] = {"RLCA", "RRCA", "RLA", "RRA",
                                         "DAA",  "CPL",  "SCF", "CCF"};
// Row y - 4, column z: ED B0 has y = 6 and z = 0, which gives LDIR.
constexpr const char* kBlock[4][4] = {{"LDI", "CPI", "INI", "OUTI"},
                                      {"LDD", "CPD", "IND", "OUTD"},
                                      {"LDIR", "CPIR", "INIR", "OTIR"},
                                      {"LDDR", "CPDR", "INDR", "OTDR"}};
constexpr const char* kInterruptMode[8] = {"0", "0", "1", "2", "0", "0", "1", "2"};
constexpr const char* kSpecialLoad[4] = {"I,A", "R,A", "A,I", "A,R"};

// "12h", "0FFh".
std::string HexNumber(uint32_t value, int digits) {
  std::string text = FormatHex(value, digits);
  // In ASCII the letters sort after '9'. The leading 0 keeps a number such as FFh from looking
  // like a name.
  if (text[0] > '9') text.insert(text.begin(), '0');
  text.push_back('h');
  return text;
}

std::string Displacement(uint8_t d) {
  // The byte is signed: 0xFB is -5 and gives "-05h", 0x80 gives "-80h". Negating as int keeps 128
  // in range.
  const int value = static_cast<int8_t>(d);
  return (value < 0 ? "-" : "+") +
         HexNumber(static_cast<uint32_t>(value < 0 ? -value : value), 2);
}

// Decodes a single instruction; Run may be called once per object, because the position and the
// flags are not reset. It only views the bytes, which must outlive it.
class Decoder {
 public:
  Decoder(std::span<const uint8_t> bytes, size_t offset, uint16_t address)
      : bytes_(bytes), offset_(offset), pos_(offset), address_(address) {}

  Z80Instruction Run() {
    const uint8_t op = Byte();
    if (op == 0xCB) {
      Cb();
    } else if (op == 0xED) {
      Ed();
    } else if (op == 0xDD || op == 0xFD) {
      index_ = op == 0xDD ? "IX" : "IY";
      // Each Data(1) in this branch gives out the prefix alone as data, and the caller's next
      // decode starts at the byte behind it.
      if (pos_ >= bytes_.size()) return Data(1);
      const uint8_t next = bytes_[pos_];
      // A prefix followed by another prefix has no effect. DD DD 21 00 10 becomes DB 0DDh and then
      // LD IX,1000h.
      if (next == 0xDD || next == 0xED || next == 0xFD) return Data(1);
      ++pos_;
      if (next == 0xCB) {
        IndexedCb();
      } else {
        Main(next);
        // The prefix changed nothing, as in DD 78, so 78 is decoded again by itself as LD A,B.
        // Operand bytes already read do no harm, since Data counts from offset_. This test
        // precedes the one for cut_, so that a truncated instruction behind a useless prefix is
        // also split from it.
        if (!uses_index_) return Data(1);
      }
    } else {
      Main(op);
    }
    // cut_ is tested first because the text was then built with made-up 0 bytes. The whole rest
    // becomes data: a final 21 34 gives DB 21h,34h.
    if (cut_) return Data(bytes_.size() - offset_);
    // Both bytes are given out together: ED 00 becomes DB 0EDh,00h.
    if (undefined_) return Data(pos_ - offset_);
    Z80Instruction in = Start();
    in.length = pos_ - offset_;
    in.operation = operation_;
    in.operands = operands_;
    return in;
  }

 private:
  Z80Instruction Start() const {
    Z80Instruction in;
    in.address = address_;
    in.offset = offset_;
    return in;
  }
  // The first `length` bytes of the instruction as data.
  Z80Instruction Data(size_t length) const {
    Z80Instruction in = Start();
    in.length = length;
    in.data = true;
    in.operation = "DB";
    for (size_t i = 0; i < length; ++i) {
      if (i > 0) in.operands.push_back(',');
      in.operands += HexNumber(bytes_[offset_ + i], 2);
    }
    return in;
  }

  // Past the end it returns 0 and sets cut_, so callers can build their text without checking; Run
  // throws that text away.
  uint8_t Byte() {
    if (pos_ >= bytes_.size()) {
      cut_ = true;
      return 0;
    }
    return bytes_[pos_++];
  }
  std::string Immediate8() { return HexNumber(Byte(), 2); }
  std::string Immediate16() {
    // The low byte comes first in memory: 34 12 gives 1234h. Reading it in its own statement fixes
    // the order of the two reads.
    const uint32_t low = Byte();
    return HexNumber(low | (uint32_t{Byte()} << 8), 4);
  }
  // The target of a relative jump: the address behind the instruction plus
  // the signed displacement.
  std::string Relative() {
    // The displacement must be read before pos_ is used, so that `behind` includes it. 18 FE at
    // 0100h: behind is 0102h, minus 2 gives 0100h. The mask makes targets wrap within 64 KB.
    const int d = static_cast<int8_t>(Byte());
    const uint32_t behind = address_ + static_cast<uint32_t>(pos_ - offset_);
    return HexNumber((behind + static_cast<uint32_t>(d)) & 0xFFFF, 4);
  }

  // HL, or the index register after DD/FD.
  std::string Hl() {
    if (index_ == nullptr) return "HL";
    // Asking for HL is what marks the prefix as used, so call this only for operands that the
    // prefix really changes.
    uses_index_ = true;
    return index_;
  }
  std::string Reg16Sp(int p) { return p == 2 ? Hl() : kReg16Sp[p]; }
  std::string Reg16Af(int p) { return p == 2 ? Hl() : kReg16Af[p]; }
  // An 8-bit operand. After DD/FD, (HL) becomes (IX+d), reading d, and H and
  // L become IXH and IXL unless `halves` is false (when the other operand is
  // the memory operand: LD H,(IX+d)).
  std::string Reg8(int r, bool halves = true) {
    // Without a prefix no byte is read, even for (HL); with one, operand 6 consumes the
    // displacement, so the order of calls matters.
    if (index_ == nullptr) return kReg8[r];
    if (r == 6) {
      uses_index_ = true;
      return std::string("(") + index_ + Displacement(Byte()) + ")";
    }
    if ((r == 4 || r == 5) && halves) {
      uses_index_ = true;
      return std::string(index_) + (r == 4 ? "H" : "L");
    }
    return kReg8[r];
  }

  void Set(const char* operation, std::string operands = {}) {
    operation_ = operation;
    operands_ = std::move(operands);
  }

  void Main(uint8_t op) {
    // For 7E the fields are x = 1, y = 7 and z = 6, which gives LD A,(HL). p and q split y further
    // for the 16-bit groups.
    const int x = op >> 6, y = (op >> 3) & 7, z = op & 7, p = y >> 1, q = y & 1;
    switch (x) {
      case 0:
        Main0(y, z, p, q);
        return;
      case 1:
        // HALT takes the place of LD (HL),(HL), so at most one operand below is memory and a
        // displacement is read only once.
        if (y == 6 && z == 6) {
          Set("HALT");
        } else {
          // With a memory operand the other register stays plain: DD 66 05 is LD H,(IX+05h), while
          // DD 65 is LD IXH,IXL.
          const bool memory = y == 6 || z == 6;
          std::string to = Reg8(y, !memory);
          std::string from = Reg8(z, !memory);
          Set("LD", to + "," + from);
        }
        return;
      case 2:
        Alu(y, Reg8(z));
        return;
      default:
        Main3(y, z, p, q);
        return;
    }
  }

  void Alu(int y, const std::string& operand) {
    Set(kAlu[y], kAluNamesA[y] ? "A," + operand : operand);
  }

  void Main0(int y, int z, int p, int q) {
    switch (z) {
      case 0:
        if (y == 0) {
          Set("NOP");
        } else if (y == 1) {
          Set("EX", "AF,AF'");
        } else if (y == 2) {
          Set("DJNZ", Relative());
        } else if (y == 3) {
          Set("JR", Relative());
        } else {
          // Only the first four conditions exist for JR, hence y - 4.
          const char* condition = kCondition[y - 4];
          Set("JR", std::string(condition) + "," + Relative());
        }
        return;
      case 1:
        if (q == 0) {
          std::string to = Reg16Sp(p);
          Set("LD", to + "," + Immediate16());
        } else {
          std::string to = Hl();
          // Both operands follow the prefix: DD 29 is ADD IX,IX.
          Set("ADD", to + "," + Reg16Sp(p));
        }
        return;
      case 2: {
        if (p == 0 || p == 1) {
          // These forms have no HL operand, so uses_index_ stays false and a prefix before them
          // becomes data.
          const char* pair = p == 0 ? "(BC)" : "(DE)";
          Set("LD", q == 0 ? std::string(pair) + ",A" : std::string("A,") + pair);
          return;
        }
        // q gives the direction: 3A 00 80 has p = 3 and q = 1 and becomes LD A,(8000h).
        std::string address = "(" + Immediate16() + ")";
        std::string reg = p == 2 ? Hl() : "A";
        Set("LD", q == 0 ? address + "," + reg : reg + "," + address);
        return;
      }
      case 3:
        Set(q == 0 ? "INC" : "DEC", Reg16Sp(p));
        return;
      case 4:
        Set("INC", Reg8(y));
        return;
      case 5:
        Set("DEC", Reg8(y));
        return;
      case 6: {
        // Kept apart from Immediate8 because the displacement precedes the value: DD 36 05 20 is
        // LD (IX+05h),20h. Within one expression the order of the reads would not be fixed.
        std::string to = Reg8(y);
        Set("LD", to + "," + Immediate8());
        return;
      }
      default:
        Set(kAccumulator[y]);
        return;
    }
  }

  void Main3(int y, int z, int p, int q) {
    switch (z) {
      case 0:
        Set("RET", kCondition[y]);
        return;
      case 1:
        if (q == 0) {
          Set("POP", Reg16Af(p));
        } else if (p == 0) {
          Set("RET");
        } else if (p == 1) {
          Set("EXX");
        } else if (p == 2) {
          // Uses Hl and not Reg8, because this jump has no displacement byte: DD E9 is JP (IX).
          Set("JP", "(" + Hl() + ")");
        } else {
          Set("LD", "SP," + Hl());
        }
        return;
      case 2:
        Set("JP", std::string(kCondition[y]) + "," + Immediate16());
        return;
      case 3:
        switch (y) {
          case 0:
            Set("JP", Immediate16());
            return;
          case 2:
            Set("OUT", "(" + Immediate8() + "),A");
            return;
          case 3:
            Set("IN", "A,(" + Immediate8() + ")");
            return;
          case 4:
            Set("EX", "(SP)," + Hl());
            return;
          case 5:
            // HL is written out on purpose: the index prefix does not affect this exchange, so it
            // must not be marked as used.
            Set("EX", "DE,HL");
            return;
          case 6:
            Set("DI");
            return;
          default:  // 7; 1 is the CB prefix, decoded before
            Set("EI");
            return;
        }
      case 4:
        Set("CALL", std::string(kCondition[y]) + "," + Immediate16());
        return;
      case 5:
        if (q == 0) {
          Set("PUSH", Reg16Af(p));
        } else {  // p 0; 1..3 are the DD, ED and FD prefixes, decoded before
          Set("CALL", Immediate16());
        }
        return;
      case 6:
        Alu(y, Immediate8());
        return;
      default:
        // The restart address is y * 8: FF has y = 7 and gives RST 38h.
        Set("RST", HexNumber(static_cast<uint32_t>(y) * 8, 2));
        return;
    }
  }

  void Cb() {
    const uint8_t op = Byte();
    const int x = op >> 6, y = (op >> 3) & 7, z = op & 7;
    if (x == 0) {
      // Reads kReg8 directly, since a CB behind DD or FD goes to IndexedCb and index_ is null
      // here.
      Set(kRotate[y], kReg8[z]);
    } else {
      Set(kBitOperation[x], std::to_string(y) + "," + kReg8[z]);
    }
  }

  // DD CB d op / FD CB d op: the displacement comes before the operation.
  // Forms other than (IX+d) itself also copy the result into a register;
  // BIT has no such copy.
  void IndexedCb() {
    uses_index_ = true;
    const std::string memory = std::string("(") + index_ + Displacement(Byte()) + ")";
    // Read after the displacement: DD CB 05 C6 is SET 0,(IX+05h), and with C0 as the last byte it
    // is SET 0,(IX+05h),B.
    const uint8_t op = Byte();
    const int x = op >> 6, y = (op >> 3) & 7, z = op & 7;
    const std::string copy = z == 6 || x == 1 ? "" : std::string(",") + kReg8[z];
    if (x == 0) {
      Set(kRotate[y], memory + copy);
    } else {
      Set(kBitOperation[x], std::to_string(y) + "," + memory + copy);
    }
  }

  void Ed() {
    const uint8_t op = Byte();
    // Without this the 0 from Byte would be judged as a real second byte.
    if (cut_) return;
    const int x = op >> 6, y = (op >> 3) & 7, z = op & 7, p = y >> 1, q = y & 1;
    if (x == 2 && z <= 3 && y >= 4) {
      Set(kBlock[y - 4][z]);
      return;
    }
    if (x != 1) {
      undefined_ = true;
      return;
    }
    switch (z) {
      case 0:
        // Entry 6 of kReg8 is (HL), which these port forms do not use, so y = 6 is named
        // separately here and in OUT.
        Set("IN", y == 6 ? "F,(C)" : std::string(kReg8[y]) + ",(C)");
        return;
      case 1:
        Set("OUT", y == 6 ? "(C),0" : std::string("(C),") + kReg8[y]);
        return;
      case 2:
        // HL can stand as a constant in this table: Run splits off a DD or FD before ED, so index_
        // is null.
        Set(q == 0 ? "SBC" : "ADC", std::string("HL,") + kReg16Sp[p]);
        return;
      case 3: {
        const std::string address = "(" + Immediate16() + ")";
        // The inner parentheses make a std::string first; without them two character pointers
        // would be added, which does not compile.
        Set("LD", q == 0 ? address + "," + kReg16Sp[p] : kReg16Sp[p] + ("," + address));
        return;
      }
      case 4:
        Set("NEG");
        return;
      case 5:
        Set(q == 1 ? "RETI" : "RETN");
        return;
      case 6:
        Set("IM", kInterruptMode[y]);
        return;
      default:
        if (y < 4) {
          Set("LD", kSpecialLoad[y]);
        } else if (y == 4) {
          Set("RRD");
        } else if (y == 5) {
          Set("RLD");
        } else {
          undefined_ = true;  // ED 77, ED 7F
        }
        return;
    }
  }

  std::span<const uint8_t> bytes_;
  size_t offset_;
  size_t pos_;
  uint16_t address_;
  const char* index_ = nullptr;  // "IX"/"IY" after DD/FD
  bool uses_index_ = false;      // the prefix changed an operand
  bool cut_ = false;             // the buffer ended inside the instruction
  bool undefined_ = false;       // ED with an undefined second byte
  std::string operation_;
  std::string operands_;
};

}  // namespace

std::string Z80Instruction::Text() const {
  if (operands.empty()) return operation;
  std::string text = operation;
  // The test keeps resize from cutting an operation longer than the column.
  if (text.size() < kZ80OperationWidth) text.resize(kZ80OperationWidth, ' ');
  return text + operands;
}

Z80Instruction DecodeZ80(std::span<const uint8_t> bytes, size_t offset,
                         uint16_t address) {
  // Nothing to decode: only address and offset are set, the other fields keep their defaults.
  if (offset >= bytes.size()) {
    Z80Instruction none;
    none.address = address;
    none.offset = offset;
    return none;
  }
  return Decoder(bytes, offset, address).Run();
}

std::string Z80ListLine(std::span<const uint8_t> bytes,
                        const Z80Instruction& instruction) {
  std::string line = FormatHex(instruction.address, 4) + "  ";
  for (size_t i = 0; i < instruction.length; ++i) {
    const size_t at = instruction.offset + i;
    if (i > 0) line.push_back(' ');
    // Question marks appear when `bytes` is shorter than the buffer the instruction was decoded
    // from.
    line += at < bytes.size() ? FormatHex(bytes[at], 2) : "??";
  }
  if (line.size() < kZ80TextColumn) line.resize(kZ80TextColumn, ' ');
  return line + instruction.Text();
}

std::vector<Z80Instruction> DecodeZ80All(std::span<const uint8_t> bytes,
                                         uint16_t start_address) {
  std::vector<Z80Instruction> out;
  size_t offset = 0;
  while (offset < bytes.size()) {
    // The cast wraps the address: the byte behind FFFFh is listed at 0000h, while the offset keeps
    // counting.
    const auto address = static_cast<uint16_t>(start_address + offset);
    out.push_back(DecodeZ80(bytes, offset, address));
    // Inside the buffer a decode covers at least one byte, as data if need be, so the loop always
    // ends.
    offset += out.back().length;
  }
  return out;
}

std::vector<std::string> Z80ListLines(std::span<const uint8_t> bytes,
                                      uint16_t start_address) {
  std::vector<std::string> lines;
  for (const Z80Instruction& in : DecodeZ80All(bytes, start_address)) {
    lines.push_back(Z80ListLine(bytes, in));
  }
  return lines;
}

}  // namespace sektorix
