#include "app/orvane_app.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QSettings>
#include <string_view>
#include <vector>

#include "app/app_icon.h"
#include "app/languages.h"
#include "app/main_window.h"

namespace orvane {

std::unique_ptr<QCoreApplication> COrvaneApp::MakeApplication(int& argc, char** argv) {
  // What QCommandLineParser answers by itself; "--" ends the options.
  constexpr std::string_view kAnswered[] = {"-h", "-?", "--help", "--help-all", "-v", "--version"};
  for (int i = 1; i < argc && std::string_view(argv[i]) != "--"; ++i) {
    for (const std::string_view option : kAnswered) {
      if (option == argv[i]) return std::make_unique<QCoreApplication>(argc, argv);
    }
  }
  return std::make_unique<QApplication>(argc, argv);
}

QStringList COrvaneApp::FilesToOpen(const QStringList& arguments) {
  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral("Designs electronic cam profiles and saves their cam tables."));
  parser.addHelpOption();
  parser.addVersionOption();
  parser.addPositionalArgument(QStringLiteral("FILE"),
                               QStringLiteral("A profile (*.orvane) or a points file (*.csv) to open."),
                               QStringLiteral("[FILE...]"));
  parser.process(arguments);
  QStringList files;
  for (const QString& file : parser.positionalArguments()) files << QFileInfo(file).absoluteFilePath();
  return files;
}

void COrvaneApp::OpenFiles(MainWindow& window, const QStringList& files,
                           const std::function<MainWindow&()>& another) {
  for (qsizetype i = 0; i < files.size(); ++i) {
    MainWindow& target = i == 0 ? window : another();
    target.Files().LoadFile(files[i]);
  }
}

void COrvaneApp::NameApplication() {
  // The registry key of the original start-up; nothing is stored under it.
  QCoreApplication::setOrganizationName(QStringLiteral(u"本機 AppWizard 所產生的應用程式"));
  QCoreApplication::setApplicationName(QStringLiteral("orvane"));
  QCoreApplication::setApplicationVersion(QStringLiteral(ORVANE_VERSION));
  if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) return;  // no window system
  QGuiApplication::setDesktopFileName(QStringLiteral("orvane"));
  QApplication::setWindowIcon(AppIcon());
}

std::unique_ptr<QSettings> COrvaneApp::OpenSettings() {
  return std::make_unique<QSettings>(QStringLiteral("Orvane"), QStringLiteral("Orvane"));
}

int COrvaneApp::InitInstance() {
  NameApplication();
  const QStringList files = FilesToOpen(QCoreApplication::arguments());
  if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) return 0;  // answered above
  const std::unique_ptr<QSettings> settings = OpenSettings();  // the recent files, the language
  InstallTranslators(LanguageFor(ChosenLanguage(*settings), UiLocale()));
  MainWindow window(nullptr, settings.get());
  window.Autosaver().Start(Autosave::DefaultFolder());
  window.show();
  window.OfferRestore();
  std::vector<std::unique_ptr<MainWindow>> more;
  OpenFiles(window, files, [&]() -> MainWindow& {
    more.push_back(std::make_unique<MainWindow>(nullptr, settings.get()));
    more.back()->show();
    return *more.back();
  });
  return QApplication::exec();
}

}  // namespace orvane
