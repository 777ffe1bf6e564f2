#include "app/about_dlg.h"

#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <algorithm>

#include "app/app_icon.h"
#include "app/dialog_units.h"

namespace orvane {

CAboutDlg::CAboutDlg(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint) {
  setObjectName(QStringLiteral("IDD_ABOUTBOX"));
  setWindowTitle(tr("About Orvane"));
  setFont(DialogFont());
  const DialogBaseUnits base = BaseUnitsOf(font());
  setFixedSize(DluToPixels(QSize(170, 62), base));

  // A static icon shows the icon at its own size, not the control's.
  auto* icon = new QLabel(this);
  icon->setObjectName(QStringLiteral("aboutIcon"));
  const QRect iconRect = DluToPixels(QRect(14, 14, 21, 20), base);
  icon->setGeometry(QRect(iconRect.topLeft(), QSize(32, 32)));
  icon->setPixmap(AppIcon().pixmap(32, 32));

  auto* version = new QLabel(tr("Orvane Version 1.0"), this);
  version->setObjectName(QStringLiteral("aboutVersion"));
  version->setTextFormat(Qt::PlainText);
  version->setGeometry(DluToPixels(QRect(42, 14, 114, 8), base));

  auto* notice = new QLabel(tr("Electronic cam design tool"), this);
  notice->setObjectName(QStringLiteral("aboutNotice"));
  notice->setGeometry(DluToPixels(QRect(42, 26, 114, 8), base));

  auto* ok = new QPushButton(tr("OK"), this);
  ok->setObjectName(QStringLiteral("IDOK"));
  ok->setGeometry(DluToPixels(QRect(113, 41, 50, 14), base));
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);

  // A text longer than the template's line takes the room up to the box's
  // edge, as the window's statics do; the box keeps its size.
  for (QLabel* label : {version, notice})
    label->resize(std::min(std::max(label->width(), label->sizeHint().width()), width() - label->x()),
                  label->height());
}

}  // namespace orvane
