#include "app/points_clipboard.h"

#include <QStringList>
#include <algorithm>
#include <optional>
#include <string_view>
#include <utility>

#include "cam/formats/number_scan.h"
#include "cam/formats/points_file.h"

namespace orvane {

namespace {

QString FromView(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The law `name` names, by its file name or its Law column text.
std::optional<MotionLaw> LawNamed(const QString& name) {
  for (const MotionLawInfo& row : kMotionLaws)
    for (std::string_view known : {row.commandName, row.selectorText})
      if (!known.empty() && name.compare(FromView(known), Qt::CaseInsensitive) == 0) return row.law;
  return std::nullopt;
}

// The law the line's last column names, taken off the line; none: the line stays.
std::optional<MotionLaw> TakeLawColumn(QString& line) {
  qsizetype cut = -1;
  for (QChar separator : {QLatin1Char('\t'), QLatin1Char(';'), QLatin1Char(',')})
    cut = std::max(cut, line.lastIndexOf(separator));
  if (cut < 0) return std::nullopt;
  const std::optional<MotionLaw> law = LawNamed(line.mid(cut + 1).trimmed());
  if (law) line.truncate(cut);
  return law;
}

std::string_view View(const QByteArray& bytes) {
  return std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

}  // namespace

QString PointsAsText(std::span<const CamPointNode> points, std::span<const MotionLaw> laws) {
  QString text;
  for (std::size_t i = 0; i < points.size(); ++i) {
    text += QString::fromStdString(FormatShortest(points[i].master)) + QLatin1Char('\t') +
            QString::fromStdString(FormatShortest(points[i].slave));
    if (i < laws.size() && laws[i] != MotionLaw::Interpolated)
      if (const MotionLawInfo* info = FindMotionLaw(laws[i])) text += QLatin1Char('\t') + FromView(info->commandName);
    text += QLatin1Char('\n');
  }
  return text;
}

PastedPoints ReadPastedPoints(const QString& text) {
  PastedPoints pasted;
  QString normalised = text;
  normalised.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
  // The law columns come off their lines (so the line numbers stay); each
  // such line's record then gets its law.
  QStringList lines = normalised.split(QLatin1Char('\n'));
  std::vector<std::pair<qsizetype, MotionLaw>> lawLines;
  for (qsizetype i = 0; i < lines.size(); ++i)
    if (const std::optional<MotionLaw> law = TakeLawColumn(lines[i])) lawLines.emplace_back(i, *law);
  const QByteArray bytes = (lawLines.empty() ? text : lines.join(QLatin1Char('\n'))).toUtf8();
  RecordsResult read =
      ParseRecords(View(bytes), "pasted text");
  if (!read.ok) {
    if (read.error.line == 0) return pasted;  // no record at all
    pasted.badLine = static_cast<int>(read.error.line);
    pasted.badText = normalised.section(QLatin1Char('\n'), pasted.badLine - 1, pasted.badLine - 1).trimmed();
    pasted.reason = QString::fromStdString(read.error.message);
    return pasted;
  }
  for (const CamPointNode& point : read.records)
    if (point.master != 0.0 || point.slave != 0.0) pasted.points.push_back(point);
  for (const auto& [line, law] : lawLines) {
    const RecordsResult one = ParseRecords(View(lines[line].toUtf8()), "pasted text");
    if (one.ok && one.records.size() == 1) pasted.laws.push_back({one.records[0].master, law});
  }
  return pasted;
}

}  // namespace orvane
