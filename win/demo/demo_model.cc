/*
 * Stands in for the App with a made-up disk: it answers the window's events from fixed lists and
 * generated sectors and reads no medium. state_ holds what the window shows. A handler changes
 * state_ first and then calls window_.Show for the parts it touched, since a change without Show
 * stays invisible. Start fills state_ and must run before the other handlers, which rely on its
 * pages and fields. Log adds a line for many of the actions, and sector_ remembers the dumped
 * sector for stepping. The small dialog models in the unnamed namespace live for one dialog each.
 * DragOutLine is the one place that writes a file.
 */
#include "win/demo/demo_model.h"

#include <cstdio>
#include <cstring>
#include <functional>
#include <utility>

#include "win/resource.h"
#include "win/ui/dialogs.h"
#include "win/ui/repaint.h"
#include "win/ui/text.h"

namespace sektorix::win {
namespace {

constexpr char kDvhdHeader[] =
    "Nr.   Dateiname        von  bis  Start CRC  Typ         Blöcke+Lage";
constexpr char kCpmHeader[] =
    "Nr.   Filename Typ   Größe            Lage           Records a 128 Byte";
// Each digit stands over the second hex digit of its byte: DumpLine starts with seven characters,
// so byte 0 fills columns 7 and 8, and the 0 is in column 8.
constexpr char kDumpHeader[] = "        0  1  2  3  4  5  6  7  8  9  A  B  C  D  E  F";
constexpr char kDemoImage[] = "Z:\\tmp\\shot-demo.img";

// Laid out in columns that NameOfLine cuts by position: the name starts at character 6, and the
// size begins no earlier than character 22.
const std::vector<std::string> kCpmLines = {
    "001   HELLO   .COM     128            ab Block  16 :   1",
    "002   README  .TXT     128            ab Block  17 :   1",
    "003   DATA    .DAT    1792            ab Block  18 :  14",
};

std::string DriveText(const std::string& path) {
  const size_t slash = path.find_last_of("\\/");
  // Either slash ends the folder part. "Z:\tmp\shot-demo.img" gives "shot-demo.img", twelve blanks
  // and the full path; a path without a slash appears twice in full.
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  return name + std::string(12, ' ') + path;
}

// A 73-character dump line of 16 bytes.
std::string DumpLine(const unsigned char* bytes, unsigned address) {
  char line[96];
  // The mask keeps the address at four digits, as a longer one would shift the columns. The length
  // is 7 for the address, 16 * 3 for the bytes, 2 for the bar and 16 for the text, 73 in all,
  // which fits the buffer with its terminating zero.
  int at = std::snprintf(line, sizeof line, "%04X:  ", address & 0xFFFFu);
  for (int i = 0; i < 16; ++i)
    at += std::snprintf(line + at, sizeof line - at, "%02X ", bytes[i]);
  at += std::snprintf(line + at, sizeof line - at, "| ");
  // Bytes outside 20 to 7E hex become dots, so control characters cannot disturb the line.
  for (int i = 0; i < 16; ++i)
    line[at++] = bytes[i] >= 0x20 && bytes[i] < 0x7F ? static_cast<char>(bytes[i]) : '.';
  line[at] = '\0';
  return line;
}

std::vector<std::string> DumpLines(const std::vector<unsigned char>& bytes,
                                   unsigned address) {
  std::vector<std::string> lines;
  // Whole rows only: a rest shorter than 16 bytes is left out, because DumpLine reads 16. A block
  // of 512 bytes gives 32 lines; from address 1000 hex the second is 1010.
  for (size_t at = 0; at + 16 <= bytes.size(); at += 16)
    lines.push_back(DumpLine(bytes.data() + at, address + static_cast<unsigned>(at)));
  return lines;
}

// The DiskID sector of the demo module (sector 1031); other sectors hold a
// pattern of their number.
std::vector<unsigned char> DemoSector(uint32_t sector) {
  std::vector<unsigned char> s(512, 0);
  if (sector == 1031) {
    // The counts are the lengths of the literals without their terminating zero. Change a text and
    // its count together, or memcpy reads past the literal.
    std::memcpy(s.data(), "LLC2-DISK               ", 24);
    std::memcpy(s.data() + 80, "LLC2 DVHD 3.1 (c) Sektorix-Demo  ", 33);
    std::memcpy(s.data() + 128, "RWT", 3);
    // Low byte first, F4 01 is 500; with the 16 and 32 that follow it repeats the "500/16/32" that
    // Start shows.
    s[131] = 0xF4;
    s[132] = 0x01;
    s[133] = 16;
    s[134] = 32;
    s[135] = 2;
    s[137] = 9;
  } else {
    // The sum is cut to its low byte, so neighbouring sectors differ by one in each place: 1024
    // starts with 00 01 02, 1025 with 01 02 03.
    for (size_t i = 0; i < s.size(); ++i) s[i] = static_cast<unsigned char>(sector + i);
  }
  return s;
}

// The HALLO program of the demo module: one block.
std::vector<unsigned char> HalloBlock() {
  std::vector<unsigned char> b(512, 0);
  const unsigned char code[] = {0x21, 0x0D, 0x10, 0x7E, 0xB7, 0xC8, 0xD7,
                                0x23, 0x18, 0xF9, 0x00, 0x00, 0x00};
  std::memcpy(b.data(), code, sizeof code);
  const char text[] = "Hallo vom LLC2!\r\n";
  // The text follows the 13 code bytes directly, so in the dump from 1000 hex it begins at 100D.
  // sizeof includes its terminating zero; the rest of the block stays zero.
  std::memcpy(b.data() + sizeof code, text, sizeof text);
  return b;
}

// The name column of a list line (characters 6 to 21), without trailing
// blanks.
std::string NameOfLine(const std::string& line) {
  // The size test keeps substr from throwing on a line shorter than the column's start. "004 *
  // ALT" and its trailing columns give "ALT".
  std::string name = line.size() > 6 ? line.substr(6, 16) : std::string();
  while (!name.empty() && name.back() == ' ') name.pop_back();
  return name;
}

// --- Demo dialogs ---------------------------------------------------------------

class DemoShellModel {
 public:
  bool closed() const { return closed_; }
  // closed_ is set before the listener runs, so a listener that asks Closed() gets true.
  void Finish() {
    closed_ = true;
    Changed();
  }
  void Listen(std::function<void()> listener) { listener_ = std::move(listener); }
  // Does nothing until a listener has been set.
  void Changed() {
    if (listener_) listener_();
  }

 private:
  bool closed_ = false;
  std::function<void()> listener_;
};

class DemoViewer : public ViewerShellModel {
 public:
  // Takes its own copies of the title and lines, so the caller's data need not outlive the dialog.
  DemoViewer(std::string title, std::vector<std::string> lines)
      : title_(std::move(title)), lines_(std::move(lines)) {}
  std::string Caption() const override { return title_; }
  bool Closed() const override { return base_.closed(); }
  void Close() override { base_.Finish(); }
  void SetChangeListener(std::function<void()> listener) override {
    base_.Listen(std::move(listener));
  }
  std::vector<std::string> Lines() const override { return lines_; }

 private:
  DemoShellModel base_;
  std::string title_;
  std::vector<std::string> lines_;
};

class DemoAction : public ActionShellModel {
 public:
  DemoAction(HINSTANCE instance, std::string name, bool marked,
             std::function<void(const std::string&)> log)
      : instance_(instance),
        name_(std::move(name)),
        marked_(marked),
        log_(std::move(log)) {}
  std::string Caption() const override { return "Welche Aktion?"; }
  bool Closed() const override { return base_.closed(); }
  void Close() override { base_.Finish(); }
  void SetChangeListener(std::function<void()> listener) override {
    base_.Listen(std::move(listener));
  }
  std::string Name() const override { return name_; }
  bool DeleteEnabled() const override { return !marked_; }
  bool UndeleteEnabled() const override { return marked_; }
  // Finishes the action dialog before the viewer runs. This call returns only after
  // RunViewerDialog, so the local viewer outlasts its dialog.
  void ShowDump() override {
    Close();
    DemoViewer viewer(name_, DumpLines(HalloBlock(), 0x1000));
    RunViewerDialog(instance_, ActiveOwner(nullptr), viewer);
  }
  void Extract() override { log_("Extrahieren: " + name_ + " (Vorführung)"); }
  // The mark is changed before Changed(), so that the listener reads the new DeleteEnabled and
  // UndeleteEnabled. It lives in this object alone: the list line keeps its look, and the next
  // dialog starts from that line again.
  void SetMark() override {
    log_("Markiert: " + name_ + " (Vorführung)");
    marked_ = true;
    base_.Changed();
  }
  void RemoveMark() override {
    log_("Wiederhergestellt: " + name_ + " (Vorführung)");
    marked_ = false;
    base_.Changed();
  }
  // Closes the dialog, unlike Extract and the marks, which leave it open.
  void Rename() override {
    log_("Umbenennen: " + name_ + " (Vorführung)");
    Close();
  }

 private:
  DemoShellModel base_;
  HINSTANCE instance_;
  std::string name_;
  bool marked_;
  std::function<void(const std::string&)> log_;
};

class DemoCheck : public CheckShellModel {
 public:
  std::string Caption() const override { return "Prüfen"; }
  bool Closed() const override { return base_.closed(); }
  void Close() override { base_.Finish(); }
  void SetChangeListener(std::function<void()> listener) override {
    base_.Listen(std::move(listener));
  }
  // Fixed findings; nothing in the demo's state is examined.
  std::vector<std::string> Lines() const override {
    return {
        "DVHD: Datei 003 MUSTER: 32 Blöcke ab Spur 2, Kopf 12, Sektor 2 liegen nicht im "
        "Datenbereich des DVHD-Bereichs.",
        "DVHD: Dateien 001 HALLO und 004 ALT belegen dieselben Sektoren (1097 bis 1098).",
        "C: Datei 003 DATA.DAT: belegt Block 18 mehrfach.",
        "Prüfung beendet: 3 Befunde (Vorführung).",
    };
  }

 private:
  DemoShellModel base_;
};

}  // namespace

// Characters 3 and 5 are blank, character 4 is a blank or the "*" of a marked file, and the name
// starts at character 6. LineDoubleClicked, DragOutLine and NameOfLine depend on these places.
std::vector<std::string> DemoDvhdLines() {
  return {
      "001   HALLO            1000 101E 1000  0548 (P)rogramm  0102090000",
      "002   LIESMICH         0000 0227 0000  58B9 (T)ext      02020A0000",
      "003   MUSTER           8000 BFFF 0000  05A6 (H)ires PIC 20020C0000",
      "004 * ALT              4000 47FF 4000  2A31 (P)rogramm  04020C0001",
  };
}

DemoModel::DemoModel(HINSTANCE instance, MainWindow& window, Questions& questions)
    : instance_(instance), window_(window), questions_(questions) {}

void DemoModel::Start(const CommandLine& line) {
  state_ = MainWindowState();
  for (const std::string& medium : line.media) state_.drives.push_back(DriveText(medium));
  state_.drives.push_back(DriveText(kDemoImage));
  // The demo image is added last and selected. With two media on the command line there are three
  // entries and the index is 2.
  state_.drive_selected = static_cast<int>(state_.drives.size()) - 1;
  state_.fields = {
      {IDC_FIELD_TYPE, "Imagedatei"},
      {IDC_FIELD_CHS, "500/16/32"},
      {IDC_FIELD_BYTES_PER_SECTOR, "512"},
      {IDC_FIELD_CAPACITY, "ca. 122 MB"},
      {IDC_FIELD_KENNUNG, "LLC2 D/RWT"},
      {IDC_FIELD_DISK_NAME, "LLC2-DISK"},
      {IDC_FIELD_START_TRACK, "2"},
      {IDC_FIELD_FILES, "4"},
      {IDC_FIELD_DELETED, "1"},
      {IDC_FIELD_FREE, "2028"},
      {IDC_FIELD_CPM_C, " 16 MB\t     12 kB\t  3"},
      {IDC_FIELD_CPM_D, "---"},
      {IDC_FIELD_CPM_E, "---"},
  };
  state_.log = {"Gültige Laufwerke (128MB-512MB): 1",
                "LW wurde automatisch ausgewählt",
                "Laufwerk erkannt",
                "Geometrie erkannt",
                "CP/M-Daten gefunden",
                "Daten ok."};
  for (const std::string& medium : line.media)
    state_.log.push_back("Befehlszeile: " + medium);
  state_.log_selected = static_cast<int>(state_.log.size()) - 1;
  state_.status = {
      "Bereit", "DiskID-Sektor=1031", "akt. Sektor=1024",
      "Doppelklick auf Eintrag für Aktionen oder 'neue Datei hinzufügen'..."};
  ShowFiles();
  PageView& cpm = state_.pages[1];
  cpm.header = kCpmHeader;
  cpm.lines = kCpmLines;
  cpm.selected = 0;
  state_.cpm_drive_checked = {true, false, false};
  state_.menu_enabled = {{IDM_RESTORE_D, false},
                         {IDM_RESTORE_E, false},
                         {IDM_BACKUP_D, false},
                         {IDM_BACKUP_E, false}};
  // Must follow the assignment of fields, which would otherwise overwrite the text SetMachine puts
  // in IDC_FIELD_KENNUNG.
  SetMachine(line.machine);
  window_.ShowAll(state_);
}

// Selects the new line, so the selection moves along with the newest entry.
void DemoModel::Log(const std::string& line) {
  state_.log.push_back(line);
  state_.log_selected = static_cast<int>(state_.log.size()) - 1;
  window_.Show(state_, Part::kLog);
}

// Also the way back from a sector dump, which uses the same page: header, lines and selection are
// all replaced.
void DemoModel::ShowFiles() {
  PageView& dvhd = state_.pages[0];
  dvhd.header = kDvhdHeader;
  dvhd.lines = DemoDvhdLines();
  dvhd.selected = 0;
  window_.Show(state_, Part::kDvhdPage);
}

void DemoModel::ShowSectorDump(uint32_t sector) {
  // Kept for the previous and next buttons and for the status text that Erase restores.
  sector_ = sector;
  PageView& dvhd = state_.pages[0];
  dvhd.header = kDumpHeader;
  dvhd.lines = DumpLines(DemoSector(sector), 0);
  dvhd.selected = -1;
  state_.status[2] = "akt. Sektor=" + std::to_string(sector);
  window_.Show(state_, Part::kDvhdPage);
  window_.Show(state_, Part::kStatus);
}

void DemoModel::SetMachine(Machine machine) {
  const bool ac1 = machine == Machine::kAc1;
  state_.picture = machine;
  // Both marks come from one flag, so exactly one machine is checked.
  state_.menu_checked[IDM_AC1] = ac1;
  state_.menu_checked[IDM_LLC2] = !ac1;
  state_.fields[IDC_FIELD_KENNUNG] = ac1 ? "DVHD 3/RWT" : "LLC2 D/RWT";
  window_.Show(state_, Part::kPicture);
  window_.Show(state_, Part::kMenu);
  window_.Show(state_, Part::kFields);
}

void DemoModel::MenuCommand(int id) {
  switch (id) {
    case IDM_AC1:
    case IDM_LLC2:
      SetMachine(id == IDM_AC1 ? Machine::kAc1 : Machine::kLlc2);
      Log(id == IDM_AC1 ? "Rechnertyp: AC1" : "Rechnertyp: LLC2");
      return;
    case IDM_ERASE_ALL:
      Erase();
      return;
    case IDM_OPEN_IMAGE:
      OpenImage();
      return;
    case IDM_RENAME_DISK:
      RenameDisk();
      return;
    // The braces give check its own scope; without them the later case labels would jump over its
    // initialisation, which C++ forbids.
    case IDM_CHECK: {
      DemoCheck check;
      RunCheckDialog(instance_, ActiveOwner(window_.hwnd()), check);
      return;
    }
    case IDM_HELP:
      ShowHelpDialog(
          instance_, window_.hwnd(),
          {"Kurzanleitung (Vorführung)", " ",
           "Das Fenster zeigt einen Vorführ-Datenträger; es liest und schreibt "
           "keinen Datenträger."});
      return;
    case IDM_ABOUT:
      ShowAboutDialog(instance_, window_.hwnd(),
                      {kMainCaption, "sektorix@example.org",
                       "mailto:sektorix@example.org?subject=Sektorix%20V.1.0",
                       "example.org/sektorix", "https://example.org/sektorix",
                       "example.net/sektorix", "https://example.net/sektorix"});
      return;
    default:
      Log("Menübefehl " + std::to_string(id) + " (Vorführung)");
      return;
  }
}

void DemoModel::Erase() {
  const Box box{
      "Komplett löschen",
      "Soll der gesamte Datenträger gelöscht werden?\r\nAlle Daten gehen verloren!",
      BoxButtons::kYesNo, BoxIcon::kExclamation, BoxAnswer::kNo};
  // Anything but Yes counts as a refusal, and No is the default answer.
  if (questions_.Show(box) != BoxAnswer::kYes) {
    Log("Löschen abgebrochen");
    return;
  }
  state_.status[0] = "Komplettlöschung...";
  window_.Show(state_, Part::kStatus);
  state_.progress = {true, kEraseSteps, 0};
  // Counts from 1, so the last step shows a full bar and 0 MB left.
  for (int step = 1; step <= kEraseSteps; ++step) {
    Sleep(5);  // one megabyte
    state_.progress.value = step;
    state_.status[2] = "noch " + std::to_string(kEraseSteps - step) + " MB zu schreiben";
    window_.Show(state_, Part::kProgress);
    window_.Show(state_, Part::kStatus);
    // The loop does not return to the message loop, so the windows are painted here after each
    // step.
    RepaintWindows();
  }
  state_.progress = {};
  state_.status[0] = "Bereit";
  // The loop used this status field for the megabytes left, so the sector text is built again from
  // sector_.
  state_.status[2] = "akt. Sektor=" + std::to_string(sector_);
  window_.Show(state_, Part::kProgress);
  window_.Show(state_, Part::kStatus);
  Log("Komplettlöschung beendet (Vorführung)");
}

void DemoModel::OpenImage() {
  std::optional<std::string> path = questions_.ChooseOpenFile(
      "Imagedatei öffnen", {{"AC1/LLC2-Imagedateien (*.LCI;*.IMG)", "*.LCI;*.IMG"},
                            {"Alle Dateien (*.*)", "*.*"}});
  // No path means the chooser was left without a choice; nothing changes.
  if (!path) return;
  // The new entry goes to the front and moves the others down by one, so the selection is set to
  // 0. The file is not opened, and choosing it twice lists it twice.
  state_.drives.insert(state_.drives.begin(), DriveText(*path));
  state_.drive_selected = 0;
  window_.Show(state_, Part::kDrives);
  Log("Imagedatei: " + *path);
}

void DemoModel::RenameDisk() {
  const std::string name = questions_.InputBox(
      "Alter Name: " + state_.fields[IDC_FIELD_DISK_NAME], "Neuer Diskname:");
  // An empty name keeps the old one.
  if (name.empty()) return;
  state_.fields[IDC_FIELD_DISK_NAME] = name;
  window_.Show(state_, Part::kFields);
  Log("Disk-Name geändert (Vorführung)");
}

void DemoModel::GotoSector() {
  const std::string answer =
      questions_.InputBox("gehe zu Sektor:", "logische Sektornummer:");
  if (answer.empty()) return;
  // strtoul stops at the first character that is no digit: "12x" shows sector 12, and "abc" shows
  // sector 0.
  ShowSectorDump(static_cast<uint32_t>(std::strtoul(answer.c_str(), nullptr, 10)));
}

void DemoModel::DriveSelected(int index) {
  state_.drive_selected = index;
  // The index is stored even when it names no drive; the test only guards the access to the list.
  if (index >= 0 && static_cast<size_t>(index) < state_.drives.size())
    Log("Gewählt: " + state_.drives[static_cast<size_t>(index)]);
}

void DemoModel::PageSelected(PageId page) {
  state_.current_page = page;
  state_.status[3] = page == PageId::kCpm
                         ? "Laufwerk wählen oder Doppelklick auf Eintrag für Aktionen..."
                         : "Doppelklick auf Eintrag für Aktionen oder 'neue Datei "
                           "hinzufügen'...";
  window_.Show(state_, Part::kCurrentPage);
  window_.Show(state_, Part::kStatus);
}

void DemoModel::PageButton(PageId page, int id) {
  if (page == PageId::kCpm &&
      (id == IDC_DRIVE_C || id == IDC_DRIVE_D || id == IDC_DRIVE_E)) {
    // Needs consecutive ids for the three drive buttons. IDC_DRIVE_D gives 1, which checks the
    // second button and logs 'C' + 1, the letter D.
    const size_t drive = static_cast<size_t>(id - IDC_DRIVE_C);
    state_.cpm_drive_checked = {drive == 0, drive == 1, drive == 2};
    // Only drive C has files in the demo; D and E show an empty list with nothing selected.
    state_.pages[1].lines = drive == 0 ? kCpmLines : std::vector<std::string>();
    state_.pages[1].selected = drive == 0 ? 0 : -1;
    window_.Show(state_, Part::kCpmPage);
    Log(std::string("CP/M-Laufwerk ") + static_cast<char>('C' + drive) + ":");
    return;
  }
  if (page == PageId::kDvhd) {
    switch (id) {
      case IDC_SHOW_FILES:
        ShowFiles();
        return;
      case IDC_SECTOR_DIR:
        ShowSectorDump(1024);
        return;
      case IDC_SECTOR_INFO:
        ShowSectorDump(1031);
        return;
      case IDC_PREV_SECTOR:
        // At sector 0 it stays there; 0 - 1 would wrap round to the highest unsigned number.
        ShowSectorDump(sector_ > 0 ? sector_ - 1 : 0);
        return;
      case IDC_NEXT_SECTOR:
        ShowSectorDump(sector_ + 1);
        return;
      case IDC_GOTO_SECTOR:
        GotoSector();
        return;
      default:
        // Buttons without a case, and other buttons of the CP/M page, end in the log line below.
        break;
    }
  }
  Log("Knopf " + std::to_string(id) + " (Vorführung)");
}

void DemoModel::LineDoubleClicked(PageId page, int index) {
  const PageView& view = state_.pages[static_cast<size_t>(page)];
  if (index < 0 || static_cast<size_t>(index) >= view.lines.size()) return;
  const std::string& line = view.lines[static_cast<size_t>(index)];
  // A dump line such as "0400:  00" has its colon at character 4. For a line of exactly four
  // characters line[4] is the terminating zero, which std::string allows to be read.
  if (line.size() < 4 || line[3] == ':' || line[4] == ':') return;  // a dump line
  const bool marked = line[4] == '*';
  DemoAction action(instance_, NameOfLine(line), marked,
                    [this](const std::string& text) { Log(text); });
  RunActionDialog(instance_, ActiveOwner(window_.hwnd()), action);
}

void DemoModel::FilesDropped(DropTarget target, const std::vector<std::string>& paths) {
  const char* where = target == DropTarget::kDvhdList  ? "DVHD-Liste"
                      : target == DropTarget::kCpmList ? "CP/M-Liste"
                                                       : "Fenster";
  // Drops are only logged, one line for each path; the lists stay as they are.
  for (const std::string& path : paths)
    Log(std::string("Abgelegt (") + where + "): " + path);
}

std::string DemoModel::DragOutLine(PageId page, int index, const std::string& folder) {
  const PageView& view = state_.pages[static_cast<size_t>(page)];
  if (index < 0 || static_cast<size_t>(index) >= view.lines.size()) return {};
  const std::string& line = view.lines[static_cast<size_t>(index)];
  // In a dump line such as "0400:  00" character 3 is a hex digit, so it is turned away here.
  if (line.size() < 4 || line[3] != ' ') return {};  // file lines only
  const std::string path = folder + "\\" + NameOfLine(line) + ".BIN";
  // CREATE_NEW fails when the file exists, so a file of that name is not overwritten and the
  // result is empty.
  HANDLE file = CreateFileW(Wide(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return {};
  const std::vector<unsigned char> data = HalloBlock();
  DWORD written = 0;
  // WriteFile may succeed with fewer bytes, so the count is compared too.
  const bool ok =
      WriteFile(file, data.data(), static_cast<DWORD>(data.size()), &written, nullptr) &&
      written == data.size();
  CloseHandle(file);
  if (!ok) return {};
  Log("Herausgezogen: " + path);
  // A path that is not empty tells the caller the file was written. Its content is the same 512
  // bytes whichever line was dragged.
  return path;
}

}  // namespace sektorix::win
