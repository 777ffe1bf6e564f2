#include "app/app_icon.h"

#include <QString>

// Resources compiled into a static library must be registered by hand.
static void InitResources() { Q_INIT_RESOURCE(orvane); }

namespace orvane {

QIcon AppIcon() {
  InitResources();
  QIcon icon;
  for (int size : kIconSizes)
    icon.addFile(QStringLiteral(":/icons/orvane-%1.png").arg(size), QSize(size, size));
  return icon;
}

}  // namespace orvane
