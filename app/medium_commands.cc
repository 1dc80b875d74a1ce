// Renaming the disk and erasing the DVHD area, the CP/M area or the whole
// medium.
#include <algorithm>
#include <cstring>
#include <span>

#include "app/app.h"
#include "app/system_error.h"
#include "core/medium/erase.h"
#include "core/util/text.h"

namespace sektorix {
namespace {

// Both questions propose No, and the second appears only after a Yes to the first. Their different
// Question values let whoever answers tell the preliminary question from the one that guards the
// medium.
bool AskTwice(App& app, const std::string& warning) {
  if (app.Ask({"Warnung!", warning + "\r\nSoll das ausgeführt werden?", Buttons::kYesNo,
               Icon::kExclamation, Answer::kNo, Question::kFirstOfTwo}) != Answer::kYes) {
    return false;
  }
  return app.Ask({"Anfrage", "Wirklich löschen?", Buttons::kYesNo, Icon::kQuestion,
                  Answer::kNo, Question::kGuardsMedium}) == Answer::kYes;
}

// Names the megabyte that failed, and adds the system's wording only for a nonzero error code, as
// in "bei MB 12 (...)".
std::string EraseFailure(const EraseResult& result) {
  return "Löschen abgebrochen: Schreibfehler bei MB " +
         FormatUnsigned(result.failed_at_mb) +
         (result.error != 0 ? " (" + SystemErrorText(result.error) + ")" : std::string());
}

}  // namespace

// True means that the caller must stop, and the user has already been told why. A missing device
// is refused as well, so after a false the callers here may dereference device_.
bool App::RefuseIfReadOnly() {
  if (device_ && !read_only_) return false;
  Ask({"Fehler",
       device_ ? "Der Datenträger ist schreibgeschützt (nur zum Lesen geöffnet); es wird "
                 "nichts geschrieben."
               : "Kein Datenträger geöffnet.",
       Buttons::kOk, Icon::kStop, Answer::kOk});
  return true;
}

// Reads the sector for the old name, asks, and reads it again before changing it, so that the
// write is based on current contents and not on those from before the input box.
void App::RenameDisk() {
  if (RefuseIfReadOnly() || RefuseOverlappingArea(Area::kDvhdDirectory)) return;
  ReadSector(disk_id_sector_);
  if (!sector_io_ok_) return;
  const std::string old_name(reinterpret_cast<const char*>(sector_buffer_.data()), 24);
  std::string typed =
      view_.InputBox("Alter Name: " + DisplayText(old_name), "Neuer Diskname:");
  if (typed.empty()) return;
  // The sector as it is now: an add meanwhile may have changed its figures.
  ReadSector(disk_id_sector_);
  if (!sector_io_ok_) {
    Ask({"Fehler",
         "Der DiskID-Sektor kann nicht gelesen werden; es wird nichts geschrieben.",
         Buttons::kOk, Icon::kStop, Answer::kOk});
    return;
  }
  // The input box delivers UTF-8, while text on the disk is kept in code page 1252, so the
  // conversion comes before the name is fitted into its field.
  const auto field = DiskNameField(Utf8ToCp1252(typed));
  std::memcpy(sector_buffer_.data(), field.data(), field.size());
  // Declares the name field as the part of the sector this command may change, for
  // WriteOwnedSector to work with.
  const ByteSpan owned[] = {{kDiskNameOffset, kDiskNameLength}};
  const OwnedWrite write =
      WriteOwnedSector(device_.get(), area_map(), Area::kDvhdDirectory, disk_id_sector_,
                       sector_buffer_, owned);
  const bool failed = ShowOwnedWrite(write);
  if (!write.attempted()) return;  // refused: nothing written
  // Runs after a failed attempt too, since the device has been written to by then.
  FinishWrites();
  if (failed) ReportWriteFailure();
  ClearList(Page::kDvhd);
  ClearLog();
  // Logged after ClearLog, which would otherwise remove it.
  if (failed) LogLine(kWriteFailureLine);
  OpenSelectedDrive();
  ReadSector(disk_id_sector_ - 7);
}

// The directory is listed again whichever way the questions are answered; the erasing itself is
// left to InitializeMedium.
void App::EraseDvhdArea() {
  if (RefuseIfReadOnly()) return;
  if (!AskTwice(*this, "Diese Funktion löscht den DVHD-Bereich des Datenträgers.")) {
    ListDirectory();
    return;
  }
  InitializeMedium();
  ListDirectory();
}

void App::EraseCpmArea() {
  if (RefuseIfReadOnly()) return;
  // Everything from C: on is overwritten, the DVHD area must not be.
  if (RefuseSpanWrite(CpmEraseSectors(geometry_, capacity_mb_),
                      {Area::kDvhdDirectory, Area::kDvhdData})) {
    return;
  }
  if (!AskTwice(*this, "Diese Funktion löscht den CP/M-Bereich des Datenträgers."))
    return;
  SetStatus(0, "CP/M-Bereich löschen...");
  CreateProgressBar(static_cast<int>(CpmEraseBarRange(capacity_mb_)), 1);
  // The namespace is needed: inside the class the plain name would find this method instead of the
  // function that does the erasing.
  EraseResult result = sektorix::EraseCpmArea(
      *device_, geometry_, capacity_mb_,
      std::span<uint8_t>(bulk_buffer_.get(), kBulkBufferSize),
      [&, done = uint32_t{0}](uint32_t remaining) mutable {
        SetStatus(2, "noch " + FormatUnsigned(remaining) + " MB zu schreiben");
        StepProgressBar();
        Repaint();
        ++done;
        // The area starts inside a megabyte, so the count ends at 1.
        if (progress_listener_) {
          // With `done` 1 and 10 remaining the total is 10, and with `done` 10 and 1 remaining it
          // is still 10. Should the count reach 0, std::max keeps the total from falling below
          // `done`.
          progress_listener_("Löschen", done, std::max(done, done + remaining - 1));
        }
      });
  DestroyProgressBar();
  SetStatus(0, "Bereit");
  FinishWrites();
  ClearList(Page::kDvhd);
  ClearList(Page::kCpm);
  ClearLog();
  ResetInfoFields(InfoGroups::kCpmOnly);
  DetectCpmDrives();
  OpenSelectedDrive();
  current_sector_ = disk_id_sector_;
  // Reported last, as ClearLog above would have wiped the line. Detection and reopening run after
  // a failure too, because part of the area may already be overwritten.
  if (!result.ok()) {
    LogLine(EraseFailure(result));
    Ask({"Fehler", EraseFailure(result), Buttons::kOk, Icon::kStop, Answer::kOk});
  }
}

// Asks for no area check, unlike the CP/M erase, since the whole medium is meant to go.
void App::EraseWholeMedium() {
  if (RefuseIfReadOnly()) return;
  if (!AskTwice(*this, "Diese Funktion löscht den Datenträger komplett.")) return;
  SetStatus(0, "Komplettlöschung...");
  CreateProgressBar(static_cast<int>(WholeEraseBarRange(capacity_mb_)), 1);
  EraseResult result = sektorix::EraseWholeMedium(
      *device_, capacity_mb_, std::span<uint8_t>(bulk_buffer_.get(), kBulkBufferSize),
      [&](uint32_t remaining) {
        StepProgressBar();
        SetStatus(2, "noch " + FormatUnsigned(remaining) + " MB zu schreiben");
        Repaint();
        if (progress_listener_) {
          // The eraser counts down and the listener counts up: of 16 MB with 13 remaining, 3 are
          // done.
          progress_listener_("Löschen", capacity_mb_ - remaining, capacity_mb_);
        }
      });
  DestroyProgressBar();
  SetStatus(0, "Bereit");
  FinishWrites();
  ClearList(Page::kDvhd);
  ClearList(Page::kCpm);
  Repaint();
  DetectCpmDrives();
  ApplyMachineType();
  if (!result.ok()) {
    LogLine(EraseFailure(result));
    Ask({"Fehler", EraseFailure(result), Buttons::kOk, Icon::kStop, Answer::kOk});
  }
}

}  // namespace sektorix
