// The DVHD area's flows: the list, finding an entry again from its line, the
// action, rename, add and extract dialogs and the file viewer.
#include <algorithm>
#include <array>
#include <cstring>

#include "app/app.h"
#include "app/dvhd_dialogs.h"
#include "app/pc_file_text.h"
#include "app/texts/area_texts.h"
#include "app/texts/dvhd_texts.h"
#include "app/texts/sector_texts.h"
#include "core/dvhd/dvhd_volume.h"
#include "core/formats/bin_pix.h"
#include "core/formats/headersave.h"
#include "core/formats/intel_hex.h"
#include "core/formats/pc_file.h"
#include "core/util/text.h"
#include "core/viewer/dump.h"

namespace sektorix {
namespace {

constexpr const char* kDvhdHint =
    "Doppelklick auf Eintrag für Aktionen oder 'neue Datei hinzufügen'...";
constexpr const char* kFullDirectory =
    "Hinzufügen weiterer Dateien nicht möglich,\n\res ist das Maximum von 112 "
    "Einträgen erreicht!";
constexpr const char* kNoSpace =
    "Die gewählte Datei kann nicht hinzugefügt werden,\n\rder Platz auf dem Medium ist "
    "nicht ausreichend!";

// Builds a box with a single OK button, so callers can ignore the answer.
MessageBox Error(const std::string& text, Icon icon = Icon::kNone) {
  return {"Fehler", text, Buttons::kOk, icon, Answer::kOk};
}

// Letters typed into the name fields become capitals, umlauts included.
std::string UpperTyped(const std::string& utf8) {
  // In Windows-1252 each letter is one byte, so the capitals can be made byte by byte without
  // changing the length.
  std::string cp = ToUpperAscii(Utf8ToCp1252(utf8));
  for (char& c : cp) {
    const auto b = static_cast<unsigned char>(c);
    // The small accented letters lie 0x20 above their capitals: ä is E4 and becomes C4, Ä. F7 is
    // the division sign and not a letter. DF (ß) and FF (ÿ) lie outside the range and stay, since
    // FF less 0x20 would turn ÿ into ß.
    if ((b >= 0xE0 && b <= 0xFE && b != 0xF7)) c = static_cast<char>(b - 0x20);
  }
  return Cp1252ToUtf8(cp);
}

// Counts characters and not UTF-8 bytes, so an umlaut is not cut in half: "MÜLLER" cut to 2 gives
// "MÜ", which is three bytes in UTF-8.
std::string CutUtf8(const std::string& utf8, size_t characters) {
  std::string cp = Utf8ToCp1252(utf8);
  if (cp.size() > characters) cp.resize(characters);
  return Cp1252ToUtf8(cp);
}

}  // namespace

// The position in this list is the type index that the rename and add dialogs keep and turn into a
// letter with TypeLetterOfIndex, so the order must not be changed here alone.
std::vector<std::string> DvhdTypeChoices() {
  std::vector<std::string> out;
  for (int i = 0; i < kTypeCount; ++i) {
    out.push_back(Cp1252ToUtf8(std::string(TypeSelectionText(i))));
  }
  return out;
}

// --- The list ----------------------------------------------------------------

DvhdVolume App::DvhdArea() {
  // Makes a new volume from the current device and layout at each call. The volume gets a plain
  // pointer to the device, so one made before the drive is opened again must not be used
  // afterwards; make a new one instead.
  return DvhdVolume(device_.get(), {disk_id_sector_, geometry_, start_track_},
                    area_map());
}

// Shows where the last directory read ended, either at the sector that failed or at the last one
// read. When no sector was read and nothing failed, the display stays as it is.
void App::ShowDirectoryRead(const DvhdVolume& dvhd) {
  const DvhdRead& read = dvhd.last_read();
  if (read.failure != SectorIo::kOk) {
    ShowCurrentSector(read.failed_sector);
    // Reaching the end of the medium is not logged as an error; the sector shown is the hint.
    if (read.failure != SectorIo::kAtEnd) LogLine(SectorIoText(read.failure));
  } else if (read.sectors_read > 0) {
    // The sector index counts from 0, so after 3 sectors read the one shown is DirectorySector(2).
    ShowCurrentSector(dvhd.place().DirectorySector(read.sectors_read - 1));
  }
}

void App::ShowSectorReads(uint32_t first, uint32_t count,
                          const std::vector<SectorIo>& failures) {
  for (SectorIo io : failures) {
    if (io != SectorIo::kAtEnd) LogLine(SectorIoText(io));
  }
  // With first 500 and count 3 the sector shown is 502. A count of 0 must be left out, as it would
  // name the sector before the first.
  if (count > 0) ShowCurrentSector(first + count - 1);
}

// Reads the directory anew and rebuilds the page from it. Returns the number of files, which is 0
// both for an empty area and when the medium ends too early. AddDvhdFile compares this number with
// the directory's capacity.
int App::ListDirectory() {
  DvhdVolume dvhd = DvhdArea();
  dvhd.Read();
  ShowDirectoryRead(dvhd);
  PageState& page = ui_.page(Page::kDvhd);
  // Rows and lines are emptied together, because DragOutLine looks up the row with the index of
  // the line. In the two cases that show a message line the rows stay empty, so that line has no
  // entry behind it.
  dvhd_rows_.clear();
  page.lines.clear();
  page.selected = -1;
  switch (dvhd.status()) {
    case ListStatus::kDiskEnd:
      page.lines.emplace_back(kDiskEndLine);
      view_.Update(UiPart::kDvhdPage);
      // Leaves before the figures are touched: the free capacity and the current sector keep their
      // earlier values.
      return 0;
    case ListStatus::kNoFiles:
      page.lines.emplace_back(kNoFilesLine);
      // An empty area shows "-", as after opening.
      SetField(Field::kFiles, "-");
      SetField(Field::kDeleted, "-");
      listed_files_ = 0;
      break;
    case ListStatus::kFiles:
      dvhd_rows_ = dvhd.rows();
      for (const DvhdRow& row : dvhd_rows_) {
        page.lines.push_back(DvhdListLine(row));
      }
      SetField(Field::kFiles, FormatUnsigned(dvhd.figures().files));
      SetField(Field::kDeleted, FormatUnsigned(dvhd.figures().marked));
      listed_files_ = dvhd.figures().files;
      page.selected = 0;
      SetHeader(Page::kDvhd, Cp1252ToUtf8(std::string(kListingHeading)));
      SetStatus(3, kDvhdHint);
      break;
  }
  view_.Update(UiPart::kDvhdPage);
  // Kept for the add dialog, which compares the length of a chosen file with it and later stores
  // it in the disk ID sector.
  listed_free_kbyte_ = dvhd.figures().free_kbyte;
  SetField(Field::kFree, FormatUnsigned(listed_free_kbyte_));
  // The directory begins seven sectors before the disk ID sector; ImportDialog::Add counts its
  // slot sectors from the same place.
  current_sector_ = disk_id_sector_ - 7;
  ReadSector(current_sector_);
  return static_cast<int>(dvhd.figures().files);
}

// Looks the entry up by its key on the medium rather than in the listed rows. The location belongs
// to the volume passed in, so the caller must read the entry through that same volume.
std::optional<EntryLocation> App::FindDvhdEntry(DvhdVolume& dvhd, const EntryKey& key) {
  std::optional<EntryLocation> at = dvhd.Find(key);
  ShowDirectoryRead(dvhd);
  if (!at) LogLine("nicht gefunden");
  return at;
}

// Shows the outcome of a directory or disk ID write. True means that a write went wrong on the
// medium, and callers pass it on to ReopenAfterChange. False covers success as well as a refusal,
// so callers must ask write.attempted() to tell the two apart.
bool App::ShowOwnedWrite(const OwnedWrite& write) {
  switch (write.status) {
    case OwnedWriteStatus::kWritten:
      ShowCurrentSector(write.sector);
      // Set after a failed write too (below), since the medium may then have changed as well.
      dirty_ = true;
      return false;
    case OwnedWriteStatus::kRefused:
      Ask(Error(WriteRefusalText(write.refusal), Icon::kStop));
      return false;
    case OwnedWriteStatus::kNotReadBack:
      LogLine("Kann Sektor nicht lesen");
      Ask(Error("Sektor " + FormatUnsigned(write.sector) +
                    " kann vor dem Schreiben nicht gelesen werden; es wird nichts "
                    "geschrieben.",
                Icon::kStop));
      return false;
    case OwnedWriteStatus::kForeignChange:
      // The sector on the medium differs in a byte that this change does not own, so it is not
      // written over; the text names the sector and the byte.
      Ask(Error(ForeignChangeText(write.sector, write.foreign_byte), Icon::kStop));
      return false;
    case OwnedWriteStatus::kWriteFailed:
      ShowCurrentSector(write.sector);
      // kNoSector counts as no write at all: it is logged, but it neither marks the medium as
      // changed nor raises the failure count, and the result is false.
      if (write.io != SectorIo::kNoSector) {
        dirty_ = true;
        ++write_failures_;
      }
      LogLine(SectorIoText(write.io));
      return write.io != SectorIo::kNoSector;
  }
  return false;
}

// Opens the drive again after a change, so that what the window shows comes from the medium and
// not from memory. Volumes made before this call are out of date afterwards.
void App::ReopenAfterChange(bool failed) {
  if (failed) ReportWriteFailure();
  ClearList(Page::kDvhd);
  ClearLog();
  // Logged after ClearLog, which would otherwise remove the line again.
  if (failed) LogLine(kWriteFailureLine);
  OpenSelectedDrive();
  // Worked out after the drive is open again, so that it uses the disk ID sector of the medium as
  // now recognized.
  current_sector_ = disk_id_sector_ - 7;
  ReadSector(current_sector_);
}

void App::OpenDvhdActionDialog(const DvhdRow& row) {
  DvhdActionDialog dialog(*this, row);
  view_.RunDialog(dialog);
}

// Used with an empty path for the plain add dialog and with a path for a dropped file. The listing
// comes before the checks, so even a refusal leaves a current list, and the dialog finds a fresh
// figure for the free capacity.
void App::AddDvhdFile(const std::string& preset_path) {
  SetStatus(3, "Doppelklick auf Eintrag öffnet diesen für Aktionen...");
  ClearList(Page::kDvhd);
  const int listed = ListDirectory();
  // ListDirectory sets this heading only when there are files; here an empty list gets it too.
  SetHeader(Page::kDvhd, Cp1252ToUtf8(std::string(kListingHeading)));
  if (RefuseIfReadOnly()) return;
  if (RefuseOverlappingArea(Area::kDvhdDirectory) ||
      RefuseOverlappingArea(Area::kDvhdData)) {
    return;
  }
  // An early check that spares the user the dialog. DvhdVolume::Add reports a full directory once
  // more when it plans the entry.
  if (static_cast<uint32_t>(listed) >= kDvhdEntries) {
    Ask(Error(kFullDirectory, Icon::kExclamation));
    return;
  }
  ImportDialog dialog(*this);
  // The file is analysed before the dialog runs, so message boxes about a dropped file come first.
  if (!preset_path.empty()) dialog.SetPath(preset_path);
  view_.RunDialog(dialog);
}

// --- Action dialog -----------------------------------------------------------

DvhdActionDialog::DvhdActionDialog(App& app, DvhdRow row)
    : app_(app), row_(std::move(row)) {
  // The state is read from the medium, since the listed row may be older. A live entry can be
  // marked as deleted and a marked one restored, so at most one of the two actions is offered. If
  // the entry is not found, neither flag is changed.
  DvhdVolume dvhd = app_.DvhdArea();
  if (std::optional<EntryLocation> at = app_.FindDvhdEntry(dvhd, row_.key)) {
    const bool live = dvhd.EntryAt(*at).status == kStatusLive;
    delete_enabled_ = live;
    undelete_enabled_ = !live;
  }
}

std::string DvhdActionDialog::name() const {
  return Cp1252ToUtf8(std::string(row_.entry.name.begin(), row_.entry.name.end()));
}

void DvhdActionDialog::ShowDump() {
  // Closing here does not end the object: it is a local of OpenDvhdActionDialog, so row_ can still
  // be used below while the viewer runs.
  Close();
  const FileInfo info = FileInfoOf(row_.entry, app_.geometry());
  app_.set_current_sector(info.first_data_sector);
  DvhdVolume dvhd = app_.DvhdArea();
  const DvhdFileData data = dvhd.ReadForView(info);
  // Gaps are acceptable for viewing and are only logged, whereas Extract gives up on incomplete
  // data.
  if (!data.complete) {
    app_.LogLine("Datei nicht vollständig lesbar, fehlende Bytes als 00 gezeigt");
  }
  // The buffer holds 4096 lines; a longer entry shows its first 64 KB.
  const uint32_t count = std::min<uint32_t>(info.blocks * 32, 4096);
  std::vector<std::string> lines;
  lines.reserve(count);
  for (uint32_t i = 0; i < count; ++i) {
    lines.push_back(DumpLine(data.bytes.data() + 16 * i, info.load + 16 * i));
  }
  ViewerDialog viewer(Cp1252ToUtf8(info.name), std::move(lines));
  app_.view().RunDialog(viewer);
}

// Checks the entry's addresses and block count first, so a damaged entry is reported without
// reading its data. The export dialog then works from the buffer read here and does not read the
// medium again.
void DvhdActionDialog::Extract() {
  const FileInfo info = FileInfoOf(row_.entry, app_.geometry());
  switch (CheckExtractable(info)) {
    case ExtractCheck::kOk:
      break;
    case ExtractCheck::kTooManyBlocks:
      app_.Ask(
          Error("Die Datei belegt mehr als 128 Blöcke (64 KB) und kann nicht "
                "extrahiert werden."));
      return;
    case ExtractCheck::kEndBeforeLoad:
      app_.Ask(
          Error("Die Endadresse liegt vor der Anfangsadresse: keine Daten zum "
                "Extrahieren."));
      return;
    case ExtractCheck::kDataBeyondBlocks:
      app_.Ask(
          Error("Der Adressbereich ist größer als die gespeicherten Blöcke, der "
                "Eintrag ist beschädigt."));
      return;
  }
  app_.set_current_sector(info.first_data_sector);
  DvhdVolume dvhd = app_.DvhdArea();
  DvhdFileData data = dvhd.ReadData(info);
  app_.ShowSectorReads(info.first_data_sector, info.blocks, data.failures);
  // A file with gaps would look intact on the PC, so nothing is offered for saving.
  if (!data.complete) {
    app_.Ask(
        Error("Die Datei kann nicht vollständig gelesen werden; es wird nichts "
              "extrahiert."));
  } else {
    ExportDialog dialog(app_, info, std::move(data.bytes));
    app_.view().RunDialog(dialog);
  }
  // Showing the reads moved the display to the last block; both outcomes end at the file's first
  // data sector.
  app_.set_current_sector(info.first_data_sector);
}

void DvhdActionDialog::SetMark() {
  if (app_.RefuseIfReadOnly() || app_.RefuseOverlappingArea(Area::kDvhdDirectory)) return;
  // The first 22 characters of the list line identify the entry. The cut comes before the
  // conversion to UTF-8, while one character is still one byte.
  const std::string question = Cp1252ToUtf8(DvhdListLine(row_).substr(0, 22));
  // Anything but a Yes leaves the medium untouched and the dialog open.
  if (app_.Ask({"Löschmarkierung setzen?", question, Buttons::kYesNo, Icon::kNone,
                Answer::kNo, Question::kGuardsMedium}) != Answer::kYes) {
    return;
  }
  DvhdVolume dvhd = app_.DvhdArea();
  // Mark searches for the key itself, so what counts is the entry as it stands on the medium and
  // not the row from the listing.
  const DvhdChange change = dvhd.Mark(row_.key);
  app_.ShowDirectoryRead(dvhd);
  if (change.status == DvhdChangeStatus::kNotFound) app_.LogLine("nicht gefunden");
  // In both cases there is no write to show. An entry that is no longer live gets no message of
  // its own.
  if (change.status == DvhdChangeStatus::kNotFound ||
      change.status == DvhdChangeStatus::kNotLive) {
    return;
  }
  const bool failed = app_.ShowOwnedWrite(change.write);
  app_.FinishWrites();
  // Refused: nothing was written and the dialog stays open.
  if (!change.write.attempted()) return;
  // Done after a failed write too, because only reading again shows what the medium now holds.
  app_.ReopenAfterChange(failed);
  Close();
}

// Restores a marked entry. Unlike SetMark it asks no question first; the protection lies in the
// check of the sectors made by Unmark.
void DvhdActionDialog::RemoveMark() {
  if (app_.RefuseIfReadOnly() || app_.RefuseOverlappingArea(Area::kDvhdDirectory)) return;
  // The whole directory, read now: the entry comes back only while no live
  // entry uses its sectors (an add may have placed a file over them).
  DvhdVolume dvhd = app_.DvhdArea();
  const DvhdChange change = dvhd.Unmark(row_.key);
  app_.ShowDirectoryRead(dvhd);
  switch (change.status) {
    case DvhdChangeStatus::kUnreadable:
      app_.Ask(
          Error("Das Inhaltsverzeichnis kann nicht gelesen werden; es wird nichts "
                "geschrieben."));
      return;
    case DvhdChangeStatus::kNotFound:
      app_.LogLine("nicht gefunden");
      return;
    case DvhdChangeStatus::kSectorsInUse: {
      // The conflict is present with this status only by agreement with Unmark; it is used here
      // without a test.
      const RunConflict& conflict = *change.conflict;
      const std::string other(conflict.name.begin(), conflict.name.end());
      std::string number = FormatUnsigned(conflict.number);
      // Pads the file number to three digits: 7 becomes 007, while 112 stays.
      if (number.size() < 3) number.insert(0, 3 - number.size(), '0');
      app_.Ask(Error("Die Sektoren der Datei sind neu belegt: Datei " + number + " \"" +
                     DisplayText(TrimInPlace(std::string_view(other))) +
                     "\" belegt die Sektoren " + FormatUnsigned(conflict.first_shared) +
                     " bis " + FormatUnsigned(conflict.last_shared) +
                     ". Wiederherstellen nicht möglich, es wird nichts geschrieben."));
      return;
    }
    // Other statuses carry their outcome in change.write, which is shown and judged below.
    default:
      break;
  }
  const bool failed = app_.ShowOwnedWrite(change.write);
  app_.FinishWrites();
  if (!change.write.attempted()) return;  // refused, dialog open
  app_.ReopenAfterChange(failed);
  Close();
}

// The action dialog closes after the rename dialog even when nothing was renamed. Its row_ would
// otherwise go on showing the old name and type after a successful change.
void DvhdActionDialog::Rename() {
  if (app_.RefuseIfReadOnly() || app_.RefuseOverlappingArea(Area::kDvhdDirectory)) return;
  DvhdRenameDialog dialog(app_, row_);
  app_.view().RunDialog(dialog);
  Close();
}

// --- Rename dialog -----------------------------------------------------------

DvhdRenameDialog::DvhdRenameDialog(App& app, DvhdRow row)
    : app_(app), row_(std::move(row)) {
  name_ = Cp1252ToUtf8(std::string(row_.entry.name.begin(), row_.entry.name.end()));
  // Starts from the letter shown in the list and not from the raw type byte, so the dialog and the
  // list agree.
  type_index_ =
      TypeIndexOfLetter(static_cast<uint8_t>(ListedTypeLetter(row_.entry.type)));
}

void DvhdRenameDialog::SetName(const std::string& text) {
  // The cut counts characters, and the result is what the field shows, so the user sees at once
  // what will be stored.
  name_ = CutUtf8(UpperTyped(text), kDvhdNameLength);
  Changed();
}

void DvhdRenameDialog::SetTypeIndex(int index) {
  // An index outside the list is moved to its nearest end: -1 becomes 0.
  type_index_ = std::clamp(index, 0, kTypeCount - 1);
  Changed();
}

void DvhdRenameDialog::Apply() {
  // The entry is found again now rather than kept from the opening, so that
  // nothing read meanwhile can stand in what is written back.
  DvhdVolume dvhd = app_.DvhdArea();
  // The name goes back to Windows-1252, the character set of the medium, and is brought into the
  // form of the entry's name field.
  const DvhdChange change = dvhd.Rename(row_.key, EntryNameField(Utf8ToCp1252(name_)),
                                        TypeLetterOfIndex(type_index_));
  app_.ShowDirectoryRead(dvhd);
  if (change.status == DvhdChangeStatus::kNotFound) {
    app_.LogLine("nicht gefunden");
  } else {
    const bool failed = app_.ShowOwnedWrite(change.write);
    app_.FinishWrites();
    // After a refusal the listing is still valid, so the drive is opened again only when a write
    // was attempted.
    if (change.write.attempted()) app_.ReopenAfterChange(failed);
    // True only for a successful write, so the owner can tell a rename from a dialog that closed
    // after a refusal or failure.
    applied_ = change.write.written();
  }
  // Closes in every case, also after a refusal, unlike the two mark actions, which then stay open.
  Close();
}

// --- Add dialog --------------------------------------------------------------

ImportDialog::ImportDialog(App& app) : app_(app) {}

// Keeps an address field to four characters, which is enough for a 16-bit hex address: "0200a"
// becomes "0200".
std::string ImportDialog::Field4(const std::string& t) {
  return UpperTyped(CutUtf8(t, 4));
}

void ImportDialog::SetTypeIndex(int index) {
  type_index_ = std::clamp(index, 0, kTypeCount - 1);
  Changed();
}

void ImportDialog::ChooseFile() {
  std::optional<std::string> file = app_.view().ChooseOpenFile(
      "Datei auswählen:", {{"Binärdateien (*.bin)", "*.bin"},
                           {"Headersave-Dateien (*.z80)", "*.z80"},
                           {"HiRes-Bilder LLC2 (*.PIX)", "*.PIX"},
                           {"Alle Dateien (*.*)", "*.*"}});
  if (file) SetPath(*file);
}

void ImportDialog::SetPath(const std::string& path) {
  // The path must be set first, since Analyse reads the file from path_.
  path_ = path;
  Analyse();
  Changed();
}

// Reads the chosen file and fills the fields with what the file or its name offers. All values of
// an earlier file are dropped first. accepted_ becomes true only at the very end, after a
// successful read and the check of the free capacity, and without it Add does nothing.
void ImportDialog::Analyse() {
  name_.clear();
  load_text_.clear();
  end_text_.clear();
  start_text_.clear();
  crc_text_.clear();
  type_index_ = 0;
  accepted_ = false;
  data_length_ = 0;
  data_.clear();
  Changed();  // the readers' messages appear over the new path, fields empty

  // Shows the box that fits the error and returns true for any failure. The cases below then leave
  // the switch with read still false, so the file is not accepted.
  auto read_error = [&](ReadError error) {
    switch (error) {
      case ReadError::kOk:
        return false;
      case ReadError::kCannotOpen:
        app_.Ask(Error(path_));
        break;
      case ReadError::kTooLong:
        app_.Ask(Error("Datei zu lang (max.64k)"));
        break;
      case ReadError::kReadError:
        app_.Ask(Error("Lesefehler"));
        break;
      case ReadError::kNotHeadersave:
        app_.Ask(Error("Keine (korrekte) Headersave-Datei"));
        break;
      case ReadError::kEmpty:
        app_.Ask(
            Error("Die Datei enthält keine Daten und kann nicht hinzugefügt werden."));
        break;
    }
    return true;
  };
  // Takes over data, length and checksum together, so that the three always come from the same
  // file.
  auto take = [&](const std::vector<uint8_t>& data, const std::string& crc_text) {
    data_ = data;
    data_length_ = data.size();
    crc_text_ = crc_text;
  };

  const std::string file_name = FileNameOfPath(path_);
  bool read = false;
  // The kind is chosen by the file name alone; the content is checked afterwards by the reader for
  // that kind.
  switch (KindOfAddFile(file_name)) {
    case AddFileKind::kHeadersave: {
      // Here the file itself supplies the name, the addresses and the type, so no further entries
      // are needed from the user.
      HeadersaveFile h = ReadHeadersave(path_);
      if (read_error(h.error)) break;
      take(h.data, h.crc_text);
      name_ = Cp1252ToUtf8(h.name);
      load_text_ = h.load_text;
      end_text_ = h.end_text;
      start_text_ = h.start_text;
      type_index_ = h.type_index;
      read = true;
      break;
    }
    case AddFileKind::kHex:
      app_.Ask(Error("Intel-HEX-Dateien können nicht hinzugefügt werden."));
      break;
    case AddFileKind::kBin: {
      // A plain binary holds no addresses, so name and addresses are proposed from the file name.
      // The type stays at the first choice.
      AddProposal p = ProposeFromBinName(file_name);
      PlainFile f = ReadPlainFile(path_);
      if (read_error(f.error)) break;
      take(f.data, f.crc_text);
      name_ = Cp1252ToUtf8(p.name);
      load_text_ = Cp1252ToUtf8(p.load_text);
      end_text_ = Cp1252ToUtf8(p.end_text);
      start_text_ = Cp1252ToUtf8(p.start_text);
      // Missing addresses are only pointed out. The file is still taken, and the user completes
      // the fields in the dialog.
      if (!p.complete) {
        app_.Ask({"Adressangaben unvollständig",
                  "Angaben prüfen und ggf. händisch eintragen ", Buttons::kOk,
                  Icon::kExclamation, Answer::kOk});
      }
      read = true;
      break;
    }
    case AddFileKind::kPix: {
      // The size is checked before anything is read. If it cannot be found out it counts as 0, and
      // the box then reports 0 bytes.
      const uint64_t size = PcFileSize(path_).value_or(0);
      PixProposal x = ProposeForPix(file_name, size);
      if (!x.size_ok) {
        app_.Ask({"Längenfehler",
                  "Soll: 16384 Bytes\rIst:  " + FormatUnsigned(size) +
                      " Bytes\rWahrscheinlich kein HiRes-Bild oder beschädigt.\r\r"
                      "Kann nicht als PIX geladen werden!",
                  Buttons::kOk, Icon::kStop, Answer::kOk});
        break;
      }
      PlainFile f = ReadPlainFile(path_);
      if (read_error(f.error)) break;
      take(f.data, f.crc_text);
      name_ = Cp1252ToUtf8(x.proposal.name);
      load_text_ = x.proposal.load_text;
      end_text_ = x.proposal.end_text;
      start_text_ = x.proposal.start_text;
      type_index_ = x.proposal.type_index;
      read = true;
      break;
    }
    case AddFileKind::kOther: {
      PlainFile f = ReadPlainFile(path_);
      if (read_error(f.error)) break;
      take(f.data, f.crc_text);
      // Name and addresses stay empty; the data is kept, and the user has to fill in the rest.
      app_.Ask({"keine Adressangaben verfügbar", "Alle Angaben händisch eintragen ",
                Buttons::kOk, Icon::kExclamation, Answer::kOk});
      read = true;
      break;
    }
  }
  if (!read) return;
  // Compares with the free capacity of the last listing. When the file is too large the fields
  // stay filled, but accepted_ stays false and the file cannot be added.
  if (!FitsFreeSpace(app_.listed_free_kbyte(), data_length_)) {
    app_.Ask({"Problem", kNoSpace, Buttons::kOk, Icon::kExclamation, Answer::kOk});
    return;
  }
  accepted_ = true;
}

bool ImportDialog::add_enabled() const {
  if (!accepted_) return false;
  // Builds the name in the same way as Add does, so a name of blanks alone, which would be refused
  // there, already keeps the button off.
  const auto name = EntryNameField(Utf8ToCp1252(CutUtf8(name_, kDvhdNameLength)));
  return std::any_of(name.begin(), name.end(), [](uint8_t c) { return c != ' '; });
}

// Checks the fields, writes the file and its entry, opens the drive again and then stores the free
// capacity. Returns true only when the entry was added. Refusals before the entry write leave the
// dialog open, so the user can correct the fields or pick another file.
bool ImportDialog::Add() {
  if (!accepted_) return false;
  if (app_.RefuseIfReadOnly()) return false;
  // Addresses are typed by hand, so blanks around them are removed; the value is kept to 16 bits.
  auto hex_field = [](const std::string& text) {
    return static_cast<uint16_t>(ParseHex(TrimInPlace(Utf8ToCp1252(text))));
  };
  DvhdAddRequest request;
  request.name = EntryNameField(Utf8ToCp1252(CutUtf8(name_, kDvhdNameLength)));
  request.load = hex_field(load_text_);
  request.end = hex_field(end_text_);
  request.start = hex_field(start_text_);
  request.crc = static_cast<uint16_t>(ParseHex(Utf8ToCp1252(crc_text_)));
  request.type_letter = TypeLetterOfIndex(type_index_);
  request.data = data_;
  const uint16_t load = request.load;
  const uint16_t end = request.end;
  // Refuses addresses with which the file could not be extracted again later, before anything is
  // written.
  switch (CheckAddFields(request.name, load, end, data_length_)) {
    case AddFieldsError::kOk:
      break;
    case AddFieldsError::kEmptyName:
      app_.Ask(Error("Der Dateiname fehlt; die Datei wird nicht hinzugefügt."));
      return false;
    case AddFieldsError::kEndBeforeLoad:
      app_.Ask(
          Error("Die Endadresse " + FormatHex(end, 4) + " liegt vor der Anfangsadresse " +
                FormatHex(load, 4) +
                "; so könnte die Datei nicht wieder gelesen werden. Die Datei wird nicht "
                "hinzugefügt."));
      return false;
    // The end address belongs to the range: 0200 to 05FF are 1024 bytes, too many for a file
    // stored in one block of 512. The sum is made in 32 bits, because 0000 to FFFF gives 65536,
    // which 16 bits would turn into 0. An end before the load address has its own case above.
    case AddFieldsError::kRangeBeyondBlocks:
      app_.Ask(Error(
          "Der Adressbereich " + FormatHex(load, 4) + "-" + FormatHex(end, 4) + " (" +
          FormatUnsigned(uint32_t{end} - load + 1u) + " Bytes) ist größer als die " +
          FormatUnsigned(BlocksFor(data_length_)) + " gespeicherten Blöcke (" +
          FormatUnsigned(uint64_t{BlocksFor(data_length_)} * 512) +
          " Bytes); so könnte die Datei nicht wieder gelesen werden. Die Datei "
          "wird nicht hinzugefügt."));
      return false;
  }
  if (app_.RefuseOverlappingArea(Area::kDvhdDirectory) ||
      app_.RefuseOverlappingArea(Area::kDvhdData)) {
    return false;
  }

  DvhdVolume dvhd = app_.DvhdArea();
  // The data is written before the directory entry. A failure on the way therefore leaves data
  // sectors that no new entry refers to, rather than an entry with missing data.
  const DvhdAddResult result = dvhd.Add(request);
  app_.ShowDirectoryRead(dvhd);
  const AddPlan& plan = result.plan;
  switch (result.status) {
    case DvhdAddStatus::kAdded:
    // The data is on the medium in this case too; result.entry tells below why the entry is not.
    case DvhdAddStatus::kEntryNotWritten:
      break;
    case DvhdAddStatus::kDirectoryFull:
      app_.Ask(Error(kFullDirectory, Icon::kExclamation));
      return false;
    case DvhdAddStatus::kNoSpace:
      app_.Ask({"Problem", kNoSpace, Buttons::kOk, Icon::kExclamation, Answer::kOk});
      return false;
    // The plan was turned down before any write, so a message is enough and the drive need not be
    // opened again.
    case DvhdAddStatus::kPlanRefused:
      switch (plan.error) {
        case AddError::kOk:
          break;
        case AddError::kDirectoryUnreadable:
          app_.Ask(
              Error("Das Inhaltsverzeichnis kann nicht gelesen werden; es wird nichts "
                    "geschrieben."));
          break;
        case AddError::kDirectoryFull:
          app_.Ask(Error(kFullDirectory, Icon::kExclamation));
          break;
        case AddError::kOutsideArea:
          app_.Ask({"Problem", kNoSpace, Buttons::kOk, Icon::kExclamation, Answer::kOk});
          break;
        case AddError::kEmptyFile:
        case AddError::kTooLong:
          app_.Ask(Error("Die Datei kann nicht hinzugefügt werden (Länge)."));
          break;
      }
      return false;
    case DvhdAddStatus::kGuardRefused:
      app_.Ask(Error(WriteRefusalText(result.refusal), Icon::kStop));
      return false;
    case DvhdAddStatus::kDataWriteFailed: {
      // The sector that failed is counted as well: after 4 sectors written the fifth was tried, so
      // 5 are shown.
      app_.ShowWrites(static_cast<uint32_t>(plan.first_data_sector),
                      result.data_sectors_written + 1, result.data_failure);
      app_.Ask(
          Error("Die Daten konnten nicht geschrieben werden; der Eintrag wurde nicht "
                "angelegt."));
      app_.FinishWrites();
      return false;
    }
    case DvhdAddStatus::kSlotUnreadable:
      app_.ShowWrites(static_cast<uint32_t>(plan.first_data_sector), plan.blocks,
                      SectorIo::kOk);
      // The slot's sector counts from the start of the directory: with the disk ID sector at 100
      // and index 2 it is 100 - 7 + 2 = 95.
      app_.ShowSectorReads(app_.disk_id_sector() - 7 + plan.slot.sector_index, 1,
                           {result.slot_read});
      app_.Ask(
          Error("Das Inhaltsverzeichnis kann nicht gelesen werden; der Eintrag wurde "
                "nicht angelegt."));
      return false;
  }
  // Shown in the order of the writes: first the data, which is complete at this point, then the
  // entry.
  app_.ShowWrites(static_cast<uint32_t>(plan.first_data_sector), plan.blocks,
                  SectorIo::kOk);
  const bool failed = app_.ShowOwnedWrite(result.entry);
  app_.FinishWrites();
  // Refused before the directory sector was written: the box said why.
  if (!result.entry.attempted()) return false;
  // From here on dvhd is out of date. result and plan are plain local values and stay usable.
  app_.ReopenAfterChange(failed);
  // Asked after the drive was opened again, since the medium may not have been recognized this
  // time.
  if (result.added() && app_.recognized()) {
    // The free figure of the listing just made again from the medium.
    DvhdVolume again = app_.DvhdArea();
    const DvhdFigureStore stored =
        again.StoreAddFigures(app_.listed_free_kbyte(), plan.location);
    // When the disk ID sector cannot be read, nothing is stored in it; the failure appears in the
    // log and the file remains added.
    if (stored.read != SectorIo::kOk) {
      app_.ShowSectorReads(app_.disk_id_sector(), 1, {stored.read});
    } else {
      app_.ShowOwnedWrite(stored.write);
      app_.FinishWrites();
      // The entry already stands on the medium, so this is a notice and not a failure: Add still
      // returns true.
      if (!stored.write.written()) {
        app_.Ask(
            Error("Die Datei wurde hinzugefügt, die freie Kapazität im DiskID-Sektor "
                  "konnte aber nicht eingetragen werden."));
      }
    }
  }
  // Returns to the first directory sector, because storing the figures moved the display to the
  // disk ID sector.
  app_.set_current_sector(app_.disk_id_sector() - 7);
  app_.ReadSector(app_.current_sector());
  Close();
  // After a failed entry write the dialog has closed as well, but the result is false.
  return result.added();
}

// --- Extract dialog ----------------------------------------------------------

ExportDialog::ExportDialog(App& app, FileInfo info, std::vector<uint8_t> data)
    : app_(app), info_(std::move(info)), data_(std::move(data)) {
  // An entry that looks like a picture starts with the last of the four formats, any other with
  // the first.
  format_index_ = ProposesPix(info_) ? 3 : 0;
  name_ = Cp1252ToUtf8(ExportNameProposal(info_));
}

std::vector<std::string> ExportDialog::FormatChoices() {
  std::vector<std::string> out;
  // The position in the list is cast directly to ExportFormat, here and when saving, so the order
  // of the enum must match the choices 0 to 3.
  for (int i = 0; i < 4; ++i) {
    out.push_back(
        Cp1252ToUtf8(std::string(ExportFormatText(static_cast<ExportFormat>(i)))));
  }
  return out;
}

const std::string& ExportDialog::folder() const { return app_.export_folder(); }

void ExportDialog::SetFolder(const std::string& folder) {
  // The folder is kept in the App and not in the dialog, so the next export starts with the same
  // one.
  app_.export_folder() = folder;
  Changed();
}

void ExportDialog::ChooseFolder() {
  std::optional<std::string> folder = app_.view().ChooseFolder(
      "Ablageort wählen", "Verzeichnis zur Ablage der zu extrahierenden Datei:");
  if (folder) SetFolder(*folder);
}

// Puts the path together from the current folder, name and format, so it changes with each of
// them. The index is clamped, so that a path can be shown for any value; Extract refuses an index
// out of range itself.
std::string ExportDialog::TargetPath() const {
  const std::string folder = TrimInPlace(std::string_view(app_.export_folder()));
  const auto format = static_cast<ExportFormat>(std::clamp(format_index_, 0, 3));
  return JoinPcPath(folder,
                    Cp1252ToUtf8(ExportFileName(format, Utf8ToCp1252(name_), info_)));
}

void ExportDialog::Extract() {
  // A folder of blanks counts as missing. The dialog stays open, so that the user can enter one.
  if (TrimInPlace(std::string_view(app_.export_folder())).empty()) {
    app_.Ask(Error("Speicherort fehlt."));
    return;
  }
  if (format_index_ < 0 || format_index_ > 3) {
    app_.Ask(Error("Speicherformat unbekannt."));
    Close();
    return;
  }
  const std::string path = TargetPath();
  // Anything under the name (a link too, also a dangling one) is replaced,
  // so it is asked about as an existing file.
  const bool exists = PcPathExists(path);
  // The full path is shown for confirmation, and the kind of question tells whether something
  // would be replaced or a new file made.
  if (app_.Ask({"Speichern?", path, Buttons::kYesNo, Icon::kNone, Answer::kYes,
                exists ? Question::kReplacesFile : Question::kConfirmsNewFile}) ==
      Answer::kYes) {
    const uint8_t* data = data_.data();
    WriteResult result = WriteResult::kOk;
    int error = 0;
    switch (static_cast<ExportFormat>(format_index_)) {
      case ExportFormat::kBin:
      case ExportFormat::kPix:
        // These two formats hold bare bytes, so the length follows from the addresses and the
        // unused rest of the last block is left out.
        result = WritePcFile(path, data, ExtractDataLength(info_), &error);
        break;
      case ExportFormat::kHex:
        // This format and the next one store addresses too, so the writers get the entry's info
        // along with the whole buffer and its size.
        result = WriteIntelHex(path, info_, data, data_.size(), &error);
        break;
      case ExportFormat::kZ80:
        result = WriteHeadersave(path, info_, data, data_.size(), &error);
        break;
    }
    switch (result) {
      case WriteResult::kOk:
        // Set only after a complete write, so the owner of the dialog can tell whether a file was
        // made.
        written_ = true;
        app_.Ask({"OK", "Datei wurde erfolgreich extrahiert.", Buttons::kOk, Icon::kNone,
                  Answer::kOk});
        break;
      case WriteResult::kShortWrite:
      case WriteResult::kCannotCreate:
        app_.Ask(Error(PcWriteFailureText(path, result, error)));
        break;
      case WriteResult::kBadAddresses:
        app_.Ask(
            Error("Die Endadresse liegt vor der Anfangsadresse: keine Daten zum "
                  "Extrahieren."));
        break;
    }
  }
  // Reached after a No and after a failed write as well; another try starts again from the action
  // dialog.
  Close();
}

}  // namespace sektorix
