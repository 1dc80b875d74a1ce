// The "Image" menu's flows: backups of each kind with their sizes and
// trailers, the save chooser and the overwrite question, round trips, every
// refusal of a restore, unknown images, the verification and failures.
#include "app/window/image_commands.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

#include "app/window/app.h"
#include "core/device/forwarding_device.h"
#include "core/image/lci.h"
#include "tests/support/app/media.h"
#include "tests/support/app/recording_view.h"
#include "tests/support/core/fault_device.h"
#include "tests/support/core/fixtures.h"
#include "tests/support/core/image_fixtures.h"

namespace sektorix::testing {
namespace {

// The area of a backup by its first and last track (0, 0: the whole medium).
ImageTarget TargetOfTracks(uint32_t start, uint32_t /*end*/) {
  // The first track alone identifies the area, since no two areas begin on the same one. The
  // callers pass 2 for the DVHD area, which reaches the default branch, and so would a mistyped
  // start track, without an error.
  switch (start) {
    case 0:
      return ImageTarget::kComplete;
    case 11:
      return ImageTarget::kDriveC;
    case 150:
      return ImageTarget::kDriveD;
    case 300:
      return ImageTarget::kDriveE;
    default:
      return ImageTarget::kDvhd;
  }
}

using Bytes = std::vector<uint8_t>;
// The two layouts put the same track at different sectors. A track has heads times sectors per
// track, so 16 * 32 = 512 sectors here and 16 * 63 = 1008 with k63. Track 2 thus begins at sector
// 1024 or 2016, and track 11 at 5632 or 11088.
constexpr LogicalGeometry k32 = {500, 16, 32};
constexpr LogicalGeometry k63 = {1015, 16, 63};

// Records the status texts as they change and what the save chooser proposed.
class StatusView : public RecordingView {
 public:
  void Update(UiPart part) override {
    RecordingView::Update(part);
    // The app pointer is null while the first App is being constructed, because the view has to
    // exist before the App does. Status changes from that time are not recorded.
    if (part != UiPart::kStatus || app == nullptr) return;
    for (int p : {0, 2, 3}) {
      const std::string& s = app->ui().status[p];
      auto& seen = p == 0 ? status0 : p == 2 ? status2 : status3;
      // A text equal to the one recorded last is dropped, so repeated updates of an unchanged
      // status leave one entry and a test can compare the whole sequence. A text that comes back
      // after a different one is recorded again.
      if (seen.empty() || seen.back() != s) seen.push_back(s);
    }
  }
  std::optional<std::string> ChooseSaveFile(const std::string& title,
                                            const std::vector<FileFilter>& filters,
                                            const std::string& proposed) override {
    // The proposal is recorded before the base class hands out the next scripted file, so there is
    // one entry for each time the chooser opens, cancelled or not.
    proposals.push_back(proposed);
    EXPECT_EQ(filters.size(), 1u);
    EXPECT_EQ(filters[0].description, "AC1/LLC2-Imagedateien (*.LCI)");
    EXPECT_EQ(filters[0].pattern, "*.LCI");
    return RecordingView::ChooseSaveFile(title, filters, proposed);
  }
  bool Saw0(const std::string& s) const {
    return std::find(status0.begin(), status0.end(), s) != status0.end();
  }
  bool Saw2(const std::string& s) const {
    return std::find(status2.begin(), status2.end(), s) != status2.end();
  }
  // Not owned. ImageTest::Start points it at the App it has just built, and has to do so again for
  // each new App.
  App* app = nullptr;
  bool Saw3(const std::string& s) const {
    return std::find(status3.begin(), status3.end(), s) != status3.end();
  }
  // RecordingView::Clear knows nothing of these lists. They keep growing over a Clear between two
  // commands of a test, and ImageTest::Start empties them one by one.
  std::vector<std::string> status0, status2, status3, proposals;
};

// Corrupts one byte of every read that covers `offset`, after `clean` such
// reads passed untouched: a difference between writing and reading back.
class CorruptingDevice : public ForwardingDevice {
 public:
  CorruptingDevice(std::unique_ptr<SectorDevice> inner, uint64_t offset, int clean)
      : ForwardingDevice(std::move(inner)), offset_(offset), clean_(clean) {}
  IoResult Read(uint64_t offset, void* buffer, size_t length) override {
    IoResult r = inner().Read(offset, buffer, length);
    if (r.ok() && offset <= offset_ && offset_ < offset + r.bytes && clean_-- <= 0) {
      static_cast<uint8_t*>(buffer)[offset_ - offset] ^= 0x40;
    }
    return r;
  }

 private:
  uint64_t offset_;
  int clean_;
};

// Tells what is done to the medium before it is done: each read and write
// with its offset, and each flush.
class WatchedDevice : public ForwardingDevice {
 public:
  enum class Event { kRead, kWrite, kFlush };
  using Watch = std::function<void(Event event, uint64_t offset)>;
  WatchedDevice(std::unique_ptr<SectorDevice> inner, Watch watch)
      : ForwardingDevice(std::move(inner)), watch_(std::move(watch)) {}
  IoResult Read(uint64_t offset, void* buffer, size_t length) override {
    watch_(Event::kRead, offset);
    return inner().Read(offset, buffer, length);
  }
  IoResult Write(uint64_t offset, const void* buffer, size_t length) override {
    watch_(Event::kWrite, offset);
    return inner().Write(offset, buffer, length);
  }
  int Flush() override {
    watch_(Event::kFlush, 0);
    return inner().Flush();
  }

 private:
  Watch watch_;
};

// `n` bytes of the file from `offset` (from the end when `offset` < 0).
std::string Range(const std::string& path, long offset, size_t n) {
  std::ifstream f(path, std::ios::binary);
  // A negative offset counts back from the end: -5 with n = 5 reads the last five bytes.
  f.seekg(offset, offset < 0 ? std::ios::end : std::ios::beg);
  std::string s(n, '\0');
  f.read(s.data(), static_cast<std::streamsize>(n));
  // A missing file or one too short for n bytes gives an empty string instead of a partial one, so
  // a comparison with the expected bytes fails.
  return f ? s : "";
}
std::string Tail(const std::string& path, size_t n) {
  return Range(path, -static_cast<long>(n), n);
}

uint64_t SizeOf(const std::string& path) { return std::filesystem::file_size(path); }

// A sparse file of `size` bytes ending in `tail`, holding what a trailer
// there claims (a CP/M directory, a DiskID sector).
std::string SparseImage(const std::string& path, uint64_t size, const std::string& tail) {
  EXPECT_TRUE(WriteLciFixture(path, size, tail));
  return path;
}

// A DVHD image: 2 or 4 MB with a DiskID sector at 3584.
std::string DvhdImage(const std::string& path, uint64_t size, MachineType type,
                      const LogicalGeometry& g) {
  MemoryDevice d(static_cast<size_t>(size));
  // Sector 7 of the image matches the place on a medium, where the DiskID sector lies seven
  // sectors behind the start of the DVHD area: 1024 + 7 = 1031, or 2016 + 7 = 2023.
  WriteDiskId(d, type, 7, g);
  WriteFile(path, d.data());
  return path;
}

// Stands in for a second copy of a medium of half a GB when a test compares before and after. The
// values are comparable within one run of the program, which is all std::hash promises.
size_t Hash(const Bytes& b) {
  return std::hash<std::string_view>{}(
      std::string_view(reinterpret_cast<const char*>(b.data()), b.size()));
}

class ImageTest : public ::testing::Test {
 public:
  // A medium of `size` bytes with a DiskID sector for `g` at 1031 (32
  // sectors per track) or 2023 (63).
  MemoryDevice& MakeMedium(uint64_t size, const LogicalGeometry& g = k32,
                           MachineType type = MachineType::kLlc2) {
    MemoryDevice& d = store_.Add("/m", size);
    WriteDiskId(d, type, g.sectors_per_track == 63 ? 2023 : 1031, g);
    return d;
  }
  // The medium filled with a pattern outside the DVHD directory and DiskID
  // sector, a first directory entry at the start of each CP/M drive and the
  // last 5 bytes of each drive's 16 MB blank (0xE5) as on a formatted drive.
  MemoryDevice& MakePatternedMedium(uint64_t size) {
    MemoryDevice& d = store_.Add("/m", size);
    d.data() = PatternBytes(static_cast<size_t>(size), 7);
    std::memset(d.data().data() + 1024 * 512, 0, 8 * 512);
    WriteDiskId(d, MachineType::kLlc2, 1031, k32);
    for (uint32_t track : {11u, 150u, 300u}) {
      const uint64_t end = (uint64_t{track} * 512 + 32768) * 512;
      if (end > size) continue;
      std::memset(d.data().data() + end - 5, 0xE5, 5);
      WriteCpmSignature(std::span<uint8_t>(d.data()).subspan(end - 16 * kMiB, 512));
    }
    const uint64_t whole = size / kMiB * kMiB;
    std::memset(d.data().data() + whole - 5, 0, 5);
    return d;
  }
  MemoryDevice& medium() { return store_.at("/m"); }
  App& Start(MachineType type = MachineType::kLlc2) {
    app_ = std::make_unique<App>(view_, store_.Opener(), NoDrives);
    view_.app = app_.get();
    app_->SetMachineType(type);
    app_->SetCommandLineMedia({"/m"});
    app_->Start();
    view_.Clear();
    view_.answers.clear();
    view_.chosen_files.clear();
    view_.proposals.clear();
    view_.status0.clear();
    view_.status3.clear();
    view_.status2.clear();
    return *app_;
  }
  // Backup through the save chooser, answering "sichern?" with Yes.
  void Backup(uint32_t start, uint32_t end, const std::string& path) {
    view_.chosen_files.push_back(path);
    view_.answers.push_back(Answer::kYes);
    app_->images().BackupArea(TargetOfTracks(start, end));
  }
  // Restore of `path` onto target `k`, answering the question with `answer`.
  void Restore(int k, const std::string& path, Answer answer = Answer::kYes) {
    view_.chosen_files.push_back(path);
    view_.answers.push_back(answer);
    app_->images().RestoreImage(static_cast<ImageTarget>(k));
  }
  const MessageBox* LastBox(const std::string& caption) {
    for (auto it = view_.boxes.rbegin(); it != view_.boxes.rend(); ++it) {
      if (it->caption == caption) return &*it;
    }
    return nullptr;
  }
  bool Logged(const std::string& line) {
    const auto& log = app_->ui().log;
    return std::find(log.begin(), log.end(), line) != log.end();
  }
  bool LoggedPrefix(const std::string& prefix) {
    for (const auto& line : app_->ui().log) {
      if (line.rfind(prefix, 0) == 0) return true;
    }
    return false;
  }
  std::string dir_ = TempDir();
  MediaStore store_;
  StatusView view_;
  std::unique_ptr<App> app_;
};

// --- Backup -------------------------------------------------------------

TEST_F(ImageTest, CompleteImageOf245MbHasItsSizeHeaderAndTrailer) {
  MemoryDevice& m = MakeMedium(245 * kMiB + 4096, {984, 16, 32});
  m.data()[0] = 0x42;
  App& app = Start();
  ASSERT_EQ(app.capacity_mb(), 245u);
  const uint32_t before = app.current_sector();
  const std::string path = dir_ + "/full";
  Backup(0, 0, path);

  const std::string file = path + ".LCI";
  EXPECT_EQ(SizeOf(file), 256901376u);
  EXPECT_EQ(Range(file, 0, 257), std::string(256, '\0') + "\x42");
  EXPECT_EQ(Tail(file, 5), "RWT K");

  ASSERT_EQ(view_.boxes.size(), 2u);
  EXPECT_EQ(view_.boxes[0].caption, "Frage");
  EXPECT_EQ(view_.boxes[0].text,
            "Komplettkopie unter:\r\n\r\n" + file + "\r\n\r\nsichern?");
  EXPECT_EQ(view_.boxes[0].default_answer, Answer::kNo);
  EXPECT_EQ(view_.boxes[0].question, Question::kConfirmsNewFile);
  EXPECT_EQ(view_.boxes[1].caption, file);
  EXPECT_EQ(view_.boxes[1].text, "Sicherung erfolgreich beendet");
  EXPECT_EQ(view_.chooser_titles[0],
            "Datei für die Ablage des Image wählen, Endung 'LCI' wird ggf. ergänzt.");

  EXPECT_EQ(view_.status0, (std::vector<std::string>{"Erzeuge Komplettkopie...",
                                                     "Prüfe Imagedatei...", "Bereit"}));
  EXPECT_TRUE(view_.Saw2("noch 245 MB zu schreiben"));
  EXPECT_TRUE(view_.Saw2("noch 0 MB zu schreiben"));
  // The check shows what the copy has not read back behind it.
  EXPECT_TRUE(view_.Saw2("noch 0 MB zu prüfen"));
  EXPECT_GE(view_.repaints, 245 + 1);  // after every megabyte copied or checked
  EXPECT_FALSE(app.ui().progress.visible);
  // The first DVHD directory sector is shown; CurrentSector is as before.
  EXPECT_EQ(app.ui().status[2], "akt. Sektor=1024");
  EXPECT_EQ(app.current_sector(), before);
  EXPECT_EQ(app_->images().outcome(), ImageCommands::Outcome::kDone);
}

TEST_F(ImageTest, AreaImagesHaveTheirLengthsAndTrailers) {
  struct Case {
    LogicalGeometry g;
    uint64_t reported;  // medium length reported (the data is 24 MB)
    uint32_t start, end;
    uint64_t size;
    std::string tail;  // "" for no trailer
    std::string sectors;
  };
  // The sector range in the status text comes from the tracks, the file size does not. Tracks 2 to
  // 9 give 2 * 512 = 1024 to 10 * 512 = 5120, exactly 2 MiB. With 1008 sectors per track, 11 to 74
  // give 11088 to 75 * 1008 = 75600, or 64512 sectors, while the image still takes 16 MiB, which
  // is 32768 sectors.
  const Case cases[] = {
      {k32, 24 * kMiB, 2, 9, 2 * kMiB, "", "Sichern 1024-5120"},
      {k63, 24 * kMiB, 2, 9, 4 * kMiB, "", "Sichern 2016-10080"},
      {k63, 450 * kMiB, 11, 74, 16 * kMiB, "RWT?C", "Sichern 11088-75600"},
      {k32, 24 * kMiB, 11, 74, 16 * kMiB, "RWT C", "Sichern 5632-38400"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sectors);
    MemoryDevice& m = MakeMedium(24 * kMiB, c.g);
    // The device claims this length but holds 24 MiB, so a large medium costs no memory. The case
    // works because the area copied ends within the real data: 11088 * 512 + 16 MiB = 22454272
    // bytes.
    m.set_reported_length(c.reported);
    Start();
    // Sectors per track and start track together make the name unique, so no case meets the file
    // of another and gets the overwrite question.
    const std::string path = dir_ + "/area" + std::to_string(c.g.sectors_per_track) +
                             "_" + std::to_string(c.start) + ".lci";
    Backup(c.start, c.end, path);
    ASSERT_EQ(app_->images().outcome(), ImageCommands::Outcome::kDone);
    EXPECT_EQ(SizeOf(path), c.size);  // ".lci" kept
    EXPECT_TRUE(view_.Saw2(c.sectors));
    EXPECT_TRUE(view_.Saw0("Schreibe Imagedatei..."));
    // A DVHD image has no trailer. What marks it is the DiskID sector, copied from the medium to
    // byte 3584 of the file.
    if (c.tail.empty()) {
      const uint32_t id = c.g.sectors_per_track == 63 ? 2023 : 1031;
      EXPECT_EQ(
          Range(path, 3584, 512),
          std::string(reinterpret_cast<const char*>(m.data().data()) + id * 512, 512));
      EXPECT_NE(Tail(path, 3), "RWT");
    } else {
      EXPECT_EQ(Tail(path, 5), c.tail);
    }
  }
}

TEST_F(ImageTest, SaveChooserNamesAndTheOverwriteQuestion) {
  MakeMedium(24 * kMiB);
  Start();
  const std::string save = dir_ + "/SAVE";
  WriteFile(save + ".LCI", std::string("old"));
  WriteFile(dir_ + "/other.LCI", std::string("old"));

  // No returns to the chooser, which proposes the name chosen before;
  // Cancel to the second overwrite question ends the command.
  view_.chosen_files = {save, dir_ + "/other"};
  // The No belongs to SAVE.LCI and sends the command back to the chooser; the Cancel belongs to
  // other.LCI.
  view_.answers = {Answer::kNo, Answer::kCancel};
  app_->images().BackupArea(ImageTarget::kDriveC);
  ASSERT_EQ(view_.boxes.size(), 2u);
  EXPECT_EQ(view_.boxes[0].caption, "Fehler");
  EXPECT_EQ(view_.boxes[0].text, "Datei schon vorhanden, überschreiben?\r\n\r\n" + save +
                                     ".LCI\r\n\r'NEIN' ermöglicht neue Auswahl.");
  EXPECT_EQ(view_.boxes[0].buttons, Buttons::kYesNoCancel);
  EXPECT_EQ(view_.boxes[0].icon, Icon::kStop);
  EXPECT_EQ(view_.boxes[0].default_answer, Answer::kYes);
  EXPECT_EQ(view_.boxes[0].question, Question::kReplacesFile);
  ASSERT_EQ(view_.proposals.size(), 2u);
  // The proposal is the name as it was chosen, without the ".LCI" added for the file.
  EXPECT_EQ(view_.proposals[1], save);
  // Both files still hold the three bytes of "old", so neither was opened for writing before the
  // question was settled.
  EXPECT_EQ(ReadFile(save + ".LCI").size(), 3u);
  EXPECT_EQ(ReadFile(dir_ + "/other.LCI").size(), 3u);

  // Yes replaces the file without another question than "sichern?".
  view_.Clear();
  view_.chosen_files = {save};
  // The first Yes lets the file be replaced, the second answers "sichern?".
  view_.answers = {Answer::kYes, Answer::kYes};
  app_->images().BackupArea(ImageTarget::kDriveC);
  EXPECT_EQ(SizeOf(save + ".LCI"), 16 * kMiB);
  // The shared name survives: the chooser proposes what was chosen last.
  EXPECT_EQ(view_.proposals.back(), dir_ + "/other");

  // 'SAVELCI' stays as it is; No to "sichern?" writes nothing.
  view_.Clear();
  view_.chosen_files = {dir_ + "/SAVELCI"};
  view_.answers = {Answer::kNo};
  app_->images().BackupArea(ImageTarget::kDriveC);
  EXPECT_EQ(LastBox("Frage")->text, "CPM-Bereich LW C: (ab Spur 11) unter:\r\n\r\n" +
                                        dir_ + "/SAVELCI\r\n\r\nsichern?");
  EXPECT_FALSE(std::filesystem::exists(dir_ + "/SAVELCI"));
  EXPECT_EQ(app_->images().outcome(), ImageCommands::Outcome::kDeclined);

  // Cancelling the chooser ends the command.
  view_.Clear();
  // No file is queued for the chooser here, which counts as cancelling it.
  app_->images().BackupArea(ImageTarget::kDriveC);
  EXPECT_TRUE(view_.boxes.empty());
}

// --- Round trips ----------------------------------------------------------

TEST_F(ImageTest, RoundTripsRestoreTheAreaAndNothingElse) {
  struct Case {
    uint32_t start, end;
    int target;
    uint64_t first, bytes;  // the area on the medium
  };
  // The medium has to reach past the drive at track 300, which ends at (153600 + 32768) * 512 =
  // 95420416. The 300000 bytes beyond 92 MiB give the complete copy a byte behind its area that
  // the test can change.
  const uint64_t size = 92 * kMiB + 300000;
  const Case cases[] = {
      {2, 9, 0, 1024 * 512, 2 * kMiB},
      {11, 74, 2, 5632 * 512, 16 * kMiB},
      {150, 213, 3, 76800 * 512, 16 * kMiB},
      {300, 427, 4, 153600 * 512, 16 * kMiB},
      {0, 0, 1, 0, 92 * kMiB},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    MemoryDevice& m = MakePatternedMedium(size);
    const Bytes original = m.data();
    Start();
    const std::string path = dir_ + "/trip" + std::to_string(c.target);
    Backup(c.start, c.end, path);
    ASSERT_EQ(app_->images().outcome(), ImageCommands::Outcome::kDone);
    EXPECT_FALSE(LoggedPrefix("Achtung"));

    // The area changed, and one byte on either side of it.
    std::memset(m.data().data() + c.first + 4096, 0x11, c.bytes - 8192);
    // The fill above spares the first and last 4096 bytes of the area but reaches into each of its
    // MBs. The last five bytes thus still have their original value, and a restore that wrote the
    // trailer onto the medium would fail the comparison.
    Bytes expected = original;
    // The complete copy begins at byte 0 and has no byte in front of it.
    if (c.first > 0) {
      m.data()[c.first - 1] ^= 1;
      expected[c.first - 1] ^= 1;
    }
    // The neighbour is changed on the medium and in `expected` alike. A restore that ran one byte
    // too far would bring the old value back and be noticed.
    m.data()[c.first + c.bytes] ^= 1;
    expected[c.first + c.bytes] ^= 1;

    view_.Clear();
    Restore(c.target, path + ".LCI");
    EXPECT_EQ(app_->images().outcome(), ImageCommands::Outcome::kDone);
    EXPECT_TRUE(m.data() == expected);
    ASSERT_FALSE(view_.boxes.empty());
    EXPECT_EQ(view_.boxes[0].caption, "Anfrage");
    EXPECT_NE(view_.boxes[0].text.find("Image auf Medium zurückschreiben?"),
              std::string::npos);
    // A successful restore shows just the question; unlike a backup it ends without a success box.
    EXPECT_EQ(view_.boxes.size(), 1u);  // no failure box
    const bool complete = c.target == 1;
    EXPECT_TRUE(view_.Saw0(complete ? "Rückschreiben Komplett-Image..."
                                    : "Rückschreiben Image..."));
    EXPECT_TRUE(view_.Saw0("Prüfe Medium..."));
    EXPECT_EQ(view_.status0.back(), "Bereit");
    // For drive C: this is "Schreiben 5632-38400", the end being (74 + 1) * 512. For E: the end is
    // 428 * 512 = 219136, which is the end of its tracks and lies behind the 16 MiB written.
    EXPECT_TRUE(view_.Saw2(complete ? "noch 92 MB zu schreiben"
                                    : "Schreiben " + std::to_string(c.first / 512) + "-" +
                                          std::to_string((c.end + 1) * 512)));
    EXPECT_TRUE(view_.Saw2("noch 0 MB zu schreiben"));
    // Re-read afterwards: the log holds the new opening sequence.
    EXPECT_TRUE(Logged("Laufwerk erkannt"));
    EXPECT_EQ(app_->current_sector(), 1031u);
    EXPECT_TRUE(app_->recognized());
    if (complete) continue;
    // Every MB of the area differed: all written, counted in the status bar's
    // hint part and in the log's last line. The same image once more writes
    // nothing and leaves the medium as it is.
    const std::string mb = std::to_string(c.bytes / kMiB);
    EXPECT_TRUE(view_.Saw3("1 MB geschrieben / 0 MB übersprungen"));
    EXPECT_TRUE(view_.Saw3(mb + " MB geschrieben / 0 MB übersprungen"));
    EXPECT_EQ(app_->ui().log.back(), mb + " MB geschrieben, 0 MB unverändert");
    view_.Clear();
    Restore(c.target, path + ".LCI");
    EXPECT_EQ(app_->images().outcome(), ImageCommands::Outcome::kDone);
    EXPECT_TRUE(m.data() == expected);
    EXPECT_TRUE(view_.Saw3("0 MB geschrieben / " + mb + " MB übersprungen"));
    EXPECT_EQ(app_->ui().log.back(), "0 MB geschrieben, " + mb + " MB unverändert");
  }
}

TEST_F(ImageTest, ListsShowTheWaitLineDuringTheRestore) {
  MakePatternedMedium(24 * kMiB);
  Start();
  Backup(11, 74, dir_ + "/c");
  std::vector<std::string> seen;
  view_.Clear();
  // The lines while the copy runs: looked at from the progress listener.
  app_->images().set_progress_listener([&](ImageCommands::Phase, uint32_t, uint32_t) {
    // Just the first progress call is kept, as that is the moment when the copy has begun and the
    // lists must already show the wait line.
    if (seen.empty()) {
      seen = app_->ui().page(Page::kDvhd).lines;
      seen.push_back(app_->ui().page(Page::kCpm).lines.at(0));
    }
  });
  Restore(2, dir_ + "/c.LCI");
  EXPECT_EQ(seen,
            (std::vector<std::string>{"Bitte warten, Inhalt wird neu geschrieben...",
                                      "Bitte warten, Inhalt wird neu geschrieben..."}));
}

TEST_F(ImageTest, CompleteBackupOfA512MbModuleGoesBackOntoIt) {
  // 512483328 bytes are 488 full MiB and 778240 bytes more, which gives the capacity of 488 MB
  // expected below.
  MemoryDevice& m = store_.Add("/m", 512483328);
  InitializeStandard(m, MachineType::kLlc2);
  // The step is smaller than a MiB, so every full MiB gets at least one changed byte, and its
  // position moves from one to the next. An MB that was left out or put in the wrong place changes
  // the hash.
  for (uint64_t at = 0; at < m.data().size(); at += 1000003) m.data()[at] ^= 0x5A;
  std::memset(m.data().data() + 488 * kMiB - 5, 0, 5);
  // Written after the scattered changes so that none of them can damage the DiskID sector.
  WriteDiskId(m, MachineType::kLlc2, 2023, k63);
  const size_t before = Hash(m.data());
  Start();
  ASSERT_EQ(app_->capacity_mb(), 488u);
  const std::string path = dir_ + "/module.LCI";
  Backup(0, 0, path);
  ASSERT_EQ(app_->images().outcome(), ImageCommands::Outcome::kDone);
  EXPECT_EQ(SizeOf(path), 488 * kMiB + 256);
  EXPECT_EQ(Tail(path, 5), "RWT?K");

  // Spoils 50 MB in the middle, so that the restore has something to write and the final hash
  // proves that it did.
  std::memset(m.data().data() + 100 * kMiB, 0x11, 50 * kMiB);
  view_.Clear();
  Restore(1, path);
  EXPECT_EQ(app_->images().outcome(), ImageCommands::Outcome::kDone);
  EXPECT_NE(view_.boxes.at(0).text.find("Komplett-Image\r\nAktuelles Ziel-Laufwerk:\t"
                                        "Medium 512 MB; Komplett-Image"),
            std::string::npos);
  EXPECT_EQ(Hash(m.data()), before);
  std::filesystem::remove(path);
}

TEST_F(ImageTest, TrailerOverDataIsToldInTheLog) {
  MemoryDevice& m = MakePatternedMedium(24 * kMiB);
  // The area ends at sector 5632 + 32768 = 38400, so the last five bytes lie in sector 38399, the
  // one the warning names.
  const uint64_t end_c = (11ull * 512 + 32768) * 512;
  std::memcpy(m.data().data() + end_c - 5, "DATA!", 5);
  Start();
  Backup(11, 74, dir_ + "/over");
  // The overlap is a warning and no failure: the backup still finishes and shows its success box.
  EXPECT_EQ(app_->images().outcome(), ImageCommands::Outcome::kDone);
  EXPECT_TRUE(
      LoggedPrefix("Achtung: Die letzten 5 Bytes von Sektor 38399 enthielten Daten"));
  EXPECT_EQ(LastBox(dir_ + "/over.LCI")->text, "Sicherung erfolgreich beendet");
}

// --- Refusals and unknown images --------------------------------------------

TEST_F(ImageTest, RefusalsWriteNothing) {
  const std::string d = dir_ + "/";
  SparseImage(d + "d.LCI", 16 * kMiB, "RWT D");
  SparseImage(d + "c.LCI", 16 * kMiB, "RWT C");
  SparseImage(d + "k501.LCI", 501 * kMiB + 256, "RWT?K");
  // This image differs from the medium in machine type and in sectors per track. The box has to
  // name the machine type.
  DvhdImage(d + "ac1.LCI", 4 * kMiB, MachineType::kAc1, k63);
  DvhdImage(d + "dvhd63.LCI", 4 * kMiB, MachineType::kLlc2, k63);
  DvhdImage(d + "dvhd32.LCI", 2 * kMiB, MachineType::kLlc2, k32);
  struct Case {
    std::string file;
    int target;
    uint64_t reported;
    std::vector<std::string> texts;
    // False for the AC1 image alone, whose refusal shows the box without the log line.
    bool logs_does_not_fit;
  };
  const Case cases[] = {
      {"d.LCI",
       2,
       24 * kMiB,
       {"16MB-CP/M-Laufwerk D:",
        "Laufwerk C: kann nur mit einem C:-Image beschrieben werden."},
       true},
      {"c.LCI",
       3,
       24 * kMiB,
       {"Ein C:-Image kann nicht auf D: oder E: geschrieben."},
       true},
      {"c.LCI",
       0,
       24 * kMiB,
       {"Ein CP/M-Image kann nicht in den DVHD-Bereich geschrieben werden."},
       true},
      {"dvhd32.LCI",
       2,
       24 * kMiB,
       {"Ein DVHD-Image kann nicht in den CPM-Bereich geschrieben werden."
        "Laufwerk C: kann nur mit einem C:-Image beschrieben werden."},
       true},
      {"ac1.LCI",
       0,
       24 * kMiB,
       {"Ausgewähltes Image: \tunbekannt\r\n",
        "\r\n\r\nPasst nicht: AC1-Image und LLC2-Medium oder umgekehrt."},
       false},
      {"dvhd63.LCI",
       0,
       245 * kMiB,
       {"4MB-DVHD-Laufwerk", "Medium und Image haben unterschiedliche Anzahl Sect/Spur."},
       true},
      {"dvhd32.LCI", 1, 24 * kMiB, {"Das Image ist keine Komplettkopie."}, true},
      {"k501.LCI",
       1,
       245 * kMiB,
       {"Medium 256 MB; Komplett-Image",
        "Die Größe des Komplettimages passt nicht zur Mediengröße."},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file + " -> " + std::to_string(c.target));
    // The medium is always LLC2 with 32 sectors per track; the cases vary the image, the target
    // and the reported length.
    MemoryDevice& m = MakePatternedMedium(24 * kMiB);
    m.set_reported_length(c.reported);
    const Bytes original = m.data();
    Start();
    Restore(c.target, d + c.file);
    ASSERT_EQ(view_.boxes.size(), 1u);
    const MessageBox& box = view_.boxes[0];
    EXPECT_EQ(box.caption, "Fehler");
    EXPECT_EQ(box.icon, Icon::kStop);
    EXPECT_EQ(box.text.rfind(d + c.file + "\r\n\r\nAusgewähltes Image: \t", 0), 0u);
    for (const std::string& t : c.texts)
      EXPECT_NE(box.text.find(t), std::string::npos) << t;
    EXPECT_TRUE(box.text.ends_with("\r\nRückschreiben nicht möglich"));
    EXPECT_EQ(Logged("Image passt nicht"), c.logs_does_not_fit);
    EXPECT_TRUE(m.data() == original);
    EXPECT_EQ(app_->images().outcome(), ImageCommands::Outcome::kRefused);
  }
}

TEST_F(ImageTest, DrivesOfOtherLettersAndTheQuestion) {
  SparseImage(dir_ + "/d.LCI", 16 * kMiB, "RWT D");
  MemoryDevice& m = MakePatternedMedium(24 * kMiB);
  // Drive E: begins at 153600 * 512 = 75 MiB, beyond the 24 MiB the device really holds. That does
  // no harm because the answer is No and nothing is copied.
  m.set_reported_length(200 * kMiB);
  const Bytes original = m.data();
  Start();
  Restore(4, dir_ + "/d.LCI", Answer::kNo);
  ASSERT_EQ(view_.boxes.size(), 1u);
  EXPECT_EQ(view_.boxes[0].caption, "Anfrage");
  EXPECT_EQ(view_.boxes[0].text,
            dir_ +
                "/d.LCI\r\n\r\nAusgewähltes Image: \t16MB-CP/M-Laufwerk D:\r\n"
                "Aktuelles Ziel-Laufwerk:\tMedium 128 MB;  Laufwerk E:\r\n\r\n"
                "Image auf Medium zurückschreiben?");
  EXPECT_EQ(view_.boxes[0].buttons, Buttons::kYesNo);
  EXPECT_EQ(view_.boxes[0].icon, Icon::kQuestion);
  EXPECT_EQ(view_.boxes[0].default_answer, Answer::kNo);
  EXPECT_EQ(view_.boxes[0].question, Question::kGuardsMedium);
  EXPECT_EQ(view_.chooser_titles, std::vector<std::string>{"Imagedatei auswählen:"});
  EXPECT_EQ(app_->images().outcome(), ImageCommands::Outcome::kDeclined);
  EXPECT_TRUE(m.data() == original);
  EXPECT_TRUE(Logged("Laufwerk erkannt"));  // declining a fitting image re-reads
}

TEST_F(ImageTest, CompleteImageLargerThanTheMediumIsRefusedAtTheWriteStep) {
  SparseImage(dir_ + "/k250.LCI", 250 * kMiB + 256, "RWT K");
  MemoryDevice& m = MakePatternedMedium(24 * kMiB);
  m.set_reported_length(245 * kMiB);
  const Bytes original = m.data();
  Start();
  Restore(1, dir_ + "/k250.LCI");
  // The size does not stop this image before the question. It is asked about and answered with
  // Yes, and the refusal follows when writing would begin, with the text of the question repeated
  // in the second box.
  ASSERT_EQ(view_.boxes.size(), 2u);
  EXPECT_EQ(view_.boxes[0].caption, "Anfrage");
  EXPECT_EQ(view_.boxes[1].caption, "Fehler");
  EXPECT_EQ(view_.boxes[1].text, view_.boxes[0].text + "\r\nRückschreiben nicht möglich");
  EXPECT_TRUE(Logged("Image passt nicht"));
  EXPECT_TRUE(view_.Saw0("Rückschreiben Komplett-Image..."));
  EXPECT_EQ(app_->ui().status[0], "Bereit");
  // Unlike a finished or declined restore, this refusal does not read the medium again, so the
  // wait line stays in the list.
  EXPECT_EQ(app_->ui().page(Page::kDvhd).lines,
            std::vector<std::string>{"Bitte warten, Inhalt wird neu geschrieben..."});
  EXPECT_TRUE(m.data() == original);
  EXPECT_EQ(app_->images().outcome(), ImageCommands::Outcome::kRefused);
}

TEST_F(ImageTest, UnknownImagesMayBeTriedAnyway) {
  Bytes three = PatternBytes(3 * kMiB, 9);
  WriteFile(dir_ + "/three.LCI", three);
  // Ten MiB of zeros ending in five characters that are no known trailer; the other file has a
  // size that belongs to no kind of image.
  SparseImage(dir_ + "/ten.LCI", 10 * kMiB, "XXXXX");
  for (Answer answer : {Answer::kNo, Answer::kYes}) {
    for (const std::string name : {"three.LCI", "ten.LCI"}) {
      SCOPED_TRACE(name);
      MemoryDevice& m = MakePatternedMedium(24 * kMiB);
      const Bytes original = m.data();
      Start();
      Restore(0, dir_ + "/" + name, answer);
      ASSERT_GE(view_.boxes.size(), 1u);
      EXPECT_EQ(view_.boxes[0].caption, "Anfrage");
      EXPECT_NE(view_.boxes[0].text.find("\tunbekannt\r\n"), std::string::npos);
      EXPECT_TRUE(view_.boxes[0].text.ends_with(
          "Kein von diesem Tool erzeugtes Image.\r\nRückschreiben trotzdem versuchen?"));
      const auto& log = app_->ui().log;
      ASSERT_GE(log.size(), 2u);
      EXPECT_EQ(log[log.size() - 2], "Kein korrektes Image");
      EXPECT_EQ(log.back(), "Programm neu starten!");
      if (answer == Answer::kNo) {
        EXPECT_TRUE(m.data() == original);
      } else {
        // The DVHD area's 2 MB come from the file.
        const Bytes expect = name == "three.LCI"
                                 ? Bytes(three.begin(), three.begin() + 2 * kMiB)
                                 : Bytes(2 * kMiB, 0);
        // An unknown image is copied from its first byte, with no header skipped. In ten.LCI the X
        // characters lie at the very end, far behind the 2 MiB taken, so zeros are expected.
        EXPECT_EQ(0, std::memcmp(m.data().data() + 1024 * 512, expect.data(), 2 * kMiB));
        EXPECT_EQ(app_->images().outcome(), ImageCommands::Outcome::kDone);
      }
    }
  }
}

// The length found when the image was recognized is what a restore writes.
// The image file shrinks or grows at each moment of the restore, with and
// without the comparison and the check: a file that shrank stops the
// restore before the pass it can no longer give (nothing is written from
// there on, no fill byte where the file was cut), one that grew changes
// nothing, and once every pass is written the file no longer matters.
TEST_F(ImageTest, AnImageThatChangesDuringTheRestoreNeverWritesWhatItDidNotHold) {
  const uint64_t c = 5632ull * 512;  // drive C:, 16 MB
  MemoryDevice& source = MakePatternedMedium(24 * kMiB);
  const Bytes original = source.data();
  Start();
  const std::string image = dir_ + "/c.LCI";
  Backup(11, 74, dir_ + "/c");
  ASSERT_EQ(app_->images().outcome(), ImageCommands::Outcome::kDone);
  const Bytes lci = ReadFile(image);
  // The medium differs from the image in the odd megabytes of C:.
  Bytes start = original;
  for (uint64_t mb = 1; mb < 16; mb += 2) start[c + mb * kMiB + 99] ^= 0x5A;

  enum Moment {
    kBeforeCompare,
    kDuringCompare,
    kBeforeAWrite,
    kDuringWrite,
    kDuringCheck
  };
  const char* kMoments[] = {"before the comparison", "during the comparison",
                            "between a comparison and its write", "during the writes",
                            "during the check"};
  const uint64_t cut = 5 * kMiB + 700;  // inside the 6th megabyte
  for (int moment = kBeforeCompare; moment <= kDuringCheck; ++moment) {
    for (bool shrinks : {true, false}) {
      for (bool write_all : {false, true}) {
        for (bool verify : {true, false}) {
          SCOPED_TRACE(
              std::string(kMoments[moment]) + (shrinks ? ", shrinks" : ", grows") +
              (write_all ? ", --write-all" : "") + (verify ? "" : ", --no-verify"));
          WriteFile(image, lci);
          store_.Add("/m", start.size()).data() = start;
          bool armed = false;  // from the restore's start on
          bool changed = false;
          const auto change = [&] {
            if (!armed || changed) return;
            changed = true;
            if (shrinks) {
              std::filesystem::resize_file(FsPath(image), cut);
            } else {
              std::ofstream(FsPath(image), std::ios::binary | std::ios::app)
                  << std::string(3 * kMiB, '\x77');
            }
          };
          int flushes = 0;
          store_.wrap =
              [&](std::unique_ptr<SectorDevice> d) -> std::unique_ptr<SectorDevice> {
            return std::make_unique<WatchedDevice>(
                std::move(d), [&](WatchedDevice::Event event, uint64_t offset) {
                  using E = WatchedDevice::Event;
                  if (event == E::kFlush && ++flushes == 1 && moment == kDuringCheck) {
                    change();  // every pass written, the check to come
                  }
                  if (event == E::kFlush || offset < c || offset >= c + 16 * kMiB) return;
                  const uint64_t mb = (offset - c) / kMiB;
                  const bool write = event == E::kWrite;
                  if ((moment == kBeforeCompare) ||
                      (moment == kDuringCompare && mb == 2 && write == write_all) ||
                      (moment == kBeforeAWrite && mb == 3 && write) ||
                      (moment == kDuringWrite && mb == 4)) {
                    change();
                  }
                });
          };
          Start();
          store_.wrap = nullptr;
          app_->images().set_verify(verify);
          view_.Clear();
          view_.chosen_files.push_back(image);
          view_.answers.push_back(Answer::kYes);
          ops::RestoreOutcome done;
          armed = true;
          {
            // The menu's flow, with --write-all as the command line gives it.
            std::string file_name;
            done = ops::RestoreImage(
                app_->session(), app_->talk(), app_->ReopenHere(), ImageTarget::kDriveC,
                file_name, [&](const std::string&) { return std::optional(image); },
                verify, {}, write_all);
          }
          EXPECT_TRUE(changed);
          const Bytes& now = medium().data();
          if (shrinks && moment != kDuringCheck) {
            EXPECT_EQ(done.outcome, ops::ImageOutcome::kFailed);
            const std::string why =
                "Rückschreiben abgebrochen: Die Imagedatei ist kürzer geworden, seit sie "
                "erkannt wurde nach 5 von 16 MB";
            ASSERT_NE(LastBox("Fehler"), nullptr);
            EXPECT_EQ(LastBox("Fehler")->text, why);
            // The first five megabytes came from the image, the rest is as
            // it was: nothing from the 6th megabyte on was written.
            EXPECT_TRUE(
                std::equal(now.begin(), now.begin() + c + 5 * kMiB, original.begin()));
            EXPECT_TRUE(std::equal(now.begin() + c + 5 * kMiB, now.end(),
                                   start.begin() + c + 5 * kMiB));
            ASSERT_TRUE(done.counts);
            EXPECT_EQ(done.counts->mb_done, 5u);
          } else {
            EXPECT_EQ(done.outcome, ops::ImageOutcome::kDone);
            EXPECT_EQ(LastBox("Fehler"), nullptr);
            EXPECT_TRUE(now == original);
            ASSERT_TRUE(done.counts);
            EXPECT_EQ(done.counts->mb_written, write_all ? 16u : 8u);
          }
        }
      }
    }
  }
}

TEST_F(ImageTest, RestoreRefusesReadOnlyMediaAndCancelChangesNothing) {
  MemoryDevice& m = MakeMedium(24 * kMiB);
  Start();
  const auto status = app_->ui().status;
  app_->images().RestoreImage(ImageTarget::kDriveC);  // the chooser is cancelled
  EXPECT_TRUE(view_.boxes.empty());
  EXPECT_EQ(app_->ui().status, status);

  m.set_read_only(true);
  Start();
  Restore(2, dir_ + "/none.LCI");
  ASSERT_EQ(view_.boxes.size(), 1u);
  EXPECT_EQ(view_.boxes[0].caption, "Fehler");
  // The refusal comes before the chooser opens, so the file and the answer queued by Restore stay
  // unused until the next Start clears them.
  EXPECT_TRUE(view_.chooser_titles.empty());

  m.set_read_only(false);
  Start();
  Restore(2, dir_ + "/none.LCI");
  EXPECT_TRUE(view_.boxes.empty());
  // A file that cannot be opened is reported in the log alone, without a box.
  EXPECT_EQ(app_->ui().log.back(), "kann Imagedatei nicht öffnen");
  EXPECT_EQ(app_->images().outcome(), ImageCommands::Outcome::kCannotOpen);
}

// --- Verification and failures ----------------------------------------------

TEST_F(ImageTest, VerificationCatchesADifferenceAfterTheRestore) {
  MakePatternedMedium(24 * kMiB);
  Start();
  const std::string path = dir_ + "/v";
  Backup(11, 74, path);
  ASSERT_EQ(app_->images().outcome(), ImageCommands::Outcome::kDone);

  // Reads of one byte in the drive's 3rd MB come back changed from now on.
  const uint64_t bad = 5632ull * 512 + 2 * kMiB + 1000;
  store_.wrap = [&](std::unique_ptr<SectorDevice> d) -> std::unique_ptr<SectorDevice> {
    // With no clean reads the byte differs in the comparison before the write too. The MB is
    // therefore written, and reading it back for verification still finds the difference.
    return std::make_unique<CorruptingDevice>(std::move(d), bad, 0);
  };
  Start();
  view_.Clear();
  Restore(2, path + ".LCI");
  EXPECT_EQ(app_->images().outcome(), ImageCommands::Outcome::kFailed);
  const std::string line =
      "Prüfung fehlgeschlagen: Medium weicht vom Image ab, erster abweichender Sektor " +
      std::to_string(bad / 512);
  // The sector is counted from the start of the medium, not of the drive: 5632 + 2 * 2048 + 1 =
  // 9729, as byte 1000 of the MB lies in its second sector.
  EXPECT_EQ(app_->ui().log.back(), line);
  ASSERT_NE(LastBox("Fehler"), nullptr);
  EXPECT_EQ(LastBox("Fehler")->text, line);

  // Without verification the same restore reports nothing.
  Start();
  view_.Clear();
  // Has to come after Start, since the setting belongs to the App that Start replaces.
  app_->images().set_verify(false);
  Restore(2, path + ".LCI");
  EXPECT_EQ(app_->images().outcome(), ImageCommands::Outcome::kDone);
  EXPECT_FALSE(view_.Saw0("Prüfe Medium..."));
  EXPECT_EQ(LastBox("Fehler"), nullptr);
}

// The backup's check reads its file back, not the medium: a file that does
// not hold what was copied is caught and never put under its name.
TEST_F(ImageTest, VerificationCatchesADifferenceAfterTheBackup) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows lets no other writer at the file while it is written";
#endif
  MakePatternedMedium(24 * kMiB);
  Start();
  const std::string path = dir_ + "/vb";
  const uint64_t bad = 15 * kMiB + 3;  // of the file: its last MB
  // When the copy is done, one byte of the file (not yet under its name)
  // changes on the disk.
  app_->images().set_progress_listener(
      [&](ImageCommands::Phase phase, uint32_t done, uint32_t total) {
        if (phase != ImageCommands::Phase::kBackup || done != total) return;
        for (const auto& entry : std::filesystem::directory_iterator(FsPath(dir_))) {
          const std::string name = Utf8Path(entry.path());
          if (name.find("/.vb.LCI.") == std::string::npos) continue;
          Bytes byte = ReadFileAt(name, bad, 1);
          byte[0] ^= 0x40;
          WriteFileAt(name, bad, byte);
        }
      });
  Backup(11, 74, path);
  EXPECT_EQ(app_->images().outcome(), ImageCommands::Outcome::kFailed);
  EXPECT_TRUE(
      Logged("Prüfung fehlgeschlagen: Imagedatei weicht vom Medium ab, erster "
             "abweichender Sektor " +
             std::to_string(5632 + bad / 512)));
  EXPECT_NE(LastBox("Fehler"), nullptr);
  EXPECT_EQ(LastBox(path + ".LCI"), nullptr);  // no success box
  EXPECT_FALSE(std::filesystem::exists(path + ".LCI"));
  EXPECT_TRUE(view_.Saw0("Prüfe Imagedatei..."));
}

// The full check reads the medium a second time: a medium that reads back
// otherwise than it was copied is caught too.
TEST_F(ImageTest, TheFullCheckReadsTheMediumAgain) {
  MakePatternedMedium(24 * kMiB);
  const uint64_t bad = 5632ull * 512 + 7 * kMiB + 3;
  // The backup reads the byte cleanly, the verification's read differs.
  store_.wrap = [&](std::unique_ptr<SectorDevice> d) -> std::unique_ptr<SectorDevice> {
    return std::make_unique<CorruptingDevice>(std::move(d), bad, 1);
  };
  Start();
  view_.answers = {Answer::kYes};
  std::string file_name;
  const ops::BackupOutcome done = ops::BackupImage(
      app_->session(), app_->talk(), ImageTarget::kDriveC, file_name,
      [&](const std::string&) { return std::optional<std::string>(dir_ + "/full"); },
      ops::BackupCheck::kFull, {});
  EXPECT_EQ(done.outcome, ops::ImageOutcome::kFailed);
  EXPECT_TRUE(
      Logged("Prüfung fehlgeschlagen: Imagedatei weicht vom Medium ab, erster "
             "abweichender Sektor " +
             std::to_string(bad / 512)));
  EXPECT_FALSE(std::filesystem::exists(dir_ + "/full.LCI"));
}

TEST_F(ImageTest, ReadAndWriteFailuresStopTheCopy) {
  MakePatternedMedium(24 * kMiB);
  // Not owned. The opener sets it whenever it wraps the medium, so it is usable after Start and as
  // long as that device exists.
  FaultDevice* fault = nullptr;
  store_.wrap = [&](std::unique_ptr<SectorDevice> d) -> std::unique_ptr<SectorDevice> {
    auto f = std::make_unique<FaultDevice>(std::move(d));
    fault = f.get();
    return f;
  };
  Start();
  const std::string good = dir_ + "/good";
  Backup(11, 74, good);
  ASSERT_EQ(app_->images().outcome(), ImageCommands::Outcome::kDone);

  // A read failure in the 5th MB of the backup: stopped, reported, no file.
  fault->FailRange(5632ull * 512 + 4 * kMiB + 512, 512, FaultDevice::kReads);
  view_.Clear();
  const std::string partial = dir_ + "/partial";
  Backup(11, 74, partial);
  EXPECT_EQ(app_->images().outcome(), ImageCommands::Outcome::kFailed);
  EXPECT_TRUE(
      LoggedPrefix("Sicherung abgebrochen: Lesefehler auf dem Medium nach 4 von 16 MB"));
  EXPECT_EQ(LastBox(partial + ".LCI"), nullptr);
  ASSERT_NE(LastBox("Fehler"), nullptr);
  EXPECT_FALSE(std::filesystem::exists(partial + ".LCI"));
  EXPECT_FALSE(app_->ui().progress.visible);
  EXPECT_EQ(app_->ui().status[0], "Bereit");

  // A write failure during the restore: stopped after the re-read, reported.
  // (The 10th MB is changed on the medium, so that the restore writes it.)
  fault->ClearFaults();
  medium().data()[5632ull * 512 + 9 * kMiB + 100] ^= 0xFF;
  // The fault covers the first sector of the tenth MB, the sector that holds the byte changed
  // above. Nine MBs are done before it, whether written or skipped as equal.
  fault->FailRange(5632ull * 512 + 9 * kMiB, 512, FaultDevice::kWrites);
  view_.Clear();
  Restore(2, good + ".LCI");
  EXPECT_EQ(app_->images().outcome(), ImageCommands::Outcome::kFailed);
  EXPECT_TRUE(LoggedPrefix(
      "Rückschreiben abgebrochen: Schreibfehler auf dem Medium nach 9 von 16 MB"));
  // The medium is read again even after a failed restore, because part of it may already have new
  // contents.
  EXPECT_TRUE(Logged("Laufwerk erkannt"));
  ASSERT_NE(LastBox("Fehler"), nullptr);

  // A file that cannot be created.
  view_.Clear();
  Backup(11, 74, dir_ + "/no/such/folder/x");
  ASSERT_NE(LastBox("Fehler"), nullptr);
  EXPECT_EQ(LastBox("Fehler")->text,
            "Kann Image-Datei nicht schreiben (Der Ordner wurde nicht gefunden)");
  EXPECT_EQ(LastBox("Fehler")->icon, Icon::kNone);
}

}  // namespace
}  // namespace sektorix::testing
