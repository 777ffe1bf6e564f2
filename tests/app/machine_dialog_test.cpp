// The Machine dialog's refusal of a master speed that no number of master
// units per second can hold, at the range of the profile it was opened for;
// its cycle time and jump tolerance boxes.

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

// The two verdict settings: shown as the profile holds them, read back into
// the machine, empty for none, refused when not positive or without a speed.
TEST(MachineDialogVerdicts, TheCycleTimeAndTheJumpToleranceReadIntoTheMachine) {
  CamProfile profile;
  profile.masterRange = 360;
  profile.machine = MachineSpeed{120.0, SpeedUnit::CyclesPerMinute, "deg", "mm", 0.00025, 1e-9};
  {
    MachineDialog dialog(profile);
    EXPECT_EQ(dialog.findChild<QLineEdit*>("cycleTime")->text(), "0.00025");
    EXPECT_EQ(dialog.findChild<QLineEdit*>("jumpTolerance")->text(), "1e-09");
    EXPECT_EQ(dialog.findChild<QLineEdit*>("jumpTolerance")->placeholderText(), "1e-06");  // the default
    dialog.accept();
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Machine(), profile.machine);  // OK on what was shown changes nothing
  }
  struct Case {
    const char *speed, *cycleTime, *tolerance;
    bool accepted;
    std::optional<double> readCycleTime, readTolerance;
    const char* error;
  };
  const Case cases[] = {
      {"120", "0.001", "", true, 0.001, std::nullopt, ""},
      {"120", "", "2.5e-7", true, std::nullopt, 2.5e-7, ""},
      {"120", " 1e-3 ", "1e-6", true, 0.001, 1e-6, ""},
      {"120", "", "", true, std::nullopt, std::nullopt, ""},
      {"120", "0", "", false, {}, {}, "Cycle time: \"0\" is not a positive number."},
      {"120", "1 ms", "", false, {}, {}, "Cycle time: \"1 ms\" is not a positive number."},
      {"120", "", "-1e-6", false, {}, {}, "Jump tolerance: \"-1e-6\" is not a positive number."},
      {"", "0.001", "", false, {}, {}, "The cycle time and the jump tolerance need a master speed."},
      {"", "", "1e-9", false, {}, {}, "The cycle time and the jump tolerance need a master speed."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.speed << " | " << c.cycleTime << " | " << c.tolerance);
    MachineDialog dialog(profile);
    dialog.findChild<QLineEdit*>("masterSpeed")->setText(c.speed);
    dialog.findChild<QLineEdit*>("cycleTime")->setText(c.cycleTime);
    dialog.findChild<QLineEdit*>("jumpTolerance")->setText(c.tolerance);
    dialog.accept();
    EXPECT_EQ(dialog.result() == QDialog::Accepted, c.accepted);
    EXPECT_EQ(dialog.findChild<QLabel*>("machineError")->text(), c.error);
    if (!c.accepted) continue;
    ASSERT_TRUE(dialog.Machine().has_value());
    EXPECT_EQ(dialog.Machine()->cycleTime, c.readCycleTime);
    EXPECT_EQ(dialog.Machine()->jumpTolerance, c.readTolerance);
    EXPECT_EQ(dialog.Machine()->masterUnit, "deg");
  }
}

// The slave period: shown as the profile holds it (blank for none), read
// back as typed, blank and 0 for none, any sign, and needing no speed; what
// does not read as a finite number keeps the dialog open.
TEST(MachineDialogSlavePeriod, ReadsAnyFiniteNumberAndBlankForNone) {
  CamProfile profile;
  profile.masterRange = 360;
  profile.slavePeriod = 300;
  {
    MachineDialog dialog(profile);
    EXPECT_EQ(dialog.findChild<QLineEdit*>("slavePeriod")->text(), "300");
  }
  profile.slavePeriod = 0;
  struct Case {
    const char* typed;
    bool accepted;
    double period;
  };
  const Case cases[] = {{"", true, 0.0},       {"0", true, 0.0},          {" 300 ", true, 300.0},
                        {"-2.5", true, -2.5},  {"1e-400", true, 0.0},     {"abc", false, 0.0},
                        {"inf", false, 0.0},   {"1e999", false, 0.0},     {"300 mm", false, 0.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    MachineDialog dialog(profile);
    EXPECT_EQ(dialog.findChild<QLineEdit*>("slavePeriod")->text(), "");
    dialog.findChild<QLineEdit*>("slavePeriod")->setText(c.typed);
    dialog.accept();
    EXPECT_EQ(dialog.result() == QDialog::Accepted, c.accepted);
    EXPECT_FALSE(dialog.Machine().has_value());
    if (c.accepted) {
      EXPECT_EQ(dialog.SlavePeriod(), c.period);
    } else {
      EXPECT_EQ(dialog.findChild<QLabel*>("machineError")->text(),
                QString("Slave period: \"%1\" is not a number.").arg(QString(c.typed).trimmed()));
    }
  }
}

}  // namespace
}  // namespace orvane
