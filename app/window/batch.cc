// Several lines of a list at once: the selection, the context menu and its
// actions, drops of several PC files and drags of several file lines. One
// file takes the path of the one-file flows (the action dialogs' actions,
// DropFileOnList, DragOutLine); several run a batch of app/ops/batch_ops.h
// and end with a summary box.
#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/ops/batch_ops.h"
#include "app/ops/cpm_ops.h"
#include "app/ops/dvhd_ops.h"
#include "app/ops/file_actions.h"
#include "app/texts/batch_texts.h"
#include "app/texts/cpm_texts.h"
#include "app/texts/dvhd_box_texts.h"
#include "app/texts/image_texts.h"
#include "app/texts/viewer_texts.h"
#include "app/texts/window_batch_texts.h"
#include "app/window/app.h"
#include "app/window/batch_dialogs.h"
#include "app/window/cpm_area.h"
#include "app/window/cpm_dialogs.h"
#include "app/window/dvhd_dialogs.h"
#include "core/cpm/cpm_file.h"
#include "core/device/pc_files.h"
#include "core/dvhd/extract.h"
#include "core/formats/bin_pix.h"
#include "core/util/text.h"

namespace sektorix {
namespace {

// The window's answers during a batch. Questions of a kind answered "for
// all" get that answer unasked. With `quiet`, notices and refusals (OK
// boxes) are not shown: the summary box at the end gives every file's
// reason. With `offer_all`, the question that stores a file on the medium
// (kGuardsMedium) offers "Alle übernehmen" beside Yes and No.
class BatchTalk : public Confirmation {
 public:
  BatchTalk(View& view, bool quiet, bool offer_all)
      : view_(view), quiet_(quiet), offer_all_(offer_all) {}

  // Takes effect from the next box on, and a second call for the same kind replaces the first
  // answer. OK boxes are not affected, since Confirm settles those before it looks here.
  void AnswerAll(Question kind, Answer answer) { answers_[kind] = answer; }
  // The boxes shown so far.
  size_t shown() const { return shown_; }

  // The order of the tests matters: an OK box is swallowed or shown by `quiet` alone, a question
  // with a stored answer is settled unseen, and only then can "Alle übernehmen" be offered.
  // Whatever is left goes to the view as an ordinary box.
  Answer Confirm(const MessageBox& box) override {
    if (box.buttons == Buttons::kOk) {
      if (quiet_) return Answer::kOk;
    } else {
      // Looked up before the "for all" offer, so that once "Alle übernehmen" was chosen the later
      // questions of that kind end here.
      const auto it = answers_.find(box.question);
      if (it != answers_.end()) return it->second;
      if (offer_all_ && box.question == Question::kGuardsMedium &&
          box.buttons == Buttons::kYesNo) {
        // Counted here as well as at the end of the method, because this branch returns early.
        // Boxes answered without the view are not counted, so shown() grows exactly when the user
        // had something to see.
        ++shown_;
        bool for_all = false;
        const Answer answer = view_.ShowWithAll(box, kAcceptAll, &for_all);
        // With `for_all` set, the returned answer is not looked at: "Alle übernehmen" means Yes
        // for this file and for those after it.
        if (!for_all) return answer;
        AnswerAll(Question::kGuardsMedium, Answer::kYes);
        return Answer::kYes;
      }
    }
    ++shown_;
    return view_.Show(box);
  }

 private:
  View& view_;
  bool quiet_;
  bool offer_all_;
  size_t shown_ = 0;
  std::map<Question, Answer> answers_;
};

// The page's selected lines, valid and ascending.
std::vector<int> Selected(const PageState& page) {
  // The line count is checked again here because SelectLines filtered against the list as it was
  // at that time. With four lines shown, 5, 2, 2 comes out as just 2.
  std::vector<int> lines = page.SelectedLines();
  const int count = static_cast<int>(page.lines.size());
  std::erase_if(lines, [count](int line) { return line < 0 || line >= count; });
  std::sort(lines.begin(), lines.end());
  // std::unique drops only neighbouring duplicates, so the sort has to come first.
  lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
  return lines;
}

// A context action on a single file: what its action dialog's button does.
template <typename ActionDialog>
void RunOneFileAction(ActionDialog& one, ContextId id) {
  switch (id) {
    case ContextId::kView:
      one.ShowFile();
      break;
    case ContextId::kExtract:
      one.Extract();
      break;
    case ContextId::kMark:
      one.SetMark();
      break;
    case ContextId::kUnmark:
      one.RemoveMark();
      break;
    case ContextId::kRename:
      one.Rename();
      break;
    // These do not reach a single file's dialog: the callers send both saves to SaveViews and keep
    // "Alle extrahieren..." on the batch path even when the list holds one file.
    case ContextId::kExtractAll:
    case ContextId::kSavePng:
    case ContextId::kSaveText:
      break;
  }
}

// "Als PNG speichern..." and "Als Text speichern...": one file's view
// through the save chooser; several into a chosen folder by `batch`, whose
// outcome is returned for the summary.
std::optional<ops::BatchOutcome> SaveViews(
    App& app, ContextId id, size_t count,
    const std::function<std::optional<ops::ViewedFile>()>& read_one,
    const std::function<ops::BatchOutcome(const Talk&, const std::string& folder,
                                          ops::ViewFileKind)>& batch) {
  // Everything but kSavePng counts as text, so callers must pass one of the two save ids.
  const ops::ViewFileKind kind =
      id == ContextId::kSavePng ? ops::ViewFileKind::kPng : ops::ViewFileKind::kText;
  // The file is read before the save chooser opens because the proposed name is made from what was
  // read. If the read gives nothing, no path is asked for. This branch returns no outcome in any
  // case, so one file gets no summary box.
  if (count == 1) {
    const std::optional<ops::ViewedFile> file = read_one();
    if (!file) return std::nullopt;
    const bool png = kind == ops::ViewFileKind::kPng;
    const std::optional<std::string> path =
        app.view().ChooseSaveFile(png ? kSavePngTitle : kSaveTextTitle,
                                  {png ? FileFilter{kPngFilesFilter, "*.png"}
                                       : FileFilter{kTextFilesFilter, "*.txt"}},
                                  ops::ViewFileName(*file, kind));
    if (path && !path->empty()) {
      // Uses the window's own talk and not a quiet one: with no summary box to follow, questions
      // and notices have to reach the user directly.
      ops::SaveViewFile(app.talk(), *path, ops::ViewFileBytes(*file, kind));
    }
    return std::nullopt;
  }
  const std::optional<std::string> folder =
      app.view().ChooseFolder(kChooseFolderTitle, kBatchSaveFolderPrompt);
  // A cancelled chooser and an empty folder are treated alike: nothing is written and the caller
  // shows no summary.
  if (!folder || folder->empty()) return std::nullopt;
  BatchTalk quiet(app.view(), /*quiet=*/true, /*offer_all=*/false);
  // The folder was chosen for all of them: new PC files need no question.
  quiet.AnswerAll(Question::kConfirmsNewFile, Answer::kYes);
  // The batch runs to its end inside this call, while `quiet` still exists; the Talk must not be
  // kept beyond it.
  return batch(Talk{quiet, app}, *folder, kind);
}

}  // namespace

void App::SelectLines(Page page, std::vector<int> lines, int current) {
  PageState& state = ui_.page(page);
  const int count = static_cast<int>(state.lines.size());
  std::erase_if(lines, [count](int line) { return line < 0 || line >= count; });
  std::sort(lines.begin(), lines.end());
  lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
  // Needs the sorted lines, as front() stands for the first selected one, and must run before they
  // are moved away below. A current line within the list is kept even if it is not among the
  // selected ones.
  if (current < 0 || current >= count) current = lines.empty() ? -1 : lines.front();
  state.selected = current;
  state.selection = std::move(lines);
}

// --- The context menu ---------------------------------------------------------

std::vector<DvhdRow> App::SelectedDvhdRows(Page page, bool all) const {
  // The rows are returned as copies on purpose: a batch that changes the medium lists it anew and
  // refills dvhd_rows_, while the caller still works with the rows it was given.
  std::vector<DvhdRow> rows;
  if (page != Page::kDvhd || !session_.recognized()) return rows;
  if (all) return dvhd_rows_;
  for (int line : Selected(ui_.page(page))) {
    // A line number of the page is also the index into dvhd_rows_. The page may show lines with no
    // row behind them, and those are skipped here.
    if (static_cast<size_t>(line) < dvhd_rows_.size()) {
      rows.push_back(dvhd_rows_[static_cast<size_t>(line)]);
    }
  }
  return rows;
}

// Counts first and derives every enabled state from the counts. For two selected files of which
// one is marked, `files` is 2 and `live` and `marked` are 1 each: Anzeigen and Umbenennen are
// grayed, while both mark items are offered, each for the file it fits.
std::vector<ContextItem> App::ContextMenu(Page page) const {
  size_t files = 0, live = 0, marked = 0, listed = 0;
  if (page == Page::kDvhd) {
    listed = session_.recognized() ? dvhd_rows_.size() : 0;
    for (const DvhdRow& row : SelectedDvhdRows(page, false)) {
      ++files;
      const ops::MarkOffer offer = ops::OfferMarks(row.entry.IsMarked());
      live += offer.mark ? 1 : 0;
      marked += offer.unmark ? 1 : 0;
    }
  } else if (cpm_->selected_drive() >= 0 && session_.recognized()) {
    // Counted over all rows and not over the selection, so "Alle extrahieren..." is available with
    // nothing selected.
    listed = cpm_->rows().size();
    for (int line : Selected(ui_.page(page))) {
      const std::optional<CpmRow> row = cpm_->RowAt(line);
      if (!row) continue;
      ++files;
      const ops::MarkOffer offer = ops::OfferMarks(row->marked());
      live += offer.mark ? 1 : 0;
      marked += offer.unmark ? 1 : 0;
    }
  }
  return {{ContextId::kView, kContextView, files == 1},
          {ContextId::kExtract, page == Page::kDvhd ? kContextExtract : kContextSave,
           files >= 1},
          {ContextId::kSavePng, kSaveAsPngItem, files >= 1},
          {ContextId::kSaveText, kSaveAsTextItem, files >= 1},
          {ContextId::kMark, kContextMark, live >= 1},
          {ContextId::kUnmark, kContextUnmark, marked >= 1},
          {ContextId::kRename, kContextRename, files == 1},
          // "Alle extrahieren..." stands apart from the items of the selection.
          {ContextId::kExtractAll, kContextExtractAll, listed >= 1, /*separated=*/true}};
}

void App::ContextAction(Page page, ContextId id) {
  // The menu is built again from the present state, since selection or medium can have changed
  // after the items were shown. A disabled or absent item returns before the status bar and the
  // pending writes are touched.
  const std::vector<ContextItem> items = ContextMenu(page);
  const auto item = std::find_if(items.begin(), items.end(),
                                 [id](const ContextItem& i) { return i.id == id; });
  if (item == items.end() || !item->enabled) return;
  if (page == Page::kDvhd) {
    DvhdContextAction(id, SelectedDvhdRows(page, id == ContextId::kExtractAll));
  } else {
    std::vector<int> lines = Selected(ui_.page(page));
    if (id == ContextId::kExtractAll) {
      // "Alle extrahieren..." replaces the selection by the index of each listed row;
      // CpmContextAction turns the indices back into rows.
      lines.clear();
      for (size_t i = 0; i < cpm_->rows().size(); ++i)
        lines.push_back(static_cast<int>(i));
    }
    CpmContextAction(id, lines);
  }
  // Reached after either page's action, also when a dialog was cancelled: it replaces the progress
  // text the batch left in the status bar, then flushes what was written.
  SetStatus(StatusPart::kActivity, kReady);
  FinishWrites();
}

ops::BatchEvents App::BatchProgressEvents(BatchKind kind) {
  ops::BatchEvents events;
  // `kind` is captured by value because the callback is used after this function has returned.
  // `this` is captured too, so the events must not outlive the App.
  events.item_done = [this, kind](const ops::BatchItem&, const ops::BatchProgress& p) {
    SetStatus(StatusPart::kActivity,
              BatchProgressText(kind, p.files_done, p.files_total, p.bytes_done));
    // The batch runs within the user's action, so the view is asked to paint after each file for
    // the progress to be seen.
    Repaint();
  };
  return events;
}

void App::ShowBatchChange(const ops::BatchOutcome& outcome) {
  // An outcome without a reopened medium leaves the DVHD page, the fields and the menus as they
  // are. The CP/M listing is decided separately below.
  if (outcome.reopened) {
    ClearList(Page::kDvhd);
    ShowOpening(*outcome.reopened);
    // Done after ShowOpening, so this is the position that remains: the sector lying
    // kDvhdDirectorySectors before the DiskID sector, as the session now knows it.
    sectors_.set_current(session_.disk_id_sector() - kDvhdDirectorySectors);
  }
  if (outcome.relisted) cpm_->ShowListing(*outcome.relisted, /*count_only=*/false);
}

void App::ShowBatchSummary(const char* caption, const ops::BatchOutcome& outcome) {
  std::vector<std::string> not_done, done;
  const bool add =
      outcome.kind == BatchKind::kAddDvhd || outcome.kind == BatchKind::kAddCpm;
  // Each item is taken by value, because its name may be shortened for display while the caller's
  // outcome has to stay unchanged.
  for (ops::BatchItem item : outcome.items) {
    // A dropped file by its name, as the add dialog's proposals take it.
    if (add) item.name = FileNameOfPath(item.name);
    (item.status == ops::BatchStatus::kDone ? done : not_done)
        .push_back(ops::ItemLine(outcome.kind, item));
  }
  const std::string summary = ops::SummaryText(outcome);
  LogLine(summary);
  // Goes straight to the view and not through the batch's talk, where `quiet` would swallow it as
  // an OK box. A single item that was not done is meant to change the icon, which hangs on
  // all_done().
  view_.Show(NoticeBox(caption, BatchSummaryBoxText(summary, not_done, done),
                       outcome.all_done() ? Icon::kInformation : Icon::kExclamation));
}

void App::DvhdContextAction(ContextId id, const std::vector<DvhdRow>& rows) {
  if (rows.empty()) return;
  // The two saves come first because SaveViews tells one file from several by itself. If they came
  // after the one-file branch, a single file would end in RunOneFileAction, which does nothing for
  // them.
  if (id == ContextId::kSavePng || id == ContextId::kSaveText) {
    const std::optional<ops::BatchOutcome> outcome = SaveViews(
        *this, id, rows.size(),
        [&]() -> std::optional<ops::ViewedFile> {
          return ops::ReadDvhdForView(session_, *this, rows.front());
        },
        [&](const Talk& talk, const std::string& folder, ops::ViewFileKind kind) {
          return ops::SaveDvhdViews(session_, talk, rows, folder, kind,
                                    BatchProgressEvents(BatchKind::kSaveView));
        });
    if (outcome) ShowBatchSummary(kBatchSaveCaption, *outcome);
    return;
  }
  // The id is tested as well as the count: "Alle extrahieren..." on a list with one file still has
  // to open the batch dialog.
  if (rows.size() == 1 && id != ContextId::kExtractAll) {
    DvhdActionDialog one(*this, rows.front());
    RunOneFileAction(one, id);
    return;
  }
  if (id == ContextId::kExtract || id == ContextId::kExtractAll) {
    BatchExportDialog dialog(*this, rows.size());
    view_.RunDialog(dialog);
    if (!dialog.accepted()) return;
    BatchTalk quiet(view_, /*quiet=*/true, /*offer_all=*/false);
    // The folder was chosen for all of them: new PC files need no question.
    quiet.AnswerAll(Question::kConfirmsNewFile, Answer::kYes);
    // Only the format is read from the dialog. The folder comes from export_folder_, so that has
    // to hold the chosen folder by the time the dialog is accepted.
    const ops::BatchOutcome outcome = ops::ExtractDvhdFiles(
        session_, Talk{quiet, *this}, rows, export_folder_, dialog.format(),
        BatchProgressEvents(BatchKind::kExtractDvhd));
    ShowBatchSummary(kBatchExtractCaption, outcome);
    return;
  }
  if (id != ContextId::kMark && id != ContextId::kUnmark) return;
  const bool set = id == ContextId::kMark;
  // Files already in the wanted state are left out, so the question and the summary count only
  // real changes: with three selected and one of them marked, setting the mark asks about two.
  std::vector<DvhdRow> chosen;
  for (const DvhdRow& row : rows) {
    if (ops::OfferMarks(row.entry.IsMarked()).Offers(set)) chosen.push_back(row);
  }
  // The refusal is checked before the question, so that the user is not asked to confirm a change
  // that cannot be made.
  if (chosen.empty() || ops::RefuseDvhdChange(session_, *this)) return;
  if (Ask(QuestionBox(set ? kSetMarkQuestionCaption : kRemoveMarkCaption,
                      BatchMarkQuestion(chosen.size(), set), Buttons::kYesNo,
                      Icon::kQuestion, Answer::kNo, Question::kGuardsMedium)) !=
      Answer::kYes) {
    return;
  }
  BatchTalk quiet(view_, /*quiet=*/true, /*offer_all=*/false);
  // The user has just confirmed for all chosen files, so the guarding question of each single one
  // is answered Yes unseen. Other kinds of question have no stored answer and still appear.
  quiet.AnswerAll(Question::kGuardsMedium, Answer::kYes);
  const ops::BatchOutcome outcome = ops::MarkDvhdFiles(
      session_, Talk{quiet, *this}, ReopenHere(), chosen, set,
      BatchProgressEvents(set ? BatchKind::kMark : BatchKind::kUnmark));
  // The lists are brought up to date before the summary box, so the window behind the box already
  // shows the result.
  ShowBatchChange(outcome);
  ShowBatchSummary(kBatchMarkCaption, outcome);
}

void App::CpmContextAction(ContextId id, const std::vector<int>& lines) {
  const int drive = cpm_->selected_drive();
  // A drive of -1 means none is chosen in the CP/M page; the calls below need a valid one.
  if (drive < 0 || !drive_open()) return;
  std::vector<CpmRow> rows;
  for (int line : lines) {
    // Lines without a file behind them drop out here, so the tests on the row count further down
    // speak of files and not of selected lines.
    if (std::optional<CpmRow> row = cpm_->RowAt(line)) rows.push_back(*row);
  }
  if (rows.empty()) return;
  if (id == ContextId::kSavePng || id == ContextId::kSaveText) {
    const std::optional<ops::BatchOutcome> outcome = SaveViews(
        *this, id, rows.size(),
        [&] { return ops::ReadCpmForView(session_, talk(), drive, rows.front()); },
        [&](const Talk& t, const std::string& folder, ops::ViewFileKind kind) {
          return ops::SaveCpmViews(session_, t, drive, rows, folder, kind,
                                   BatchProgressEvents(BatchKind::kSaveView));
        });
    if (outcome) ShowBatchSummary(kBatchSaveCaption, *outcome);
    return;
  }
  if (rows.size() == 1 && id != ContextId::kExtractAll) {
    CpmActionDialog one(*this, drive, rows.front());
    RunOneFileAction(one, id);
    return;
  }
  if (id == ContextId::kExtract || id == ContextId::kExtractAll) {
    const std::optional<std::string> folder =
        view_.ChooseFolder(kChooseFolderTitle, kBatchSaveFolderPrompt);
    if (!folder || folder->empty()) return;
    BatchTalk quiet(view_, /*quiet=*/true, /*offer_all=*/false);
    quiet.AnswerAll(Question::kConfirmsNewFile, Answer::kYes);
    // One volume serves the whole batch. It is set up only after the folder was chosen, so a
    // cancelled chooser costs no access.
    const CpmVolume volume = ops::CpmBatchVolume(session_, *this, drive);
    const ops::BatchOutcome outcome =
        ops::SaveCpmFiles(volume, Talk{quiet, *this}, rows, *folder,
                          BatchProgressEvents(BatchKind::kSaveCpm));
    ShowBatchSummary(kBatchSaveCaption, outcome);
    return;
  }
  if (id != ContextId::kMark && id != ContextId::kUnmark) return;
  const bool set = id == ContextId::kMark;
  // `rows` is this method's own list, so it can be thinned out in place; the DVHD counterpart gets
  // a const reference and collects into a second list.
  std::erase_if(rows, [set](const CpmRow& row) {
    return !ops::OfferMarks(row.marked()).Offers(set);
  });
  if (rows.empty() || ops::RefuseCpmChange(session_, *this, drive)) return;
  if (Ask(QuestionBox(set ? kSetMarkCaption : kRemoveMarkCaption,
                      BatchMarkQuestion(rows.size(), set), Buttons::kYesNo,
                      Icon::kQuestion, Answer::kNo, Question::kGuardsMedium)) !=
      Answer::kYes) {
    return;
  }
  BatchTalk quiet(view_, /*quiet=*/true, /*offer_all=*/false);
  quiet.AnswerAll(Question::kGuardsMedium, Answer::kYes);
  CpmVolume volume = ops::CpmBatchVolume(session_, *this, drive);
  const ops::BatchOutcome outcome =
      ops::MarkCpmFiles(session_, Talk{quiet, *this}, volume, rows, set,
                        BatchProgressEvents(set ? BatchKind::kMark : BatchKind::kUnmark));
  ShowBatchChange(outcome);
  ShowBatchSummary(kBatchMarkCaption, outcome);
}

// --- Drops and drags of several files ---------------------------------------------

void App::DropFilesOnList(Page page, const std::vector<std::string>& paths) {
  if (paths.empty() || !session_.recognized()) return;
  // One file leaves before the batch's closing steps below; they belong to the several-file path.
  if (paths.size() == 1) {
    DropFileOnList(page, paths.front());
    return;
  }
  if (page == Page::kDvhd) {
    DropDvhdFiles(paths);
  } else {
    DropCpmFiles(paths);
  }
  SetStatus(StatusPart::kActivity, kReady);
  FinishWrites();
}

void App::DropDvhdFiles(const std::vector<std::string>& paths) {
  SetStatus(StatusPart::kHint, kDvhdOpenHint);
  // Not quiet, because the notices of a file's analysis must be seen, and because their count
  // tells `edit` below whether a proposal needs a look.
  BatchTalk talk(view_, /*quiet=*/false, /*offer_all=*/false);
  bool accept_all = false;
  size_t index = 0;
  size_t shown_before = 0;
  ops::BatchEvents events = BatchProgressEvents(BatchKind::kAddDvhd);
  // Runs before the file is analysed and notes the box count at that moment. Any box shown between
  // here and `edit` makes the two counts differ, which marks this file's proposal as one to ask
  // about.
  events.item_started = [&](size_t i, const std::string&) {
    index = i;
    shown_before = talk.shown();
  };
  const ops::EditDvhdAdd edit =
      [&](const std::string& path,
          const ops::DvhdAddProposal& proposal) -> std::optional<ops::DvhdAddFields> {
    // After "Alle übernehmen" a proposal is taken as it is unless its
    // analysis had something to say or it has no name to add under.
    const bool needs_question = talk.shown() != shown_before || !proposal.accepted ||
                                !ImportDialog::NameAddable(proposal.fields.name);
    // Say "Alle übernehmen" is chosen at the second of four files: a third with a plain proposal
    // is added unasked, while a fourth whose analysis showed a notice still opens the dialog.
    if (accept_all && !needs_question) return proposal.fields;
    ImportDialog dialog(*this);
    dialog.SetBatchProposal(path, proposal, index, paths.size());
    view_.RunDialog(dialog);
    // Only ever switched on: a later dialog, opened for a file that needs a question, does not
    // take back the choice made earlier.
    if (dialog.accept_all()) accept_all = true;
    return dialog.batch_fields();
  };
  const ops::BatchOutcome outcome =
      ops::AddDvhdFiles(session_, Talk{talk, *this}, ReopenHere(), paths, edit, events);
  ShowBatchChange(outcome);
  ShowBatchSummary(kBatchAddCaption, outcome);
}

void App::DropCpmFiles(const std::vector<std::string>& paths) {
  const int drive = cpm_->selected_drive();
  if (drive < 0) return;
  // Here "Alle übernehmen" hangs on the question box and not on a dialog of its own, hence
  // offer_all. Notices stay visible, as quiet is off.
  BatchTalk talk(view_, /*quiet=*/false, /*offer_all=*/true);
  // The same volume object is handed through all the adds, so each file goes into the volume as
  // the ones before left it.
  CpmVolume volume = ops::CpmBatchVolume(session_, *this, drive);
  const ops::BatchOutcome outcome = ops::AddCpmFiles(
      session_, Talk{talk, *this}, volume, paths, cpm_->NameDialog(),
      /*always_ask_name=*/false, BatchProgressEvents(BatchKind::kAddCpm));
  ShowBatchChange(outcome);
  ShowBatchSummary(kBatchAddCaption, outcome);
}

// Has to give the very name DragOutLine will use, since DragOutLines finds clashes by it before
// anything is written. A change to the naming there must be made here too.
std::string App::DragOutName(Page page, int index) const {
  if (index < 0) return "";
  if (page == Page::kDvhd) {
    if (static_cast<size_t>(index) >= dvhd_rows_.size()) return "";
    const FileInfo info =
        FileInfoOf(dvhd_rows_[static_cast<size_t>(index)].entry, geometry());
    // The export name is built in Windows-1252 and converted at the end, as PC paths are UTF-8
    // here.
    return Cp1252ToUtf8(
        ExportFileName(ExportFormat::kBin, ExportNameProposal(info), info));
  }
  const std::optional<CpmRow> row = cpm_->RowAt(index);
  return row ? Cp1252ToUtf8(CpmPcFileName(row->DisplayName())) : "";
}

std::vector<std::string> App::DragOutLines(Page page, const std::vector<int>& lines,
                                           const std::string& folder) {
  std::vector<std::string> written;
  // As Windows compares names: the folder the files are dropped into may
  // not tell the case apart (or trailing dots), whatever the system.
  std::set<std::string> names;
  for (int line : lines) {
    // Two files of one PC name (a marked one and a live one, say) would
    // replace each other in the folder: the first one dragged is kept.
    const std::string name = DragOutName(page, line);
    // insert() reports false in `second` when the key is already there, so BRIEF.TXT followed by
    // brief.txt logs the second and goes on. A line without a file has an empty name; it is kept
    // out of the set, or two such lines would be reported as a clash.
    if (!name.empty() && !names.insert(PcNameKey(name, PcNameRule::kWindows)).second) {
      LogLine(name + ": " + kAlreadyWrittenInBatch);
      continue;
    }
    std::string path = DragOutLine(page, line, folder);
    // An empty path means nothing was written for this line, so the result can be shorter than
    // `lines`; what remains keeps the order of the drag.
    if (!path.empty()) written.push_back(std::move(path));
  }
  return written;
}

}  // namespace sektorix
