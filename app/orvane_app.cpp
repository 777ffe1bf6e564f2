#include "app/orvane_app.h"

#include <QApplication>
#include <QSettings>

#include "app/app_icon.h"
#include "app/main_window.h"

namespace orvane {

int COrvaneApp::InitInstance() {
  // The registry key of the original start-up; nothing is stored under it.
  QCoreApplication::setOrganizationName(QStringLiteral(u"本機 AppWizard 所產生的應用程式"));
  QCoreApplication::setApplicationName(QStringLiteral("orvane"));
  QGuiApplication::setDesktopFileName(QStringLiteral("orvane"));
  QApplication::setWindowIcon(AppIcon());

  // The recent files, under the program's own name.
  QSettings settings(QStringLiteral("Orvane"), QStringLiteral("Orvane"));
  MainWindow window(nullptr, &settings);
  window.show();
  return QApplication::exec();
}

}  // namespace orvane
