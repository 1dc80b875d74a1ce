#include "app/texts/diagnosis_texts.h"

#include <cstdio>
#include <iterator>

#include "app/texts/pc_file_texts.h"
#include "app/texts/platform_texts.h"
#include "app/texts/system_texts.h"
#include "core/util/text.h"

namespace sektorix {
namespace {

struct Label {
  const char* key;
  const char* text;
};
constexpr Label kLabels[] = {
    {"version", "Programmversion"},
    {"windows_version", "Windows-Version"},
    {"ui_language", "Sprache der Oberfläche"},
    {"elevated", "Als Administrator (erhöht)"},
    {"elevation_type", "Art der Rechte (TokenElevationType)"},
    {"integrity_level", "Integritätsstufe"},
    {"kernel", "Kernel"},
    {"euid", "Benutzer-ID (effektiv)"},
    {"root", "root"},
    {"group_disk", "in der Gruppe 'disk'"},
    {"controlled_folder_access", "Überwachter Ordnerzugriff"},
    {"controlled_folder_access_policy", "Überwachter Ordnerzugriff (Gruppenrichtlinie)"},
    {"storage_write_protect", "Schreibschutz für Speichergeräte (StorageDevicePolicies)"},
    {"removable_disks_deny_write", "Richtlinie: Wechseldatenträger schreiben verweigern"},
    {"removable_storage_deny_all", "Richtlinie: alle Wechselmedien verweigern"},
    {"bitlocker_removable_deny_write",
     "BitLocker: Schreiben auf ungeschützte Wechseldatenträger verweigern"},
    {"automount", "Automatisches Einbinden neuer Volumes"},
    {"windows", "Windows-Ordner"},
    {"windows_volume", "Volume des Windows-Ordners"},
    {"windows_disks", "Datenträger des Windows-Ordners"},
    {"windows_directory", "Windows-Ordner"},
    {"page_file", "Auslagerungsdatei"},
    {"page_file_volume", "Volume der Auslagerungsdatei"},
    {"page_file_disks", "Datenträger der Auslagerungsdatei"},
    {"verdict", "Entscheidung"},
    {"verdict_cause", "Ursache"},
    {"open_query", "Öffnen ohne Datenzugriff"},
    {"open_read", "Öffnen zum Lesen"},
    {"descriptor_version", "Beschreibung: Version"},
    {"descriptor_size", "Beschreibung: Größe"},
    {"device_type", "Gerätetyp"},
    {"removable_media", "Wechselmedium"},
    {"removable", "Wechselmedium"},
    {"usb", "über USB"},
    {"bus_type", "Bustyp"},
    {"adapter_bus_type", "Bustyp des Adapters"},
    {"vendor", "Hersteller"},
    {"product", "Produkt"},
    {"model", "Modell"},
    {"revision", "Revision"},
    {"rev", "Revision"},
    {"name", "Name"},
    {"size", "Größe (Bytes)"},
    {"sectors", "Größe (Sektoren zu 512 Bytes)"},
    {"max_transfer_length", "Größte Übertragung (Bytes)"},
    {"alignment_mask", "Ausrichtungsmaske"},
    {"logical_sector_size", "Logische Sektorgröße"},
    {"physical_sector_size", "Physische Sektorgröße"},
    {"device_number", "Gerätenummer"},
    {"cylinders", "Zylinder"},
    {"media_type", "Medientyp"},
    {"tracks_per_cylinder", "Köpfe"},
    {"sectors_per_track", "Sektoren je Spur"},
    {"bytes_per_sector", "Bytes je Sektor"},
    {"disk_size", "Größe laut Geometrie (Bytes)"},
    {"geometry_bytes_returned", "Geometrie: Bytes geliefert"},
    {"offline", "Offline"},
    {"read_only", "Schreibgeschützt (Attribut)"},
    {"media_removable", "Medium wechselbar"},
    {"media_hotplug", "Medium im Betrieb wechselbar"},
    {"device_hotplug", "Gerät im Betrieb abziehbar"},
    {"partition_style", "Partitionsstil (0 MBR, 1 GPT, 2 keiner)"},
    {"partition_count", "Partitionseinträge"},
    {"mbr_signature", "MBR-Signatur"},
    {"mount_points", "Laufwerksbuchstaben und Ordner"},
    {"extents", "Lage"},
    {"file_system", "Dateisystem"},
    {"label", "Bezeichnung"},
    {"mounted", "Eingebunden"},
    {"sector0_head", "Sektor 0, Bytes 0-15"},
    {"sector0_tail", "Sektor 0, Bytes 446-511"},
    {"boot_signature", "Sektor 0 endet mit 55 AA"},
    {"last_sectors", "Letzte Sektoren lesbar"},
    {"last_sectors_bytes", "Letzte Sektoren: Bytes gelesen"},
    {"sequential_bytes", "Am Stück gelesen (Bytes)"},
    {"sequential_ms", "Dafür gebraucht (ms)"},
    {"short_reads", "Zu kurze Lesevorgänge"},
    {"answer", "Antwort"},
    {"type", "Art"},
    {"sysfs", "sysfs-Ordner"},
    {"partition", "Ist eine Partition"},
    {"ro", "Nur lesbar (sysfs ro)"},
    {"logical_block_size", "Logische Blockgröße"},
    {"physical_block_size", "Physische Blockgröße"},
    {"holders", "Belegt von (holders)"},
    {"stat", "Datei oder Gerät"},
    {"mode", "Zugriffsrechte"},
    {"file_attributes", "Dateiattribute"},
    {"sector0", "Sektor 0"},
    {"sequential_read", "Lesen am Stück"},
};

const char* BusName(uint64_t bus) {
  static constexpr const char* kNames[] = {
      "unbekannt",    "SCSI",           "ATAPI", "ATA",  "IEEE 1394",
      "SSA",          "Fibre Channel",  "USB",   "RAID", "iSCSI",
      "SAS",          "SATA",           "SD",    "MMC",  "virtuell",
      "Datei-Abbild", "Storage Spaces", "NVMe"};
  return bus < std::size(kNames) ? kNames[bus] : nullptr;
}

std::string Hex(uint64_t value) {
  char text[24];
  std::snprintf(text, sizeof(text), "0x%llX", static_cast<unsigned long long>(value));
  return text;
}

}  // namespace

std::string DiskVerdictText(DiskVerdict verdict) {
  switch (verdict) {
    case DiskVerdict::kOffered:
      return "angeboten";
    case DiskVerdict::kSystemDisk:
      return "Systemdatenträger von Windows oder der Auslagerungsdatei";
    case DiskVerdict::kSystemUnknown:
      return "Systemdatenträger nicht bestimmbar, daher wird nichts angeboten";
    case DiskVerdict::kNoAnswer:
      return "lässt sich nicht abfragen";
    case DiskVerdict::kTimedOut:
      return "antwortet nicht (Zeitlimit)";
    case DiskVerdict::kNoDescriptor:
      return "keine Gerätebeschreibung";
    case DiskVerdict::kNotRemovable:
      return "kein USB-Gerät und kein Wechseldatenträger";
    case DiskVerdict::kNoName:
      return "ohne Namen";
    case DiskVerdict::kNoSize:
      return "Größe unbekannt";
    case DiskVerdict::kNotModuleSize:
      return "falsche Größe, nicht 101 bis 599 MB";
    case DiskVerdict::kNotWholeDisk:
      return "kein ganzer Datenträger";
    case DiskVerdict::kVirtual:
      return "virtuelles Gerät";
  }
  return "unbekannt";
}

std::string SkippedDriveLine(const DiskFacts& disk) {
  std::string line = "ausgeschlossen: " + disk.device_path;
  if (!disk.friendly_name.empty()) line += " " + disk.friendly_name;
  line += " (";
  if (disk.verdict == DiskVerdict::kNotModuleSize && disk.size_bytes) {
    line += FormatUnsigned(*disk.size_bytes >> 20) + " MB: ";
  }
  line += DiskVerdictText(disk.verdict);
  const std::string note = NativeCodeNote(disk.native);
  if (!note.empty()) line += ", " + note;
  return line + ")";
}

std::string DiagnosisGroupTitle(const DiagnosisGroup& group) {
  struct Title {
    const char* kind;
    const char* text;
  };
  static constexpr Title kTitles[] = {
      {"program", "Programm"},     {"system", "System"},
      {"policies", "Richtlinien"}, {"system_disks", "Systemdatenträger"},
      {"drive", "Laufwerk"},       {"volume", "Volume"},
      {"read", "Lesen"},           {"medium", "Medium"},
  };
  std::string title = group.kind;
  for (const Title& t : kTitles) {
    if (group.kind == t.kind) title = t.text;
  }
  if (!group.name.empty()) title += " " + group.name;
  return "[" + title + "]";
}

std::string DiagnosisLabel(const std::string& key) {
  for (const Label& label : kLabels) {
    if (key == label.key) return label.text;
  }
  if (key.rfind("partition_", 0) == 0 && key != "partition_style" &&
      key != "partition_count") {
    return "Partition " + key.substr(10);
  }
  return key;
}

std::string DiagnosisFailureText(const DiagnosisFact& fact) {
  return SystemErrorText(fact.error, fact.native);
}

std::string DiagnosisValueText(const DiagnosisFact& fact) {
  switch (fact.kind) {
    case DiagnosisFact::Kind::kText:
      if (fact.key == "verdict") {
        for (int v = 0; v <= static_cast<int>(DiskVerdict::kVirtual); ++v) {
          const auto verdict = static_cast<DiskVerdict>(v);
          if (fact.text == DiskVerdictName(verdict)) return DiskVerdictText(verdict);
        }
      }
      if (fact.key == "type") {
        if (fact.text == "block_device") return "Blockgerät";
        if (fact.text == "file") return "Datei";
        if (fact.text == "directory") return "Ordner";
        if (fact.text == "other") return "weder Datei noch Gerät";
      }
      return fact.text.empty() ? "-" : fact.text;
    case DiagnosisFact::Kind::kNumber: {
      if (fact.key == "verdict_code") {
        return DiskVerdictText(static_cast<DiskVerdict>(fact.number));
      }
      std::string text = fact.hex ? Hex(fact.number) : std::to_string(fact.number);
      if (fact.key == "bus_type" || fact.key == "adapter_bus_type") {
        if (const char* name = BusName(fact.number))
          text += " (" + std::string(name) + ")";
      }
      return text;
    }
    case DiagnosisFact::Kind::kFlag:
      return fact.flag ? "ja" : "nein";
    case DiagnosisFact::Kind::kNeedsAdministrator:
      return "nicht gefragt: braucht Administratorrechte";
    case DiagnosisFact::Kind::kAbsent:
      return "nicht gesetzt";
    case DiagnosisFact::Kind::kFailed: {
      std::string text = "fehlgeschlagen: ";
      const std::string note = NativeCodeNote(fact.native);
      if (!note.empty()) {
        text += note + " (" + Hex(fact.native) + ")";
        if (!fact.message.empty()) text += " „" + fact.message + "“";
        text += ", ";
      }
      text += "errno " + std::to_string(fact.error) + ", Meldung: „" +
              DiagnosisFailureText(fact) + "“";
      return text;
    }
  }
  return "";
}

std::string ReportWrittenLine(const std::string& folder) {
  return "Fehlerbericht: " + folder;
}

std::string ReportWrittenText(const std::string& folder) {
  return "Der Fehlerbericht liegt im Ordner\r\n" + folder + "\r\n(" + kReportJsonName +
         ", " + kReportTextName + ", " + kReportLogName +
         ").\r\nBitte diese Dateien mit einer kurzen Beschreibung des Fehlers schicken.";
}

std::string ReportNotWrittenText(const std::string& path, const PcFileStatus& status) {
  return PcFileFailureText("Kann den Fehlerbericht nicht schreiben", path, status);
}

std::string DiagnosisRecognitionLine(const char* machine, bool found, uint32_t sector) {
  if (found) {
    return "Erkannt als " + std::string(machine) + "-Medium (DiskID-Sektor " +
           FormatUnsigned(sector) + ")";
  }
  return "Nicht als " + std::string(machine) + "-Medium erkannt";
}

}  // namespace sektorix
