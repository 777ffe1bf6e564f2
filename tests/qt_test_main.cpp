// GoogleTest entry point for widget tests: one QApplication for the whole run,
// on the offscreen platform unless the caller chose another.
#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <gtest/gtest.h>

#include <utility>

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
#ifdef Q_OS_WIN
  // Under wine the offscreen platform knows only the fonts of one folder: the
  // Liberation fonts, which stand in for these as fontconfig has them on Linux
  // (Helvetica is that platform's default font).
  for (const auto& [family, standIn] : {std::pair{"Arial", "Liberation Sans"}, {"Times New Roman", "Liberation Serif"},
                                        {"Helvetica", "Liberation Sans"}})
    if (!QFontDatabase::hasFamily(QString::fromLatin1(family)))
      QFont::insertSubstitution(QString::fromLatin1(family), QString::fromLatin1(standIn));
#endif
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
