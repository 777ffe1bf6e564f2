// ExportCommands: the view that takes the graphs and the samples out of the
// window: the graphs as PNG (a chosen pixel size, by default twice the
// on-screen size) and as SVG, the picture to the clipboard, and the samples
// as CSV. Each file goes through the save dialog as Save does: a name with a
// wildcard is refused, an existing file is replaced only after a Yes, and
// the file is written whole or not at all. The status line names what was
// written. Nothing here changes the document.
//
// The picture is the upper graph above the lower one, as the window shows
// them (their zoom included), drawn at device resolution for its size, with
// the file name as its title, the axis names with their units, the master
// speed and the limits' verdicts (design_sheet.h). The design sheet adds the
// points table: as PNG, SVG and a PDF page (A4 or Letter) through Qt's own
// PDF writer. The menu ends with the format table's exports, one entry per
// row (its text translated as the core's texts are); the samples CSV is the
// document's result as cam/formats/samples_csv.h writes it.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QPageSize>
#include <QSize>
#include <QString>

#include "app/design_sheet.h"
#include "cam/physical_limits.h"

class QMenu;
class QWidget;

namespace orvane {

class CamDocument;
struct FileFormat;
class TemplatePage;
class UserPrompts;

class ExportCommands : public QObject {
  Q_OBJECT

 public:
  ExportCommands(CamDocument& document, TemplatePage& page, UserPrompts& prompts);

  // The picture's on-screen size in logical pixels.
  QSize ScreenSize() const;
  // The picture of exactly `pixelSize` pixels; null for an empty size.
  QImage Picture(QSize pixelSize) const;
  // Where Picture puts each graph's client area, and the device pixels per
  // logical pixel it draws them at (CVeloraCtrl::PictureMapping of a
  // rectangle's size at that scale maps into it).
  using Placement = GraphPlacement;
  Placement PicturePlacement(QSize pixelSize) const;
  // What the pictures say besides the graphs, from the document and the view.
  SheetTexts Texts() const;
  // The design sheet of kDesignSheetSize pixels.
  QImage DesignSheet() const;
  // The design sheet as one PDF page of `pageSize`; empty when it cannot be made.
  QByteArray DesignSheetPdf(const QPageSize& pageSize) const;
#if ORVANE_SVG_EXPORT
  // SVG of the picture at its on-screen size, and of the design sheet.
  QByteArray PictureSvg() const;
  QByteArray DesignSheetSvg() const;
#endif
  // The samples as the CSV file holds them.
  QByteArray SamplesCsv() const;

  // The export entries, for a menu.
  void AddActionsTo(QMenu& menu);

 public slots:
  bool ExportPng();
#if ORVANE_SVG_EXPORT
  bool ExportSvg();
  bool ExportSheetSvg();
#endif
  bool ExportSheetPng();
  // The page size follows the locale (Letter where the US measures are
  // used, else A4).
  bool ExportPdf();
  void CopyPicture();
  bool ExportSamples();
  // An export row of the format table (cam/formats/file_formats.h): its
  // filter, suffix and suggested name in the save dialog, its saver.
  bool ExportFormat(const FileFormat& format);

 private:
  // The path to write, asked as Save asks; empty when cancelled or refused.
  QString AskTarget(const QString& filter, const QString& suffix, const QString& initialName);
  bool WriteWhole(const QString& path, const QByteArray& bytes);
  // The warning that nothing was saved at `path`, and why; false.
  bool NotSaved(const QString& path, const QString& reason);
  // The status line's "Saved"; true.
  bool Saved(const QString& path);
  GraphPair Graphs() const;
  static QString QuantityText(MotionQuantity quantity);
  // The file name the suggestions start from: the document's, else "cam".
  QString BaseName() const;

  CamDocument& m_document;
  TemplatePage& m_page;
  UserPrompts& m_prompts;
};

}  // namespace orvane
