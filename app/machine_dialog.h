// MachineDialog: the machine's master speed (a number and its unit), the
// labels of the master and slave units, and the three optional limits of
// |velocity|, |acceleration| and |jerk| in physical units, the drive's cycle
// time in seconds and the jump tolerance (both optional, both machine
// settings), and the slave period of a rotary slave (CamProfile::slavePeriod:
// any finite number, empty or 0 for none; it needs no speed). An empty speed
// means no machine (and then no limits, cycle time or tolerance); an empty
// limit, cycle time or tolerance means none. Each
// limit shows its unit beside its box, from the slave unit ("mm/s²"). Numbers
// are read in C form, or with the user's locale's decimal comma; OK with a
// number that does not read, a speed, limit, cycle time or tolerance that is
// not positive, a limit, cycle time or tolerance without a speed, or a speed
// in cycles/min whose master units per second at the profile's range are
// beyond the double range, or a slave period that does not read as a finite
// number, says which box and keeps the dialog open.
#pragma once

#include <QDialog>
#include <optional>

#include "cam/cam_profile.h"

class QComboBox;
class QLabel;
class QLineEdit;

namespace orvane {

class MachineDialog : public QDialog {
  Q_OBJECT

 public:
  MachineDialog(const CamProfile& profile, QWidget* parent = nullptr);

  // The profile's machine and limits as the boxes say (valid after accept()).
  std::optional<MachineSpeed> Machine() const { return m_machine; }
  MotionLimits Limits() const { return m_limits; }
  double SlavePeriod() const { return m_slavePeriod; }

  void accept() override;

 private slots:
  // Each limit's unit from the slave unit box ("slave units/s" while empty).
  void ShowLimitUnits();

 private:
  QLineEdit* m_speed;
  QComboBox* m_unit;
  QLineEdit* m_masterUnit;
  QLineEdit* m_slaveUnit;
  QLineEdit* m_slavePeriodBox;
  QLineEdit* m_limitBoxes[3];
  QLabel* m_limitUnits[3];  // "mm/s", "mm/s²", "mm/s³" beside the boxes
  QLineEdit* m_cycleTime;
  QLineEdit* m_jumpTolerance;
  QLabel* m_error;
  double m_masterRange;
  std::optional<MachineSpeed> m_machine;
  MotionLimits m_limits;
  double m_slavePeriod = 0.0;
};

}  // namespace orvane
