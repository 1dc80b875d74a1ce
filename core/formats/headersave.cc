/*
 * Converts between Headersave files and an entry's fields plus data. Both directions use one
 * layout: load, end and start as words at 0, 2 and 4, "LLC2FF" at 6, the type letter at 12, the
 * three D3 bytes at 13, the name at 16 and the data from 32 on. A change to an offset in
 * ReadHeadersave therefore needs the same change in the order of appends in ComposeHeadersave.
 */
#include "core/formats/headersave.h"

#include <algorithm>

#include "core/dvhd/entry.h"
#include "core/util/crc.h"
#include "core/util/text.h"

namespace sektorix {
namespace {

// Low byte first: the bytes 00 03 give 0x0300.
uint16_t Word(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// The counterpart of Word; bits above the lower 16 are dropped.
void AppendWord(std::vector<uint8_t>& out, uint32_t value) {
  out.push_back(static_cast<uint8_t>(value & 0xFFu));
  out.push_back(static_cast<uint8_t>((value >> 8) & 0xFFu));
}

}  // namespace

HeadersaveFile ReadHeadersave(const std::string& path) {
  HeadersaveFile h;
  PcFileRead file = ReadPcFile(path, kPcFileLimit);
  if (file.error != ReadError::kOk) {
    h.error = file.error;
    h.os_error = file.os_error;
    return h;
  }
  const std::vector<uint8_t>& bytes = file.data;
  // The size is tested first so that bytes 13 to 15 exist when they are read. The text "LLC2FF" is
  // not compared.
  if (bytes.size() < 16 || bytes[13] != 0xD3 || bytes[14] != 0xD3 || bytes[15] != 0xD3) {
    h.error = ReadError::kNotHeadersave;
    return h;
  }
  // Beyond this point the full name field and at least one data byte are present, which the fixed
  // offsets below rely on.
  if (bytes.size() <= kHeadersaveHeaderSize) {
    h.error = ReadError::kEmpty;
    return h;
  }
  h.load = Word(&bytes[0]);
  h.end = Word(&bytes[2]);
  h.start = Word(&bytes[4]);
  h.load_text = FormatHex(h.load, 4);
  h.end_text = FormatHex(h.end, 4);
  h.start_text = FormatHex(h.start, 4);
  h.type_index = HeadersaveTypeIndex(bytes[12]);
  h.name = TrimInPlace(
      std::string_view(reinterpret_cast<const char*>(&bytes[16]), kDvhdNameLength));
  h.data.assign(bytes.begin() + kHeadersaveHeaderSize, bytes.end());
  h.crc = Crc16(h.data.data(), h.data.size());
  h.crc_text = FormatHex(h.crc, 4);
  return h;
}

std::vector<uint8_t> ComposeHeadersave(const FileInfo& info, const uint8_t* data,
                                       size_t size) {
  // `end < load` must be tested first, because the unsigned difference would wrap. Load 0x0300 and
  // end 0x1FFF give 0x1D00 = 7424 data bytes and a file of 7456.
  if (info.end < info.load || info.end - info.load + 1 > size) return {};
  const size_t length = info.end - info.load + 1;
  std::vector<uint8_t> out;
  out.reserve(kHeadersaveHeaderSize + length);
  AppendWord(out, info.load);
  AppendWord(out, info.end);
  AppendWord(out, info.start);
  for (char c : std::string_view("LLC2FF")) out.push_back(static_cast<uint8_t>(c));
  out.push_back(static_cast<uint8_t>(info.type_letter));
  out.insert(out.end(), 3, 0xD3);
  // A name longer than 16 bytes is cut, so the data still starts at offset 32.
  for (size_t i = 0; i < kDvhdNameLength; ++i) {
    out.push_back(i < info.name.size() ? static_cast<uint8_t>(info.name[i]) : ' ');
  }
  out.insert(out.end(), data, data + length);
  return out;
}

WriteResult WriteHeadersave(const std::string& path, const FileInfo& info,
                            const uint8_t* data, size_t size, int* error,
                            PcFileBatch* batch) {
  const std::vector<uint8_t> image = ComposeHeadersave(info, data, size);
  // A composed image has at least 33 bytes, so empty can only mean refused addresses. `error` is
  // left untouched in this case.
  if (image.empty()) return WriteResult::kBadAddresses;
  return WritePcFile(path, image.data(), image.size(), error, batch);
}

}  // namespace sektorix
