#include "app/export_commands.h"

#include <QBuffer>
#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QSaveFile>
#include <algorithm>
#include <cmath>

#include <QLocale>
#include <QPdfWriter>
#include <QTableView>

#include "app/analysis_panel.h"
#include "app/cam_document.h"
#include "app/core_texts.h"
#include "app/physical_scale.h"
#include "app/template_page.h"
#include "app/user_prompts.h"
#include "cam/formats/file_formats.h"
#include "cam/formats/samples_csv.h"
#include "graph/graph_export.h"
#if ORVANE_SVG_EXPORT
#include "graph/graph_svg.h"
#endif

namespace orvane {
namespace {

constexpr int kPdfResolution = 150;

QString Utf8(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

UserMessage Message(const QString& text, const QString& detail) {
  return {QCoreApplication::applicationName(), text, detail};
}

QString Figure(double value) { return QString::fromStdString(FormatFigure(value)); }

// A picture as PNG bytes; empty when it cannot be made.
QByteArray PngBytes(const QImage& picture) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  if (picture.isNull() || !buffer.open(QIODevice::WriteOnly) || !picture.save(&buffer, "PNG")) return {};
  return bytes;
}

}  // namespace

ExportCommands::ExportCommands(CamDocument& document, TemplatePage& page, UserPrompts& prompts)
    : QObject(&page), m_document(document), m_page(page), m_prompts(prompts) {}

void ExportCommands::AddActionsTo(QMenu& menu) {
  menu.addAction(tr("Export Graphs as &PNG..."), this, &ExportCommands::ExportPng);
#if ORVANE_SVG_EXPORT
  menu.addAction(tr("Export Graphs as S&VG..."), this, &ExportCommands::ExportSvg);
#endif
  menu.addAction(tr("Export Design Shee&t as PNG..."), this, &ExportCommands::ExportSheetPng);
#if ORVANE_SVG_EXPORT
  menu.addAction(tr("Export Design Sheet as SV&G..."), this, &ExportCommands::ExportSheetSvg);
#endif
  menu.addAction(tr("P&rint / Export PDF..."), this, &ExportCommands::ExportPdf);
  menu.addAction(tr("&Copy Graphs as Picture"), this, &ExportCommands::CopyPicture);
  // The format table's exports, each by its own row.
  for (const FileFormat* format : ExportFormats()) {
    menu.addAction(CoreText(format->menuText), this, [this, format] { ExportFormat(*format); });
  }
}

QSize ExportCommands::ScreenSize() const {
  const QSize upper = m_page.positionGraph.contentsRect().size();
  const QSize lower = m_page.velocityGraph.contentsRect().size();
  return {std::max(upper.width(), lower.width()), upper.height() + lower.height()};
}

GraphPair ExportCommands::Graphs() const {
  return {&m_page.positionGraph, &m_page.velocityGraph, m_page.positionGraph.contentsRect().size(),
          m_page.velocityGraph.contentsRect().size()};
}

QString ExportCommands::BaseName() const {
  const QString base = QFileInfo(m_document.FileName()).completeBaseName();
  return base.isEmpty() ? QStringLiteral("cam") : base;
}

SheetTexts ExportCommands::Texts() const {
  SheetTexts texts;
  const CamProfile& profile = m_document.Profile();
  const QString file = QFileInfo(m_document.FileName()).fileName();
  texts.title = file.isEmpty() ? tr("Untitled design") : file;
  const std::optional<MachineSpeed>& machine = profile.machine;
  const QString masterUnit = machine ? QString::fromStdString(machine->masterUnit) : QString();
  const QString slaveUnit = machine ? QString::fromStdString(machine->slaveUnit) : QString();
  const auto named = [](const QString& name, const QString& unit) {
    return unit.isEmpty() ? name : tr("%1 (%2)").arg(name, unit);
  };
  texts.masterAxis = named(tr("Master"), masterUnit);
  texts.upperAxis = named(tr("Slave"), slaveUnit);
  const int power = m_page.lowerGraphCombo->currentIndex() + 1;
  const std::optional<PhysicalScale> physical = PhysicalScaleOf(profile);
  static const char16_t* const kPowers[] = {u"", u"²", u"³"};
  const QString perMaster = slaveUnit.isEmpty() || masterUnit.isEmpty()
                                ? QString()
                                : slaveUnit + QLatin1Char('/') + masterUnit + QString::fromUtf16(kPowers[std::clamp(power, 1, 3) - 1]);
  texts.lowerAxis = named(m_page.lowerGraphCombo->currentText(), physical ? physical->RateUnit(power) : perMaster);
  if (machine && physical) {
    const QString unit = machine->unit == SpeedUnit::CyclesPerMinute ? tr("cycles/min") : tr("%1/s").arg(masterUnit.isEmpty() ? tr("units") : masterUnit);
    texts.speed = tr("Master speed: %1 %2 (%3 %4/s)")
                      .arg(Figure(machine->masterSpeed), unit, Figure(physical->omega),
                           masterUnit.isEmpty() ? tr("master units") : masterUnit);
  }
  if (const ProfileResult* result = m_document.Result(); result && physical) {
    for (const LimitCheck& check : result->limits) {
      const int order = static_cast<int>(check.quantity);
      const QString quantity = QuantityText(check.quantity);
      const QString limit = tr("%1 \u2264 %2 %3").arg(quantity, Figure(check.limit), physical->RateUnit(order));
      const QString at = Figure(check.master) + (masterUnit.isEmpty() ? QString() : QLatin1Char(' ') + masterUnit);
      if (check.unbounded)
        texts.verdicts << tr("%1: unbounded (%2 jumps at %3)").arg(limit, QuantityText(check.jumping), at);
      else
        texts.verdicts << tr("%1: %2 (peak %3 at %4)")
                              .arg(limit, check.ok ? tr("ok") : tr("exceeded"),
                                   check.peak ? Figure(*check.peak) + QLatin1Char(' ') + physical->RateUnit(order)
                                              : QString(),
                                   at);
    }
  }
  const QAbstractItemModel* model = m_page.pointList.model();
  // The boundary value columns only for a design that sets any: the sheet stays as it was without.
  const int columns = !model ? 0 : profile.points.HasBoundaries() ? model->columnCount()
                                                                  : std::min(model->columnCount(), 3);
  for (int c = 0; c < columns; ++c)
    texts.pointHeader << model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
  for (int r = 0; model && r < model->rowCount(); ++r) {
    QStringList cells;
    for (int c = 0; c < columns; ++c) cells << model->index(r, c).data(Qt::DisplayRole).toString();
    texts.pointRows.push_back(std::move(cells));
  }
  return texts;
}

QString ExportCommands::QuantityText(MotionQuantity quantity) {
  switch (quantity) {
    case MotionQuantity::Position:
      return tr("position");
    case MotionQuantity::Velocity:
      return tr("velocity");
    case MotionQuantity::Acceleration:
      return tr("acceleration");
    case MotionQuantity::Jerk:
      return tr("jerk");
  }
  return {};
}

ExportCommands::Placement ExportCommands::PicturePlacement(QSize pixelSize) const {
  return PlaceGraphsPicture(QRect(QPoint(0, 0), pixelSize), Graphs(), Texts());
}

QImage ExportCommands::Picture(QSize pixelSize) const {
  if (pixelSize.isEmpty() || ScreenSize().isEmpty()) return {};
  QImage picture(pixelSize, QImage::Format_RGB32);
  if (picture.isNull()) return {};
  picture.fill(Qt::white);
  QPainter painter(&picture);
  PaintGraphsPicture(painter, picture.rect(), Graphs(), Texts());
  return picture;
}

QImage ExportCommands::DesignSheet() const {
  QImage sheet(kDesignSheetSize, QImage::Format_RGB32);
  if (sheet.isNull() || ScreenSize().isEmpty()) return {};
  QPainter painter(&sheet);
  PaintDesignSheet(painter, sheet.rect(), kDesignSheetPixel, Graphs(), Texts());
  return sheet;
}

QByteArray ExportCommands::DesignSheetPdf(const QPageSize& pageSize) const {
  if (ScreenSize().isEmpty()) return {};
  QByteArray bytes;
  QBuffer buffer(&bytes);
  if (!buffer.open(QIODevice::WriteOnly)) return {};
  const SheetTexts texts = Texts();
  {
    QPdfWriter writer(&buffer);
    writer.setPageSize(pageSize);
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setResolution(kPdfResolution);
    writer.setTitle(texts.title);
    writer.setCreator(QCoreApplication::applicationName());
    QPainter painter;
    if (!painter.begin(&writer)) return {};
    PaintDesignSheet(painter, QRect(0, 0, writer.width(), writer.height()), kPdfResolution / 96.0, Graphs(), texts);
  }
  return bytes;
}

#if ORVANE_SVG_EXPORT
QByteArray ExportCommands::PictureSvg() const {
  const SheetTexts texts = Texts();
  const GraphPair graphs = Graphs();
  return RenderSvgPicture(GraphsPictureSize(graphs, texts), texts.title, [&](QPainter& painter, QRect area) {
    PaintGraphsPicture(painter, area, graphs, texts);
  });
}

QByteArray ExportCommands::DesignSheetSvg() const {
  const SheetTexts texts = Texts();
  const GraphPair graphs = Graphs();
  return RenderSvgPicture(kDesignSheetSize, texts.title, [&](QPainter& painter, QRect page) {
    PaintDesignSheet(painter, page, kSvgUnitsPerPixel * kDesignSheetPixel, graphs, texts);
  });
}
#endif

QByteArray ExportCommands::SamplesCsv() const {
  const ProfileResult* result = m_document.Result();
  if (result == nullptr) return {};
  StringOut out;
  WriteSamplesCsv(*result, m_document.Profile(), out);
  return QByteArray::fromStdString(out.text());
}

QString ExportCommands::AskTarget(const QString& filter, const QString& suffix, const QString& initialName) {
  const QString path = m_prompts.AskSavePath(m_page.window(), {filter, suffix, initialName});
  if (path.isEmpty()) return {};
  const QString name = QFileInfo(path).fileName();
  if (name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?'))) {
    m_prompts.ShowWarning(m_page.window(),
                          Message(tr("\"%1\" holds a wildcard; nothing was saved.").arg(name),
                                  tr("Choose a file name without * or ?.")));
    return {};
  }
  if (QFileInfo::exists(path) &&
      !m_prompts.AskYesNo(m_page.window(),
                          Message(tr("%1 already exists. Do you want to replace it?").arg(name), {})))
    return {};
  return path;
}

bool ExportCommands::WriteWhole(const QString& path, const QByteArray& bytes) {
  QSaveFile file(path);
  if (bytes.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
    return NotSaved(path, bytes.isEmpty() ? tr("the picture could not be made") : file.errorString());
  }
  return Saved(path);
}

bool ExportCommands::NotSaved(const QString& path, const QString& reason) {
  m_prompts.ShowWarning(m_page.window(),
                        Message(tr("Cannot write %1; nothing was saved.").arg(QFileInfo(path).fileName()),
                                QDir::toNativeSeparators(path) + QStringLiteral(": ") + reason));
  return false;
}

bool ExportCommands::Saved(const QString& path) {
  m_page.statusLine->setText(tr("Saved %1").arg(QFileInfo(path).fileName()));
  return true;
}

bool ExportCommands::ExportPng() {
  const std::optional<QSize> size = m_prompts.AskPictureSize(m_page.window(), ScreenSize() * 2);
  if (!size || size->isEmpty()) return false;
  const QString path = AskTarget(tr("PNG pictures(*.png)"), QStringLiteral("png"), BaseName() + QStringLiteral(".png"));
  return !path.isEmpty() && WriteWhole(path, PngBytes(Picture(*size)));
}

bool ExportCommands::ExportSheetPng() {
  const QString path =
      AskTarget(tr("PNG pictures(*.png)"), QStringLiteral("png"), BaseName() + QStringLiteral("_sheet.png"));
  return !path.isEmpty() && WriteWhole(path, PngBytes(DesignSheet()));
}

#if ORVANE_SVG_EXPORT
bool ExportCommands::ExportSvg() {
  const QString path = AskTarget(tr("SVG pictures(*.svg)"), QStringLiteral("svg"), BaseName() + QStringLiteral(".svg"));
  return !path.isEmpty() && WriteWhole(path, PictureSvg());
}

bool ExportCommands::ExportSheetSvg() {
  const QString path =
      AskTarget(tr("SVG pictures(*.svg)"), QStringLiteral("svg"), BaseName() + QStringLiteral("_sheet.svg"));
  return !path.isEmpty() && WriteWhole(path, DesignSheetSvg());
}
#endif

bool ExportCommands::ExportPdf() {
  const QString path = AskTarget(tr("PDF documents(*.pdf)"), QStringLiteral("pdf"), BaseName() + QStringLiteral(".pdf"));
  if (path.isEmpty()) return false;
  const bool letter = QLocale().measurementSystem() == QLocale::ImperialUSSystem;
  return WriteWhole(path, DesignSheetPdf(QPageSize(letter ? QPageSize::Letter : QPageSize::A4)));
}

void ExportCommands::CopyPicture() {
  const qreal ratio = m_page.devicePixelRatioF();
  QImage picture = Picture(GraphsPictureSize(Graphs(), Texts()) * ratio);
  if (picture.isNull()) return;
  QGuiApplication::clipboard()->setImage(picture);
  m_page.statusLine->setText(tr("Copied the graphs as a picture"));
}

bool ExportCommands::ExportSamples() { return ExportFormat(FormatOf(FileFormatId::Samples)); }

bool ExportCommands::ExportFormat(const FileFormat& format) {
  const QString path = AskTarget(CoreText(format.DialogFilter()), Utf8(format.suffixes.front()),
                                 Utf8(format.suggestedName));
  if (path.isEmpty()) return false;
  const ProfileResult* result = m_document.Result();
  if (result == nullptr) return NotSaved(path, tr("the picture could not be made"));
  const SaveResult saved =
      format.write(QFileInfo(path).filesystemFilePath(), {m_document.Profile(), result->Table().camTable, {}, result});
  if (!saved.ok) {
    // The core names the file as its messages do; the dialog names it natively.
    const std::string& reason = saved.error.detail.empty() ? saved.error.message : saved.error.detail;
    return NotSaved(path, QString::fromStdString(reason));
  }
  return Saved(path);
}

}  // namespace orvane
