// Start-up of the GUI: machine type and media from the command line, one
// copy per user, then the main window over the App.

#include <sys/stat.h>

#include <QApplication>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "app/window/app.h"
#include "core/util/text.h"
#include "gui/gui_view.h"
#include "gui/main_window.h"
#include "gui/pictures.h"
#include "gui/single_instance.h"
#include "gui/translations.h"

namespace {

bool PathExists(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0;
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QApplication::setApplicationName("sektorix");
  QApplication::setWindowIcon(sektorix::AppIcon());
  sektorix::InstallGermanTranslations(application);
  QTemporaryDir qt_settings;
  if (qt_settings.isValid()) sektorix::KeepQtSettingsIn(qt_settings.path());

  // The first argument is the machine-type option unless it names an
  // existing file or device; every other argument is a medium.
  sektorix::MachineType machine_type = sektorix::MachineType::kLlc2;
  std::vector<std::string> media;
  for (int i = 1; i < argc; ++i) {
    std::string argument = argv[i];
    if (i == 1 && !PathExists(argument)) {
      if (sektorix::SelectsAc1(argument)) machine_type = sektorix::MachineType::kAc1;
      continue;
    }
    media.push_back(std::move(argument));
  }

  sektorix::SingleInstance instance;
  if (instance.AnotherIsRunning()) {
    sektorix::ShowAlreadyRunning();
    return 0;
  }
  instance.Listen();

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
  window.UpdateAll();
  return QApplication::exec();
}
