// Shared helpers of the GUI tests: sparse image files as media and an App
// over the real main window that sees no removable drives.
#ifndef SEKTORIX_TESTS_GUI_GUI_FIXTURE_H_
#define SEKTORIX_TESTS_GUI_GUI_FIXTURE_H_

#include <fcntl.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/window/app.h"
#include "core/cpm/cpm_drive.h"
#include "core/medium/disk_id.h"
#include "core/medium/geometry.h"
#include "gui/gui_view.h"
#include "gui/main_window.h"

namespace sektorix::gui_testing {

inline constexpr uint64_t kMiB = 1048576;

// A sparse image file of `mib` MiB; with `initialize` it carries the DiskID
// sector a fresh initialization for `type` writes. False on failure.
inline bool MakeMedium(const std::string& path, uint64_t mib, MachineType type,
                       bool initialize = true) {
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return false;
  bool ok = ::ftruncate(fd, static_cast<off_t>(mib * kMiB)) == 0;
  if (ok && initialize) {
    const InitLayout layout = InitLayoutFor(static_cast<uint32_t>(mib));
    const SectorBytes sector = ComposeDiskId(type, layout);
    ok = ::pwrite(fd, sector.data(), sector.size(),
                  static_cast<off_t>(uint64_t{layout.disk_id_sector} * 512)) ==
         static_cast<ssize_t>(sector.size());
  }
  return ::close(fd) == 0 && ok;
}

// Puts a 24-byte disk name into the DiskID sector of a medium made by
// MakeMedium(path, mib, ...).
inline bool WriteDiskName(const std::string& path, uint32_t mib,
                          const std::string& name24) {
  if (name24.size() != 24) return false;
  const int fd = ::open(path.c_str(), O_RDWR);
  if (fd < 0) return false;
  const uint64_t at = uint64_t{InitLayoutFor(mib).disk_id_sector} * 512;
  const bool ok = ::pwrite(fd, name24.data(), 24, static_cast<off_t>(at)) == 24;
  return ::close(fd) == 0 && ok;
}

// A file in drive C:'s directory: one entry, one block of data whose byte
// i is i * 3 + fill, rc records long.
struct CpmFile {
  uint8_t user;
  std::string name11;  // 8 name + 3 type characters
  uint8_t rc;
  uint16_t block;
  uint8_t fill;
};
inline uint8_t CpmFileByte(const CpmFile& file, size_t i) {
  return static_cast<uint8_t>(i * 3 + file.fill);
}

// Writes drive C:'s directory (all other entries free) and the files' data
// onto a medium made by MakeMedium(path, mib, ...).
inline bool WriteCpmFiles(const std::string& path, uint32_t mib,
                          const std::vector<CpmFile>& files) {
  const CpmDriveLayout c = CpmLayoutFor(InitLayoutFor(mib).geometry, kCpmDriveC);
  std::vector<uint8_t> dir(c.DirectoryBytes(), kCpmFreeUser);
  const int fd = ::open(path.c_str(), O_RDWR);
  if (fd < 0) return false;
  bool ok = true;
  for (size_t n = 0; n < files.size() && ok; ++n) {
    const CpmFile& file = files[n];
    CpmDirEntry entry;
    entry.bytes[0] = file.user;
    for (size_t i = 0; i < 11 && i < file.name11.size(); ++i)
      entry.bytes[1 + i] = static_cast<uint8_t>(file.name11[i]);
    entry.bytes[15] = file.rc;
    entry.bytes[16] = static_cast<uint8_t>(file.block & 0xFF);
    entry.bytes[17] = static_cast<uint8_t>(file.block >> 8);
    std::copy(entry.bytes.begin(), entry.bytes.end(), dir.begin() + n * 32);
    std::vector<uint8_t> data(size_t{file.rc} * kCpmRecordSize);
    for (size_t i = 0; i < data.size(); ++i) data[i] = CpmFileByte(file, i);
    const uint64_t at = (c.first_sector + BlockSectorOffset(c, file.block)) * 512;
    ok = ::pwrite(fd, data.data(), data.size(), static_cast<off_t>(at)) ==
         static_cast<ssize_t>(data.size());
  }
  ok = ok && ::pwrite(fd, dir.data(), dir.size(),
                      static_cast<off_t>(uint64_t{c.first_sector} * 512)) ==
                 static_cast<ssize_t>(dir.size());
  return ::close(fd) == 0 && ok;
}

// The main window, its view and an App that lists only the given media.
struct WindowSession {
  explicit WindowSession(std::vector<std::string> media,
                         MachineType type = MachineType::kLlc2)
      : view(window),
        app(view, OpenMediumPath, [] { return std::vector<DriveEntry>{}; }) {
    app.SetMachineType(type);
    app.SetCommandLineMedia(std::move(media));
    window.SetApp(&app);
  }
  void Start() {
    window.show();
    app.Start();
    window.UpdateAll();
  }
  MainWindow window;
  GuiView view;
  App app;
};

// Runs `action` on the next modal widget that opens (polling), e.g. to
// answer a dialog that a flow opens.
inline void OnNextModal(std::function<void(QWidget*)> action, int tries = 200) {
  QTimer::singleShot(10, [action = std::move(action), tries]() mutable {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal != nullptr) {
      action(modal);
    } else if (tries > 0) {
      OnNextModal(std::move(action), tries - 1);
    }
  });
}

// Runs `action` once the modal window on top is a visible W (polling for
// about 5 s).
template <typename W>
void OnModalOf(std::function<void(W*)> action, int tries = 500) {
  QTimer::singleShot(10, [action = std::move(action), tries]() mutable {
    W* window = qobject_cast<W*>(QApplication::activeModalWidget());
    if (window != nullptr && window->isVisible()) {
      action(window);
    } else if (tries > 0) {
      OnModalOf<W>(std::move(action), tries - 1);
    }
  });
}

// A double-click on a line of the list, as the list reports it.
inline void DoubleClick(QListWidget* list, int row) {
  list->setCurrentRow(row);
  emit list->itemDoubleClicked(list->item(row));
}

// Replaces a field's text as typed.
inline void Retype(QLineEdit* edit, const QString& text) {
  edit->selectAll();
  QTest::keyClick(edit, Qt::Key_Delete);
  QTest::keyClicks(edit, text);
}

inline QStringList LabelTexts(const QWidget* root) {
  QStringList texts;
  for (const QLabel* label : root->findChildren<QLabel*>()) texts << label->text();
  return texts;
}

// Saves a picture of `widget` when SEKTORIX_SCREENSHOT_DIR names a folder.
inline void Shot(QWidget* widget, const QString& name) {
  const QString dir = qEnvironmentVariable("SEKTORIX_SCREENSHOT_DIR");
  if (!dir.isEmpty()) widget->grab().save(dir + "/" + name + ".png");
}

// The lines a list widget shows.
inline QStringList ListTexts(const QListWidget* list) {
  QStringList texts;
  for (int i = 0; i < list->count(); ++i) texts << list->item(i)->text();
  return texts;
}

// Presses the button of a message box whose text is `text` ("&Ja", "OK");
// false when it has none.
inline bool PressBoxButton(QMessageBox* box, const QString& text) {
  for (QAbstractButton* button : box->buttons()) {
    if (button->text() == text) {
      button->click();
      return true;
    }
  }
  return false;
}

// Accepts `path` in a file or folder chooser by typing it, which is
// reliable; selectFile() races the dialog's own loading of the folder.
inline void AcceptPath(QFileDialog* chooser, const QString& path) {
  auto* edit = chooser->findChild<QLineEdit*>("fileNameEdit");
  if (edit == nullptr) {
    chooser->reject();
    return;
  }
  edit->setText(path);
  static_cast<QDialog*>(chooser)->accept();
}

// The row of the CP/M list line whose name and type read `key` (12 characters).
inline int RowOf(const QListWidget* list, const QString& key) {
  for (int i = 0; i < list->count(); ++i) {
    if (list->item(i)->text().mid(6, 12) == key) return i;
  }
  return -1;
}

}  // namespace sektorix::gui_testing

#endif  // SEKTORIX_TESTS_GUI_GUI_FIXTURE_H_
