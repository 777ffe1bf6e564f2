// COrvaneApp: start-up. Names the application (the message boxes' caption),
// sets its icon, installs the translators of the window's language (the
// settings' choice, else the system locale's), reads the command line and
// runs the main window until it closes.
//
// The organisation name handed to the framework is the original start-up's
// registry key text; nothing is stored under it. The settings (the recent
// files, the language) live under the organisation and application name "Orvane".
//
// The command line: orvane [--help] [--version] [FILE...]. Each FILE, a
// profile or a points file, is opened as File > Open opens it: the first in
// the window, each further one in a window of its own (a file manager hands
// over all the files chosen at once). A file that cannot be opened is said in
// a message box and its window starts untitled. --help and --version print on
// standard output (a message box on Windows without a console) and end the
// program with status 0, an unknown option with its message and status 1.
#pragma once

#include <QSettings>
#include <QStringList>
#include <functional>
#include <memory>

class QCoreApplication;

namespace orvane {

class MainWindow;

class COrvaneApp {
 public:
  // The application object for this command line: without a display when it
  // asks only for --help or --version.
  static std::unique_ptr<QCoreApplication> MakeApplication(int& argc, char** argv);

  // Runs the main window until it closes; returns the process's exit status.
  int InitInstance();

  // The names and the icon the application is given at start-up.
  static void NameApplication();
  // The program's settings, in the user's scope.
  static std::unique_ptr<QSettings> OpenSettings();

  // The files named by `arguments` (the program first), as absolute paths.
  // Ends the process for --help, --version and a usage error, as above.
  static QStringList FilesToOpen(const QStringList& arguments);

  // Opens `files` as File > Open does: the first in `window`, each further one
  // in a window that `another` makes and shows.
  static void OpenFiles(MainWindow& window, const QStringList& files,
                        const std::function<MainWindow&()>& another);
};

}  // namespace orvane
