// The tray program: one instance per user; a second start ends at once without a message.
#include <QApplication>
#include <QMessageBox>

#include "agent/app/cloud_print_agent.h"
#include "agent/app/gui/main_form.h"
#include "agent/app/autorun.h"
#include "common/platform/single_instance.h"
#include "common/platform/version_info.h"

int main(int argc, char** argv) {
  // Checked ahead of QApplication, so a second start leaves before any Qt object is made.
  if (quenda::SingleInstanceMutex(quenda::kAppName, true)) return 0;
  QApplication app(argc, argv);
  // The login window is hidden for much of the run; without this, closing it would end the program
  // and take the tray icon along.
  QApplication::setQuitOnLastWindowClosed(false);
  quenda::AgentOptions options;
  options.data_dir = quenda::AgentDataDir();
  options.installed_library = quenda::InstalledReportLibrary();
  options.version = quenda::GetExeFileVersion(quenda::ProgramPath());
  quenda::TMainForm form(options);
  std::string stop_message;
  // A failed start comes before the event loop runs; the message box brings its own loop, and the
  // exit code is 1.
  if (!form.Start(stop_message)) {
    QMessageBox::critical(nullptr, QObject::tr("Quenda Cloud Print"), QString::fromStdString(stop_message));
    return 1;
  }
  return app.exec();
}
