// The About box: the icon, the program's name and version, a notice and "確定".
#pragma once

#include <QDialog>

namespace orvane {

class CAboutDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CAboutDlg(QWidget* parent = nullptr);
};

}  // namespace orvane
