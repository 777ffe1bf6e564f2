// COrvaneApp: start-up. Names the application (the message boxes' caption),
// sets its icon, installs the translators of the window's language (the
// settings' choice, else the system locale's) and runs the main window until
// it closes.
//
// The organisation name handed to the framework is the original start-up's
// registry key text; nothing is stored under it. The settings (the recent
// files, the language) live under the organisation and application name "Orvane".
#pragma once

#include <QSettings>
#include <memory>

namespace orvane {

class COrvaneApp {
 public:
  // Runs the main window until it closes; returns the process's exit status.
  int InitInstance();

  // The names and the icon the application is given at start-up.
  static void NameApplication();
  // The program's settings, in the user's scope.
  static std::unique_ptr<QSettings> OpenSettings();
};

}  // namespace orvane
