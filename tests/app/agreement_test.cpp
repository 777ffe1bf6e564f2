// The window and orvane-table say the same of a profile: for each profile of
// a table, every figure and flag of the analysis panel, the graphs' marks, the
// readout and the samples CSV is checked against `orvane-table --report` and
// `--samples` run on the same profile, route against route.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <functional>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/analysis_panel.h"
#include "app/export_commands.h"
#include "app/graph_setup.h"
#include "app/main_window.h"
#include "cam/formats/number_scan.h"
#include "cam/formats/profile_file.h"
#include "cam/motion_analysis.h"
#include "interp/motion_laws.h"
#include "tests/app/fake_user_prompts.h"

namespace orvane {
namespace {

using Json = nlohmann::json;

#ifdef _WIN32
const char kToolName[] = "orvane-table.exe";
#else
const char kToolName[] = "orvane-table";
#endif

struct Point {
  double master, slave;
  MotionLaw law = MotionLaw::Interpolated;
};

CamProfile Profile(InterpolationType type, double range, std::vector<Point> points,
                   MotionLaw headLaw = MotionLaw::Interpolated) {
  CamProfile p;
  p.interpolation = type;
  p.masterRange = range;
  for (const Point& point : points) p.points.InsertPoint(point.master, point.slave, point.law);
  if (headLaw != MotionLaw::Interpolated) p.points.SetLaw(0, headLaw);
  return p;
}

CamProfile WithPeriod(CamProfile p, double slavePeriod) {
  p.slavePeriod = slavePeriod;
  return p;
}

// The rotary knife: a Poly5 to the sync section at the web's speed, a Poly5
// round to the next cycle, the drum gaining 300 per cycle as a point at the range.
CamProfile RotaryKnife() {
  return Profile(InterpolationType::SplineNatural, 360.0,
                 {{150, 120, MotionLaw::Line}, {210, 180, MotionLaw::Poly5}, {360, 300}}, MotionLaw::Poly5);
}

CamProfile WithMachine(CamProfile p, double cyclesPerMinute, MotionLimits limits = {}) {
  p.machine = MachineSpeed{cyclesPerMinute, SpeedUnit::CyclesPerMinute, "deg", "mm", {}, {}};
  p.limits = limits;
  return p;
}

// The README's knife: dwell, rise, dwell, return, each rise by `law`.
CamProfile Knife(MotionLaw law) {
  return Profile(InterpolationType::SplineNatural, 360.0, {{90, 0, law}, {180, 50, MotionLaw::Line}, {270, 50, law}},
                 MotionLaw::Line);
}

struct Case {
  const char* name;
  CamProfile profile;
};

std::vector<Case> Cases() {
  using enum InterpolationType;
  return {
      // The head's line runs into a cycloid: the velocity steps at 90.
      {"line law, then cycloid", Profile(SplineNatural, 360, {{90, 50, MotionLaw::Cycloid}}, MotionLaw::Line)},
      // The velocity jumps only where the cycle wraps.
      {"natural, seam jump", Profile(SplineNatural, 360, {{90, 50}, {200, 10}})},
      {"line, a point below 0", Profile(Line, 360, {{-10, 5}, {180, 50}})},
      {"line, a point beyond the range", Profile(Line, 100, {{40, 3}, {150, 1}})},
      {"line, a point at the range", Profile(Line, 10, {{4, 1}, {10, 2}})},
      {"periodic", Profile(SplinePeriodic, 1, {{0.13, 1.7}, {0.41, -3.1}, {0.66, 2.2}, {0.9, 0.3}})},
      {"clamped", Profile(SplineClamped, 2, {{0.5, 1}, {1.2, -1}, {1.7, 0.5}})},
      {"monotone", Profile(SplineMonotone, 3, {{1, 1}, {2, 1}, {2.5, 0}})},
      {"not-a-knot", Profile(SplineNotAKnot, 5, {{1, 2}, {2, -1}, {3, 4}, {4, 0.5}})},
      {"modified-sine knife at 120/min", WithMachine(Knife(MotionLaw::ModifiedSine), 120, {800, 20000, 2e6})},
      {"poly4567 knife, limits exceeded", WithMachine(Knife(MotionLaw::Poly4567), 120, {800, 10000, 2e6})},
      {"line with limits: unbounded", WithMachine(Profile(Line, 360, {{90, 20}, {270, 20}}), 60, {50, 1, 1})},
      {"a huge speed", WithMachine(Profile(SplineNatural, 360, {{90, 50}, {200, 10}}), 1e120)},
      {"rotary knife without its slave period", RotaryKnife()},
      {"rotary knife, slave period 300", WithPeriod(RotaryKnife(), 300)},
      {"periodic, slave period -2.5", WithPeriod(Profile(SplinePeriodic, 1, {{0.3, -0.5}, {0.7, -2}}), -2.5)},
  };
}

QString Figure(double v) { return QString::fromStdString(FormatFigure(v)); }
QString Figure(const Json& v) { return Figure(v.get<double>()); }

struct ToolOutput {
  Json report;
  std::vector<std::vector<double>> samples;  // master, position, velocity
};

// orvane-table on the profile as its file keeps it.
ToolOutput RunTool(const CamProfile& profile, const QTemporaryDir& dir) {
  const QString path = dir.filePath(QStringLiteral("case.orvane"));
  std::ofstream(path.toStdString(), std::ios::binary) << FormatProfile(profile);
  const auto run = [&](QStringList options) {
    QProcess tool;
    options.append(path);
    tool.start(QString::fromUtf8(ORVANE_BIN_DIR) + QLatin1Char('/') + QString::fromLatin1(kToolName), options);
    EXPECT_TRUE(tool.waitForFinished(60000));
    EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    return tool.readAllStandardOutput().toStdString();
  };
  ToolOutput out;
  out.report = Json::parse(run({QStringLiteral("--report"), QStringLiteral("--characteristics")}));
  for (const QByteArray& line : QByteArray::fromStdString(run({QStringLiteral("--samples")})).split('\n')) {
    if (line.isEmpty()) continue;
    std::vector<double> values;
    for (const QByteArray& field : line.split(',')) values.push_back(ParseNumber(field.toStdString()).value_or(std::nan("")));
    out.samples.push_back(values);
  }
  return out;
}

class AgreementTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window = std::make_unique<MainWindow>(std::make_unique<testing::FakeUserPrompts>());
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    ASSERT_TRUE(dir.isValid());
  }

  void Show(const CamProfile& profile) {
    window->Document().Edit(QStringLiteral("Case"), [&](DocumentState& s) { s.profile = profile; });
    QApplication::processEvents();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Panel().Settled(); }));
  }
  AnalysisPanel& Panel() { return *window->Page().analysisPanel; }
  QString Cell(int row, int column) {
    const QTableWidgetItem* item = Panel().item(row, column);
    return item != nullptr ? item->text() : QString();
  }
  // The first row named `name`, or -1.
  int RowNamed(const QString& name) {
    for (int r = 0; r < Panel().rowCount(); ++r)
      if (Cell(r, 0) == name) return r;
    return -1;
  }
  std::vector<int> RowsWhere(const std::function<bool(const QString&)>& test) {
    std::vector<int> rows;
    for (int r = 0; r < Panel().rowCount(); ++r)
      if (test(Cell(r, 0))) rows.push_back(r);
    return rows;
  }
  // The masters the lower graph marks "unbounded" with curve `index` shown.
  std::vector<double> UnboundedMarks(int index) {
    window->Page().lowerGraphCombo->setCurrentIndex(index);
    std::vector<double> masters;
    for (const GraphMarker& mark : window->Page().velocityGraph.Markers())
      if (mark.text == "unbounded") masters.push_back(mark.from);
    return masters;
  }

  void ExpectAgreement(const CamProfile& profile, const ToolOutput& tool);

  std::unique_ptr<MainWindow> window;
  QTemporaryDir dir;
};

const char* const kQuantities[] = {"position", "velocity", "acceleration", "jerk"};

void AgreementTest::ExpectAgreement(const CamProfile& profile, const ToolOutput& tool) {
  const Json& report = tool.report;
  const bool physical = report.contains("physical");
  ASSERT_EQ(physical, profile.machine.has_value());
  const QString unit = QStringLiteral("mm");
  const QString rates[] = {QString(), unit + QStringLiteral("/s"), unit + QStringLiteral("/s²"),
                           unit + QStringLiteral("/s³")};

  EXPECT_EQ(RowNamed(QStringLiteral("figures of the Line used instead")) >= 0, report["lineFallback"].get<bool>());
  {
    const int row = RowNamed(QStringLiteral("table error"));
    ASSERT_GE(row, 0);
    EXPECT_EQ(Cell(row, 1), Figure(report["tableError"]["value"]));
    EXPECT_EQ(Cell(row, 2), Figure(report["tableError"]["master"]));
    // The error of the table Save writes, beside it, as the report gives it.
    ASSERT_EQ(RowNamed(QStringLiteral("table error as written")), row + 1);
    EXPECT_EQ(Cell(row + 1, 1), Figure(report["writtenTableError"]["value"]));
    EXPECT_EQ(Cell(row + 1, 2), Figure(report["writtenTableError"]["master"]));
    EXPECT_EQ(Panel().RowMaster(row + 1), report["writtenTableError"]["master"].get<double>());
  }

  // Jumps by the report's own figures and the jump rule.
  const auto largest = [&](const char* quantity) {
    return std::max(std::abs(report[quantity]["max"]["value"].get<double>()),
                    std::abs(report[quantity]["min"]["value"].get<double>()));
  };
  const auto counted = [&](const Json& jump, const char* of) {
    return JumpCounts(jump.get<double>(), largest(of)) ? jump.get<double>() : 0.0;
  };
  const struct {
    const char* row;
    const Json& jump;
    const char* of;
    const Json* master;
  } jumps[] = {
      {"seam position jump", report["seam"]["position"], "position", nullptr},
      {"seam velocity jump", report["seam"]["velocity"], "velocity", nullptr},
      {"seam accel. jump", report["seam"]["acceleration"], "acceleration", nullptr},
      {"knot velocity jump", report["knotJumps"]["velocity"]["value"], "velocity",
       &report["knotJumps"]["velocity"]["master"]},
      {"knot accel. jump", report["knotJumps"]["acceleration"]["value"], "acceleration",
       &report["knotJumps"]["acceleration"]["master"]},
  };
  for (const auto& j : jumps) {
    SCOPED_TRACE(j.row);
    const int row = RowNamed(QString::fromLatin1(j.row));
    ASSERT_GE(row, 0);
    const double value = counted(j.jump, j.of);
    EXPECT_EQ(Cell(row, 1), Figure(value));
    EXPECT_EQ(Cell(row, 2), j.master != nullptr && value != 0.0 ? Figure(*j.master) : QString());
  }

  // The extremes: every row the panel lists holds the report's figures.
  const bool lineProfile = profile.interpolation == InterpolationType::Line || report["lineFallback"].get<bool>();
  for (int q = 0; q < 4; ++q) {
    for (const char* end : {"max", "min"}) {
      SCOPED_TRACE(std::string(kQuantities[q]) + " " + end);
      const int row = RowNamed(QString::fromLatin1(kQuantities[q]) + QLatin1Char(' ') + QString::fromLatin1(end));
      const bool listed = q < 2 || !(lineProfile && report["unbounded"]["acceleration"].get<bool>());
      ASSERT_EQ(row >= 0, listed);
      if (!listed) continue;
      EXPECT_EQ(Cell(row, 1), Figure(report[kQuantities[q]][end]["value"]));
      EXPECT_EQ(Cell(row, 2), Figure(report[kQuantities[q]][end]["master"]));
      if (physical && q > 0) {
        EXPECT_EQ(Cell(row, 3), Figure(report["physical"][kQuantities[q]][end]["value"]) + QLatin1Char(' ') + rates[q]);
      }
    }
  }

  // Unbounded: one warning row names the first derivative without a bound,
  // and each lower curve is marked exactly where the report says it has none.
  const char* const derivatives[] = {"velocity", "acceleration", "jerk"};
  std::optional<int> first;
  for (int d = 0; d < 3; ++d) {
    if (!first && report["unbounded"][derivatives[d]].get<bool>()) first = d;
  }
  const std::vector<int> unboundedRows =
      RowsWhere([](const QString& name) { return name.endsWith(QStringLiteral(" unbounded")); });
  ASSERT_EQ(unboundedRows.size(), first ? 1u : 0u);
  if (first) {
    EXPECT_TRUE(Cell(unboundedRows[0], 0).endsWith(QStringLiteral(": %1 unbounded").arg(derivatives[*first])));
  }
  std::vector<std::vector<double>> marks;
  for (int d = 0; d < 3; ++d) {
    SCOPED_TRACE(derivatives[d]);
    marks.push_back(UnboundedMarks(d));
    EXPECT_EQ(!marks[d].empty(), report["unbounded"][derivatives[d]].get<bool>());
  }

  // Limits: verdict, master and peak per second, row by row in the report's order.
  const std::vector<int> limitRows = RowsWhere([](const QString& name) { return name.contains(QChar(0x2264)); });
  const Json limits = report.value("limits", Json::array());
  ASSERT_EQ(limitRows.size(), limits.size());
  for (std::size_t i = 0; i < limits.size(); ++i) {
    const Json& check = limits[i];
    SCOPED_TRACE(check["quantity"].get<std::string>());
    const int row = limitRows[i];
    const std::string quantity = check["quantity"].get<std::string>();
    const QString name = quantity == "acceleration" ? QStringLiteral("accel.") : QString::fromStdString(quantity);
    // The limit with its use at the set speed from the report's headroom, then the verdict.
    const Json& use = report["headroom"]["limits"][i]["use"];
    const QString limit = QStringLiteral("%1 \u2264 %2").arg(name, Figure(check["limit"]));
    EXPECT_EQ(Cell(row, 0), use.is_null() ? limit
                                          : limit + QStringLiteral(" (") +
                                                QString::number(use.get<double>(), 'f', 0) + QStringLiteral("%)"));
    const QString verdict = check["unbounded"].get<bool>() ? QStringLiteral("unbounded")
                            : check["ok"].get<bool>()      ? QStringLiteral("ok")
                                                           : QStringLiteral("exceeded");
    EXPECT_EQ(Cell(row, 1), verdict);
    EXPECT_EQ(Cell(row, 2), Figure(check["master"]));
    const int power = quantity == "velocity" ? 1 : quantity == "acceleration" ? 2 : 3;
    EXPECT_EQ(Cell(row, 3), check["peak"].is_null() ? QString() : Figure(check["peak"]) + QLatin1Char(' ') + rates[power]);
    // An unbounded limit fails at the first mark of its curve.
    if (check["unbounded"].get<bool>()) {
      ASSERT_FALSE(marks[static_cast<std::size_t>(power - 1)].empty());
      EXPECT_EQ(marks[static_cast<std::size_t>(power - 1)].front(), check["master"].get<double>());
    }
  }

  // The highest speed heads the panel with its deciding limit, cut down to
  // five digits from the report's.
  if (report.contains("headroom")) {
    const Json& headroom = report["headroom"];
    const QString by = headroom["decidedBy"].is_null() ? QString() : QString::fromStdString(headroom["decidedBy"].get<std::string>());
    if (headroom["masterSpeed"].is_null()) {
      EXPECT_EQ(Cell(0, 0), QStringLiteral("no limit bounds the speed"));
    } else if (headroom["masterSpeed"].get<double>() == 0.0) {
      EXPECT_EQ(Cell(0, 0), QStringLiteral("runs at no speed (%1 unbounded)").arg(by));
    } else {
      const QString text = Cell(0, 0);
      const QString prefix = QStringLiteral("runs up to "), suffix = QStringLiteral(" cycles/min (%1)").arg(by);
      ASSERT_TRUE(text.startsWith(prefix) && text.endsWith(suffix)) << text.toStdString();
      const double shown = text.mid(prefix.size(), text.size() - prefix.size() - suffix.size()).toDouble();
      const double speed = headroom["cyclesPerMinute"].get<double>();
      EXPECT_LE(shown, speed);
      EXPECT_GT(shown, speed * (1.0 - 1e-4));
    }
  } else {
    EXPECT_FALSE(Cell(0, 0).startsWith(QStringLiteral("runs ")));
  }
  // The cycle's characteristic values, per second beside them with a speed.
  const struct {
    const char* name;
    const char* key;
    int power;
  } characteristics[] = {{"mean |velocity|", "meanVelocity", 1}, {"RMS accel.", "rmsAcceleration", 2}};
  for (const auto& c : characteristics) {
    SCOPED_TRACE(c.name);
    const std::vector<int> rows = RowsWhere([&](const QString& name) { return name == QString::fromLatin1(c.name); });
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(Cell(rows[0], 1), Figure(report["characteristics"][c.key]));
    if (report["characteristics"].contains("physical")) {
      EXPECT_EQ(Cell(rows[0], 3), Figure(report["characteristics"]["physical"][c.key]) + QLatin1Char(' ') + rates[c.power]);
    }
  }

  // Points outside the range, on both sides.
  std::size_t below = 0, beyond = 0;
  for (const Json& master : report.value("beyondRange", Json::array())) (master.get<double>() < 0.0 ? below : beyond)++;
  const auto notes = [&](const QString& what) {
    const QList<QTableWidgetItem*> found = Panel().findItems(what, Qt::MatchContains);
    return std::any_of(found.begin(), found.end(), [&](const QTableWidgetItem* item) {
      return item->column() == 1 && Cell(item->row(), 0) == QStringLiteral("Beyond the range");
    });
  };
  EXPECT_EQ(notes(QStringLiteral("below master 0")), below > 0);
  EXPECT_EQ(notes(QStringLiteral("beyond the master range")), beyond > 0);

  // Laws, in segment order.
  const std::vector<int> lawRows = RowsWhere([](const QString& name) { return name.startsWith(QStringLiteral("law ")); });
  const Json laws = report.value("laws", Json::array());
  ASSERT_EQ(lawRows.size(), laws.size());
  for (std::size_t i = 0; i < laws.size(); ++i) {
    const MotionLawInfo* law = FindMotionLaw(laws[i]["law"].get<std::string>());
    ASSERT_NE(law, nullptr);
    EXPECT_EQ(Cell(lawRows[i], 0), QStringLiteral("law %1..%2: %3")
                                       .arg(Figure(laws[i]["from"]), Figure(laws[i]["to"]),
                                            QString::fromUtf8(law->selectorText.data(),
                                                              static_cast<qsizetype>(law->selectorText.size()))));
  }

  // The readout at the report's highest and lowest positions.
  for (const char* end : {"max", "min"}) {
    const Json& at = report["position"][end];
    emit Panel().masterChosen(at["master"].get<double>());
    EXPECT_TRUE(window->Page().readout->text().startsWith(
        QStringLiteral("master %1   position %2").arg(Figure(at["master"]), Figure(at["value"]))))
        << window->Page().readout->text().toStdString();
  }

  // The samples CSV: the tool's samples, and the lower graph's own values,
  // finite at any speed.
  const QList<QByteArray> lines = window->Exports().SamplesCsv().split('\n');
  ASSERT_EQ(tool.samples.size(), static_cast<std::size_t>(kCamTableSize));
  ASSERT_EQ(lines.size(), kCamTableSize + 2);
  std::vector<std::vector<double>> csv;
  for (int k = 0; k < kCamTableSize; ++k) {
    std::vector<double> values;
    for (const QByteArray& field : lines[k + 1].split(',')) values.push_back(ParseNumber(field.toStdString()).value_or(std::nan("")));
    ASSERT_EQ(values.size(), 5u);
    // The CSV's master is k·R/1000 at once, the tool's the sampled one, a sum
    // of steps: the same but for rounding.
    const double range = window->Document().Profile().masterRange;
    ASSERT_EQ(values[0], k * range / kCamTableSize) << k;
    ASSERT_NEAR(values[0], tool.samples[static_cast<std::size_t>(k)][0], 1e-12 * std::fabs(range)) << k;
    // The tool's velocity is per master unit; the CSV's per second with a speed.
    for (std::size_t i = 1; i < (physical ? 2u : 3u); ++i) {
      ASSERT_EQ(values[i], tool.samples[static_cast<std::size_t>(k)][i]) << k;
    }
    csv.push_back(values);
  }
  for (int d = 0; d < 3; ++d) {
    SCOPED_TRACE(derivatives[d]);
    window->Page().lowerGraphCombo->setCurrentIndex(d);
    const std::vector<CElementPoint>& curve = window->Page().velocityGraph.Element(kLowerCurveElement).m_points;
    ASSERT_EQ(curve.size(), static_cast<std::size_t>(kCamTableSize));
    int differing = 0;
    for (int k = 0; k < kCamTableSize; ++k) {
      const double value = csv[static_cast<std::size_t>(k)][static_cast<std::size_t>(d) + 2];
      EXPECT_TRUE(std::isfinite(value));
      differing += value != curve[static_cast<std::size_t>(k)].m_y ? 1 : 0;
    }
    EXPECT_EQ(differing, 0);
  }
}

TEST_F(AgreementTest, TheWindowAndOrvaneTableAgreeOnEveryFigureAndFlag) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    Show(c.profile);
    const ToolOutput tool = RunTool(window->Document().Profile(), dir);
    ExpectAgreement(window->Document().Profile(), tool);
  }
}

// The knife drum gains 300 per cycle: without its slave period that is a
// jump back at the seam, with it none, in the panel as in the report.
TEST_F(AgreementTest, ARotarySlaveWithItsPeriodHasNoSeamJump) {
  for (const double period : {0.0, 300.0}) {
    SCOPED_TRACE(period);
    Show(WithPeriod(RotaryKnife(), period));
    const int row = RowNamed(QStringLiteral("seam position jump"));
    ASSERT_GE(row, 0);
    EXPECT_EQ(Cell(row, 1), period == 0.0 ? QStringLiteral("300") : QStringLiteral("0"));
    EXPECT_EQ(RowsWhere([](const QString& name) { return name.endsWith(QStringLiteral(" unbounded")); }).empty(),
              period != 0.0);
    const ToolOutput tool = RunTool(window->Document().Profile(), dir);
    EXPECT_EQ(tool.report.contains("slavePeriod"), period != 0.0);
    EXPECT_EQ(JumpCounts(tool.report["seam"]["position"].get<double>(), 300.0), period == 0.0);
  }
}

// The head's line meets a cycloid at 90: the velocity steps there (and where
// the cycle wraps), so the acceleration has no bound, and the panel says so
// beside the graph's marks instead of listing finite extremes alone.
TEST_F(AgreementTest, APanelNamesTheUnboundedAccelerationOfALawsVelocityStep) {
  Show(Cases()[0].profile);
  EXPECT_GE(RowNamed(QStringLiteral("velocity jumps at the seam: acceleration unbounded")), 0);
  const int knot = RowNamed(QStringLiteral("knot velocity jump"));
  ASSERT_GE(knot, 0);
  EXPECT_EQ(Cell(knot, 1), QStringLiteral("0.555556"));
  EXPECT_EQ(Cell(knot, 2), QStringLiteral("90"));
  EXPECT_EQ(UnboundedMarks(1), (std::vector<double>{0.0, 90.0}));
  // Without the seam's step the row names the knots.
  Show(Profile(InterpolationType::SplinePeriodic, 360, {{90, 50, MotionLaw::Cycloid}, {180, 0}}, MotionLaw::Line));
  EXPECT_GE(RowNamed(QStringLiteral("velocity jumps at knots: acceleration unbounded")), 0);
  EXPECT_EQ(UnboundedMarks(1).front(), 90.0);
}

// C2 inside, but the natural spline's velocity jumps where the cycle wraps:
// the acceleration and jerk graphs mark the seam, at master 0.
TEST_F(AgreementTest, TheGraphsMarkTheSeamWhereTheVelocityJumps) {
  Show(Cases()[1].profile);
  EXPECT_GE(RowNamed(QStringLiteral("velocity jumps at the seam: acceleration unbounded")), 0);
  EXPECT_TRUE(UnboundedMarks(0).empty());
  EXPECT_EQ(UnboundedMarks(1), std::vector<double>{0.0});
  EXPECT_EQ(UnboundedMarks(2), std::vector<double>{0.0});
}

// A point below master 0 lies outside the range as much as one beyond it.
TEST_F(AgreementTest, APointBelowMasterZeroIsNotedAndMarkedAtZero) {
  Show(Cases()[2].profile);
  const int row = RowNamed(QStringLiteral("Beyond the range"));
  ASSERT_GE(row, 0);
  EXPECT_EQ(Cell(row, 1), QStringLiteral("1 point below master 0: the profile runs backwards"));
  EXPECT_EQ(Cell(row, 2), QStringLiteral("0"));
  const std::vector<GraphMarker>& marks = window->Page().positionGraph.Markers();
  ASSERT_EQ(marks.size(), 1u);
  EXPECT_EQ(marks[0].from, 0.0);
  EXPECT_EQ(marks[0].text, "1 point below master 0");

  // Both sides at once: one note each.
  CamProfile both = Cases()[2].profile;
  both.points.InsertPoint(400.0, 1.0);
  Show(both);
  EXPECT_EQ(RowsWhere([](const QString& name) { return name == QStringLiteral("Beyond the range"); }).size(), 2u);
  ASSERT_EQ(window->Page().positionGraph.Markers().size(), 2u);
  EXPECT_EQ(window->Page().positionGraph.Markers()[1].from, 360.0);
}

// The CSV's per-second values are the graph's, bit for bit, and saturate at
// a speed where the cube of ω overflows.
TEST_F(AgreementTest, TheSamplesCsvTakesThePerSecondValuesOfTheCore) {
  const auto column = [this](int index) {
    std::vector<QByteArray> fields;
    const QList<QByteArray> lines = window->Exports().SamplesCsv().split('\n');
    for (int k = 1; k <= kCamTableSize; ++k) fields.push_back(lines[k].split(',')[index]);
    return fields;
  };
  Show(WithMachine(Knife(MotionLaw::ModifiedSine), 7.0));
  window->Page().lowerGraphCombo->setCurrentIndex(2);
  const std::vector<CElementPoint>& jerk = window->Page().velocityGraph.Element(kLowerCurveElement).m_points;
  const std::vector<QByteArray> written = column(4);
  for (int k = 0; k < kCamTableSize; ++k) {
    ASSERT_EQ(written[static_cast<std::size_t>(k)], QByteArray::fromStdString(FormatShortest(jerk[static_cast<std::size_t>(k)].m_y)))
        << k;
  }

  Show(WithMachine(Profile(InterpolationType::SplineNatural, 360, {{90, 50}, {200, 10}}), 1e120));
  for (const QByteArray& field : column(4)) {
    ASSERT_FALSE(field.contains("inf")) << field.toStdString();
    ASSERT_TRUE(field == "0" || field.endsWith("1.7976931348623157e+308")) << field.toStdString();
  }
}

// The window's Export Samples as CSV and orvane-table --write-samples write
// one file, byte for byte: per master unit, per second, and saturated.
TEST_F(AgreementTest, TheWindowsSamplesFileIsOrvaneTables) {
  auto prompts = std::make_unique<testing::FakeUserPrompts>();
  testing::FakeUserPrompts* fake = prompts.get();
  window = std::make_unique<MainWindow>(std::move(prompts));
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  const CamProfile cases[] = {
      Knife(MotionLaw::ModifiedSine),
      WithMachine(Knife(MotionLaw::Poly4567), 7.0),
      WithMachine(Profile(InterpolationType::SplineNatural, 360, {{90, 50}, {200, 10}}), 1e120),
  };
  for (const CamProfile& profile : cases) {
    SCOPED_TRACE(FormatProfile(profile));
    Show(profile);
    const QString fromWindow = dir.filePath(QStringLiteral("window.csv"));
    const QString fromTool = dir.filePath(QStringLiteral("tool.csv"));
    QFile::remove(fromWindow);
    fake->savePaths = {fromWindow};
    ASSERT_TRUE(window->Exports().ExportSamples());

    const QString design = dir.filePath(QStringLiteral("case.orvane"));
    std::ofstream(design.toStdString(), std::ios::binary) << FormatProfile(window->Document().Profile());
    QProcess tool;
    tool.start(QString::fromUtf8(ORVANE_BIN_DIR) + QLatin1Char('/') + QString::fromLatin1(kToolName),
               {QStringLiteral("--write-samples"), fromTool, design});
    ASSERT_TRUE(tool.waitForFinished(60000));
    ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    EXPECT_TRUE(tool.readAllStandardOutput().isEmpty());

    QFile a(fromWindow), b(fromTool);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly));
    ASSERT_TRUE(b.open(QIODevice::ReadOnly));
    const QByteArray windowBytes = a.readAll();
    EXPECT_EQ(windowBytes.count('\n'), kCamTableSize + 1);
    EXPECT_EQ(windowBytes, window->Exports().SamplesCsv());
    EXPECT_EQ(windowBytes, b.readAll());
  }
}

}  // namespace
}  // namespace orvane
