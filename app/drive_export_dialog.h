// DriveExportDialog: File > Export for Drive… The target, the table's size
// (entries, or a tolerance with an optimised table where the target takes
// one), the convention (fixed where the target fixes it) and the number form
// (only those the target takes). Below them, recomputed as the choices
// change, what the drive will get: N or the point count, the error as the
// drive will run it with its master, the target's cap and what the drive
// does beyond them (its own spline, what to set in its tool); or the rule the
// target refuses the table by. OK with a table the target refuses, or a
// number that does not read, says so and keeps the dialog open.
// Numbers are read in C form whatever the locale.
#pragma once

#include <QDialog>

#include "cam/cam_profile.h"
#include "cam/cam_table.h"
#include "cam/formats/drive/drive_target.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;

namespace orvane {

class DriveExportDialog : public QDialog {
  Q_OBJECT

 public:
  // `table` is the design's, alive while the dialog is; `start` the choice
  // shown first (its target must be one of DriveTargets()).
  DriveExportDialog(const CamTableResult& table, const DriveExportChoice& start, QWidget* parent = nullptr);

  // The choice as the boxes say (its file is `start`'s).
  DriveExportChoice Choice() const;
  // The table of Choice() as the target takes it (ok = false: the rule).
  const PreparedExport& Prepared() const { return m_prepared; }
  const DriveTarget& Target() const;
  // The figures line as shown.
  QString Figures() const;

  void accept() override;

 private:
  void TargetChanged();  // the boxes the target decides
  void Recompute();

  const CamTableResult& m_table;
  QString m_file;
  QComboBox* m_target;
  QComboBox* m_sizeBy;  // entries or tolerance
  QSpinBox* m_entries;
  QLineEdit* m_tolerance;
  QCheckBox* m_optimised;
  QComboBox* m_convention;
  QComboBox* m_form;
  QSpinBox* m_decimals;
  QLineEdit* m_scale;
  QLineEdit* m_offset;
  QLabel* m_figures;
  bool m_readable = true;  // every number box reads
  PreparedExport m_prepared;
};

}  // namespace orvane
