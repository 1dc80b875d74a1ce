// Start-up of the GUI: machine type and media from the command line, one
// copy per user, then the main window over the App.

#include <sys/stat.h>

#include <QApplication>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "app/window/app.h"
#include "core/util/start_arguments.h"
#include "gui/gui_view.h"
#include "gui/main_window.h"
#include "gui/pictures.h"
#include "gui/single_instance.h"
#include "gui/translations.h"

namespace {

bool PathExists(const std::string& path) {
  struct stat info;
  // True for folders and devices as well as files; a path that cannot be examined counts as
  // missing.
  return stat(path.c_str(), &info) == 0;
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QApplication::setApplicationName("sektorix");
  QApplication::setWindowIcon(sektorix::AppIcon());
  sektorix::InstallGermanTranslations(application);
  // The folder is deleted with this object when main returns, so nothing stored in it outlasts the
  // run.
  QTemporaryDir qt_settings;
  if (qt_settings.isValid()) sektorix::KeepQtSettingsIn(qt_settings.path());

  // The machine-type option and the media (core/util/start_arguments.h).
  sektorix::StartArguments start = sektorix::SplitStartArguments(
      std::vector<std::string>(argv + 1, argv + argc), PathExists);
  const sektorix::MachineType machine_type =
      start.ac1 ? sektorix::MachineType::kAc1 : sektorix::MachineType::kLlc2;
  std::vector<std::string> media = std::move(start.media);

  sektorix::SingleInstance instance;
  // A second copy leaves with code 0 before it has built a window or an App.
  if (instance.AnotherIsRunning()) {
    sektorix::ShowAlreadyRunning();
    return 0;
  }
  instance.Listen();

  // The order of these three matters: each is built on the one above, and they are destroyed in
  // reverse, so the App goes before the view and the window.
  sektorix::MainWindow window;
  sektorix::GuiView view(window);
  sektorix::App app(view);
  app.SetMachineType(machine_type);
  app.SetCommandLineMedia(std::move(media));
  QObject::connect(&instance, &sektorix::SingleInstance::ActivationRequested, &window,
                   &sektorix::MainWindow::Activate);
  window.SetApp(&app);
  window.show();
  app.Start();
  // SetApp has already shown the App's first state; this shows whatever Start has changed since.
  window.UpdateAll();
  return QApplication::exec();
}
