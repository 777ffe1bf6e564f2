#include "app/machine_dialog.h"

#include <cmath>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>

#include "app/number_text.h"
#include "cam/motion_analysis.h"

namespace orvane {
namespace {

QString Shortest(double value) { return QString::fromStdString(FormatShortest(value)); }

const char* const kLimitNames[] = {QT_TRANSLATE_NOOP("orvane::MachineDialog", "Velocity limit"),
                                   QT_TRANSLATE_NOOP("orvane::MachineDialog", "Acceleration limit"),
                                   QT_TRANSLATE_NOOP("orvane::MachineDialog", "Jerk limit")};

}  // namespace

MachineDialog::MachineDialog(const CamProfile& profile, QWidget* parent)
    : QDialog(parent), m_masterRange(profile.masterRange) {
  setObjectName(QStringLiteral("machineDialog"));
  setWindowTitle(tr("Machine"));
  auto* form = new QFormLayout(this);
  m_speed = new QLineEdit(this);
  m_speed->setObjectName(QStringLiteral("masterSpeed"));
  m_unit = new QComboBox(this);
  m_unit->setObjectName(QStringLiteral("speedUnit"));
  m_unit->addItems({tr("cycles/min"), tr("master units/s")});
  m_masterUnit = new QLineEdit(this);
  m_masterUnit->setObjectName(QStringLiteral("masterUnit"));
  m_slaveUnit = new QLineEdit(this);
  m_slaveUnit->setObjectName(QStringLiteral("slaveUnit"));
  form->addRow(tr("Master speed:"), m_speed);
  form->addRow(tr("Speed unit:"), m_unit);
  form->addRow(tr("Master unit:"), m_masterUnit);
  form->addRow(tr("Slave unit:"), m_slaveUnit);
  // A rotary slave's gain per cycle: the cam repeats shifted by it.
  m_slavePeriodBox = new QLineEdit(this);
  m_slavePeriodBox->setObjectName(QStringLiteral("slavePeriod"));
  m_slavePeriodBox->setPlaceholderText(tr("none: closes at slave 0"));
  if (profile.slavePeriod != 0.0) m_slavePeriodBox->setText(Shortest(profile.slavePeriod));
  form->addRow(tr("Slave period:"), m_slavePeriodBox);
  const std::optional<double>* limits[] = {&profile.limits.velocity, &profile.limits.acceleration,
                                           &profile.limits.jerk};
  for (int i = 0; i < 3; ++i) {
    m_limitBoxes[i] = new QLineEdit(this);
    m_limitBoxes[i]->setObjectName(QString::fromLatin1(kLimitNames[i]).section(QLatin1Char(' '), 0, 0).toLower() +
                                   QStringLiteral("Limit"));
    if (*limits[i]) m_limitBoxes[i]->setText(Shortest(**limits[i]));
    // The limit's unit beside its box, from the slave unit as it is typed.
    auto* row = new QHBoxLayout;
    row->addWidget(m_limitBoxes[i], 1);
    m_limitUnits[i] = new QLabel(this);
    m_limitUnits[i]->setObjectName(m_limitBoxes[i]->objectName() + QStringLiteral("Unit"));
    row->addWidget(m_limitUnits[i]);
    form->addRow(tr("%1:").arg(tr(kLimitNames[i])), row);
  }
  connect(m_slaveUnit, &QLineEdit::textChanged, this, &MachineDialog::ShowLimitUnits);
  // How the verdicts rate a step of the curve: over the drive's cycle, or as
  // unbounded beyond a fraction of the quantity's largest value.
  m_cycleTime = new QLineEdit(this);
  m_cycleTime->setObjectName(QStringLiteral("cycleTime"));
  m_cycleTime->setPlaceholderText(tr("none: a step is unbounded"));
  m_jumpTolerance = new QLineEdit(this);
  m_jumpTolerance->setObjectName(QStringLiteral("jumpTolerance"));
  m_jumpTolerance->setPlaceholderText(Shortest(kJumpTolerance));
  form->addRow(tr("Cycle time (s):"), m_cycleTime);
  form->addRow(tr("Jump tolerance (of the largest value):"), m_jumpTolerance);
  if (profile.machine) {
    m_speed->setText(Shortest(profile.machine->masterSpeed));
    m_unit->setCurrentIndex(profile.machine->unit == SpeedUnit::CyclesPerMinute ? 0 : 1);
    m_masterUnit->setText(QString::fromStdString(profile.machine->masterUnit));
    m_slaveUnit->setText(QString::fromStdString(profile.machine->slaveUnit));
    if (profile.machine->cycleTime) m_cycleTime->setText(Shortest(*profile.machine->cycleTime));
    if (profile.machine->jumpTolerance) m_jumpTolerance->setText(Shortest(*profile.machine->jumpTolerance));
  }
  ShowLimitUnits();
  m_error = new QLabel(this);
  m_error->setObjectName(QStringLiteral("machineError"));
  m_error->setStyleSheet(QStringLiteral("color: #b02020"));
  form->addRow(m_error);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &MachineDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &MachineDialog::reject);
  form->addRow(buttons);
}

void MachineDialog::ShowLimitUnits() {
  const QString slave = m_slaveUnit->text().trimmed();
  const QString unit = slave.isEmpty() ? tr("slave units") : slave;
  const QString perSecond[] = {QStringLiteral("/s"), QStringLiteral(u"/s²"), QStringLiteral(u"/s³")};
  int width = 0;
  for (int i = 0; i < 3; ++i) {
    m_limitUnits[i]->setText(unit + perSecond[i]);
    width = std::max(width, m_limitUnits[i]->sizeHint().width());
  }
  // One width, so that the three boxes stay aligned.
  for (QLabel* label : m_limitUnits) label->setMinimumWidth(width);
}

void MachineDialog::accept() {
  // Empty: none; else a positive finite number.
  const auto read = [this](const QLineEdit& box, const QString& name, std::optional<double>& value) {
    value.reset();
    if (box.text().trimmed().isEmpty()) return true;
    const NumberTextResult parsed = ParseBoxNumber(box.text().toStdString(), LocaleDecimalMark());
    if (!parsed.ok() || !(parsed.value > 0.0)) {
      m_error->setText(tr("%1: \"%2\" is not a positive number.").arg(name, box.text().trimmed()));
      return false;
    }
    value = parsed.value;
    return true;
  };
  std::optional<double> speed;
  if (!read(*m_speed, tr("Master speed"), speed)) return;
  double slavePeriod = 0.0;
  if (!m_slavePeriodBox->text().trimmed().isEmpty()) {
    const NumberTextResult parsed = ParseBoxNumber(m_slavePeriodBox->text().toStdString(), LocaleDecimalMark());
    if (!parsed.ok() || !SlavePeriodAllowed(parsed.value)) {
      m_error->setText(tr("%1: \"%2\" is not a number.").arg(tr("Slave period"), m_slavePeriodBox->text().trimmed()));
      return;
    }
    slavePeriod = parsed.value;
  }
  std::optional<double>* limits[] = {&m_limits.velocity, &m_limits.acceleration, &m_limits.jerk};
  for (int i = 0; i < 3; ++i)
    if (!read(*m_limitBoxes[i], QString::fromLatin1(kLimitNames[i]), *limits[i])) return;
  if (!speed && m_limits.Any()) {
    m_error->setText(tr("Limits need a master speed."));
    return;
  }
  std::optional<double> cycleTime, jumpTolerance;
  if (!read(*m_cycleTime, tr("Cycle time"), cycleTime)) return;
  if (!read(*m_jumpTolerance, tr("Jump tolerance"), jumpTolerance)) return;
  if (!speed && (cycleTime || jumpTolerance)) {
    m_error->setText(tr("The cycle time and the jump tolerance need a master speed."));
    return;
  }
  std::optional<MachineSpeed> machine;
  if (speed)
    machine = MachineSpeed{*speed, m_unit->currentIndex() == 0 ? SpeedUnit::CyclesPerMinute : SpeedUnit::UnitsPerSecond,
                           m_masterUnit->text().trimmed().toStdString(), m_slaveUnit->text().trimmed().toStdString(), cycleTime, jumpTolerance};
  if (!MasterSpeedFits(machine, m_masterRange)) {
    m_error->setText(QStringLiteral("Master speed: \"%1\" cycles/min is more master units per second than a "
                                    "number holds at a master range of %2.")
                         .arg(m_speed->text().trimmed(), Shortest(m_masterRange)));
    return;
  }
  m_machine = std::move(machine);
  m_slavePeriod = slavePeriod;
  QDialog::accept();
}

}  // namespace orvane
