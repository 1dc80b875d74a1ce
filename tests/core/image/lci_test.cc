/*
 * Follows an LCI image from backup to restore: the sectors and file size it covers, its file name,
 * how a file on disk is recognized, whether it fits a target, and the message shown before it is
 * written back. The span, rule and message tests work on plain values, while the recognition tests
 * write files into a temporary directory. Recognition yields a state, a size, a letter and the
 * sectors per track; the fit rules work from these and may replace the state, and the restore
 * message reflects the outcome. The German texts are compared exactly, down to tabs and CR LF
 * pairs.
 */
#include "core/image/lci.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/texts/image_texts.h"
#include "core/medium/disk_id.h"
#include "core/util/text.h"
#include "tests/support/core/fixtures.h"
#include "tests/support/core/image_fixtures.h"

namespace sektorix {
namespace {

// A track here spans all 16 heads, so it has 16 * 63 = 1008 sectors in the first geometry and 16 *
// 32 = 512 in the second. The sector numbers expected below are multiples of these.
constexpr LogicalGeometry kGeo63{1015, 16, 63};
constexpr LogicalGeometry kGeo32{984, 16, 32};

std::string Trailer(const ImageSpan& span) {
  return std::string(span.trailer.begin(), span.trailer.end());
}

TEST(ImageSpanTest, KindsLengthsAndTrailers) {
  struct Case {
    ImageTarget target;
    LogicalGeometry geometry;
    uint32_t capacity_mb;
    uint32_t first_sector;
    uint32_t end_sector;
    uint32_t mb_count;
    uint64_t file_size;
    std::string trailer;  // empty: none
  };
  // Complete images add 256 bytes to the whole megabytes: 245 * 1048576 + 256 = 256901376. Drive
  // images stay at exactly 16 MB although they have a trailer, so the trailer takes up room inside
  // that size. The DVHD area runs from track 2 up to track 10, exclusive: 8 * 1008 sectors are
  // 3.94 MB, rounded up to 4, and 8 * 512 sectors are exactly 2 MB. For the drives mb_count is 16
  // even where the sectors up to end_sector hold more, as with 300 * 512 to 428 * 512, which is 32
  // MB. In these trailers the fourth character has the ASCII code of the sectors per track, '?'
  // for 63 and a space for 32.
  const Case cases[] = {
      {ImageTarget::kComplete, kGeo32, 245, 0, 245 * 2048, 245, 256901376, "RWT K"},
      {ImageTarget::kComplete, kGeo63, 488, 0, 488 * 2048, 488, 488 * kMegabyte + 256,
       "RWT?K"},
      {ImageTarget::kDvhd, kGeo63, 488, 2016, 10080, 4, 4194304, ""},
      {ImageTarget::kDvhd, kGeo32, 245, 1024, 5120, 2, 2097152, ""},
      {ImageTarget::kDriveC, kGeo63, 488, 11088, 75 * 1008, 16, 16777216, "RWT?C"},
      {ImageTarget::kDriveD, kGeo32, 245, 150 * 512, 214 * 512, 16, 16777216, "RWT D"},
      {ImageTarget::kDriveE, kGeo32, 122, 300 * 512, 428 * 512, 16, 16777216, "RWT E"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.target));
    ImageSpan span = BackupSpan(c.target, c.geometry, c.capacity_mb);
    EXPECT_EQ(span.first_sector, c.first_sector);
    EXPECT_EQ(span.end_sector, c.end_sector);
    EXPECT_EQ(span.mb_count, c.mb_count);
    EXPECT_EQ(span.FileSize(), c.file_size);
    EXPECT_EQ(span.has_trailer, !c.trailer.empty());
    if (span.has_trailer) {
      EXPECT_EQ(Trailer(span), c.trailer);
    }
  }
}

TEST(ImageSpanTest, RestoreSpansTakeCompleteLengthFromFileAndFill) {
  ImageSpan complete =
      RestoreSpan(ImageTarget::kComplete, kGeo32, 250 * kMegabyte + 256, true);
  // The count comes from the file, (250 MB + 256 - 256) / 1 MB = 250, and not from the geometry,
  // which describes a medium of only 246 MB.
  EXPECT_EQ(complete.mb_count, 250u);
  EXPECT_TRUE(complete.has_trailer);
  EXPECT_EQ(complete.file_offset, 256u);
  EXPECT_EQ(complete.fill, 0);
  ImageSpan dvhd = RestoreSpan(ImageTarget::kDvhd, kGeo63, 3 * kMegabyte, false);
  EXPECT_FALSE(dvhd.has_trailer);
  // The 3 MB file does not shorten the span: the geometry still gives 4 MB, and the fill value
  // differs from that of a complete image. Drive D: below likewise keeps its 16 MB for a file of
  // one byte.
  EXPECT_EQ(dvhd.mb_count, 4u);
  EXPECT_EQ(dvhd.first_sector, 2016u);
  EXPECT_EQ(dvhd.fill, 0xE5);
  EXPECT_EQ(RestoreSpan(ImageTarget::kDriveD, kGeo63, 1, false).mb_count, 16u);
}

TEST(LciFileNameTest, AppendsExtensionUnlessNameEndsInLci) {
  EXPECT_EQ(LciFileName("SAVE"), "SAVE.LCI");
  EXPECT_EQ(LciFileName("save.lci"), "save.lci");
  // Just the last three letters count, in either case, so a name without a dot before them is also
  // left alone. "CI" is too short to match and gets the extension.
  EXPECT_EQ(LciFileName("SAVELCI"), "SAVELCI");
  EXPECT_EQ(LciFileName("/tmp/x.Lci"), "/tmp/x.Lci");
  EXPECT_EQ(LciFileName("a.img"), "a.img.LCI");
  EXPECT_EQ(LciFileName("CI"), "CI.LCI");
}

TEST(BackupQuestionTest, Text) {
  // Track 150 agrees with the first sector 150 * 512 that the span test expects for drive D:.
  EXPECT_EQ(BackupQuestion(ImageTarget::kDriveD, "/m/x.LCI"),
            "CPM-Bereich LW D: (ab Spur 150) unter:\r\n\r\n/m/x.LCI\r\n\r\nsichern?");
  EXPECT_EQ(BackupQuestionSubject(ImageTarget::kComplete), "Komplettkopie");
  EXPECT_EQ(BackupQuestionSubject(ImageTarget::kDvhd), "DVHD-Bereich (Spur 2-9)");
}

// Image files for recognition: sparse, with the given tail (and the content
// it claims, unless told otherwise) or DiskID sector.
class RecognizeTest : public ::testing::Test {
 protected:
  std::string MakeFile(const std::string& name, uint64_t size, const std::string& tail,
                       LciContent content = LciContent::kClaimed) {
    std::string path = dir_ + "/" + name;
    // EXPECT is used because ASSERT needs a function returning void. After a failed write the path
    // is still returned and the test goes on.
    EXPECT_TRUE(WriteLciFixture(path, size, tail, content));
    return path;
  }
  // A DVHD image of `mb` MB whose DiskID sector is that of a new medium.
  std::string MakeDvhd(const std::string& name, uint64_t mb, MachineType type,
                       uint32_t capacity_mb) {
    std::string path = MakeFile(name, mb * kMegabyte, "");
    SectorBytes id = ComposeDiskId(type, InitLayoutFor(capacity_mb));
    // 3584 is 7 * 512, the eighth sector of the image.
    EXPECT_TRUE(WriteFileAt(path, 3584, std::vector<uint8_t>(id.begin(), id.end())));
    return path;
  }
  // GoogleTest builds a new fixture object for each test, so this initializer runs once per test.
  std::string dir_ = TempDir();
};

TEST_F(RecognizeTest, ByTrailerAndByDiskIdSector) {
  const std::string llc2(SignatureKey(MachineType::kLlc2));
  struct Case {
    std::string path;
    uint32_t capacity_mb;
    ImageState state;
    std::string description;
    uint32_t spt;
    int letter;  // -1: none
  };
  // The files are created while this table is being initialized, before the first case is checked.
  // A lower-case drive letter keeps its letter and sectors per track but is not recognized, and a
  // 3 MB file is too small for its trailer to be looked at. For a 4 MB file the eighth sector
  // decides: one with an AC1 DiskID and one with no DiskID both end as kOtherMachine, not as
  // kUnrecognized. A directory counts as a file that cannot be opened.
  const Case cases[] = {
      {MakeFile("d.LCI", 16 * kMegabyte, "RWT?D"), 488, ImageState::kFits,
       "16MB-CP/M-Laufwerk D:", 63, 'D'},
      {MakeFile("d32.LCI", 16 * kMegabyte, "rwt?D"), 245, ImageState::kFits,
       "16MB-CP/M-Laufwerk D:", 32, 'D'},
      {MakeFile("k.LCI", 245 * kMegabyte + 256, "RWT K"), 245, ImageState::kFits,
       "Komplett-Image", 32, 'K'},
      {MakeFile("lower.LCI", 16 * kMegabyte, "RWT?c"), 488, ImageState::kUnrecognized,
       "unbekannt", 63, 'c'},
      {MakeFile("none10.LCI", 10 * kMegabyte, "xxxxx"), 488, ImageState::kUnrecognized,
       "unbekannt", 0, -1},
      {MakeFile("three.LCI", 3 * kMegabyte, "RWT?C"), 488, ImageState::kUnrecognized,
       "unbekannt", 0, -1},
      {MakeDvhd("dv4.LCI", 4, MachineType::kLlc2, 488), 488, ImageState::kFits,
       "4MB-DVHD-Laufwerk", 63, -1},
      {MakeDvhd("dv2.LCI", 2, MachineType::kLlc2, 245), 245, ImageState::kFits,
       "2MB-DVHD-Laufwerk", 32, -1},
      {MakeDvhd("ac1.LCI", 4, MachineType::kAc1, 488), 488, ImageState::kOtherMachine,
       "unbekannt", 0, -1},
      {MakeFile("blank4.LCI", 4 * kMegabyte, ""), 488, ImageState::kOtherMachine,
       "unbekannt", 0, -1},
      {dir_ + "/missing.LCI", 488, ImageState::kCannotOpen, "unbekannt", 0, -1},
      {dir_, 488, ImageState::kCannotOpen, "unbekannt", 0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    ImageRecognition rec = RecognizeImage(c.path, c.capacity_mb, llc2);
    EXPECT_EQ(rec.state, c.state);
    EXPECT_EQ(ImageDescription(rec), c.description);
    EXPECT_EQ(rec.sectors_per_track, c.spt);
    EXPECT_EQ(rec.letter.has_value(), c.letter >= 0);
    // The optional is read only when both sides have a letter; a mismatch in presence has already
    // been reported by the line above.
    if (rec.letter && c.letter >= 0) {
      EXPECT_EQ(*rec.letter, c.letter);
    }
  }
}

// A trailer is believed only when the content agrees: every trailer letter
// on every image size, with the content its letter claims, with none, and
// with the content of another kind. (Files of 2 and 4 MB are DVHD images by
// their eighth sector whatever they end with; below 8 MB no trailer counts.)
TEST_F(RecognizeTest, ATrailerCountsOnlyWhenTheContentAgrees) {
  const std::string llc2(SignatureKey(MachineType::kLlc2));
  const uint64_t mb = kMegabyte;
  // 8 MB - 512 lies one sector below the limit from which trailers count, and 8 MB lies exactly on
  // it. The last three sizes carry the extra 256 bytes of a complete image.
  const uint64_t sizes[] = {2 * mb,         4 * mb,         8 * mb - 512,
                            8 * mb,         16 * mb,        32 * mb,
                            122 * mb + 256, 245 * mb + 256, 488 * mb + 256};
  const char letters[] = {'C', 'D', 'E', 'K', 'B', 'c', 'k', 'X'};
  enum class Holds { kClaimed, kNothing, kCpmDirectory, kDiskIdAtCandidate, kDvhdSector };
  int file = 0;
  for (uint64_t size : sizes) {
    for (char letter : letters) {
      for (Holds holds : {Holds::kClaimed, Holds::kNothing, Holds::kCpmDirectory,
                          Holds::kDiskIdAtCandidate, Holds::kDvhdSector}) {
        const std::string tail = std::string("RWT ") + letter;
        // The running number gives each combination a new name. Only kClaimed asks the fixture for
        // content; the other four variants start without any and add their own below.
        const std::string path =
            MakeFile("t" + std::to_string(file++) + ".LCI", size, tail,
                     holds == Holds::kClaimed ? LciContent::kClaimed : LciContent::kNone);
        std::vector<uint8_t> sector(512, 0xE5);
        if (holds == Holds::kCpmDirectory) {
          WriteCpmSignature(sector);
          ASSERT_TRUE(WriteFileAt(path, 0, sector));
        }
        const SectorBytes id = ComposeDiskId(MachineType::kLlc2, InitLayoutFor(488));
        const std::vector<uint8_t> id_bytes(id.begin(), id.end());
        if (holds == Holds::kDiskIdAtCandidate && size > 256 + mb) {
          ASSERT_TRUE(WriteFileAt(path, CompleteImageDiskIdOffset(size), id_bytes));
        }
        if (holds == Holds::kDvhdSector) {
          // In the larger files this DiskID must not make a 'K' trailer count. Behind the 256
          // header bytes, offset 3584 is (3584 - 256) / 512 = 6.5 sectors in, so it does not start
          // on a sector of a complete image.
          ASSERT_TRUE(WriteFileAt(path, kDvhdImageDiskIdOffset, id_bytes));
        }
        const bool cpm = (holds == Holds::kClaimed &&
                          (letter == 'C' || letter == 'D' || letter == 'E')) ||
                         holds == Holds::kCpmDirectory;
        const bool disk_id = (holds == Holds::kClaimed && letter == 'K') ||
                             (holds == Holds::kDiskIdAtCandidate && size > 256 + mb);
        // The expectation is worked out apart from the code under test: a kind is set only if the
        // letter and the content name the same one. A CP/M directory with 'K', or a DiskID with
        // 'C', leaves it empty. Sizes that reach neither branch, such as 8 MB - 512, leave it
        // empty too.
        std::optional<ImageTarget> expected;
        if (size == 2 * mb || size == 4 * mb) {
          if (holds == Holds::kDvhdSector) expected = ImageTarget::kDvhd;
        } else if (size >= 8 * mb) {
          if (cpm && (letter == 'C' || letter == 'D' || letter == 'E')) {
            // The cast relies on the enumerator values: 'C' - 'A' is 2, so kDriveC, kDriveD and
            // kDriveE must be 2, 3 and 4.
            expected = static_cast<ImageTarget>(letter - 'A');
          }
          if (disk_id && letter == 'K') expected = ImageTarget::kComplete;
        }
        SCOPED_TRACE(std::to_string(size) + " bytes, '" + letter + "', content " +
                     std::to_string(static_cast<int>(holds)));
        // Both capacities must give the same kind and state, since fitting the image to the medium
        // is decided later by ApplyFitRules.
        for (uint32_t capacity : {122u, 488u}) {
          const ImageRecognition rec = RecognizeImage(path, capacity, llc2);
          EXPECT_EQ(rec.kind, expected);
          if (size == 2 * mb || size == 4 * mb) continue;  // DVHD states: elsewhere
          EXPECT_EQ(rec.state, expected ? ImageState::kFits : ImageState::kUnrecognized);
          // The trailer's letter and sectors per track are kept for the fit
          // rules even when the content does not agree.
          EXPECT_EQ(rec.letter.has_value(), size >= 8 * mb);
          if (rec.letter) {
            EXPECT_EQ(*rec.letter, static_cast<uint8_t>(letter));
          }
        }
        // Removing each file at once keeps 360 of them, some with a length of 488 MB, from piling
        // up in the directory.
        std::filesystem::remove(FsPath(path));
      }
    }
  }
}

// A complete image of either machine type is one; so is one whose DiskID
// sector the search finds away from the candidate sector.
TEST_F(RecognizeTest, ACompleteImageHoldsADiskIdSectorAsAMediumWould) {
  const std::string llc2(SignatureKey(MachineType::kLlc2));
  const uint64_t size = 245 * kMegabyte + 256;
  const std::string ac1 = MakeFile("ac1.LCI", size, "RWT K", LciContent::kClaimed);
  {
    const SectorBytes id = ComposeDiskId(MachineType::kAc1, InitLayoutFor(245));
    // This replaces the DiskID that kClaimed put into the file. RecognizeImage is still given the
    // LLC2 key, so the case shows that a complete image of the other type fits, while a DVHD image
    // of that type is kOtherMachine.
    ASSERT_TRUE(WriteFileAt(ac1, CompleteImageDiskIdOffset(size),
                            std::vector<uint8_t>(id.begin(), id.end())));
  }
  const std::string moved = MakeFile("moved.LCI", size, "RWT K", LciContent::kNone);
  {
    const SectorBytes id = ComposeDiskId(MachineType::kLlc2, InitLayoutFor(245));
    ASSERT_TRUE(
        WriteFileAt(moved, 256 + 4711 * 512, std::vector<uint8_t>(id.begin(), id.end())));
  }
  for (const std::string& path : {ac1, moved}) {
    SCOPED_TRACE(path);
    const ImageRecognition rec = RecognizeImage(path, 245, llc2);
    EXPECT_EQ(rec.state, ImageState::kFits);
    EXPECT_EQ(rec.kind, ImageTarget::kComplete);
  }
}

// An upper limit belongs to the class below it: 117440512 bytes, exactly 112 MB, is class 0, and
// one byte more is class 1. In the same way capacity 400 still reads as 256 MB and 401 as 512 MB.
// The 256 extra bytes lift an image of 200 MB over its limit into class 2.
TEST(ImageClassTest, FollowsMediumClasses) {
  EXPECT_EQ(ImageClass(117440512), 0);
  EXPECT_EQ(ImageClass(117440513), 1);
  EXPECT_EQ(ImageClass(199 * kMegabyte + 256), 1);
  EXPECT_EQ(ImageClass(200 * kMegabyte + 256), 2);
  EXPECT_EQ(ImageClass(245 * kMegabyte + 256), 2);
  EXPECT_EQ(ImageClass(512483328 + 256), 3);  // CapacityMB 488
  EXPECT_EQ(MediumClass(199), 1);
  EXPECT_EQ(MediumClass(245), 2);
  EXPECT_EQ(MediumClass(488), 3);
  EXPECT_EQ(MediumText(401), "Medium 512 MB");
  EXPECT_EQ(MediumText(400), "Medium 256 MB");
  EXPECT_EQ(MediumText(200), "Medium 128 MB");
  EXPECT_EQ(TargetText(ImageTarget::kDriveE), " Laufwerk E:");
  EXPECT_EQ(TargetText(ImageTarget::kComplete), "Komplett-Image");
}

// Builds a recognition result without a file. A negative letter means none, and kind is not set
// here, so a test that needs it must set it afterwards.
ImageRecognition Rec(uint64_t size, uint32_t spt, int letter,
                     ImageState state = ImageState::kFits) {
  ImageRecognition rec;
  rec.size = size;
  rec.sectors_per_track = spt;
  if (letter >= 0) rec.letter = static_cast<uint8_t>(letter);
  rec.state = state;
  return rec;
}

TEST(FitRulesTest, EachRuleWithItsText) {
  const std::string r1 =
      "Ein CP/M-Image kann nicht in den DVHD-Bereich geschrieben werden.";
  const std::string r2 =
      "Ein DVHD-Image kann nicht in den CPM-Bereich geschrieben werden.";
  const std::string r3 = "Medium und Image haben unterschiedliche Anzahl Sect/Spur.";
  const std::string r4 = "Laufwerk C: kann nur mit einem C:-Image beschrieben werden.";
  const std::string r5 = "Ein C:-Image kann nicht auf D: oder E: geschrieben.";
  const std::string r6 = "Das Image ist keine Komplettkopie.";
  const std::string r7 = "Die Größe des Komplettimages passt nicht zur Mediengröße.";
  const uint64_t mb = kMegabyte;
  struct Case {
    ImageTarget target;
    ImageRecognition rec;
    uint32_t capacity_mb;
    std::string texts;
  };
  // Several rules can apply at once, and their texts are then joined in rule order: a DVHD image
  // on C: gives r2 + r4, and a 501 MB image with 63 sectors per track on a 245 MB medium gives r3
  // + r7. Sectors per track of 0 mean unknown and do not trigger r3, as the last failing row
  // shows. A 2 MB image as a complete copy gives r6 alone, without the size text r7.
  const Case cases[] = {
      {ImageTarget::kDvhd, Rec(16 * mb, 63, 'C'), 488, r1},
      {ImageTarget::kDriveD, Rec(4 * mb, 63, -1), 488, r2},
      {ImageTarget::kDvhd, Rec(4 * mb, 63, -1), 245, r3},
      {ImageTarget::kDvhd, Rec(2 * mb, 32, -1), 488, r3},
      {ImageTarget::kDriveC, Rec(16 * mb, 32, 'D'), 245, r4},
      {ImageTarget::kDriveC, Rec(4 * mb, 32, -1), 245, r2 + r4},
      {ImageTarget::kDriveE, Rec(16 * mb, 32, 'C'), 245, r5},
      {ImageTarget::kComplete, Rec(2 * mb, 32, -1), 245, r6},
      {ImageTarget::kComplete, Rec(501 * mb + 256, 63, 'K'), 245, r3 + r7},
      {ImageTarget::kDvhd, Rec(501 * mb + 256, 0, -1), 488, r1},
      // Passing: the same class, the image of the medium itself.
      {ImageTarget::kComplete, Rec(250 * mb + 256, 32, 'K'), 245, ""},
      {ImageTarget::kComplete, Rec(488 * mb + 256, 63, 'K'), 488, ""},
      {ImageTarget::kDriveE, Rec(16 * mb, 32, 'D'), 245, ""},
      {ImageTarget::kDriveC, Rec(16 * mb, 63, 'C'), 488, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.texts);
    FitResult fit = ApplyFitRules(c.target, c.rec, c.capacity_mb);
    EXPECT_EQ(FitRuleTexts(fit), c.texts);
    EXPECT_EQ(fit.state, c.texts.empty() ? ImageState::kFits : ImageState::kDoesNotFit);
  }
  // A rule replaces states 2 and 4.
  EXPECT_EQ(ApplyFitRules(ImageTarget::kComplete,
                          Rec(2 * mb, 0, -1, ImageState::kOtherMachine), 245)
                .state,
            ImageState::kDoesNotFit);
}

// Builds the part that the messages below have in common: path, image description, medium and
// target. The target text of a drive brings its own leading space, so two spaces follow the
// semicolon there.
std::string Head(const std::string& description, const std::string& target_text,
                 const std::string& medium) {
  return "/m/i.LCI\r\n\r\nAusgewähltes Image: \t" + description +
         "\r\nAktuelles Ziel-Laufwerk:\t" + medium + "; " + target_text + "\r\n\r\n";
}

TEST(RestoreMessageTest, BoxTextsForTheEdgeCases) {
  const std::string not_possible = "\r\nRückschreiben nicht möglich";
  const uint64_t mb = kMegabyte;

  ImageRecognition d_rec = Rec(16 * mb, 32, 'D');
  // The heading takes its description from the recognition result, and Rec leaves kind unset. The
  // two cases below that expect "unbekannt" leave it that way.
  d_rec.kind = ImageTarget::kDriveD;
  RestoreMessage d_on_c =
      ComposeRestoreMessage("/m/i.LCI", d_rec, ImageTarget::kDriveC, 245);
  EXPECT_FALSE(d_on_c.ask);
  EXPECT_EQ(d_on_c.state, ImageState::kDoesNotFit);
  EXPECT_EQ(RestoreMessageText("/m/i.LCI", d_rec, ImageTarget::kDriveC, 245),
            Head("16MB-CP/M-Laufwerk D:", " Laufwerk C:", "Medium 256 MB") +
                "Laufwerk C: kann nur mit einem C:-Image beschrieben werden." +
                not_possible);

  RestoreMessage d_on_e =
      ComposeRestoreMessage("/m/i.LCI", d_rec, ImageTarget::kDriveE, 245);
  EXPECT_TRUE(d_on_e.ask);
  EXPECT_EQ(RestoreMessageText("/m/i.LCI", d_rec, ImageTarget::kDriveE, 245),
            Head("16MB-CP/M-Laufwerk D:", " Laufwerk E:", "Medium 256 MB") +
                "Image auf Medium zurückschreiben?");

  const ImageRecognition ac1_rec = Rec(4 * mb, 0, -1, ImageState::kOtherMachine);
  RestoreMessage ac1 =
      ComposeRestoreMessage("/m/i.LCI", ac1_rec, ImageTarget::kDvhd, 488);
  // This state rules out the question even though no fit rule applies: with 0 sectors per track
  // there is nothing to compare, and 4 MB is a DVHD size.
  EXPECT_FALSE(ac1.ask);
  EXPECT_EQ(ac1.state, ImageState::kOtherMachine);
  EXPECT_EQ(RestoreMessageText("/m/i.LCI", ac1_rec, ImageTarget::kDvhd, 488),
            Head("unbekannt", "DVHD-Bereich", "Medium 512 MB") +
                "Passt nicht: AC1-Image und LLC2-Medium oder umgekehrt." + not_possible);

  const ImageRecognition unknown_rec = Rec(3 * mb, 0, -1, ImageState::kUnrecognized);
  RestoreMessage unknown =
      ComposeRestoreMessage("/m/i.LCI", unknown_rec, ImageTarget::kDvhd, 122);
  // An unrecognized image is still offered, with a warning and a different question. Its 3 MB do
  // not trigger the rule against CP/M images in the DVHD area, so the state stays kUnrecognized.
  EXPECT_TRUE(unknown.ask);
  EXPECT_EQ(unknown.state, ImageState::kUnrecognized);
  EXPECT_EQ(RestoreMessageText("/m/i.LCI", unknown_rec, ImageTarget::kDvhd, 122),
            Head("unbekannt", "DVHD-Bereich", "Medium 128 MB") +
                "Kein von diesem Tool erzeugtes Image.\r\n"
                "Rückschreiben trotzdem versuchen?");

  ImageRecognition big = Rec(250 * mb + 256, 32, 'K');
  big.kind = ImageTarget::kComplete;
  RestoreMessage fits =
      ComposeRestoreMessage("/m/i.LCI", big, ImageTarget::kComplete, 245);
  EXPECT_TRUE(fits.ask);
  // AppendNotPossible only adds its line at the end; the question composed before it stays in the
  // text.
  EXPECT_EQ(
      AppendNotPossible(RestoreMessageText("/m/i.LCI", big, ImageTarget::kComplete, 245)),
      Head("Komplett-Image", "Komplett-Image", "Medium 256 MB") +
          "Image auf Medium zurückschreiben?" + not_possible);
}

// Which files open as a medium: a complete backup as it is written.
TEST(CompleteLciImageTest, SizeAndTrailerAsABackupWritesThem) {
  using Tail = std::array<uint8_t, kTrailerSize>;
  const Tail complete = {'R', 'W', 'T', ' ', 'K'};
  const Tail small_letters = {'r', 'w', 't', '?', 'K'};
  const Tail drive = {'R', 'W', 'T', ' ', 'C'};
  // A valid size is 256 bytes plus at least one whole megabyte. One byte more fails, and so does
  // 256 alone, which would hold no data. In the trailer the letters RWT may be in either case, but
  // the last character has to name a complete copy, so 'C' is refused.
  const uint64_t size = 256 + 122 * kMegabyte;
  EXPECT_TRUE(IsCompleteLciImage(size, complete));
  EXPECT_TRUE(IsCompleteLciImage(size, small_letters));
  EXPECT_FALSE(IsCompleteLciImage(size, drive));
  EXPECT_FALSE(IsCompleteLciImage(size + 1, complete));
  EXPECT_FALSE(IsCompleteLciImage(122 * kMegabyte, complete));  // no header
  EXPECT_FALSE(IsCompleteLciImage(256, complete));
}

}  // namespace
}  // namespace sektorix
