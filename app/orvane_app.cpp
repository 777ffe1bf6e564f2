#include "app/orvane_app.h"

#include <QApplication>

#include "app/app_icon.h"
#include "app/main_window.h"

namespace orvane {

void COrvaneApp::NameApplication() {
  // The registry key of the original start-up; nothing is stored under it.
  QCoreApplication::setOrganizationName(QStringLiteral(u"本機 AppWizard 所產生的應用程式"));
  QCoreApplication::setApplicationName(QStringLiteral("orvane"));
  QGuiApplication::setDesktopFileName(QStringLiteral("orvane"));
  QApplication::setWindowIcon(AppIcon());
}

std::unique_ptr<QSettings> COrvaneApp::OpenSettings() {
  return std::make_unique<QSettings>(QStringLiteral("Orvane"), QStringLiteral("Orvane"));
}

int COrvaneApp::InitInstance() {
  NameApplication();
  const std::unique_ptr<QSettings> settings = OpenSettings();  // the recent files
  MainWindow window(nullptr, settings.get());
  window.Autosaver().Start(Autosave::DefaultFolder());
  window.show();
  window.OfferRestore();
  return QApplication::exec();
}

}  // namespace orvane
