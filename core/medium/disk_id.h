// The DiskID sector: the one 512-byte sector that names the disk and records
// the LogicalGeometry. Layout in docs/formats/diskid.md.
#ifndef SEKTORIX_CORE_MEDIUM_DISK_ID_H_
#define SEKTORIX_CORE_MEDIUM_DISK_ID_H_

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/medium/geometry.h"
#include "core/medium/module_class.h"

namespace sektorix {

enum class MachineType : uint8_t { kLlc2 = 0, kAc1 = 1 };

using SectorBytes = std::array<uint8_t, 512>;

// "LLC2 D" or "DVHD 3": the first six characters of the signature.
std::string_view SignatureKey(MachineType type);
// The 33-byte signature written into new DiskID sectors.
std::string_view DvhdSignature(MachineType type);
// "LLC2-DISK" / "AC1-DISK", unpadded.
std::string_view DefaultDiskName(MachineType type);
std::string_view MachineName(MachineType type);  // "LLC2" / "AC1"

inline constexpr size_t kDiskNameOffset = 0;
inline constexpr size_t kDiskNameLength = 24;
inline constexpr size_t kLastAddTrackOffset = 31;
inline constexpr size_t kLastAddSectorOffset = 32;
inline constexpr size_t kFreeBcdOffset = 33;
inline constexpr size_t kSignatureOffset = 80;
inline constexpr size_t kTagOffset = 128;

// What a valid DiskID sector tells.
struct DiskIdInfo {
  LogicalGeometry geometry;
  uint32_t start_track = 0;
};

// Probes one sector: key at 80 and tag "RWT" at 128, both without regard to
// letter case (a 0 byte inside a field makes it differ). nullopt if invalid.
std::optional<DiskIdInfo> ParseDiskId(const uint8_t* sector, MachineType type);

// The disk name as shown: bytes 0-23, ended early by a 0 byte (raw bytes).
std::string DiskNameOf(const uint8_t* sector);

// A fresh DiskID sector for InitializeMedium.
SectorBytes ComposeDiskId(MachineType type, const InitLayout& layout);

// Four packed BCD digits of a free figure (0..9999): byte 33 tens and units,
// byte 34 thousands and hundreds.
std::array<uint8_t, 2> FreeFigureBcd(uint32_t kbyte);

// The 24 name bytes RenameDisk stores for a typed name: trimmed (leading
// blanks and tabs, trailing bytes below 0x21), padded with blanks, cut to 24.
std::array<uint8_t, 24> DiskNameField(std::string_view typed);

}  // namespace sektorix

#endif  // SEKTORIX_CORE_MEDIUM_DISK_ID_H_
