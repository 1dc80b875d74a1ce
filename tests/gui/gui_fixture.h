// Shared helpers of the GUI tests: sparse image files as media and an App
// over the real main window that sees no removable drives.
#ifndef SEKTORIX_TESTS_GUI_GUI_FIXTURE_H_
#define SEKTORIX_TESTS_GUI_GUI_FIXTURE_H_

#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/app.h"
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

// The main window, its view and an App that lists only the given media.
struct Session {
  explicit Session(std::vector<std::string> media, MachineType type = MachineType::kLlc2)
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

}  // namespace sektorix::gui_testing

#endif  // SEKTORIX_TESTS_GUI_GUI_FIXTURE_H_
