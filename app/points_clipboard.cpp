#include "app/points_clipboard.h"

#include <QStringList>
#include <optional>

#include "cam/formats/number_scan.h"

namespace orvane {
namespace {

std::optional<double> ReadField(QString field, bool decimalCommaAllowed) {
  field = field.trimmed();
  if (field.contains(QLatin1Char(','))) {
    if (!decimalCommaAllowed || field.contains(QLatin1Char('.'))) return std::nullopt;
    field.replace(QLatin1Char(','), QLatin1Char('.'));
  }
  return ParseNumber(field.toStdString());
}

std::optional<CamPointNode> ReadLine(const QString& line) {
  QChar separator = QLatin1Char(',');
  for (QChar candidate : {QLatin1Char('\t'), QLatin1Char(';')})
    if (line.contains(candidate)) {
      separator = candidate;
      break;
    }
  const QStringList fields = line.split(separator);
  if (fields.size() != 2) return std::nullopt;
  const bool comma = separator != QLatin1Char(',');
  const std::optional<double> master = ReadField(fields[0], comma);
  const std::optional<double> slave = ReadField(fields[1], comma);
  if (!master || !slave) return std::nullopt;
  return CamPointNode{*master, *slave};
}

bool HoldsDigit(const QString& line) {
  for (QChar c : line)
    if (c.isDigit()) return true;
  return false;
}

}  // namespace

QString PointsAsText(std::span<const CamPointNode> points) {
  QString text;
  for (const CamPointNode& p : points)
    text += QString::fromStdString(FormatShortest(p.master)) + QLatin1Char('\t') +
            QString::fromStdString(FormatShortest(p.slave)) + QLatin1Char('\n');
  return text;
}

PastedPoints ReadPastedPoints(const QString& text) {
  PastedPoints pasted;
  QString normalised = text;
  normalised.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
  const QStringList lines = normalised.split(QLatin1Char('\n'));
  bool first = true;
  for (int i = 0; i < lines.size(); ++i) {
    const QString line = lines[i].trimmed();
    if (line.isEmpty()) continue;
    const std::optional<CamPointNode> point = ReadLine(line);
    const bool header = first && !HoldsDigit(line);
    first = false;
    if (point) {
      if (point->master != 0.0 || point->slave != 0.0) pasted.points.push_back(*point);
      continue;
    }
    if (header) continue;
    pasted.points.clear();
    pasted.badLine = i + 1;
    pasted.badText = line;
    return pasted;
  }
  return pasted;
}

}  // namespace orvane
