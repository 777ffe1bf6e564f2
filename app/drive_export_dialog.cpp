#include "app/drive_export_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

#include "cam/formats/drive/export_choice.h"
#include "cam/formats/number_scan.h"

namespace orvane {
namespace {

constexpr NumberForm kForms[] = {NumberForm::Shortest, NumberForm::Fixed, NumberForm::Float32,
                                 NumberForm::Increments};

QString FormText(NumberForm f) {
  switch (f) {
    case NumberForm::Shortest: return DriveExportDialog::tr("shortest decimals");
    case NumberForm::Fixed: return DriveExportDialog::tr("fixed decimals");
    case NumberForm::Float32: return DriveExportDialog::tr("float32 (REAL)");
    case NumberForm::Increments: return DriveExportDialog::tr("integer increments");
  }
  return {};
}

std::optional<double> Read(const QLineEdit* box) {
  const QByteArray text = box->text().trimmed().toUtf8();
  return ParseNumber(std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
}

QString General6(double v) { return QString::fromStdString(FigureText(v)); }

QString Number(double v) { return QString::fromStdString(FormatShortest(v)); }

}  // namespace

DriveExportDialog::DriveExportDialog(const CamTableResult& table, const DriveExportChoice& start, QWidget* parent)
    : QDialog(parent), m_table(table), m_file(QString::fromStdString(start.file)) {
  setWindowTitle(tr("Export for Drive"));
  m_target = new QComboBox;
  m_target->setObjectName(QStringLiteral("target"));
  for (const DriveTarget& t : DriveTargets()) {
    m_target->addItem(QString::fromUtf8(t.name.data(), static_cast<int>(t.name.size())),
                      QString::fromLatin1(t.id.data(), static_cast<int>(t.id.size())));
  }
  m_sizeBy = new QComboBox;
  m_sizeBy->setObjectName(QStringLiteral("sizeBy"));
  m_sizeBy->addItem(tr("entries"));
  m_sizeBy->addItem(tr("tolerance"));
  m_entries = new QSpinBox;
  m_entries->setObjectName(QStringLiteral("entries"));
  m_entries->setRange(static_cast<int>(kMinTableEntries), static_cast<int>(kMaxTableEntries));
  m_tolerance = new QLineEdit;
  m_tolerance->setObjectName(QStringLiteral("tolerance"));
  m_optimised = new QCheckBox(tr("optimised (not equidistant)"));
  m_optimised->setObjectName(QStringLiteral("optimised"));
  m_convention = new QComboBox;
  m_convention->setObjectName(QStringLiteral("convention"));
  m_convention->addItem(tr("periodic: the last entry before the range"), QStringLiteral("periodic"));
  m_convention->addItem(tr("inclusive: the last entry at the range"), QStringLiteral("inclusive"));
  m_form = new QComboBox;
  m_form->setObjectName(QStringLiteral("numberForm"));
  m_decimals = new QSpinBox;
  m_decimals->setObjectName(QStringLiteral("decimals"));
  m_decimals->setRange(0, kMaxDecimals);
  m_scale = new QLineEdit;
  m_scale->setObjectName(QStringLiteral("scale"));
  m_offset = new QLineEdit;
  m_offset->setObjectName(QStringLiteral("offset"));
  m_figures = new QLabel;
  m_figures->setObjectName(QStringLiteral("figures"));
  m_figures->setWordWrap(true);

  auto* form = new QFormLayout;
  form->addRow(tr("Target:"), m_target);
  form->addRow(tr("Size by:"), m_sizeBy);
  form->addRow(tr("Entries:"), m_entries);
  form->addRow(tr("Tolerance:"), m_tolerance);
  form->addRow(QString(), m_optimised);
  form->addRow(tr("Convention:"), m_convention);
  form->addRow(tr("Numbers:"), m_form);
  form->addRow(tr("Decimals:"), m_decimals);
  form->addRow(tr("Scale:"), m_scale);
  form->addRow(tr("Offset:"), m_offset);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(m_figures);
  layout->addWidget(buttons);

  // The start, then every change recomputes.
  m_target->setCurrentIndex(std::max(0, m_target->findData(QString::fromStdString(start.target))));
  TargetChanged();
  m_sizeBy->setCurrentIndex(start.tolerance ? 1 : 0);
  m_entries->setValue(static_cast<int>(start.entries));
  m_tolerance->setText(start.tolerance ? Number(*start.tolerance) : QStringLiteral("0.001"));
  m_optimised->setChecked(start.optimised);
  if (m_convention->isEnabled()) m_convention->setCurrentIndex(start.convention == TableEnds::Inclusive ? 1 : 0);
  const int formIndex = m_form->findData(static_cast<int>(start.number.form));
  if (formIndex >= 0) m_form->setCurrentIndex(formIndex);
  m_decimals->setValue(start.number.decimals);
  m_scale->setText(Number(start.number.scale));
  m_offset->setText(Number(start.number.offset));

  connect(m_target, &QComboBox::currentIndexChanged, this, [this] {
    TargetChanged();
    Recompute();
  });
  for (QComboBox* box : {m_sizeBy, m_convention, m_form}) {
    connect(box, &QComboBox::currentIndexChanged, this, &DriveExportDialog::Recompute);
  }
  for (QSpinBox* box : {m_entries, m_decimals}) connect(box, &QSpinBox::valueChanged, this, &DriveExportDialog::Recompute);
  for (QLineEdit* box : {m_tolerance, m_scale, m_offset}) {
    connect(box, &QLineEdit::textChanged, this, &DriveExportDialog::Recompute);
  }
  connect(m_optimised, &QCheckBox::toggled, this, &DriveExportDialog::Recompute);
  Recompute();
}

const DriveTarget& DriveExportDialog::Target() const {
  return DriveTargets()[static_cast<std::size_t>(std::max(0, m_target->currentIndex()))];
}

void DriveExportDialog::TargetChanged() {
  const DriveTarget& t = Target();
  if (t.convention != ConventionRule::Either) {
    m_convention->setCurrentIndex(t.convention == ConventionRule::InclusiveOnly ? 1 : 0);
  }
  m_convention->setEnabled(t.convention == ConventionRule::Either);
  const QVariant kept = m_form->currentData();
  m_form->blockSignals(true);
  m_form->clear();
  for (const NumberForm f : kForms) {
    if (TargetTakes(t, f)) m_form->addItem(FormText(f), static_cast<int>(f));
  }
  const int again = m_form->findData(kept);
  m_form->setCurrentIndex(again >= 0 ? again : m_form->findData(static_cast<int>(DefaultExportChoice(t).number.form)));
  m_form->blockSignals(false);
  m_entries->setMaximum(static_cast<int>(t.maxEntries));
}

DriveExportChoice DriveExportDialog::Choice() const {
  DriveExportChoice c;
  c.target = Target().id;
  c.file = m_file.toStdString();
  c.entries = static_cast<std::size_t>(m_entries->value());
  if (m_sizeBy->currentIndex() == 1) {
    c.tolerance = Read(m_tolerance).value_or(0.0);
    c.optimised = m_optimised->isChecked() && Target().nonEquidistant;
  }
  c.convention = m_convention->currentIndex() == 1 ? TableEnds::Inclusive : TableEnds::Periodic;
  c.number.form = static_cast<NumberForm>(m_form->currentData().toInt());
  c.number.decimals = m_decimals->value();
  c.number.scale = Read(m_scale).value_or(0.0);
  c.number.offset = Read(m_offset).value_or(0.0);
  return c;
}

QString DriveExportDialog::Figures() const { return m_figures->text(); }

void DriveExportDialog::Recompute() {
  const DriveTarget& t = Target();
  const bool byTolerance = m_sizeBy->currentIndex() == 1;
  const NumberForm form = static_cast<NumberForm>(m_form->currentData().toInt());
  m_entries->setEnabled(!byTolerance);
  m_tolerance->setEnabled(byTolerance);
  m_optimised->setEnabled(byTolerance && t.nonEquidistant);
  m_decimals->setEnabled(form == NumberForm::Fixed);
  m_scale->setEnabled(form == NumberForm::Increments);
  m_offset->setEnabled(form == NumberForm::Increments);
  const QString cap = tr("cap: %1").arg(QString::fromUtf8(t.capText.data(), static_cast<int>(t.capText.size())));
  m_readable = !(byTolerance && !Read(m_tolerance)) &&
               !(form == NumberForm::Increments && (!Read(m_scale) || !Read(m_offset)));
  if (!m_readable) {
    m_prepared = {};
    m_figures->setText(tr("A number does not read.") + QLatin1Char('\n') + cap);
    return;
  }
  m_prepared = PrepareDriveExport(t, m_table, DescribeExport(Choice()));
  if (!m_prepared.ok) {
    m_figures->setText(QString::fromStdString(m_prepared.error) + QLatin1Char('\n') + cap);
    return;
  }
  const DriveTable& table = m_prepared.table;
  const QString size = table.equidistant
                           ? tr("%1 entries").arg(table.size())
                           : tr("%1 points (%2 equidistant entries)").arg(table.size()).arg(m_prepared.equidistantEntries);
  m_figures->setText(size + QLatin1Char('\n') +
                     tr("error as the drive runs it: %1 at master %2")
                         .arg(General6(m_prepared.writtenError.value), General6(m_prepared.writtenError.master)) +
                     QLatin1Char('\n') + cap +
                     (m_prepared.note.empty() ? QString() : QLatin1Char('\n') + QString::fromStdString(m_prepared.note)));
}

void DriveExportDialog::accept() {
  Recompute();
  if (m_prepared.ok) QDialog::accept();
}

}  // namespace orvane
