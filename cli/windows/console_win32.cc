#include "cli/windows/console_win32.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
// After windows.h.
#include <shellapi.h>

#include <algorithm>
#include <iostream>
#include <string_view>

#include "core/device/win32_api.h"

namespace sektorix {

namespace {

bool IsConsole(HANDLE handle) {
  DWORD mode = 0;
  return handle != nullptr && handle != INVALID_HANDLE_VALUE &&
         GetConsoleMode(handle, &mode) != 0;
}

// The length of the UTF-8 sequence that `lead` begins; 1 for a byte that
// begins none (it is written and shows as U+FFFD).
size_t SequenceLength(unsigned char lead) {
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  return 1;
}

// UTF-8 as UTF-16; what is not UTF-8 becomes U+FFFD.
std::wstring WideText(std::string_view utf8) {
  std::wstring wide;
  const auto length = static_cast<int>(utf8.size());
  const int count = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, nullptr, 0);
  if (count <= 0) return wide;
  wide.resize(static_cast<size_t>(count));
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, wide.data(), count);
  return wide;
}

}  // namespace

Utf8Console::Utf8Console() {
  UINT current = GetConsoleOutputCP();
  if (current != 0 && current != CP_UTF8 && SetConsoleOutputCP(CP_UTF8))
    previous_ = current;
  if (HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE); IsConsole(out)) {
    std::cout.flush();
    out_ = std::make_unique<ConsoleBuffer>(out);
    previous_out_ = std::cout.rdbuf(out_.get());
  }
  if (HANDLE err = GetStdHandle(STD_ERROR_HANDLE); IsConsole(err)) {
    std::cerr.flush();
    err_ = std::make_unique<ConsoleBuffer>(err);
    previous_err_ = std::cerr.rdbuf(err_.get());
  }
}

Utf8Console::~Utf8Console() {
  if (out_) {
    std::cout.flush();
    std::cout.rdbuf(previous_out_);
  }
  if (err_) {
    std::cerr.flush();
    std::cerr.rdbuf(previous_err_);
  }
  if (previous_ != 0) SetConsoleOutputCP(previous_);
}

ConsoleBuffer::~ConsoleBuffer() { WritePending(/*all=*/true); }

ConsoleBuffer::int_type ConsoleBuffer::overflow(int_type c) {
  if (!traits_type::eq_int_type(c, traits_type::eof())) {
    const char byte = traits_type::to_char_type(c);
    pending_.push_back(byte);
    if (byte == '\n' || byte == '\r') WritePending(/*all=*/false);
  }
  return traits_type::not_eof(c);
}

std::streamsize ConsoleBuffer::xsputn(const char* bytes, std::streamsize count) {
  pending_.append(bytes, static_cast<size_t>(count));
  // Lines go out as they end, so that messages and questions keep their order
  // with the other stream.
  if (pending_.find_first_of("\r\n") != std::string::npos) WritePending(/*all=*/false);
  return count;
}

int ConsoleBuffer::sync() {
  WritePending(/*all=*/false);
  return 0;
}

void ConsoleBuffer::WritePending(bool all) {
  size_t complete = pending_.size();
  if (!all) {
    // The last sequence may still lack bytes: back over up to three
    // continuation bytes to its lead byte.
    size_t i = pending_.size();
    while (i > 0 && pending_.size() - i < 3 &&
           (static_cast<unsigned char>(pending_[i - 1]) & 0xC0) == 0x80) {
      --i;
    }
    if (i > 0) {
      const auto lead = static_cast<unsigned char>(pending_[i - 1]);
      if (lead >= 0xC0 && i - 1 + SequenceLength(lead) > pending_.size())
        complete = i - 1;
    }
  }
  if (complete == 0) return;
  const std::wstring wide = WideText(std::string_view(pending_).substr(0, complete));
  pending_.erase(0, complete);
  const wchar_t* rest = wide.data();
  size_t left = wide.size();
  while (left > 0) {
    DWORD written = 0;
    const auto chunk = static_cast<DWORD>(std::min<size_t>(left, 8192));
    if (!WriteConsoleW(console_, rest, chunk, &written, nullptr) || written == 0) return;
    rest += written;
    left -= written;
  }
}

std::vector<std::string> Utf8Arguments() {
  std::vector<std::string> arguments;
  int count = 0;
  LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide == nullptr) return arguments;
  for (int i = 0; i < count; ++i) arguments.push_back(Utf8FromWide(wide[i]));
  LocalFree(wide);
  return arguments;
}

}  // namespace sektorix
