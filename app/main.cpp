#include <QApplication>

#include "app/orvane_app.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  orvane::COrvaneApp app;
  return app.InitInstance();
}
