// COrvaneApp: start-up. Names the application (the message boxes' caption),
// sets its icon and runs the main window until it closes.
#pragma once

namespace orvane {

class COrvaneApp {
 public:
  // Runs the main window until it closes; returns the process's exit status.
  int InitInstance();
};

}  // namespace orvane
