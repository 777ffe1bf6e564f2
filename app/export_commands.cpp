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

#include "app/cam_document.h"
#include "app/template_page.h"
#include "app/user_prompts.h"
#include "cam/formats/samples_csv.h"
#include "graph/graph_export.h"
#if ORVANE_SVG_EXPORT
#include "graph/graph_svg.h"
#endif

namespace orvane {
namespace {

UserMessage Message(const QString& text, const QString& detail) {
  return {QCoreApplication::applicationName(), text, detail};
}

}  // namespace

ExportCommands::ExportCommands(CamDocument& document, TemplatePage& page, UserPrompts& prompts)
    : QObject(&page), m_document(document), m_page(page), m_prompts(prompts) {}

void ExportCommands::AddActionsTo(QMenu& menu) {
  menu.addAction(QStringLiteral("Export Graphs as &PNG..."), this, &ExportCommands::ExportPng);
#if ORVANE_SVG_EXPORT
  menu.addAction(QStringLiteral("Export Graphs as S&VG..."), this, &ExportCommands::ExportSvg);
#endif
  menu.addAction(QStringLiteral("&Copy Graphs as Picture"), this, &ExportCommands::CopyPicture);
  menu.addAction(QStringLiteral("Export Sa&mples as CSV..."), this, &ExportCommands::ExportSamples);
}

QSize ExportCommands::ScreenSize() const {
  const QSize upper = m_page.positionGraph.contentsRect().size();
  const QSize lower = m_page.velocityGraph.contentsRect().size();
  return {std::max(upper.width(), lower.width()), upper.height() + lower.height()};
}

QImage ExportCommands::Picture(QSize pixelSize) const {
  const QSize screen = ScreenSize();
  if (pixelSize.isEmpty() || screen.isEmpty()) return {};
  QImage picture(pixelSize, QImage::Format_RGB32);
  if (picture.isNull()) return {};
  picture.fill(Qt::white);
  // Each graph keeps its share of the height; the scale fits the width.
  const qreal scale = std::max(0.25, static_cast<qreal>(pixelSize.width()) / screen.width());
  const int upperHeight = static_cast<int>(std::lround(static_cast<double>(pixelSize.height()) *
                                                       m_page.positionGraph.contentsRect().height() / screen.height()));
  QPainter painter(&picture);
  const QImage upper = m_page.positionGraph.RenderImage(QSize(pixelSize.width(), upperHeight), scale);
  const QImage lower =
      m_page.velocityGraph.RenderImage(QSize(pixelSize.width(), pixelSize.height() - upperHeight), scale);
  if (!upper.isNull()) painter.drawImage(QRect(QPoint(0, 0), upper.size()), upper);
  if (!lower.isNull()) painter.drawImage(QRect(QPoint(0, upperHeight), lower.size()), lower);
  return picture;
}

#if ORVANE_SVG_EXPORT
QByteArray ExportCommands::PictureSvg() const {
  return RenderStackedSvg({{&m_page.positionGraph, m_page.positionGraph.contentsRect().size()},
                           {&m_page.velocityGraph, m_page.velocityGraph.contentsRect().size()}},
                          QStringLiteral("Orvane graphs"));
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
                          Message(QStringLiteral("\"%1\" holds a wildcard; nothing was saved.").arg(name),
                                  QStringLiteral("Choose a file name without * or ?.")));
    return {};
  }
  if (QFileInfo::exists(path) &&
      !m_prompts.AskYesNo(m_page.window(),
                          Message(QStringLiteral("%1 already exists. Do you want to replace it?").arg(name), {})))
    return {};
  return path;
}

bool ExportCommands::WriteWhole(const QString& path, const QByteArray& bytes) {
  QSaveFile file(path);
  if (bytes.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
    const QString reason = bytes.isEmpty() ? QStringLiteral("the picture could not be made") : file.errorString();
    m_prompts.ShowWarning(m_page.window(),
                          Message(QStringLiteral("Cannot write %1; nothing was saved.").arg(QFileInfo(path).fileName()),
                                  QDir::toNativeSeparators(path) + QStringLiteral(": ") + reason));
    return false;
  }
  m_page.statusLine->setText(QStringLiteral("Saved %1").arg(QFileInfo(path).fileName()));
  return true;
}

bool ExportCommands::ExportPng() {
  const std::optional<QSize> size = m_prompts.AskPictureSize(m_page.window(), ScreenSize() * 2);
  if (!size || size->isEmpty()) return false;
  const QString path = AskTarget(QStringLiteral("PNG pictures(*.png)"), QStringLiteral("png"), QStringLiteral("cam.png"));
  if (path.isEmpty()) return false;
  QByteArray bytes;
  QBuffer buffer(&bytes);
  const QImage picture = Picture(*size);
  if (picture.isNull() || !buffer.open(QIODevice::WriteOnly) || !picture.save(&buffer, "PNG")) bytes.clear();
  return WriteWhole(path, bytes);
}

#if ORVANE_SVG_EXPORT
bool ExportCommands::ExportSvg() {
  const QString path = AskTarget(QStringLiteral("SVG pictures(*.svg)"), QStringLiteral("svg"), QStringLiteral("cam.svg"));
  return !path.isEmpty() && WriteWhole(path, PictureSvg());
}
#endif

void ExportCommands::CopyPicture() {
  const qreal ratio = m_page.devicePixelRatioF();
  QImage picture = Picture(ScreenSize() * ratio);
  if (picture.isNull()) return;
  QGuiApplication::clipboard()->setImage(picture);
  m_page.statusLine->setText(QStringLiteral("Copied the graphs as a picture"));
}

bool ExportCommands::ExportSamples() {
  const QString path =
      AskTarget(QStringLiteral("CSV files(*.csv)"), QStringLiteral("csv"), QStringLiteral("cam_samples.csv"));
  return !path.isEmpty() && WriteWhole(path, SamplesCsv());
}

}  // namespace orvane
