/*
 * Puts the guards, the user's questions and the log around the work that DvhdVolume does on the
 * medium. A change passes its guards first, runs on a volume taken from the session at that
 * moment, and ends with the write reported and the medium opened again. Adding goes in two steps:
 * the analysis turns a PC file into dialog fields, and the add checks those fields afresh, because
 * they may have been edited in between. Extracting is split the same way, into reading the data
 * and writing the PC file. A refused or declined step returns its outcome with the flags still
 * false, so callers go by the flags.
 */
#include "app/ops/dvhd_ops.h"

#include <algorithm>
#include <cstring>

#include "app/ops/guard.h"
#include "app/ops/medium_ops.h"
#include "app/texts/area_texts.h"
#include "app/texts/dvhd_box_texts.h"
#include "app/texts/dvhd_texts.h"
#include "app/texts/pc_file_texts.h"
#include "app/texts/sector_texts.h"
#include "app/texts/viewer_texts.h"
#include "core/dvhd/extract.h"
#include "core/formats/headersave.h"
#include "core/formats/intel_hex.h"
#include "core/formats/pc_file.h"
#include "core/util/crc.h"
#include "core/util/text.h"
#include "core/viewer/dump.h"

namespace sektorix::ops {
namespace {

// An empty text means there is nothing to tell, so such a read leaves no line in the log.
void LogRead(const DvhdRead& read, MessageLog& log) {
  const std::string text = SectorIoText(read.failure);
  if (!text.empty()) log.Log(text);
}

void LogFailures(const std::vector<SectorIo>& failures, MessageLog& log) {
  for (SectorIo io : failures) {
    const std::string text = SectorIoText(io);
    if (!text.empty()) log.Log(text);
  }
}

// A change that reached the medium ends with the medium opened again.
DvhdChangeOutcome EndChange(Session& session, const Talk& talk, const Reopen& reopen,
                            const OwnedWrite& write) {
  DvhdChangeOutcome out;
  // Reported before the medium is opened again, so that last_transfer() still belongs to this
  // write.
  const bool failed = ReportOwnedWrite(write, talk, session.last_transfer());
  FinishWrites(session, talk.log);
  out.written = write.written();
  if (!write.attempted()) return out;  // refused: nothing written
  out.attempted = true;
  // A write that failed also leads here, because the sector may have changed all the same. The
  // sector of the write tells the reopening which entry was touched.
  out.reopened = Reopened{ReopenAfterChange(session, talk, reopen, failed,
                                            {Changed::What::kDvhdEntry, write.sector})};
  return out;
}

MessageBox Problem(const char* text) {
  return RefusalBox(kProblemCaption, text, Icon::kExclamation);
}

// Dialog text is UTF-8, so it is converted to Windows-1252 and trimmed before it is parsed. The
// cast keeps the low 16 bits of the parsed value.
uint16_t HexField(const std::string& text) {
  return static_cast<uint16_t>(ParseHex(TrimInPlace(Utf8ToCp1252(text))));
}

}  // namespace

DvhdFound FindDvhdFile(Session& session, MessageLog& log, const DvhdRow& row) {
  DvhdFound found;
  DvhdVolume dvhd = session.Dvhd();
  found.at = dvhd.Find(row.key);
  // Logged before the result is looked at, so a read error stands in the log ahead of the line
  // that the file was not found.
  LogRead(dvhd.last_read(), log);
  if (!found.at) {
    log.Log(kNotFoundLine);
    return found;
  }
  // A status other than kStatusLive leaves `live` false, and so does a file that is not found;
  // only `at` tells the two apart.
  found.live = dvhd.EntryAt(*found.at).status == kStatusLive;
  return found;
}

bool RefuseDvhdChange(Session& session, Confirmation& confirm) {
  // The first refusal ends the check, so the user gets one box at most.
  return RefuseIfReadOnly(session, confirm) ||
         RefuseOverlappingArea(session, confirm, Area::kDvhdDirectory);
}

DvhdChangeOutcome MarkDvhdFile(Session& session, const Talk& talk, const Reopen& reopen,
                               const DvhdRow& row) {
  if (RefuseDvhdChange(session, talk.confirm)) return {};
  // The line is cut to its first 22 characters while it is still Windows-1252, one byte to a
  // character. Cut after the conversion to UTF-8, it could end in the middle of a character.
  const std::string question = Cp1252ToUtf8(DvhdListLine(row).substr(0, 22));
  if (talk.Ask(QuestionBox(kSetMarkQuestionCaption, question, Buttons::kYesNo,
                           Icon::kNone, Answer::kNo, Question::kGuardsMedium)) !=
      Answer::kYes) {
    return {};
  }
  // Taken only after the user said yes, so a declined question does not touch the session's
  // access.
  if (RefuseWithoutWriteAccess(session, talk.confirm)) return {};
  DvhdVolume dvhd = session.Dvhd();
  const DvhdChange change = dvhd.Mark(row.key);
  LogRead(change.read, talk.log);
  if (change.status == DvhdChangeStatus::kNotFound) talk.Log(kNotFoundLine);
  // An entry that is no longer live ends here without a line of its own. The remaining statuses go
  // on to EndChange, which also handles a write that was refused.
  if (change.status == DvhdChangeStatus::kNotFound ||
      change.status == DvhdChangeStatus::kNotLive) {
    return {};
  }
  return EndChange(session, talk, reopen, change.write);
}

DvhdChangeOutcome UnmarkDvhdFile(Session& session, const Talk& talk, const Reopen& reopen,
                                 const DvhdRow& row) {
  if (RefuseDvhdChange(session, talk.confirm)) return {};
  // The whole directory, read now: the entry comes back only while no live
  // entry uses its sectors (an add may have placed a file over them).
  if (RefuseWithoutWriteAccess(session, talk.confirm)) return {};
  DvhdVolume dvhd = session.Dvhd();
  const DvhdChange change = dvhd.Unmark(row.key);
  LogRead(change.read, talk.log);
  switch (change.status) {
    case DvhdChangeStatus::kUnreadable:
      talk.Ask(FailureBox(kDirectoryUnreadableNothingWritten));
      return {};
    case DvhdChangeStatus::kNotFound:
      talk.Log(kNotFoundLine);
      return {};
    // The text is built from the entry in the way, so the volume has to fill `conflict` whenever
    // it returns this status.
    case DvhdChangeStatus::kSectorsInUse:
      talk.Ask(ErrorBox(RunConflictText(*change.conflict)));
      return {};
    // What is left got as far as the write of the entry; EndChange reports how that ended, a
    // refusal included.
    default:
      break;
  }
  return EndChange(session, talk, reopen, change.write);
}

DvhdChangeOutcome RenameDvhdFile(Session& session, const Talk& talk, const Reopen& reopen,
                                 const DvhdRow& row, const std::string& name,
                                 char type_letter) {
  // The entry is found again now rather than kept from the opening, so that
  // nothing read meanwhile can stand in what is written back.
  if (RefuseWithoutWriteAccess(session, talk.confirm)) return {};
  DvhdVolume dvhd = session.Dvhd();
  // The typed name is converted first, because the name field of an entry is made from
  // Windows-1252 bytes.
  const DvhdChange change =
      dvhd.Rename(row.key, EntryNameField(Utf8ToCp1252(name)), type_letter);
  LogRead(change.read, talk.log);
  if (change.status == DvhdChangeStatus::kNotFound) {
    talk.Log(kNotFoundLine);
    return {};
  }
  return EndChange(session, talk, reopen, change.write);
}

// --- Adding ------------------------------------------------------------------

DvhdAddProposal AnalyseDvhdAdd(const std::string& path, uint32_t free_kbyte,
                               const Talk& talk, Dither dither) {
  // `accepted` turns true only at the very end. An early return can leave some fields filled, as
  // when the file was read but does not fit, so the caller must test `accepted` before using them.
  DvhdAddProposal out;
  DvhdAddFields& f = out.fields;
  // Shows the box for a reader's error and tells the calling case to stop; kOk passes silently.
  auto refused = [&](ReadError error, int os_error) {
    if (error == ReadError::kOk) return false;
    talk.Ask(FailureBox(ReadErrorText(error, path, os_error)));
    return true;
  };
  // Bytes and checksum text are set together, because MakeRequest later takes the checksum from
  // this text and does not compute it from the data.
  auto take = [&](std::vector<uint8_t> data, const std::string& crc_text) {
    f.data = std::move(data);
    f.crc_text = crc_text;
  };
  // A picture's proposal: name from the file name, its addresses and type.
  auto propose = [&](const AddProposal& p) {
    f.name = Cp1252ToUtf8(p.name);
    f.load_text = p.load_text;
    f.end_text = p.end_text;
    f.start_text = p.start_text;
    f.type_index = p.type_index;
  };
  // The name converted once, as a typed name is: a character Windows-1252
  // lacks becomes '?'.
  const std::string file_name = Utf8ToCp1252(FileNameOfPath(path));
  switch (KindOfAddFile(file_name)) {
    case AddFileKind::kHeadersave: {
      HeadersaveFile h = ReadHeadersave(path);
      if (refused(h.error, h.os_error)) return out;
      take(std::move(h.data), h.crc_text);
      f.name = Cp1252ToUtf8(h.name);
      f.load_text = h.load_text;
      f.end_text = h.end_text;
      f.start_text = h.start_text;
      f.type_index = h.type_index;
      break;
    }
    // Refused by its kind alone, before the file is read.
    case AddFileKind::kHex:
      talk.Ask(ErrorBox(kHexNotAddable));
      return out;
    case AddFileKind::kBin: {
      const AddProposal p = ProposeFromBinName(file_name);
      PlainFile plain = ReadPlainFile(path);
      if (refused(plain.error, plain.os_error)) return out;
      take(std::move(plain.data), plain.crc_text);
      // These texts were derived from the Windows-1252 file name, so the addresses are converted
      // for the UTF-8 dialog just like the name.
      f.name = Cp1252ToUtf8(p.name);
      f.load_text = Cp1252ToUtf8(p.load_text);
      f.end_text = Cp1252ToUtf8(p.end_text);
      f.start_text = Cp1252ToUtf8(p.start_text);
      // Only a notice: the file can still be added. The user completes the addresses in the
      // dialog, and CheckAddFields judges them when the add is made.
      if (!p.complete) {
        talk.Ask(NoticeBox(kAddressesIncompleteCaption, kAddressesIncompleteText,
                           Icon::kExclamation));
      }
      break;
    }
    case AddFileKind::kPix: {
      // A size that cannot be determined counts as 0 and goes through the same check. Checking
      // before the read keeps a file of the wrong size from being loaded at all.
      const uint64_t size = PcFileSize(path).value_or(0);
      const PixProposal x = ProposeForPix(file_name, size);
      if (!x.size_ok) {
        talk.Ask(RefusalBox(kPixSizeCaption, PixSizeText(size), Icon::kStop));
        return out;
      }
      PlainFile plain = ReadPlainFile(path);
      if (refused(plain.error, plain.os_error)) return out;
      take(std::move(plain.data), plain.crc_text);
      propose(x.proposal);
      // Made from f.data, since plain.data was moved away by the call of `take`.
      out.preview = PictureOfPix(f.data);
      break;
    }
    case AddFileKind::kPicture: {
      // Made into a PIX, and proposed as one.
      const PictureFileRead picture = ReadPictureFile(path, dither);
      if (picture.error != PictureReadError::kOk) {
        talk.Ask(ErrorBox(PictureReadErrorText(picture.error, path)));
        return out;
      }
      const std::string scaled =
          PictureScaledLine(picture.width, picture.height, picture.fit);
      if (!scaled.empty()) talk.Log(scaled);
      std::vector<uint8_t> pix = PixOfPicture(picture.picture);
      // The checksum covers the PIX bytes, not the picture file, because the PIX is what gets
      // stored. It must be computed before the bytes are moved on the next line.
      const std::string crc = FormatHex(Crc16(pix.data(), pix.size()), 4);
      take(std::move(pix), crc);
      // The converted picture is proposed with the fixed size of a PIX, whatever the size of the
      // PC file, so the size check of the PIX case is not needed here.
      propose(ProposeForPix(file_name, kPixSize).proposal);
      out.preview = picture.picture;
      break;
    }
    // Nothing is proposed for other files: name and addresses stay empty and the type index stays
    // 0, so the user has to enter them. An empty name is refused later by MakeRequest.
    case AddFileKind::kOther: {
      PlainFile plain = ReadPlainFile(path);
      if (refused(plain.error, plain.os_error)) return out;
      take(std::move(plain.data), plain.crc_text);
      talk.Ask(NoticeBox(kNoAddressesCaption, kNoAddressesText, Icon::kExclamation));
      break;
    }
  }
  // An early check against the figure of the last listing. The add itself plans from the directory
  // as it is read then, and can still refuse for lack of space.
  if (!FitsFreeSpace(free_kbyte, f.data.size())) {
    talk.Ask(Problem(kNoSpaceText));
    return out;
  }
  out.accepted = true;
  return out;
}

bool RefuseDvhdAdd(Session& session, Confirmation& confirm, const DvhdListed& listed) {
  if (RefuseIfReadOnly(session, confirm)) return true;
  if (RefuseOverlappingArea(session, confirm, Area::kDvhdDirectory) ||
      RefuseOverlappingArea(session, confirm, Area::kDvhdData)) {
    return true;
  }
  // The count of a listing that stopped at the end of the disk is not used. With 0 files this
  // check lets the add go on, and AddDvhdFile still refuses a full directory by what it reads
  // itself.
  const uint32_t files = listed.status == ListStatus::kDiskEnd ? 0 : listed.figures.files;
  if (files >= kDvhdEntries) {
    confirm.Confirm(ErrorBox(kFullDirectory, Icon::kExclamation));
    return true;
  }
  return false;
}

namespace {

// The refusal of a plan, as the box says it.
void RefusePlan(AddError error, const Talk& talk) {
  switch (error) {
    case AddError::kOk:
      break;
    case AddError::kDirectoryUnreadable:
      talk.Ask(FailureBox(kDirectoryUnreadableNothingWritten));
      break;
    case AddError::kDirectoryFull:
      talk.Ask(ErrorBox(kFullDirectory, Icon::kExclamation));
      break;
    case AddError::kOutsideArea:
      talk.Ask(Problem(kNoSpaceText));
      break;
    // Both ends of the allowed length share one text.
    case AddError::kEmptyFile:
    case AddError::kTooLong:
      talk.Ask(ErrorBox(kAddLength));
      break;
  }
}

// The request from the dialog's fields; false (with the box) when the
// stored file could not be read back as added.
bool MakeRequest(const DvhdAddFields& fields, const Talk& talk, DvhdAddRequest& request) {
  std::string name = Utf8ToCp1252(fields.name);
  // Cut after the conversion, so the limit counts the bytes that are stored and not those of the
  // UTF-8 text.
  if (name.size() > kDvhdNameLength) name.resize(kDvhdNameLength);
  request.name = EntryNameField(name);
  request.load = HexField(fields.load_text);
  request.end = HexField(fields.end_text);
  request.start = HexField(fields.start_text);
  request.crc = static_cast<uint16_t>(ParseHex(Utf8ToCp1252(fields.crc_text)));
  request.type_letter = TypeLetterOfIndex(fields.type_index);
  request.data = fields.data;
  // Checks the values in the request, after the name was cut and the addresses brought to 16 bits,
  // so the verdict is about what would really be stored.
  switch (CheckAddFields(request.name, request.load, request.end, fields.data.size())) {
    case AddFieldsError::kOk:
      return true;
    case AddFieldsError::kEmptyName:
      talk.Ask(ErrorBox(kNameMissing));
      return false;
    case AddFieldsError::kEndBeforeLoad:
      talk.Ask(ErrorBox(EndBeforeLoadText(request.load, request.end)));
      return false;
    case AddFieldsError::kRangeBeyondBlocks:
      talk.Ask(
          ErrorBox(RangeBeyondBlocksText(request.load, request.end, fields.data.size())));
      return false;
  }
  // Reached only with a value outside the enum; it counts as a refusal, without a box.
  return false;
}

}  // namespace

DvhdAddOutcome AddDvhdFile(Session& session, const Talk& talk, const Reopen& reopen,
                           const DvhdAddFields& fields) {
  DvhdAddOutcome out;
  if (RefuseIfReadOnly(session, talk.confirm)) return out;
  DvhdAddRequest request;
  if (!MakeRequest(fields, talk, request)) return out;
  // The area guards and the write access come after the fields, so a mistake in the dialog is
  // reported before access to the medium is taken.
  if (RefuseOverlappingArea(session, talk.confirm, Area::kDvhdDirectory) ||
      RefuseOverlappingArea(session, talk.confirm, Area::kDvhdData) ||
      RefuseWithoutWriteAccess(session, talk.confirm)) {
    return out;
  }
  DvhdVolume dvhd = session.Dvhd();
  // A second file of the same name is added only when the user wants it.
  request.refuse_same_name = true;
  // The first try stops with kSameName when the name is already there. After a yes the same
  // request runs again from the start, this time with the check switched off.
  DvhdAddResult result = dvhd.Add(request);
  if (result.status == DvhdAddStatus::kSameName) {
    if (talk.Ask(QuestionBox(kRequestCaption,
                             SameNameQuestion(Cp1252ToUtf8(TrimInPlace(
                                 std::string(request.name.begin(), request.name.end())))),
                             Buttons::kYesNo, Icon::kQuestion, Answer::kNo,
                             Question::kGuardsMedium)) != Answer::kYes) {
      return out;
    }
    request.refuse_same_name = false;
    result = dvhd.Add(request);
  }
  LogRead(result.read, talk.log);
  const AddPlan& plan = result.plan;
  switch (result.status) {
    case DvhdAddStatus::kAdded:
    // Goes on like a success, because result.entry tells whether the write was tried or refused;
    // the code below decides by that.
    case DvhdAddStatus::kEntryNotWritten:
      break;
    case DvhdAddStatus::kDirectoryFull:
      talk.Ask(ErrorBox(kFullDirectory, Icon::kExclamation));
      return out;
    case DvhdAddStatus::kNoSpace:
      talk.Ask(Problem(kNoSpaceText));
      return out;
    case DvhdAddStatus::kPlanRefused:
      RefusePlan(plan.error, talk);
      return out;
    case DvhdAddStatus::kSectorsInUse:
      talk.Ask(ErrorBox(AddRunConflictText(*result.conflict)));
      return out;
    case DvhdAddStatus::kSameName:  // asked above; not met again
      return out;
    case DvhdAddStatus::kGuardRefused:
      ShowWriteRefusal(talk.confirm, result.refusal);
      return out;
    case DvhdAddStatus::kDataWriteFailed:
      LogFailures({result.data_failure}, talk.log);
      talk.Ask(FailureBox(kAddDataNotWritten));
      // Data sectors may already have gone to the medium, so the writes are finished here too. The
      // entry comes after the data, so the directory does not name this file.
      FinishWrites(session, talk.log);
      return out;
    case DvhdAddStatus::kSlotUnreadable:
      LogFailures({result.slot_read}, talk.log);
      talk.Ask(FailureBox(kAddEntryUnreadable));
      return out;
  }
  const bool failed = ReportOwnedWrite(result.entry, talk, session.last_transfer());
  FinishWrites(session, talk.log);
  // Refused before the directory sector was written: the box said why.
  if (!result.entry.attempted()) return out;
  out.attempted = true;
  out.added = result.added();
  out.reopened = Reopened{ReopenAfterChange(session, talk, reopen, failed)};
  // Asked again because the medium was just opened anew, and the figures are stored only on one
  // that is recognized.
  if (out.added && session.recognized()) {
    // The free figure of the listing just made again from the medium.
    DvhdVolume again = session.Dvhd();
    const DvhdFigureStore stored =
        again.StoreAddFigures(session.listed_free_kbyte(), plan.location);
    if (stored.read != SectorIo::kOk) {
      LogFailures({stored.read}, talk.log);
    } else {
      // A failure from here on leaves `added` true: the file is on the medium, and only its
      // figures were not stored.
      ReportOwnedWrite(stored.write, talk, session.last_transfer());
      FinishWrites(session, talk.log);
      if (!stored.write.written()) talk.Ask(FailureBox(kAddFigureNotStored));
    }
  }
  // The figures are bytes of their own, checked before they were written.
  if (reopen.changed_area_only) session.note_changes_read();
  return out;
}

// --- Extracting and viewing -------------------------------------------------

std::optional<std::vector<uint8_t>> ReadDvhdFile(Session& session, const Talk& talk,
                                                 const FileInfo& file) {
  // Checked before the medium is read, so a file with unusable values costs no transfer.
  const ExtractCheck check = CheckExtractable(file);
  if (check != ExtractCheck::kOk) {
    talk.Ask(ErrorBox(ExtractRefusalText(check)));
    return std::nullopt;
  }
  DvhdVolume dvhd = session.Dvhd();
  DvhdFileData data = dvhd.ReadData(file);
  LogFailures(data.failures, talk.log);
  if (!data.complete) {
    talk.Ask(FailureBox(kExtractIncomplete));
    return std::nullopt;
  }
  // The move must be written out: `bytes` is a member of a local, and returning it plainly would
  // copy the whole file.
  return std::move(data.bytes);
}

std::vector<std::string> ViewDvhdFile(Session& session, MessageLog& log,
                                      const FileInfo& file) {
  DvhdVolume dvhd = session.Dvhd();
  const DvhdFileData data = dvhd.ReadForView(file);
  // Unlike extracting, viewing goes on after an incomplete read; the log line is the only sign of
  // it.
  if (!data.complete) log.Log(kViewIncompleteLine);
  // The buffer holds 4096 lines; a longer entry shows its first 64 KB.
  const uint32_t count = std::min<uint32_t>(file.blocks * 32, 4096);
  std::vector<std::string> lines;
  lines.reserve(count);
  for (uint32_t i = 0; i < count; ++i) {
    // Data and address advance together: with a load address of 8000 hex, the line for i = 2
    // starts at byte 32 and is labelled 8020. The buffer must hold 16 bytes for each of the
    // `count` lines.
    lines.push_back(DumpLine(data.bytes.data() + 16 * i, file.load + 16 * i));
  }
  return lines;
}

DvhdExportProposal ProposeDvhdExport(const FileInfo& file) {
  // 3 and 0 are positions in ExportFormat; WriteDvhdExport casts the dialog's index back to that
  // type.
  return {ProposesPix(file) ? 3 : 0, Cp1252ToUtf8(ExportNameProposal(file))};
}

std::string ExportPath(const std::string& folder, ExportFormat format,
                       const std::string& name, const FileInfo& file) {
  // The folder is trimmed here as in the test for a missing folder, so both judge the same text.
  return JoinPcPath(TrimInPlace(std::string_view(folder)),
                    TypedExportFileName(format, name, file));
}

DvhdExportOutcome WriteDvhdExport(const Talk& talk, const std::string& folder,
                                  int format_index, const std::string& name,
                                  const FileInfo& file, const std::vector<uint8_t>& data,
                                  PcFileBatch* batch) {
  DvhdExportOutcome out;
  // A folder of nothing but blanks counts as missing. This is the one case that keeps the dialog
  // open.
  if (TrimInPlace(std::string_view(folder)).empty()) {
    talk.Ask(ErrorBox(kNoFolder));
    out.closes = false;
    return out;
  }
  // Must come before the cast: `result` starts as kOk, so a format that matches no case below
  // would be reported as written without any file.
  if (format_index < 0 || format_index >= kExportFormats) {
    talk.Ask(ErrorBox(kUnknownFormat));
    return out;
  }
  const auto format = static_cast<ExportFormat>(format_index);
  out.path = ExportPath(folder, format, name, file);
  // Comes before the question, so the user is never asked to confirm a path that would overwrite
  // the open medium.
  if (RefusePcTargetIsMedium(talk.confirm, out.path)) return out;
  // Anything under the name (a link too, also a dangling one) is replaced,
  // so it is asked about as an existing file.
  const bool exists = PcPathExists(out.path);
  if (talk.Ask(QuestionBox(
          kSaveQuestionCaption, out.path, Buttons::kYesNo, Icon::kNone, Answer::kYes,
          exists ? Question::kReplacesFile : Question::kConfirmsNewFile)) !=
      Answer::kYes) {
    return out;
  }
  WriteResult result = WriteResult::kOk;
  int error = 0;
  switch (format) {
    case ExportFormat::kBin:
    case ExportFormat::kPix:
      // The length follows from the file's own values, not from the size of the buffer. The HEX
      // and headersave writers get the whole buffer and the file's values instead.
      result = WritePcFile(out.path, data.data(), ExtractDataLength(file), &error, batch);
      break;
    case ExportFormat::kHex:
      result = WriteIntelHex(out.path, file, data.data(), data.size(), &error, batch);
      break;
    case ExportFormat::kZ80:
      result = WriteHeadersave(out.path, file, data.data(), data.size(), &error, batch);
      break;
    case ExportFormat::kPng: {
      // The picture of the file's data bytes (their first 16384).
      const size_t length = std::min<size_t>(ExtractDataLength(file), data.size());
      const std::vector<uint8_t> png =
          PngOfPicture(PictureOfPix(std::span(data).first(length)));
      result = WritePcFile(out.path, png.data(), png.size(), &error);
      break;
    }
  }
  switch (result) {
    case WriteResult::kOk:
      out.written = true;
      talk.Ask(NoticeBox("OK", kExtracted));
      break;
    case WriteResult::kShortWrite:
    case WriteResult::kCannotCreate:
    case WriteResult::kProtectedFolder:
      talk.Ask(FailureBox(PcWriteFailureText(out.path, result, error)));
      break;
    case WriteResult::kTargetIsMedium:
      talk.Ask(ErrorBox(PcWriteFailureText(out.path, result, error), Icon::kStop));
      break;
    // The fault lies in the addresses of the file and not on the PC, so the text of the extract
    // check is used.
    case WriteResult::kBadAddresses:
      talk.Ask(ErrorBox(ExtractRefusalText(ExtractCheck::kEndBeforeLoad)));
      break;
  }
  return out;
}

std::string SaveDvhdFileAsBin(Session& session, MessageLog& log, const FileInfo& file,
                              const std::string& folder) {
  DvhdVolume dvhd = session.Dvhd();
  // Reading stops at the first failure, since an incomplete file is not written anyway.
  const DvhdFileData data = dvhd.ReadData(file, /*stop_at_failure=*/true);
  // ReadData makes the extract check itself and hands the verdict back, so it is tested before the
  // failures are logged.
  if (data.check != ExtractCheck::kOk) {
    log.Log(kDragDamagedLine);
    return "";
  }
  LogFailures(data.failures, log);
  if (!data.complete) {
    log.Log(kDragIncompleteLine);
    return "";
  }
  // File names on the PC are UTF-8; the name from the medium is Windows-1252.
  const std::string path = JoinPcPath(
      folder,
      Cp1252ToUtf8(ExportFileName(ExportFormat::kBin, ExportNameProposal(file), file)));
  int error = 0;
  // Written without a question; the function talks through the log alone. A target that is the
  // medium comes back as a failure like the others.
  const WriteResult result =
      WritePcFile(path, data.bytes.data(), ExtractDataLength(file), &error);
  if (result != WriteResult::kOk) {
    // The text is made for a box and can have several lines; the log gets them one by one.
    for (const std::string& text : SplitLines(PcWriteFailureText(path, result, error))) {
      log.Log(text);
    }
    return "";
  }
  return path;
}

}  // namespace sektorix::ops
