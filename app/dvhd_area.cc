// The DVHD area's flows: the list, finding an entry again from its line, the
// action, rename, add and extract dialogs and the file viewer.
#include <algorithm>
#include <array>
#include <cstring>

#include "app/app.h"
#include "app/dvhd_dialogs.h"
#include "app/pc_file_text.h"
#include "core/dvhd/actions.h"
#include "core/dvhd/add.h"
#include "core/dvhd/entry.h"
#include "core/dvhd/extract.h"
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

MessageBox Error(const std::string& text, Icon icon = Icon::kNone) {
  return {"Fehler", text, Buttons::kOk, icon, Answer::kOk};
}

// Letters typed into the name fields become capitals, umlauts included.
std::string UpperTyped(const std::string& utf8) {
  std::string cp = ToUpperAscii(Utf8ToCp1252(utf8));
  for (char& c : cp) {
    const auto b = static_cast<unsigned char>(c);
    if ((b >= 0xE0 && b <= 0xFE && b != 0xF7)) c = static_cast<char>(b - 0x20);
  }
  return Cp1252ToUtf8(cp);
}

std::string CutUtf8(const std::string& utf8, size_t characters) {
  std::string cp = Utf8ToCp1252(utf8);
  if (cp.size() > characters) cp.resize(characters);
  return Cp1252ToUtf8(cp);
}

}  // namespace

std::vector<std::string> DvhdTypeChoices() {
  std::vector<std::string> out;
  for (int i = 0; i < kTypeCount; ++i) {
    out.push_back(Cp1252ToUtf8(std::string(TypeSelectionText(i))));
  }
  return out;
}

// --- The list ----------------------------------------------------------------

size_t App::ReadDvhdDirectory(uint8_t* dir) {
  size_t read = 0;
  for (uint32_t i = 0; i < kDvhdDirectorySectors; ++i) {
    ReadSector(disk_id_sector_ - 7 + i);
    if (!sector_io_ok_) break;
    std::memcpy(dir + size_t{i} * kSectorSize, sector_buffer_.data(), kSectorSize);
    ++read;
  }
  return read;
}

int App::ListDirectory() {
  std::array<uint8_t, kDirectoryBytes> dir{};
  const size_t read = ReadDvhdDirectory(dir.data());
  DvhdListing listing = ListDvhd(dir.data(), read);
  PageState& page = ui_.page(Page::kDvhd);
  page.lines = listing.lines;
  page.selected = -1;
  if (listing.status == ListStatus::kDiskEnd) {
    view_.Update(UiPart::kDvhdPage);
    return 0;
  }
  if (listing.status == ListStatus::kFiles) {
    SetField(Field::kFiles, FormatUnsigned(listing.shown));
    SetField(Field::kDeleted, FormatUnsigned(listing.marked));
    page.selected = 0;
    SetHeader(Page::kDvhd, Cp1252ToUtf8(std::string(kListingHeading)));
    SetStatus(3, kDvhdHint);
  } else {
    // An empty area shows "-", as after opening.
    SetField(Field::kFiles, "-");
    SetField(Field::kDeleted, "-");
  }
  view_.Update(UiPart::kDvhdPage);
  SetField(Field::kFree,
           FormatUnsigned(FreeKbyte(start_track_, geometry_, listing.total_blocks)));
  current_sector_ = disk_id_sector_ - 7;
  ReadSector(current_sector_);
  return static_cast<int>(listing.shown);
}

std::optional<size_t> App::FindDvhdEntry(const EntryKey& key) {
  for (uint32_t i = 0; i < kDvhdDirectorySectors; ++i) {
    const uint32_t sector = disk_id_sector_ - 7 + i;
    ReadSector(sector);
    if (!sector_io_ok_) break;
    if (std::optional<EntryLocation> where = FindEntry(sector_buffer_.data(), 1, key)) {
      found_entry_sector_ = sector;
      return where->offset;
    }
  }
  LogLine("nicht gefunden");
  return std::nullopt;
}

void App::ReopenAfterChange(uint32_t failures_before) {
  const bool failed = write_failures_ != failures_before;
  if (failed) ReportWriteFailure();
  ClearList(Page::kDvhd);
  ClearLog();
  if (failed) LogLine(kWriteFailureLine);
  OpenSelectedDrive();
  current_sector_ = disk_id_sector_ - 7;
  ReadSector(current_sector_);
}

void App::OpenDvhdActionDialog(const std::string& line) {
  DvhdActionDialog dialog(*this, line);
  view_.RunDialog(dialog);
}

void App::AddDvhdFile(const std::string& preset_path) {
  SetStatus(3, "Doppelklick auf Eintrag öffnet diesen für Aktionen...");
  ClearList(Page::kDvhd);
  ListDirectory();
  SetHeader(Page::kDvhd, Cp1252ToUtf8(std::string(kListingHeading)));
  if (RefuseIfReadOnly()) return;
  if (RefuseOverlappingArea(Area::kDvhdDirectory) ||
      RefuseOverlappingArea(Area::kDvhdData)) {
    return;
  }
  if (ui_.page(Page::kDvhd).lines.size() >= kDvhdEntries) {
    Ask(Error(kFullDirectory, Icon::kExclamation));
    return;
  }
  ImportDialog dialog(*this);
  if (!preset_path.empty()) dialog.SetPath(preset_path);
  view_.RunDialog(dialog);
}

// --- Action dialog -----------------------------------------------------------

DvhdActionDialog::DvhdActionDialog(App& app, std::string line)
    : app_(app), line_(std::move(line)) {
  if (std::optional<size_t> at = app_.FindDvhdEntry(EntryKeyOfLine(line_))) {
    const bool live = app_.sector_buffer()[*at + kEntryStatusOffset] == kStatusLive;
    delete_enabled_ = live;
    undelete_enabled_ = !live;
  }
}

std::string DvhdActionDialog::name() const {
  return Cp1252ToUtf8(line_.size() >= 22 ? line_.substr(6, 16) : std::string());
}

void DvhdActionDialog::ShowDump() {
  Close();
  const FileInfo info = ParseListingLine(line_, app_.geometry());
  app_.set_current_sector(info.first_data_sector);
  uint8_t* buffer = app_.file_buffer();
  std::memset(buffer, 0, App::kFileBufferSize);
  if (SectorDevice* device = app_.device()) {
    IoResult r = device->Read(uint64_t{info.first_data_sector} * kSectorSize, buffer,
                              App::kFileBufferSize);
    if (!r.ok() || r.bytes < std::min<size_t>(App::kFileBufferSize, info.blocks * 512u)) {
      app_.LogLine("Datei nicht vollständig lesbar, fehlende Bytes als 00 gezeigt");
    }
  }
  // The buffer holds 4096 lines; a longer entry shows its first 64 KB.
  const uint32_t count = std::min<uint32_t>(info.blocks * 32, 4096);
  std::vector<std::string> lines;
  lines.reserve(count);
  for (uint32_t i = 0; i < count; ++i) {
    lines.push_back(DumpLine(buffer + 16 * i, info.load + 16 * i));
  }
  ViewerDialog viewer(Cp1252ToUtf8(info.name), std::move(lines));
  app_.view().RunDialog(viewer);
}

void DvhdActionDialog::Extract() {
  const FileInfo info = ParseListingLine(line_, app_.geometry());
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
  uint8_t* buffer = app_.file_buffer();
  std::memset(buffer, 0, App::kFileBufferSize);
  bool complete = true;
  for (uint32_t i = 0; i < info.blocks; ++i) {
    app_.ReadSector(info.first_data_sector + i);
    if (!app_.sector_io_ok()) {
      complete = false;
      continue;
    }
    std::memcpy(buffer + size_t{i} * kSectorSize, app_.sector_buffer().data(),
                kSectorSize);
  }
  if (!complete) {
    app_.Ask(
        Error("Die Datei kann nicht vollständig gelesen werden; es wird nichts "
              "extrahiert."));
  } else {
    ExportDialog dialog(app_, info);
    app_.view().RunDialog(dialog);
  }
  app_.set_current_sector(info.first_data_sector);
}

void DvhdActionDialog::SetMark() {
  if (app_.RefuseIfReadOnly() || app_.RefuseOverlappingArea(Area::kDvhdDirectory)) return;
  const std::string question = Cp1252ToUtf8(line_.substr(0, 22));
  if (app_.Ask({"Löschmarkierung setzen?", question, Buttons::kYesNo, Icon::kNone,
                Answer::kNo, Question::kGuardsMedium}) != Answer::kYes) {
    return;
  }
  std::optional<size_t> at = app_.FindDvhdEntry(EntryKeyOfLine(line_));
  if (!at || app_.sector_buffer()[*at + kEntryStatusOffset] != kStatusLive) return;
  const uint32_t failures = app_.write_failures();
  app_.sector_buffer()[*at + kEntryStatusOffset] = kStatusMarked;
  const bool written =
      app_.WriteDirectorySector(app_.found_entry_sector(), {{*at + kEntryStatusOffset, 1}});
  app_.FinishWrites();
  // Refused: nothing was written and the dialog stays open.
  if (!written && app_.write_failures() == failures) return;
  app_.ReopenAfterChange(failures);
  Close();
}

void DvhdActionDialog::RemoveMark() {
  if (app_.RefuseIfReadOnly() || app_.RefuseOverlappingArea(Area::kDvhdDirectory)) return;
  // The whole directory, read now: the entry comes back only while no live
  // entry uses its sectors (an add may have placed a file over them).
  std::array<uint8_t, kDirectoryBytes> dir{};
  const size_t read = app_.ReadDvhdDirectory(dir.data());
  if (read < kDvhdDirectorySectors) {
    app_.Ask(
        Error("Das Inhaltsverzeichnis kann nicht gelesen werden; es wird nichts "
              "geschrieben."));
    return;
  }
  const std::optional<EntryLocation> where =
      FindEntry(dir.data(), read, EntryKeyOfLine(line_));
  if (!where) {
    app_.LogLine("nicht gefunden");
    return;
  }
  if (const std::optional<RunConflict> conflict =
          LiveRunOverlap(dir.data(), read, *where, app_.geometry())) {
    const std::string other(conflict->name.begin(), conflict->name.end());
    std::string number = FormatUnsigned(conflict->number);
    if (number.size() < 3) number.insert(0, 3 - number.size(), '0');
    app_.Ask(Error("Die Sektoren der Datei sind neu belegt: Datei " + number + " \"" +
                   DisplayText(TrimInPlace(std::string_view(other))) +
                   "\" belegt die Sektoren " +
                   FormatUnsigned(conflict->first_shared) + " bis " +
                   FormatUnsigned(conflict->last_shared) +
                   ". Wiederherstellen nicht möglich, es wird nichts geschrieben."));
    return;
  }
  const uint32_t sector = app_.disk_id_sector() - 7 + where->sector_index;
  std::memcpy(app_.sector_buffer().data(), dir.data() + size_t{where->sector_index} * kSectorSize,
              kSectorSize);
  const uint32_t failures = app_.write_failures();
  app_.sector_buffer()[where->offset + kEntryStatusOffset] = kStatusLive;
  const bool written =
      app_.WriteDirectorySector(sector, {{where->offset + kEntryStatusOffset, 1}});
  app_.FinishWrites();
  if (!written && app_.write_failures() == failures) return;  // refused, dialog open
  app_.ReopenAfterChange(failures);
  Close();
}

void DvhdActionDialog::Rename() {
  if (app_.RefuseIfReadOnly() || app_.RefuseOverlappingArea(Area::kDvhdDirectory)) return;
  DvhdRenameDialog dialog(app_, line_);
  app_.view().RunDialog(dialog);
  Close();
}

// --- Rename dialog -----------------------------------------------------------

DvhdRenameDialog::DvhdRenameDialog(App& app, std::string line)
    : app_(app), line_(std::move(line)) {
  name_ = Cp1252ToUtf8(line_.size() >= 22 ? line_.substr(6, 16) : std::string());
  type_index_ =
      TypeIndexOfLetter(line_.size() > 45 ? static_cast<uint8_t>(line_[45]) : 0);
}

void DvhdRenameDialog::SetName(const std::string& text) {
  name_ = CutUtf8(UpperTyped(text), kDvhdNameLength);
  Changed();
}

void DvhdRenameDialog::SetTypeIndex(int index) {
  type_index_ = std::clamp(index, 0, kTypeCount - 1);
  Changed();
}

void DvhdRenameDialog::Apply() {
  // The entry is found again now rather than kept from the opening, so that
  // nothing read meanwhile can stand in the buffer that is written back.
  std::optional<size_t> at = app_.FindDvhdEntry(EntryKeyOfLine(line_));
  if (at) {
    const auto field = EntryNameField(Utf8ToCp1252(name_));
    uint8_t* entry = app_.sector_buffer().data() + *at;
    std::memcpy(entry, field.data(), field.size());
    entry[25] = static_cast<uint8_t>(TypeLetterOfIndex(type_index_));
    const uint32_t failures = app_.write_failures();
    const bool written = app_.WriteDirectorySector(
        app_.found_entry_sector(), {{*at, kDvhdNameLength}, {*at + 25, 1}});
    app_.FinishWrites();
    if (written || app_.write_failures() != failures) app_.ReopenAfterChange(failures);
    applied_ = written;
  }
  Close();
}

// --- Add dialog --------------------------------------------------------------

ImportDialog::ImportDialog(App& app) : app_(app) {}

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
  path_ = path;
  Analyse();
  Changed();
}

void ImportDialog::Analyse() {
  name_.clear();
  load_text_.clear();
  end_text_.clear();
  start_text_.clear();
  crc_text_.clear();
  type_index_ = 0;
  accepted_ = false;
  data_length_ = 0;
  Changed();  // the readers' messages appear over the new path, fields empty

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
  auto take = [&](const std::vector<uint8_t>& data, const std::string& crc_text) {
    uint8_t* buffer = app_.file_buffer();
    std::memset(buffer, 0, App::kFileBufferSize);
    std::memcpy(buffer, data.data(), data.size());
    data_length_ = data.size();
    crc_text_ = crc_text;
  };

  const std::string file_name = FileNameOfPath(path_);
  bool read = false;
  switch (KindOfAddFile(file_name)) {
    case AddFileKind::kHeadersave: {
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
      AddProposal p = ProposeFromBinName(file_name);
      PlainFile f = ReadPlainFile(path_);
      if (read_error(f.error)) break;
      take(f.data, f.crc_text);
      name_ = Cp1252ToUtf8(p.name);
      load_text_ = Cp1252ToUtf8(p.load_text);
      end_text_ = Cp1252ToUtf8(p.end_text);
      start_text_ = Cp1252ToUtf8(p.start_text);
      if (!p.complete) {
        app_.Ask({"Adressangaben unvollständig",
                  "Angaben prüfen und ggf. händisch eintragen ", Buttons::kOk,
                  Icon::kExclamation, Answer::kOk});
      }
      read = true;
      break;
    }
    case AddFileKind::kPix: {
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
      app_.Ask({"keine Adressangaben verfügbar", "Alle Angaben händisch eintragen ",
                Buttons::kOk, Icon::kExclamation, Answer::kOk});
      read = true;
      break;
    }
  }
  if (!read) return;
  std::string free_text = app_.ui().FieldText(Field::kFree);
  TrimInPlace(free_text);
  if (!FitsFreeSpace(ParseDecimal(free_text), data_length_)) {
    app_.Ask({"Problem", kNoSpace, Buttons::kOk, Icon::kExclamation, Answer::kOk});
    return;
  }
  accepted_ = true;
}

bool ImportDialog::add_enabled() const {
  if (!accepted_) return false;
  const auto name = EntryNameField(Utf8ToCp1252(CutUtf8(name_, kDvhdNameLength)));
  return std::any_of(name.begin(), name.end(), [](uint8_t c) { return c != ' '; });
}

bool ImportDialog::Add() {
  if (!accepted_) return false;
  if (app_.RefuseIfReadOnly()) return false;
  auto hex_field = [](const std::string& text) {
    return static_cast<uint16_t>(ParseHex(TrimInPlace(Utf8ToCp1252(text))));
  };
  const auto name = EntryNameField(Utf8ToCp1252(CutUtf8(name_, kDvhdNameLength)));
  const uint16_t load = hex_field(load_text_);
  const uint16_t end = hex_field(end_text_);
  const uint16_t start = hex_field(start_text_);
  const uint16_t crc = static_cast<uint16_t>(ParseHex(Utf8ToCp1252(crc_text_)));
  switch (CheckAddFields(name, load, end, data_length_)) {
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
    case AddFieldsError::kRangeBeyondBlocks:
      app_.Ask(Error("Der Adressbereich " + FormatHex(load, 4) + "-" + FormatHex(end, 4) +
                     " (" + FormatUnsigned(uint32_t{end} - load + 1u) +
                     " Bytes) ist größer als die " + FormatUnsigned(BlocksFor(data_length_)) +
                     " gespeicherten Blöcke (" +
                     FormatUnsigned(uint64_t{BlocksFor(data_length_)} * 512) +
                     " Bytes); so könnte die Datei nicht wieder gelesen werden. Die Datei "
                     "wird nicht hinzugefügt."));
      return false;
  }
  if (app_.RefuseOverlappingArea(Area::kDvhdDirectory) ||
      app_.RefuseOverlappingArea(Area::kDvhdData)) {
    return false;
  }

  // The plan is made now, from the directory as it is on the medium, not
  // from the list shown when the dialog opened: another writer may have
  // added files meanwhile.
  std::array<uint8_t, kDirectoryBytes> dir{};
  const size_t read = app_.ReadDvhdDirectory(dir.data());
  const DvhdListing listing = ListDvhd(dir.data(), read);
  if (listing.status != ListStatus::kDiskEnd) {
    if (listing.lines.size() >= kDvhdEntries) {
      app_.Ask(Error(kFullDirectory, Icon::kExclamation));
      return false;
    }
    const uint32_t free_kbyte =
        FreeKbyte(app_.start_track(), app_.geometry(), listing.total_blocks);
    if (!FitsFreeSpace(free_kbyte, data_length_)) {
      app_.Ask({"Problem", kNoSpace, Buttons::kOk, Icon::kExclamation, Answer::kOk});
      return false;
    }
  }
  const AddPlan plan = PlanAdd(listing.lines, dir.data(), read, app_.start_track(),
                               app_.geometry(), data_length_);
  switch (plan.error) {
    case AddError::kOk:
      break;
    case AddError::kDirectoryUnreadable:
      app_.Ask(
          Error("Das Inhaltsverzeichnis kann nicht gelesen werden; es wird nichts "
                "geschrieben."));
      return false;
    case AddError::kDirectoryFull:
      app_.Ask(Error(kFullDirectory, Icon::kExclamation));
      return false;
    case AddError::kOutsideArea:
      app_.Ask({"Problem", kNoSpace, Buttons::kOk, Icon::kExclamation, Answer::kOk});
      return false;
    case AddError::kEmptyFile:
    case AddError::kTooLong:
      app_.Ask(Error("Die Datei kann nicht hinzugefügt werden (Länge)."));
      return false;
  }

  if (app_.RefuseAreaWrite(Area::kDvhdData, {plan.first_data_sector, plan.blocks})) {
    return false;
  }

  // The data go first and the entry last, so that a failed write never
  // leaves an entry that points at data that were not written.
  const uint8_t* buffer = app_.file_buffer();
  for (uint32_t i = 0; i < plan.blocks; ++i) {
    std::memcpy(app_.sector_buffer().data(), buffer + size_t{i} * kSectorSize,
                kSectorSize);
    app_.WriteSector(static_cast<uint32_t>(plan.first_data_sector + i));
    if (!app_.sector_io_ok()) {
      app_.Ask(
          Error("Die Daten konnten nicht geschrieben werden; der Eintrag wurde nicht "
                "angelegt."));
      app_.FinishWrites();
      return false;
    }
  }
  const uint32_t dir_sector = app_.disk_id_sector() - 7 + plan.slot.sector_index;
  app_.ReadSector(dir_sector);
  if (!app_.sector_io_ok()) {
    app_.Ask(
        Error("Das Inhaltsverzeichnis kann nicht gelesen werden; der Eintrag wurde "
              "nicht angelegt."));
    return false;
  }
  NewEntry(name, load, end, start, crc, TypeLetterOfIndex(type_index_), plan)
      .SerializeTo(app_.sector_buffer().data() + plan.slot.offset);
  const uint32_t failures = app_.write_failures();
  const bool entry_written =
      app_.WriteDirectorySector(dir_sector, {{plan.slot.offset, kDvhdEntrySize}});
  app_.FinishWrites();
  // Refused before the directory sector was written: the box said why.
  if (!entry_written && app_.write_failures() == failures) return false;
  app_.ReopenAfterChange(failures);
  if (entry_written && app_.recognized()) {
    // The free figure of the listing just made again from the medium.
    std::string free_text = app_.ui().FieldText(Field::kFree);
    TrimInPlace(free_text);
    app_.ReadSector(app_.disk_id_sector());
    if (app_.sector_io_ok()) {
      uint8_t* id = app_.sector_buffer().data();
      SetFreeFigure(id, ParseDecimal(free_text));
      id[31] = static_cast<uint8_t>(plan.location.track);
      id[32] = static_cast<uint8_t>(plan.location.sector);
      const bool written = app_.WriteDirectorySector(
          app_.disk_id_sector(), {{kLastAddTrackOffset, 4}});
      app_.FinishWrites();
      if (!written) {
        app_.Ask(
            Error("Die Datei wurde hinzugefügt, die freie Kapazität im DiskID-Sektor "
                  "konnte aber nicht eingetragen werden."));
      }
    }
  }
  app_.set_current_sector(app_.disk_id_sector() - 7);
  app_.ReadSector(app_.current_sector());
  Close();
  return entry_written;
}

// --- Extract dialog ----------------------------------------------------------

ExportDialog::ExportDialog(App& app, FileInfo info) : app_(app), info_(std::move(info)) {
  format_index_ = ProposesPix(info_) ? 3 : 0;
  name_ = Cp1252ToUtf8(ExportNameProposal(info_));
}

std::vector<std::string> ExportDialog::FormatChoices() {
  std::vector<std::string> out;
  for (int i = 0; i < 4; ++i) {
    out.push_back(
        Cp1252ToUtf8(std::string(ExportFormatText(static_cast<ExportFormat>(i)))));
  }
  return out;
}

const std::string& ExportDialog::folder() const { return app_.export_folder(); }

void ExportDialog::SetFolder(const std::string& folder) {
  app_.export_folder() = folder;
  Changed();
}

void ExportDialog::ChooseFolder() {
  std::optional<std::string> folder = app_.view().ChooseFolder(
      "Ablageort wählen", "Verzeichnis zur Ablage der zu extrahierenden Datei:");
  if (folder) SetFolder(*folder);
}

std::string ExportDialog::TargetPath() const {
  const std::string folder = TrimInPlace(std::string_view(app_.export_folder()));
  const auto format = static_cast<ExportFormat>(std::clamp(format_index_, 0, 3));
  return JoinPcPath(folder,
                    Cp1252ToUtf8(ExportFileName(format, Utf8ToCp1252(name_), info_)));
}

void ExportDialog::Extract() {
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
  if (app_.Ask({"Speichern?", path, Buttons::kYesNo, Icon::kNone, Answer::kYes,
                exists ? Question::kReplacesFile : Question::kConfirmsNewFile}) ==
      Answer::kYes) {
    const uint8_t* data = app_.file_buffer();
    WriteResult result = WriteResult::kOk;
    int error = 0;
    switch (static_cast<ExportFormat>(format_index_)) {
      case ExportFormat::kBin:
      case ExportFormat::kPix:
        result = WritePcFile(path, data, ExtractDataLength(info_), &error);
        break;
      case ExportFormat::kHex:
        result = WriteIntelHex(path, info_, data, App::kFileBufferSize, &error);
        break;
      case ExportFormat::kZ80:
        result = WriteHeadersave(path, info_, data, App::kFileBufferSize, &error);
        break;
    }
    switch (result) {
      case WriteResult::kOk:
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
  Close();
}

}  // namespace sektorix
