// The About box: the icon, the program's name and version, a notice and OK, in the window's language.
#pragma once

#include <QDialog>

namespace orvane {

class CAboutDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CAboutDlg(QWidget* parent = nullptr);
};

}  // namespace orvane
