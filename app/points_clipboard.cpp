#include "app/points_clipboard.h"

#include <string_view>

#include "cam/formats/number_scan.h"
#include "cam/formats/points_file.h"

namespace orvane {

QString PointsAsText(std::span<const CamPointNode> points) {
  QString text;
  for (const CamPointNode& p : points)
    text += QString::fromStdString(FormatShortest(p.master)) + QLatin1Char('\t') +
            QString::fromStdString(FormatShortest(p.slave)) + QLatin1Char('\n');
  return text;
}

PastedPoints ReadPastedPoints(const QString& text) {
  PastedPoints pasted;
  const QByteArray bytes = text.toUtf8();
  RecordsResult read =
      ParseRecords(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), "pasted text");
  if (!read.ok) {
    if (read.error.line == 0) return pasted;  // no record at all
    pasted.badLine = static_cast<int>(read.error.line);
    QString normalised = text;
    normalised.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    pasted.badText = normalised.section(QLatin1Char('\n'), pasted.badLine - 1, pasted.badLine - 1).trimmed();
    pasted.reason = QString::fromStdString(read.error.message);
    return pasted;
  }
  for (const CamPointNode& point : read.records)
    if (point.master != 0.0 || point.slave != 0.0) pasted.points.push_back(point);
  return pasted;
}

}  // namespace orvane
