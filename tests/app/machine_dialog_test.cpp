// The Machine dialog's refusal of a master speed that no number of master
// units per second can hold, at the range of the profile it was opened for.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "app/machine_dialog.h"

namespace orvane {
namespace {

TEST(MachineDialogSpeed, ASpeedBeyondTheDoubleRangeInUnitsPerSecondKeepsTheDialogOpen) {
  CamProfile profile;
  profile.masterRange = 1e10;
  struct Case {
    const char* speed;
    int unit;  // 0 cycles/min, 1 units/s
    bool accepted;
  };
  const Case cases[] = {
      {"1e300", 0, false},                   // 1e310 / 60 units/s
      {"1.7976931348623157e308", 0, false},
      {"1e290", 0, true},
      {"1e300", 1, true},                    // already units per second
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.speed);
    MachineDialog dialog(profile);
    dialog.findChild<QLineEdit*>("masterSpeed")->setText(c.speed);
    dialog.findChild<QComboBox*>("speedUnit")->setCurrentIndex(c.unit);
    dialog.accept();
    EXPECT_EQ(dialog.result() == QDialog::Accepted, c.accepted);
    const QString error = dialog.findChild<QLabel*>("machineError")->text();
    if (c.accepted) {
      EXPECT_EQ(error, "");
      ASSERT_TRUE(dialog.Machine().has_value());
      EXPECT_TRUE(std::isfinite(dialog.Machine()->MasterUnitsPerSecond(profile.masterRange)));
    } else {
      EXPECT_EQ(error, QString("Master speed: \"%1\" cycles/min is more master units per second than a number "
                               "holds at a master range of 1e+10.").arg(c.speed));
      EXPECT_FALSE(dialog.Machine().has_value());
    }
  }
}

}  // namespace
}  // namespace orvane
