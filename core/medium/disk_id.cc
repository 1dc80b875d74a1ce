/*
 * Reads and composes the DiskID sector at fixed byte offsets. ParseDiskId accepts a sector by its
 * signature key and tag alone, then takes the geometry and StartTrack as they stand. ComposeDiskId
 * fills a zeroed sector with the same constants, so both directions share one layout and an offset
 * changed here moves reader and writer together.
 */
#include "core/medium/disk_id.h"

#include <algorithm>

#include "core/util/text.h"

namespace sektorix {
namespace {

constexpr std::string_view kTag = "RWT";
constexpr size_t kKeyLength = 6;
constexpr size_t kSignatureLength = 33;
constexpr size_t kGeometryOffset = 131;  // tracks (16 bit), heads, spt
constexpr size_t kStartTrackOffset = 135;
constexpr size_t kLastTrackOffset = 137;

constexpr std::string_view kLlc2Signature = "LLC2 DVHD 3.1 05.05.2013 Quorvent";
constexpr std::string_view kAc1Signature = "DVHD 3.1 (09.05.2013) Quorvent   ";
// ComposeDiskId copies as many bytes as the text has, so a signature of another length stops the
// build; the AC1 text reaches 33 with trailing blanks.
static_assert(kLlc2Signature.size() == kSignatureLength);
static_assert(kAc1Signature.size() == kSignatureLength);

// The view points into the sector and copies nothing, so the sector must outlive it and hold at
// least offset + length bytes.
std::string_view Field(const uint8_t* sector, size_t offset, size_t length) {
  return {reinterpret_cast<const char*>(sector + offset), length};
}

// Low byte first, as GetWord reads it; bits above 16 are dropped. 300 is stored as 0x2C, 0x01.
void PutWord(SectorBytes& sector, size_t offset, uint32_t value) {
  sector[offset] = static_cast<uint8_t>(value & 0xFFu);
  sector[offset + 1] = static_cast<uint8_t>((value >> 8) & 0xFFu);
}

uint32_t GetWord(const uint8_t* sector, size_t offset) {
  return sector[offset] | (static_cast<uint32_t>(sector[offset + 1]) << 8);
}

}  // namespace

std::string_view SignatureKey(MachineType type) {
  // Taken from the full signature, so the key ParseDiskId looks for cannot drift from the text
  // ComposeDiskId writes.
  return DvhdSignature(type).substr(0, kKeyLength);
}

std::string_view DvhdSignature(MachineType type) {
  return type == MachineType::kAc1 ? kAc1Signature : kLlc2Signature;
}

std::string_view DefaultDiskName(MachineType type) {
  return type == MachineType::kAc1 ? "AC1-DISK" : "LLC2-DISK";
}

std::string_view MachineName(MachineType type) {
  return type == MachineType::kAc1 ? "AC1" : "LLC2";
}

std::optional<DiskIdInfo> ParseDiskId(const uint8_t* sector, MachineType type) {
  // A 0 byte in either field differs from the key's and the tag's letters.
  if (CompareNoCase(Field(sector, kSignatureOffset, kKeyLength), SignatureKey(type),
                    static_cast<int>(kKeyLength)) != 0) {
    return std::nullopt;
  }
  if (CompareNoCase(Field(sector, kTagOffset, kTag.size()), kTag,
                    static_cast<int>(kTag.size())) != 0) {
    return std::nullopt;
  }
  DiskIdInfo info;
  info.geometry.tracks = GetWord(sector, kGeometryOffset);
  info.geometry.heads = sector[kGeometryOffset + 2];
  info.geometry.sectors_per_track = sector[kGeometryOffset + 3];
  info.start_track = GetWord(sector, kStartTrackOffset);
  return info;
}

std::string DiskNameOf(const uint8_t* sector) {
  const std::string_view field = Field(sector, kDiskNameOffset, kDiskNameLength);
  // Without a 0 byte find gives npos, and the minimum keeps all 24 bytes. The returned string is a
  // copy independent of the sector.
  return std::string(field.substr(0, std::min(field.find('\0'), field.size())));
}

std::array<uint8_t, 2> FreeFigureBcd(uint32_t kbyte) {
  // Larger figures are held at 9999, the most that four digits can show.
  const uint32_t v = std::min<uint32_t>(kbyte, 9999);
  const auto digit = [v](uint32_t power) { return (v / power) % 10u; };
  // The low pair goes first: 4096 becomes 0x96, 0x40 and 2048 becomes 0x48, 0x20.
  return {static_cast<uint8_t>((digit(10) << 4) | digit(1)),
          static_cast<uint8_t>((digit(1000) << 4) | digit(100))};
}

std::array<uint8_t, 24> DiskNameField(std::string_view typed) {
  std::array<uint8_t, 24> field;
  field.fill(' ');
  const std::string name = TrimInPlace(typed);
  std::copy_n(name.begin(), std::min(name.size(), field.size()), field.begin());
  return field;
}

SectorBytes ComposeDiskId(MachineType type, const InitLayout& layout) {
  // Zeroed first, so bytes not set below, among them the last-add track and sector at 31 and 32,
  // are 0.
  SectorBytes sector{};
  const std::array<uint8_t, 24> name = DiskNameField(DefaultDiskName(type));
  std::copy(name.begin(), name.end(), sector.begin() + kDiskNameOffset);

  // The free figure follows the sectors per track: 4096 kByte for 63, else 2048.
  const uint32_t free_kb = layout.geometry.sectors_per_track == 63 ? 4096u : 2048u;
  const std::array<uint8_t, 2> bcd = FreeFigureBcd(free_kb);
  sector[kFreeBcdOffset] = bcd[0];
  sector[kFreeBcdOffset + 1] = bcd[1];

  const std::string_view signature = DvhdSignature(type);
  std::copy(signature.begin(), signature.end(), sector.begin() + kSignatureOffset);
  std::copy(kTag.begin(), kTag.end(), sector.begin() + kTagOffset);

  PutWord(sector, kGeometryOffset, layout.geometry.tracks);
  // Heads and sectors per track have one byte each, so the layout must keep both at 255 or less.
  sector[kGeometryOffset + 2] = static_cast<uint8_t>(layout.geometry.heads);
  sector[kGeometryOffset + 3] = static_cast<uint8_t>(layout.geometry.sectors_per_track);
  PutWord(sector, kStartTrackOffset, kDvhdFirstTrack);
  PutWord(sector, kLastTrackOffset, kDvhdLastTrack);
  return sector;
}

}  // namespace sektorix
