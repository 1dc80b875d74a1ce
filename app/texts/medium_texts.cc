/*
 * Composes the German messages about the medium itself: finding and opening it, write access, its
 * geometry and capacity, and failed writes or erasing. Most functions join fixed sentences with
 * numbers or names. The failure texts take an errno value and, where there is one, the system's
 * own code in `native`, and leave the wording of the cause to SystemErrorText or WithNativeCode.
 * No state is kept, so the calls need no order among themselves.
 */
#include "app/texts/medium_texts.h"

#include <cerrno>
#include <iterator>

#include "app/texts/platform_texts.h"
#include "app/texts/system_texts.h"
#include "core/util/text.h"

namespace sektorix {

// A count of 0 gives just the first line. With 1 a line says the drive was selected automatically,
// from 2 on the user is asked to choose.
std::vector<std::string> DriveListLines(int count) {
  std::vector<std::string> lines = {"Gültige Laufwerke (128MB-512MB): " +
                                    FormatDecimal(count)};
  if (count == 1) lines.emplace_back("LW wurde automatisch ausgewählt");
  if (count >= 2) lines.emplace_back("zutreffendes LW manuell auswählen");
  return lines;
}

std::string ConnectMediumLine(MachineType type) {
  // Any type but kAc1 gets the LLC2 text; NoValidMediumLine decides the same way.
  return type == MachineType::kAc1 ? "AC1-Medium anschließen!"
                                   : "LLC2-Medium anschließen!";
}

std::string CannotOpenLine(const std::string& path, int error, uint32_t native) {
  // An empty path stands for a medium without a name to show and is replaced by a general word.
  std::string line = "Kann " + (path.empty() ? std::string("Datenträger") : path) +
                     " nicht öffnen: " + SystemErrorText(error, native);
  // The hint is for a refused permission and is added just when NativeErrorText has no text for
  // the code, so that two explanations don't stand side by side.
  if ((error == EACCES || error == EPERM) && NativeErrorText(error, native).empty()) {
    line += AccessDeniedHint(path, error);
  }
  return line;
}

std::string DriveBusyWaitLine() {
  return "Der Datenträger wird noch von einem anderen Programm benutzt (Explorer, "
         "Virenscanner, Indexdienst); warte bis zu 15 Sekunden...";
}

std::string WriteRefusedLine(int refusal, uint32_t native) {
  // EBUSY speaks of a drive on the medium, EWOULDBLOCK of an image file held by another program.
  // EAGAIN equals EWOULDBLOCK on Linux, so a case of its own for it would not compile there.
  switch (refusal) {
    case EBUSY:
      return WithNativeCode(
          "Ein Laufwerk auf dem Datenträger wird von einem anderen Programm benutzt; der "
          "Datenträger ist belegt und nur zum Lesen geöffnet.",
          native);
    case EWOULDBLOCK:
      return WithNativeCode(
          "Die Imagedatei ist von einem anderen Programm zum Schreiben geöffnet; sie ist "
          "belegt und nur zum Lesen geöffnet.",
          native);
    case EPERM:
      // EPERM is worded by its cause just when the system gave a code. With `native` 0 it falls to
      // the write-protected line below, like any other refusal.
      if (native != 0) {
        return SystemErrorText(refusal, native) + " Nur zum Lesen geöffnet.";
      }
      break;
    default:
      break;
  }
  return WithNativeCode(kWriteProtectedLine, native);
}

std::string WriteAccessRefusal(int error, uint32_t native) {
  std::string text = "Der Datenträger kann jetzt nicht beschrieben werden: " +
                     SystemErrorText(error, native);
  // Unlike WriteRefusedLine, both values share one sentence here, because the text speaks of the
  // medium in either case.
  if (error == EWOULDBLOCK || error == EBUSY) {
    text +=
        "\r\nEin anderes Programm liest oder beschreibt ihn gerade; es wird nichts "
        "geschrieben.";
  }
  return text;
}

std::string WriteAccessWaitLine(int seconds) {
  return "Der Datenträger wird von einem anderen Programm benutzt; warte bis zu " +
         std::to_string(seconds) + " Sekunden, um ihn zu beschreiben...";
}

std::string NoValidMediumLine(MachineType type) {
  return type == MachineType::kAc1 ? "kein gültiges AC1-Medium"
                                   : "kein gültiges LLC2-Medium";
}

std::string CpmDirectoryUnreadableLine(char drive_letter) {
  // The count comes first in this constructor: one copy of the letter. Adding the bare char to the
  // literal would move the pointer instead of joining text.
  return "Inhaltsverzeichnis von Laufwerk " + std::string(1, drive_letter) +
         ": nicht lesbar";
}

std::string MediaTypeText(uint32_t media_type) {
  // Indexed by the numbers of the Windows MEDIA_TYPE enumeration, so the order is fixed: 11 is
  // removable media, 12 fixed media. Inserting or sorting entries would mislabel those behind.
  static constexpr const char* kTexts[] = {
      "Unbekannt",         "F5_1,2_512",   "F3_1,44_512",  "F3_2,88_512",
      "F3_20,8_512",       "F3_720_512",   "F5_360_512",   "F5_320_512",
      "F5_320_1024",       "F5_180_512",   "F5_160_512",   "Wechseldatenträger",
      "Festplatte/SSD/CF", "F3_120M_512",  "F3_640_512",   "F5_640_512",
      "F5_720_512",        "F3_1,2_512",   "F3_1,23_1024", "F5_1,23_1024",
      "F3_128Mb_512",      "F3_230Mb_512", "F8_256_128",   "F3_200Mb_512",
      "F3_240M_512",       "F3_32M_512"};
  // The program's own code for an image file is tested before the table, so it can't be taken for
  // an index or an unknown number.
  if (media_type == kMediaImageFile) return "Imagedatei";
  if (media_type < std::size(kTexts)) return kTexts[media_type];
  // The number in brackets tells a code beyond the table from code 0, which is a plain
  // "Unbekannt".
  return "Unbekannt (" + FormatUnsigned(media_type) + ")";
}

std::string DriveChsText(const DriveGeometry& g) {
  return std::to_string(g.cylinders) + "/" + FormatUnsigned(g.tracks_per_cylinder) + "/" +
         FormatUnsigned(g.sectors_per_track) + " (log.)";
}

std::string LogicalChsText(const LogicalGeometry& g) {
  return FormatUnsigned(g.tracks) + "/" + FormatUnsigned(g.heads) + "/" +
         FormatUnsigned(g.sectors_per_track);
}

std::string CapacityText(std::optional<uint64_t> length) {
  if (!length) return "unbekannt";
  // Any bit above the lower 32 means 2^32 bytes or more: 4294967296 gives "> 4 GB!", 4294967295 is
  // still shown in MB. The test comes before CapacityMbOf, which therefore gets lengths below 4 GB
  // here.
  if ((*length >> 32) != 0) return "> 4 GB!";
  return "ca. " + FormatUnsigned(CapacityMbOf(*length)) + " MB";
}

std::string KennungText(MachineType type) {
  return std::string(SignatureKey(type)) + "/" + "RWT";
}

std::string DiskIdSectorStatus(uint32_t sector) {
  return "DiskID-Sektor=" + FormatUnsigned(sector);
}

std::string CurrentSectorStatus(uint32_t sector) {
  return "akt. Sektor=" + FormatUnsigned(sector);
}

std::string InitializeOfferText(MachineType type) {
  return "Der Datenträger ist nicht für " + std::string(MachineName(type)) +
         " eingerichtet/formatiert.\n\rSoll dies jetzt erfolgen?";
}

std::string WriteFailureBoxText(const IoResult& cause) {
  std::string text = kWriteFailureBox;
  // Both must be set: an errno value without a system code leaves the box at its fixed text.
  if (cause.error != 0 && cause.native != 0) {
    text += "\r\nUrsache: " + SystemErrorText(cause.error, cause.native);
  }
  return text;
}

std::string WriteFailureLineText(const IoResult& cause) {
  std::string line = kWriteFailureLine;
  if (cause.error != 0 && cause.native != 0) {
    // Inserted before the last character, so the line's closing mark stays at the end: "abc."
    // becomes "abc (cause).". This needs kWriteFailureLine to be non-empty, as size() - 1 would
    // wrap around otherwise.
    line.insert(line.size() - 1, " (" + SystemErrorText(cause.error, cause.native) + ")");
  }
  return line;
}

// Not a write failure: the data is complete, and just rereading the partition table failed. The
// text therefore asks for reconnecting, not for writing again.
std::string LayoutNoticeFailureLine(uint32_t native) {
  return WithNativeCode(
      "Windows konnte die geänderte Partitionstabelle nicht neu einlesen; das "
      "Geschriebene ist vollständig. Datenträger abziehen und wieder anschließen.",
      native);
}

std::string FlushFailureLine(int error) {
  return "Schreiben nicht abgeschlossen: " + SystemErrorText(error);
}

std::string OldDiskNameCaption(const SectorBytes& disk_id) {
  // Takes exactly kDiskNameLength bytes from the start of the sector without looking for a
  // terminator, then DisplayText converts them for display.
  const std::string old_name(reinterpret_cast<const char*>(disk_id.data()),
                             kDiskNameLength);
  return "Alter Name: " + DisplayText(old_name);
}

std::string EraseWarningText(std::string_view warning) {
  return std::string(warning) + "\r\nSoll das ausgeführt werden?";
}

// States that nothing is written, so the caller must stop before its first write when it uses this
// text.
std::string UnreadableBeforeWriteText(uint32_t sector) {
  return "Sektor " + FormatUnsigned(sector) +
         " kann vor dem Schreiben nicht gelesen werden; es wird nichts geschrieben.";
}

std::string RemainingToWriteStatus(uint32_t mb) {
  return "noch " + FormatUnsigned(mb) + " MB zu schreiben";
}

// The position is the megabyte that failed, not the amount done. Without an error number the
// bracket is left out; the empty std::string gives both branches of the conditional the same type.
std::string EraseFailureText(const EraseResult& result) {
  return "Löschen abgebrochen: Schreibfehler bei MB " +
         FormatUnsigned(result.failed_at_mb) +
         (result.error != 0 ? " (" + SystemErrorText(result.error, result.native) + ")"
                            : std::string());
}

}  // namespace sektorix
