// The diagnosis as the command line and the window hand it out: the system's
// answers as lines and JSON, failed calls with the program's own text, and
// the medium opened for reading for both machine types, left as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <nlohmann/json.hpp>

#include "app/ops/diagnose_ops.h"
#include "app/texts/system_texts.h"
#include "core/device/discovery.h"
#include "tests/support/app/media.h"

namespace sektorix::testing {
namespace {

// Plays the system's side of the diagnosis. The medium's name is ignored, so each call yields the
// same group, with one fact of each kind: text, number, failed call, question that needs
// administrator rights, and fact without an answer. The test follows each kind through both
// outputs.
Diagnosis SomeSystem(const std::string& /*medium*/) {
  Diagnosis d;
  DiagnosisGroup& drive = d.Add("drive", "DRIVE");
  drive.Text("verdict", DiskVerdictName(DiskVerdict::kNotModuleSize));
  drive.Number("bus_type", 7);
  drive.Failed("IOCTL_DISK_GET_LENGTH_INFO", EACCES, 5, "Access is denied.");
  drive.NeedsAdministrator("open_read");
  drive.Absent("storage_write_protect");
  return d;
}

// Compares whole lines, so the two leading blanks of a fact line are part of what is expected.
bool Has(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST(DiagnoseTest, LinesAndJsonOfTheSystemAndOfTheMediumAsTheProgramSeesIt) {
  MediaStore store;
  MemoryDevice& medium = store.Add("/m/llc2.img", 128000000);
  const uint32_t disk_id = InitializeStandard(medium, MachineType::kLlc2);
  // A copy, taken after the medium was set up and before the diagnosis, so that a write during
  // either opening shows as a difference.
  const std::vector<uint8_t> before = medium.data();

  const ops::DiagnoseOutcome d =
      ops::Diagnose("/m/llc2.img", "9.8.7", SomeSystem, store.Opener());
  EXPECT_EQ(medium.data(), before);

  const std::vector<std::string> lines = ops::DiagnosisLines(d);
  EXPECT_EQ(lines.front(), "Sektorix-Diagnose 9.8.7");
  EXPECT_TRUE(Has(lines, "[Laufwerk DRIVE]"));
  // The verdict is fixed in SomeSystem and not worked out from the medium, which is why it can
  // stand beside a medium recognized further down. The lines show its German text, the JSON its
  // name "not_module_size".
  EXPECT_TRUE(Has(lines, "  Entscheidung: falsche Größe, nicht 101 bis 599 MB"));
  EXPECT_TRUE(Has(lines, "  Bustyp: 7 (USB)"));
  // Whether the Windows code changes the message depends on the platform. If both calls give the
  // same text, the line must carry no Windows note; if they differ, the note with code 5 comes
  // before the errno.
  const std::string text = SystemErrorText(EACCES, 5);
  const std::string note = text == SystemErrorText(EACCES)
                               ? ""
                               : "Windows-Fehler 5 (0x5) „Access is denied.“, ";
  EXPECT_TRUE(Has(lines, "  IOCTL_DISK_GET_LENGTH_INFO: fehlgeschlagen: " + note +
                             "errno 13, Meldung: „" + text + "“"));
  EXPECT_TRUE(
      Has(lines, "  Öffnen zum Lesen: nicht gefragt: braucht Administratorrechte"));
  EXPECT_TRUE(Has(lines, "  Erkannt als LLC2-Medium (DiskID-Sektor " +
                             std::to_string(disk_id) + ")"));
  EXPECT_TRUE(Has(lines, "  Nicht als AC1-Medium erkannt"));
  EXPECT_TRUE(Has(lines, "  kein gültiges AC1-Medium"));

  const nlohmann::json json = nlohmann::json::parse(ops::DiagnosisJson(d));
  EXPECT_EQ(json["version"], "9.8.7");
  const nlohmann::json& facts = json["groups"][0]["facts"];
  EXPECT_EQ(facts["bus_type"], 7);
  EXPECT_EQ(facts["verdict"], "not_module_size");
  EXPECT_EQ(facts["IOCTL_DISK_GET_LENGTH_INFO"]["errno"], EACCES);
  EXPECT_EQ(facts["IOCTL_DISK_GET_LENGTH_INFO"]["win32"], 5);
  EXPECT_EQ(facts["IOCTL_DISK_GET_LENGTH_INFO"]["text"], text);
  EXPECT_TRUE(facts["open_read"]["needs_administrator"].get<bool>());
  // The key must be there with the value null: operator[] on a const json may not be asked for a
  // missing key.
  EXPECT_TRUE(facts["storage_write_protect"].is_null());
  ASSERT_EQ(json["openings"].size(), 2u);
  EXPECT_EQ(json["openings"][0]["machine"], "LLC2");
  EXPECT_TRUE(json["openings"][0]["recognized"].get<bool>());
  EXPECT_EQ(json["openings"][0]["disk_id_sector"], disk_id);
  EXPECT_FALSE(json["openings"][1]["recognized"].get<bool>());

  // A medium that cannot be opened: the program's line says why.
  const ops::DiagnoseOutcome missing =
      ops::Diagnose("/m/none.img", "9.8.7", SomeSystem, store.Opener());
  // A failed opening still counts, one for each machine type.
  ASSERT_EQ(missing.openings.size(), 2u);
  EXPECT_FALSE(missing.openings[0].opened);
  EXPECT_EQ(missing.openings[0].log.back(), "Programm neu starten!");
  // Without a medium only the system is reported.
  EXPECT_TRUE(ops::Diagnose("", "9.8.7", SomeSystem, store.Opener()).openings.empty());
}

}  // namespace
}  // namespace sektorix::testing
