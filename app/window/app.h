// The main window without Qt: what a user's action in the window does. Each
// entry point (a menu command, a button, a double-click, a drop) runs the
// use case of app/ops on the Session, answers its questions through the View
// and writes what the window shows into the UiState. One instance lives for
// the whole run; the GUI (and a Win32 window) drive it and mirror the
// UiState, the tests drive it through the same entry points.
//
// Usage:
//   App app(view);                     // view: GuiView, RecordingView ...
//   app.SetCommandLineMedia({"/dev/sdb"});
//   app.Start();                       // drive list, machine type, opening
//   app.Command(menu::kBackupC);       // the menu command
//   app.DoubleClickLine(Page::kDvhd, 0);
#ifndef SEKTORIX_APP_WINDOW_APP_H_
#define SEKTORIX_APP_WINDOW_APP_H_

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/device_open.h"
#include "app/ops/batch_ops.h"
#include "app/ops/info_fields.h"
#include "app/ops/open_ops.h"
#include "app/ops/talk.h"
#include "app/session.h"
#include "app/window/sector_viewer.h"
#include "app/window/ui_state.h"
#include "app/window/view.h"
#include "core/cpm/cpm_volume.h"
#include "core/device/diagnosis.h"
#include "core/dvhd/dvhd_volume.h"
#include "core/medium/area_map.h"
#include "core/medium/disk_id.h"
#include "core/medium/geometry.h"

namespace sektorix {

class CpmArea;
class ImageCommands;

// The name the drive list gives a medium named by its path: the path's file
// name, UTF-8 as the PC's paths are (bytes that are no UTF-8 are taken as
// Windows-1252).
std::string MediumNameOfPath(const std::string& path);

// The window's field of an info field (app/ops/info_fields.h).
Field FieldOf(ops::InfoField field);

// Lists the suitable removable drives (friendly name and device path).
using DriveLister = std::function<std::vector<DriveEntry>()>;
// The default lister (sysfs): ListRemovableDrives (app/device_open.h).

class App : public Confirmation, public MessageLog {
 public:
  // The window holds its medium on demand (OpenMediumPathOnDemand): as a
  // reader while it shows it, as the writer while a flow writes.
  App(View& view, DeviceOpener opener = OpenMediumPathOnDemand,
      DriveLister lister = ListRemovableDrives);
  ~App() override;
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  // Media named on the command line; listed before the discovered drives.
  void SetCommandLineMedia(std::vector<std::string> paths) {
    extra_media_ = std::move(paths);
  }
  void SetMachineType(MachineType type) { session_.set_machine_type(type); }

  // --- Entry points of the main window ---------------------------------
  // The window's initialization: status bar, pages, drive list, machine type.
  void Start();
  void Command(MenuId id);
  // A selection change in the drive combobox.
  void SelectDrive(int index);
  // The tab control reports a new page.
  void SwitchTab(Page page);
  void PressButton(Page page, ButtonId id);
  // A double-click on line `index` of a page's list.
  void DoubleClickLine(Page page, int index);
  // The close request: the drive closed.
  void Close();

  // --- Desktop (app/window/desktop.cc) -----------------------------------
  // "Imagedatei öffnen...": a chosen module image or complete LCI backup
  // becomes an entry of the drive list and is opened like a drive picked
  // there.
  void OpenImageFile();
  void AddMediumAndSelect(const std::string& path);
  // A PC file dropped onto a page's list: the add of that area.
  void DropFileOnList(Page page, const std::string& path);
  // An LCI file dropped onto the window: the matching restore command.
  void DropFileOnWindow(const std::string& path);
  // Whether the frontends take a drop (of regular PC files; whether a path
  // is one is the frontend's to see): onto a page's list while its add
  // button can add, onto the window one file named .LCI while a restore can
  // start.
  bool AcceptsDropOnList(Page page) const;
  bool AcceptsDropOnWindow(const std::vector<std::string>& paths) const;
  // A file line dragged out of a list into `folder`: the DVHD file as BIN
  // with its addresses in the name, a CP/M file as it is. The written path,
  // or "" when nothing was written (the reason is in the log).
  std::string DragOutLine(Page page, int index, const std::string& folder);

  // --- Several lines at once (app/window/batch.cc) ---------------------------
  // For the Win32 window as for the Qt one: the list reports its selection
  // with SelectLines whenever it changes (Shift/Ctrl click, Ctrl+A; the
  // double-click keeps calling DoubleClickLine). A right click or the menu
  // key asks ContextMenu for the items to show (grayed when not enabled) and
  // hands the chosen one to ContextAction. A drop of several PC files calls
  // DropFilesOnList, a drag of several file lines DragOutLines; both take
  // one file as the one-file calls do.
  //
  // The selected lines of a page (any order; lines that are no file lines
  // are kept, the actions skip them). `current` is the line with the focus
  // (-1: the first selected). The view is not told: it reported the change.
  void SelectLines(Page page, std::vector<int> lines, int current = -1);
  // The context menu of a page's list for its selection: "Anzeigen",
  // "Extrahieren..." (DVHD) or "Speichern..." (CP/M), "Als PNG speichern...",
  // "Als Text speichern...", "Löschen (Markierung setzen)",
  // "Wiederherstellen", "Umbenennen...", "Alle extrahieren...". Enabled:
  // Anzeigen and Umbenennen for one file line, Extrahieren and the two saves
  // for one or more, the marks while a selected file is without (with) the
  // mark, Alle extrahieren while the list shows files.
  std::vector<ContextItem> ContextMenu(Page page) const;
  // An item of the context menu on the page's selection. One file: the
  // action of its action dialog ("Extrahieren..." the extract dialog, the
  // marks their question). Several: "Extrahieren..." the format and folder
  // dialog (DVHD, BatchExportDialog) or the folder chooser (CP/M); the marks
  // one question for all; then the batch (app/ops/batch_ops.h) and a summary
  // box. "Als PNG speichern..." and "Als Text speichern..." (the file's
  // picture, its view offered first as text): one file through the save
  // chooser, several into a chosen folder. A disabled item does nothing.
  void ContextAction(Page page, ContextId id);
  // Several PC files dropped onto a page's list: added in turn, each through
  // the add dialog (DVHD, with "Alle übernehmen") or the add questions
  // (CP/M, "Alle übernehmen" beside Yes and No), the proposals of the rest
  // taken as they are after "Alle übernehmen" where they need no question
  // (DVHD: no notice of the analysis, a name to add under); a summary box at
  // the end. One file: DropFileOnList.
  void DropFilesOnList(Page page, const std::vector<std::string>& paths);
  // Several file lines dragged out into `folder`: each as DragOutLine writes
  // it; the paths written (the reasons of the others in the log). Of lines
  // whose PC files would have the same name (letter case ignored) only the
  // first is written.
  std::vector<std::string> DragOutLines(Page page, const std::vector<int>& lines,
                                        const std::string& folder);

  // --- The opening sequence ------------------------------------------------
  void RefreshDriveList();
  void ApplyMachineType();
  // Opens the selected drive (the one open already under its path is kept)
  // and shows what the opening sequence found.
  void OpenSelectedDrive();
  // Shows an opening sequence's outcome in the fields, menus, lists.
  void ShowOpening(const ops::OpenOutcome& opened);
  // How a use case opens the medium again after a change.
  ops::Reopen ReopenHere();

  // --- The sector view (app/window/sector_viewer.h) -------------------------
  SectorViewer& sectors() { return sectors_; }
  const SectorViewer& sectors() const { return sectors_; }
  uint32_t current_sector() const { return sectors_.current(); }

  // --- DVHD area (app/window/dvhd_page.cc) ----------------------------------
  // Lists the DVHD area again; the number of listed files.
  int ListDirectory();
  void ShowDvhdListing(const ops::DvhdListed& listed);
  // After a change of the DVHD area: everything shown again from the medium.
  void ShowReopened(const ops::Reopened& reopened);
  // The action dialog of a listed DVHD file, and the add dialog.
  void OpenDvhdActionDialog(const DvhdRow& row);
  // With `preset_path` (a file dropped onto the list) the add dialog opens
  // with that file chosen.
  void AddDvhdFile(const std::string& preset_path = "");
  // The rows behind the lines of the DVHD list (empty while it shows none).
  const std::vector<DvhdRow>& dvhd_rows() const { return dvhd_rows_; }
  // The folder chosen last in the extract dialog; kept for the run.
  std::string& export_folder() { return export_folder_; }

  // --- Medium commands (app/window/medium_menu.cc) -----------------------
  void RenameDisk();
  void EraseDvhdArea();
  void EraseCpmArea();
  void EraseWholeMedium();

  // --- For a bug report (app/window/report.cc) -------------------------------
  // "Fehler melden": the diagnosis (app/ops/diagnose_ops.h) of the medium
  // shown, as diag.json and diag.txt, and the log as Protokoll.txt in a new
  // folder under the system's temporary folder, which the view then shows.
  void ReportProblem();
  // After the selected drive was refused for want of rights: the offer to
  // start anew as administrator, where the view can.
  void OfferRestartAsAdministrator(const std::string& path, int error);
  // What the report asks the system (DiagnoseSystem; the tests their own).
  void set_system_diagnosis(std::function<Diagnosis(const std::string&)> diagnose) {
    system_diagnosis_ = std::move(diagnose);
  }

  // --- CP/M area, images, check ---------------------------------------------
  CpmArea& cpm() { return *cpm_; }
  ImageCommands& images() { return *images_; }
  void RunCheck();

  // --- The talk of the use cases (Confirmation, MessageLog) ------------------
  Answer Confirm(const MessageBox& box) override { return view_.Show(box); }
  void Log(const std::string& line) override { LogLine(line); }
  void Clear() override { ClearLog(); }
  Talk talk() { return {*this, *this}; }
  Answer Ask(const MessageBox& box) { return view_.Show(box); }

  // --- Reporting --------------------------------------------------------
  void LogLine(const std::string& text);
  void ClearLog();
  void SetStatus(StatusPart part, const std::string& text);
  void CreateProgressBar(int maximum, int step);
  void StepProgressBar();
  void DestroyProgressBar();
  enum class InfoGroups { kBoth, kCpmOnly };
  void ResetInfoFields(InfoGroups groups);
  void SetField(Field field, const std::string& text);
  void SetMenuEnabled(MenuId id, bool enabled);
  void SetMenuChecked(MenuId id, bool checked);
  void SetButtonEnabled(Page page, ButtonId id, bool enabled);
  void ClearList(Page page);
  void AppendListLine(Page page, std::string line);
  void SetListLines(Page page, std::vector<std::string> lines);
  void SetHeader(Page page, const std::string& text);
  void SetTabVisible(bool visible);
  void Repaint() { view_.Repaint(); }

  // --- State ------------------------------------------------------------
  UiState& ui() { return ui_; }
  const UiState& ui() const { return ui_; }
  View& view() { return view_; }
  Session& session() { return session_; }
  MachineType machine_type() const { return session_.machine_type(); }
  SectorDevice* device() { return session_.device(); }
  bool drive_open() const { return session_.open(); }
  bool read_only() const { return session_.read_only(); }
  int drive_count() const { return static_cast<int>(media_.size()); }
  // The path of the medium chosen in the drive list ("" for none).
  std::string SelectedDevicePath() const;

  // --- What the window offers now (the enabled states it shows) ------------
  // Whether a page's button does anything: the DVHD page's "Zeige Dateien"
  // and "Neue Datei hinzufügen" from a recognizing opening on until an
  // opening finds a medium unrecognized, the CP/M page's commands while a
  // drive is chosen; every other button always.
  bool ButtonEnabled(Page page, ButtonId id) const;
  // Whether a PC file can be added to a page's area ("neue Datei hinzufügen").
  bool CanAdd(Page page) const { return ButtonEnabled(page, ButtonId::kAddFile); }
  // Whether an image can be written back (the "Rückschreiben" items): from a
  // recognizing opening on until the drive list is read again.
  bool CanRestore() const { return restore_offered_; }
  uint32_t capacity_mb() const { return session_.capacity_mb(); }
  uint32_t disk_id_sector() const { return session_.disk_id_sector(); }
  const LogicalGeometry& geometry() const { return session_.geometry(); }
  uint32_t start_track() const { return session_.start_track(); }
  bool recognized() const { return session_.recognized(); }
  AreaMap area_map() const { return session_.area_map(); }

  // Closes the open drive, flushing what was written.
  void CloseDrive();
  // Flushes writes of the operation that ends; logs a failure.
  void FinishWrites();

 private:
  // app/window/batch.cc
  std::vector<DvhdRow> SelectedDvhdRows(Page page, bool all) const;
  // The name of the PC file DragOutLine writes for a line; "" for no file.
  std::string DragOutName(Page page, int index) const;
  void DvhdContextAction(ContextId id, const std::vector<DvhdRow>& rows);
  void CpmContextAction(ContextId id, const std::vector<int>& lines);
  void DropDvhdFiles(const std::vector<std::string>& paths);
  void DropCpmFiles(const std::vector<std::string>& paths);
  void ShowBatchSummary(const char* caption, const ops::BatchOutcome& outcome);
  void ShowBatchChange(const ops::BatchOutcome& outcome);
  ops::BatchEvents BatchProgressEvents(BatchKind kind);

  void NavigateDvhd(ButtonId id);
  // The drive list of media_ and its choice shown.
  void ShowDrives();
  // The DVHD page's "Zeige Dateien" and "Neue Datei hinzufügen" offered or not.
  void OfferDvhdPage(bool offered);
  void ShowOpenedDrive(const ops::OpenOutcome& opened);
  // The "Datenträger:" group of the opened drive; the hint and DiskID parts
  // of the status bar emptied.
  void ShowDriveFields(const DriveGeometry& drive, std::optional<uint64_t> length);
  // An opened medium without a DiskID sector, shown before the offer to set
  // it up: its drive's figures, the other groups reset, the DVHD page's
  // buttons off.
  void ShowUnrecognized(const DriveGeometry& drive, std::optional<uint64_t> length);
  void ShowRecognized(const ops::OpenOutcome& opened);
  void ShowNotRecognized(const ops::OpenOutcome& opened);
  void ShowInitialized(const ops::InitOutcome& init);

  View& view_;
  DriveLister lister_;
  Page page_ = Page::kDvhd;  // the tab page shown
  std::vector<std::string> extra_media_;
  UiState ui_;
  Session session_;
  // The media of the drive list (the command line's and the chosen images
  // first, then the discovered drives) and the one chosen (-1: none).
  std::vector<DriveEntry> media_;
  int selected_medium_ = -1;
  bool dvhd_offered_ = true;
  bool restore_offered_ = true;

  SectorViewer sectors_{*this};
  std::vector<DvhdRow> dvhd_rows_;
  std::string export_folder_;
  std::unique_ptr<CpmArea> cpm_;
  std::unique_ptr<ImageCommands> images_;
  std::function<Diagnosis(const std::string&)> system_diagnosis_ = DiagnoseSystem;
};

}  // namespace sektorix

#endif  // SEKTORIX_APP_WINDOW_APP_H_
