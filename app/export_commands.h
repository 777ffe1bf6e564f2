// ExportCommands: the view that takes the graphs and the samples out of the
// window: the graphs as PNG (a chosen pixel size, by default twice the
// on-screen size) and as SVG, the picture to the clipboard, and the samples
// as CSV. Each file goes through the save dialog as Save does: a name with a
// wildcard is refused, an existing file is replaced only after a Yes, and
// the file is written whole or not at all. The status line names what was
// written. Nothing here changes the document.
//
// The picture is the upper graph above the lower one, as the window shows
// them (their zoom included), drawn at device resolution for its size.
// The CSV is the document's result as cam/formats/samples_csv.h writes it.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>

class QMenu;
class QWidget;

namespace orvane {

class CamDocument;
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
#if ORVANE_SVG_EXPORT
  // SVG of the picture at its on-screen size.
  QByteArray PictureSvg() const;
#endif
  // The samples as the CSV file holds them.
  QByteArray SamplesCsv() const;

  // The export entries, for a menu.
  void AddActionsTo(QMenu& menu);

 public slots:
  bool ExportPng();
#if ORVANE_SVG_EXPORT
  bool ExportSvg();
#endif
  void CopyPicture();
  bool ExportSamples();

 private:
  // The path to write, asked as Save asks; empty when cancelled or refused.
  QString AskTarget(const QString& filter, const QString& suffix, const QString& initialName);
  bool WriteWhole(const QString& path, const QByteArray& bytes);

  CamDocument& m_document;
  TemplatePage& m_page;
  UserPrompts& m_prompts;
};

}  // namespace orvane
