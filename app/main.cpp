#include <QCoreApplication>

#include "app/orvane_app.h"

int main(int argc, char** argv) {
  const std::unique_ptr<QCoreApplication> application = orvane::COrvaneApp::MakeApplication(argc, argv);
  orvane::COrvaneApp app;
  return app.InitInstance();
}
