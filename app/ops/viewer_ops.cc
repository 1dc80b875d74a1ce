/*
 * Turns a file on the medium into lines or bytes that can be shown or saved. Reading a DVHD or
 * CP/M file gives a ViewedFile: its bytes up to a limit, its full size and the view chosen for it.
 * The view functions work from that value without touching the medium again, so switching views or
 * settings needs no new read. ViewLines is the common path for text: the saved file is built from
 * its lines, while a picture can also become a PNG. A size larger than the bytes held is how a
 * shortened read is recognized later.
 */
#include "app/ops/viewer_ops.h"

#include <algorithm>

#include "app/ops/guard.h"
#include "app/texts/cpm_texts.h"
#include "app/texts/dvhd_box_texts.h"
#include "app/texts/pc_file_texts.h"
#include "app/texts/viewer_texts.h"
#include "core/cpm/cpm_file.h"
#include "core/device/pc_files.h"
#include "core/dvhd/listing.h"
#include "core/formats/pc_file.h"
#include "core/formats/picture_file.h"
#include "core/util/text.h"
#include "core/viewer/dump.h"
#include "core/viewer/text_view.h"
#include "core/viewer/z80_disasm.h"

namespace sektorix::ops {
namespace {

// A CP/M file's views show at most 64 KB after a Headersave header; the
// hex dump its first 64 KB. One record more tells the views that more follows.
constexpr uint64_t kCpmViewRead = kViewLimit + 256;

}  // namespace

// Any machine type other than kAc1 gets the LLC2 pair, so a new type would fall under it until it
// has its own case.
ViewDefaults MachineViewDefaults(MachineType machine) {
  if (machine == MachineType::kAc1) return {Charset::kAc1, BasicDialect::kAc1_8k};
  return {Charset::kLlc2, BasicDialect::kScch};
}

// An incomplete read still yields a view of what was read, with a log line and complete == false;
// the CP/M readers return nothing on a failure.
ViewedFile ReadDvhdForView(Session& session, MessageLog& log, const DvhdRow& row) {
  const FileInfo file = FileInfoOf(row.entry, session.geometry());
  DvhdVolume dvhd = session.Dvhd();
  DvhdFileData data = dvhd.ReadForView(file);
  ViewedFile out;
  if (!data.complete) log.Log(kViewIncompleteLine);
  out.complete = data.complete;
  out.title = Cp1252ToUtf8(TrimInPlace(std::string_view(file.name)));
  out.dump_address = file.load;
  // Widened before the multiplication so that it cannot overflow 32 bits. This is the size in
  // whole blocks, so 3 blocks give 1536, and it is not reduced by the limit below.
  out.size = uint64_t{file.blocks} * 512;
  // The hex view shows the file's blocks, at most 64 KB of them.
  const size_t shown = static_cast<size_t>(std::min<uint64_t>(out.size, kViewLimit));
  // The smaller of both sizes, because resize would otherwise pad a short read with zeros that are
  // not in the file.
  data.bytes.resize(std::min(data.bytes.size(), shown));
  out.bytes = std::move(data.bytes);
  // Chosen from out.bytes after the cut and the move; data.bytes must not be used from here on.
  out.choice =
      ChooseDvhdView(row.entry.type, row.entry.load_address, row.entry.end_address,
                     out.bytes, MachineViewDefaults(session.machine_type()));
  return out;
}

namespace {

std::optional<ViewedFile> CpmFileForView(const CpmVolume& volume,
                                         const CpmFileGroup& group, const Talk& talk,
                                         const CpmRow& row, MachineType machine) {
  // The read is bounded, so a long file arrives shortened with status kOk; ViewIsCut notices it by
  // comparing the size with the bytes held.
  CpmFileData file = volume.ReadFile(group, kCpmViewRead);
  if (file.status != CpmReadStatus::kOk) {
    talk.Ask(FailureBox(CpmReadText(file.status)));
    return std::nullopt;
  }
  ViewedFile out;
  out.title = Cp1252ToUtf8(row.DisplayName());
  // Taken from the directory group and not from the bytes, which may be fewer.
  out.size = group.size();
  out.bytes = std::move(file.bytes);
  out.choice = ChooseCpmView(group.name, out.bytes, MachineViewDefaults(machine));
  return out;
}

}  // namespace

// Looks the file up through the session before reading it; an empty result is passed on without a
// further box.
std::optional<ViewedFile> ReadCpmForView(Session& session, const Talk& talk, int drive,
                                         const CpmRow& row) {
  const std::optional<CpmFound> found = FindCpmFile(session, talk.confirm, drive, row);
  if (!found) return std::nullopt;
  return CpmFileForView(found->volume, found->group, talk, row, session.machine_type());
}

// For a caller that already holds a volume: no session is involved, which is why the machine type
// is a parameter.
std::optional<ViewedFile> ReadCpmForView(const CpmVolume& volume, const Talk& talk,
                                         const CpmRow& row, MachineType machine) {
  const std::optional<CpmFileGroup> group = FindCpmFileIn(volume, talk.confirm, row);
  if (!group) return std::nullopt;
  return CpmFileForView(volume, *group, talk, row, machine);
}

// Fields other than the character set and the BASIC dialect keep the defaults of ViewSettings.
ViewSettings OfferedSettings(const ViewedFile& file) {
  ViewSettings s;
  s.charset = file.choice.charset;
  s.basic = file.choice.basic;
  return s;
}

bool ViewIsCut(const ViewedFile& file, FileView view) {
  // The hex view ignores the chosen part of the file, so the full size alone decides.
  if (view == FileView::kHex) return file.size > kViewLimit;
  const std::span<const uint8_t> bytes(file.bytes);
  if (file.choice.Cut(bytes)) return true;
  // The shown bytes reach the end of those read, and the file goes on.
  const size_t from = std::min(file.choice.skip, bytes.size());
  // With 1000 bytes read of a 3000-byte file and skip 128, 872 bytes remain: a length of 872 or
  // more runs into the end of the read and counts as cut, a length of 500 does not. Bounding
  // `from` by the size keeps the subtraction from wrapping around.
  return file.size > bytes.size() && file.choice.length >= bytes.size() - from;
}

// The dialect and character set come from `settings`, so the user's choice wins over the one
// offered; the address stays that of the file's choice.
BasicListing ViewBasic(const ViewedFile& file, const ViewSettings& settings) {
  return ListBasic(file.choice.Shown(file.bytes), file.choice.basic_address,
                   settings.basic, settings.charset);
}

HiresPicture ViewPicture(const ViewedFile& file, bool inverted) {
  const HiresPicture p = PictureOfPix(file.choice.Shown(file.bytes));
  return inverted ? Inverted(p) : p;
}

std::vector<std::string> ViewLines(const ViewedFile& file, FileView view,
                                   const ViewSettings& settings) {
  const std::span<const uint8_t> bytes(file.bytes);
  std::vector<std::string> lines;
  switch (view) {
    case FileView::kHex: {
      // Whole rows of 16 bytes, so 40 bytes give 2 lines and the last 8 get none; no row reaches
      // past the end of the buffer.
      const size_t count = std::min<size_t>(bytes.size(), kViewLimit) / 16;
      lines.reserve(count);
      for (size_t i = 0; i < count; ++i) {
        // The address column counts from the load address: with 0x8000, the row for i == 2 starts
        // at 0x8020.
        lines.push_back(DumpLine(bytes.data() + 16 * i,
                                 file.dump_address + static_cast<uint32_t>(16 * i)));
      }
      break;
    }
    case FileView::kZ80:
      lines = Z80ListLines(file.choice.Shown(bytes), file.choice.code_address);
      break;
    case FileView::kText: {
      TextViewOptions options;
      options.width = settings.text_width;
      options.stop_at_eof_mark = file.choice.stop_at_eof_mark;
      options.charset = settings.charset;
      lines = TextViewLines(file.choice.Shown(bytes), options);
      break;
    }
    case FileView::kBasic: {
      const BasicListing listing = ViewBasic(file, settings);
      // One more than the listing has, for the note that may follow.
      lines.reserve(listing.lines.size() + 1);
      for (const BasicLine& line : listing.lines) lines.push_back(BasicLineText(line));
      std::string note = BasicChainNote(listing);
      if (!note.empty()) lines.push_back(std::move(note));
      break;
    }
    case FileView::kPicture:
      lines = PictureTextLines(ViewPicture(file, settings.inverted));
      break;
  }
  // Added last and for every view, so callers that treat the lines alike must expect one that is
  // not part of the file's content.
  if (ViewIsCut(file, view)) {
    const uint64_t shown = view == FileView::kHex
                               ? std::min<uint64_t>(bytes.size(), kViewLimit)
                               : file.choice.Shown(bytes).size();
    lines.push_back(ViewCutLine(shown, file.size));
  }
  return lines;
}

std::vector<std::string> ViewLines(const ViewedFile& file, FileView view,
                                   size_t text_width) {
  ViewSettings settings = OfferedSettings(file);
  settings.text_width = text_width;
  return ViewLines(file, view, settings);
}

// The last line is terminated too, and no lines give an empty text.
std::string PcTextOfLines(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) out += line + kPcLineEnd;
  return out;
}

std::vector<uint8_t> ViewFileBytes(const ViewedFile& file, FileView view,
                                   ViewSettings settings) {
  if (view == FileView::kPicture)
    return PngOfPicture(ViewPicture(file, settings.inverted));
  // `settings` is a copy, so the caller's text width stays as it was; a saved file does not depend
  // on the width in use on the screen.
  settings.text_width = 0;
  std::vector<std::string> lines = ViewLines(file, view, settings);
  if (view == FileView::kHex) {
    for (std::string& line : lines) {
      // The closing line about a cut view is among these lines and must not be converted as a dump
      // row.
      if (IsDumpLine(line)) line = DumpLineForWindow(line);
    }
  }
  const std::string text = PcTextOfLines(lines);
  return {text.begin(), text.end()};
}

std::vector<uint8_t> ViewFileBytes(const ViewedFile& file, ViewFileKind kind) {
  if (kind == ViewFileKind::kPng) return ViewFileBytes(file, FileView::kPicture, {});
  // The overload below would return PNG bytes for a picture, which do not belong in a text file,
  // so the hex dump stands in for it.
  const FileView view =
      file.choice.first == FileView::kPicture ? FileView::kHex : file.choice.first;
  return ViewFileBytes(file, view, OfferedSettings(file));
}

// The title goes back to Windows-1252 for SafePcFileName and then to UTF-8 again; the ending is
// added afterwards and is not altered by it.
std::string ViewFileName(const ViewedFile& file, ViewFileKind kind) {
  return Cp1252ToUtf8(SafePcFileName(Utf8ToCp1252(file.title))) +
         (kind == ViewFileKind::kPng ? ".png" : ".txt");
}

std::optional<std::string> SaveViewFile(const Talk& talk, const std::string& path,
                                        const std::vector<uint8_t>& bytes) {
  // Comes before the question and the write, so a target on the medium itself is never written.
  if (RefusePcTargetIsMedium(talk.confirm, path)) return std::nullopt;
  const bool exists = PcPathExists(path);
  // One question either way; whether the file exists changes only its kind, by which a front end
  // without a user can tell replacing a file from creating one.
  if (talk.Ask(QuestionBox(
          kSaveQuestionCaption, path, Buttons::kYesNo, Icon::kNone, Answer::kYes,
          exists ? Question::kReplacesFile : Question::kConfirmsNewFile)) !=
      Answer::kYes) {
    return std::nullopt;
  }
  int error = 0;
  const WriteResult result = WritePcFile(path, bytes.data(), bytes.size(), &error);
  if (result != WriteResult::kOk) {
    talk.Ask(FailureBox(PcWriteFailureText(path, result, error)));
    return std::nullopt;
  }
  // Returned only after a successful write; a refusal, a No and a failed write all give nullopt.
  return path;
}

}  // namespace sektorix::ops
