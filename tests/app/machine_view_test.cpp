// What the window shows of a machine cam at its template size: the analysis
// panel's verdicts and rows that matter without scrolling, in every language
// the program speaks; each law's peaks; the lower graph's title and axis in
// physical units; and the picture of the README, for a person to look at.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QStyle>
#include <QTest>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/analysis_panel.h"
#include "app/languages.h"
#include "app/main_window.h"
#include "cam/physical_limits.h"
#include "tests/app/fake_user_prompts.h"

namespace orvane {
namespace {

QString Figure(double v) { return QString::fromStdString(FormatFigure(v)); }
QString Text(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

class MachineViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window = std::make_unique<MainWindow>(std::make_unique<testing::FakeUserPrompts>());
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    ASSERT_EQ(Page().size(), Page().TemplateSize());
  }

  TemplatePage& Page() { return window->Page(); }
  AnalysisPanel& Panel() { return *Page().analysisPanel; }
  const MotionAnalysis& Analysis() { return window->Document().Result()->Analysis(); }

  // Dwell, rise by modified sine, dwell, return by cycloid over 360 degrees.
  void DesignMachineCam() {
    window->Document().Edit(QStringLiteral("Design"), [](DocumentState& s) {
      CamProfile& p = s.profile;
      p.masterRange = 360.0;
      p.points.InsertPoint(90.0, 0.0, MotionLaw::ModifiedSine);
      p.points.InsertPoint(180.0, 50.0);
      p.points.InsertPoint(270.0, 50.0, MotionLaw::Cycloid);
      p.points.SetLaw(0, MotionLaw::Line);
      p.points.SetLaw(2, MotionLaw::Line);
      p.interpolation = InterpolationType::SplineNatural;
    });
  }
  // 30 cycles/min; limits relative to the design's own peaks per second.
  void SetMachine(const std::string& slaveUnit, double velocityShare, double accelerationShare, double jerkShare) {
    const double omega = 360.0 * 30.0 / 60.0;
    const double velocity = LargestMagnitude(Analysis().velocity) * omega;
    const double acceleration = LargestMagnitude(Analysis().acceleration) * omega * omega;
    const double jerk = LargestMagnitude(Analysis().jerk) * omega * omega * omega;
    window->Document().Edit(QStringLiteral("Machine"), [&](DocumentState& s) {
      s.profile.machine = MachineSpeed{30.0, SpeedUnit::CyclesPerMinute, "deg", slaveUnit, {}, {}};
      s.profile.limits = {velocity * velocityShare, acceleration * accelerationShare, jerk * jerkShare};
    });
    QApplication::processEvents();  // the panel settles its columns as a paint would find them
    ASSERT_TRUE(QTest::qWaitFor([&] { return Panel().Settled(); }));
  }
  int RowNamed(const QString& name) {
    for (int r = 0; r < Panel().rowCount(); ++r)
      if (Panel().item(r, 0)->text() == name) return r;
    ADD_FAILURE() << "no row " << name.toStdString();
    return -1;
  }
  // The cell's text shows whole: on one line within its column, or wrapped
  // at its spaces with each word within the column and every line within the
  // row's height.
  bool Whole(int row, int column) {
    const QModelIndex index = Panel().model()->index(row, column);
    const QTableWidgetItem& cell = *Panel().item(row, column);
    const QFontMetrics metrics(cell.font());
    const int margins = 2 * (Panel().style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &Panel()) + 1);
    const int width = Panel().visualRect(index).width() - margins;
    if (metrics.horizontalAdvance(cell.text()) <= width) return true;
    for (const QString& word : cell.text().split(' ', Qt::SkipEmptyParts))
      if (metrics.horizontalAdvance(word) > width) return false;
    return metrics.boundingRect(QRect(0, 0, width, 10000), Qt::TextWordWrap, cell.text()).height() <=
           Panel().visualRect(index).height();
  }

  std::unique_ptr<MainWindow> window;
};

// In each language the program speaks: its row names are its own widths.
class MachineViewInEachLanguage : public MachineViewTest, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    InstallTranslators(QString::fromLatin1(GetParam()));
    MachineViewTest::SetUp();
  }
  void TearDown() override {
    window.reset();
    InstallTranslators(QStringLiteral("en"));
  }
  static QString Tr(const char* text) { return QCoreApplication::translate("orvane::AnalysisPanel", text); }
  // For a person to look at.
  void Save(const char* what) {
    const QString outDir = QStringLiteral(ORVANE_TEST_OUTPUT_DIR "/app");
    ASSERT_TRUE(QDir().mkpath(outDir));
    EXPECT_TRUE(window->grab().toImage().save(
        QStringLiteral("%1/machine_cam_%2_%3.png").arg(outDir, QLatin1String(what), QLatin1String(GetParam()))));
  }
};

std::vector<const char*> LanguageCodes() {
  std::vector<const char*> codes;
  for (const LanguageChoice& language : kLanguages) codes.push_back(language.code);
  return codes;
}

TEST_P(MachineViewInEachLanguage, TheRowsThatMatterShowWithoutScrollingWithTheirNamesWhole) {
  DesignMachineCam();
  SetMachine("mm", 2.0, 0.5, 2.0);  // the acceleration exceeded
  const std::vector<LimitCheck> checks =
      CheckLimits(Analysis(), 180.0, window->Document().Profile().limits);
  ASSERT_EQ(checks.size(), 3u);
  ASSERT_FALSE(checks[1].ok);
  Save("limits");
  const QRect seen = Panel().viewport()->rect();
  const auto expectSeen = [&](int row) {
    ASSERT_GE(row, 0);
    SCOPED_TRACE(Panel().item(row, 0)->text().toStdString());
    // Every cell whole and in view: the panel does not scroll sideways.
    for (int column = 0; column < Panel().columnCount(); ++column) {
      if (column > 0 && Panel().columnSpan(row, 0) > 1) break;
      const QRect cell = Panel().visualRect(Panel().model()->index(row, column));
      EXPECT_TRUE(seen.contains(cell)) << column;
      EXPECT_TRUE(Whole(row, column)) << column;
    }
  };
  EXPECT_FALSE(Panel().horizontalScrollBar()->isVisible());
  EXPECT_EQ(Panel().horizontalScrollBar()->maximum(), 0);
  // The highest speed, the three verdicts with their use, then the table error and the seam.
  expectSeen(0);
  EXPECT_TRUE(Panel().item(0, 0)->text().startsWith(Tr("runs "))) << Panel().item(0, 0)->text().toStdString();
  for (int r = 0; r < 3; ++r) {
    expectSeen(r + 1);
    EXPECT_EQ(Panel().item(r + 1, 1)->text(), checks[r].ok ? Tr("ok") : Tr("exceeded"));
    EXPECT_TRUE(Panel().item(r + 1, 0)->text().endsWith("%)"));
  }
  for (const char* name :
       {"table error", "table error as written", "seam position jump", "seam velocity jump", "seam accel. jump"})
    expectSeen(RowNamed(Tr(name)));

  // Every name whole; with a short unit every figure too.
  for (int r = 0; r < Panel().rowCount(); ++r) {
    if (Panel().columnSpan(r, 0) > 1) continue;  // a sentence takes the whole width
    SCOPED_TRACE(Panel().item(r, 0)->text().toStdString());
    for (int column = 0; column < Panel().columnCount(); ++column) EXPECT_TRUE(Whole(r, column)) << column;
  }

  // A slave unit left unnamed reads "slave units": the names stay whole, and
  // so does every physical figure with its unit, wrapped between them where
  // the column is short, the panel still not scrolling sideways; the tooltip
  // holds it on one line.
  SetMachine("", 2.0, 0.5, 2.0);
  Save("slave_units");
  EXPECT_FALSE(Panel().horizontalScrollBar()->isVisible());
  EXPECT_EQ(Panel().horizontalScrollBar()->maximum(), 0);
  const QString slaveUnits = QCoreApplication::translate("orvane::PhysicalScale", "slave units");
  int long_ = 0;
  for (int r = 0; r < Panel().rowCount(); ++r) {
    if (Panel().columnSpan(r, 0) > 1) continue;
    SCOPED_TRACE(Panel().item(r, 0)->text().toStdString());
    EXPECT_TRUE(Whole(r, 0));
    const QTableWidgetItem& physical = *Panel().item(r, 3);
    if (physical.text().isEmpty()) continue;
    EXPECT_TRUE(Whole(r, 3)) << physical.text().toStdString();
    EXPECT_EQ(physical.toolTip(), physical.text());
    long_ += physical.text().contains(slaveUnits);
  }
  EXPECT_GT(long_, 0) << "the fixture no longer has the long unit";

  // A unit so long that even its word does not fit beside the names: the
  // names wrap at their spaces, every cell still whole, no sideways scroll.
  SetMachine("web-millimetres", 2.0, 0.5, 2.0);
  Save("long_unit");
  EXPECT_FALSE(Panel().horizontalScrollBar()->isVisible());
  EXPECT_EQ(Panel().horizontalScrollBar()->maximum(), 0);
  int wrapped = 0;
  for (int r = 0; r < Panel().rowCount(); ++r) {
    if (Panel().columnSpan(r, 0) > 1) continue;
    SCOPED_TRACE(Panel().item(r, 0)->text().toStdString());
    for (int column = 0; column < Panel().columnCount(); ++column) EXPECT_TRUE(Whole(r, column)) << column;
    const QTableWidgetItem& name = *Panel().item(r, 0);
    wrapped += QFontMetrics(name.font()).horizontalAdvance(name.text()) > Panel().columnWidth(0);
  }
  // Whether a language's names need to wrap depends on its script and the
  // platform's fonts (the Chinese names fit under wine's); the English ones
  // must, or the fixture no longer shows the rule.
  if (std::string(GetParam()) == "en") {
    EXPECT_GT(wrapped, 0) << "the fixture no longer needs the names wrapped";
  }
}

INSTANTIATE_TEST_SUITE_P(EachLanguage, MachineViewInEachLanguage, ::testing::ValuesIn(LanguageCodes()),
                         [](const ::testing::TestParamInfo<const char*>& param) { return std::string(param.param); });

TEST_F(MachineViewTest, EachLawsSegmentListsTheCoresPeaksWithTheirMasters) {
  DesignMachineCam();
  const std::vector<LawSpan>& laws = Analysis().laws;
  ASSERT_EQ(laws.size(), 4u);  // Line, modified sine, Line, cycloid
  const auto expectLawRows = [&](const std::optional<PhysicalScale>& physical) {
    for (const LawSpan& span : laws) {
      const QString title = QStringLiteral("law %1..%2: %3")
                                .arg(Figure(span.from), Figure(span.to), Text(FindMotionLaw(span.law)->selectorText));
      SCOPED_TRACE(title.toStdString());
      const int row = RowNamed(title);
      ASSERT_GE(row, 0);
      EXPECT_EQ(Panel().RowMaster(row), span.from);
      const struct {
        const char* name;
        MotionExtreme peak;
      } peaks[] = {{"   |velocity|", span.velocity}, {"   |acceleration|", span.acceleration}, {"   |jerk|", span.jerk}};
      for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(peaks[i].name);
        const int r = row + 1 + i;
        EXPECT_EQ(Panel().item(r, 0)->text(), peaks[i].name);
        EXPECT_EQ(Panel().item(r, 1)->text(), Figure(peaks[i].peak.value));
        EXPECT_EQ(Panel().item(r, 2)->text(), Figure(peaks[i].peak.master));
        EXPECT_EQ(Panel().RowMaster(r), peaks[i].peak.master);
        if (physical) {
          EXPECT_EQ(Panel().item(r, 3)->text(),
                    Figure(PhysicalValue(peaks[i].peak.value, physical->omega, i + 1)) + " " + physical->RateUnit(i + 1));
        }
      }
    }
  };
  ASSERT_EQ(Panel().columnCount(), 3);
  expectLawRows(std::nullopt);
  // The rise's |velocity| is the profile's largest.
  EXPECT_EQ(laws[1].velocity.value, Analysis().velocity.max.value);

  SetMachine("mm", 2.0, 2.0, 2.0);
  ASSERT_EQ(Panel().columnCount(), 4);
  expectLawRows(PhysicalScaleOf(window->Document().Profile()));

  // A click on a peak puts the cursor at its master.
  const int rise = RowNamed(QStringLiteral("law 90..180: Modified sine"));
  ASSERT_GE(rise, 0);
  const QTableWidgetItem& acceleration = *Panel().item(rise + 2, 1);
  Panel().scrollToItem(&acceleration);
  QTest::mouseClick(Panel().viewport(), Qt::LeftButton, {}, Panel().visualItemRect(&acceleration).center());
  EXPECT_TRUE(Page().readout->text().startsWith("master " + Figure(laws[1].acceleration.master) + " "))
      << Page().readout->text().toStdString();
}

// A long design with a law on every segment lists the first fifty and counts the rest.
TEST_F(MachineViewTest, AtMostFiftyLawSegmentsAreListed) {
  window->Document().Edit(QStringLiteral("Many"), [](DocumentState& s) {
    for (int i = 1; i <= 60; ++i) s.profile.points.InsertPoint(i / 64.0, i % 2, MotionLaw::Cycloid);
  });
  const std::size_t laws = Analysis().laws.size();
  ASSERT_GE(laws, 60u);
  int listed = 0;
  for (int r = 0; r < Panel().rowCount(); ++r) listed += Panel().item(r, 0)->text().startsWith("law ");
  EXPECT_EQ(listed, 50);
  EXPECT_GE(RowNamed(QStringLiteral("and %1 more segments with laws").arg(laws - 50)), 0);
}

TEST_F(MachineViewTest, TheLowerGraphsTitleAndAxisNameThePhysicalQuantityWhole) {
  DesignMachineCam();
  QLabel& title = *Page().lowerGraphTitle;
  QComboBox& selector = *Page().lowerGraphCombo;
  QLabel& axis = *Page().lowerAxisUnit;
  const QRect plainTitle = title.geometry(), plainSelector = selector.geometry();
  const int graphRight = Page().velocityGraph.geometry().right();
  EXPECT_FALSE(axis.isVisible());

  SetMachine("mm", 2.0, 2.0, 2.0);
  const char* const titles[] = {"Velocity (mm/s)", "Acceleration (mm/s\u00b2)", "Jerk (mm/s\u00b3)"};
  const char* const units[] = {"mm/s", "mm/s\u00b2", "mm/s\u00b3"};
  QRect selectorAt;
  for (int curve = 0; curve < 3; ++curve) {
    SCOPED_TRACE(titles[curve]);
    selector.setCurrentIndex(curve);
    EXPECT_EQ(title.text(), QString::fromUtf8(titles[curve]));
    EXPECT_GE(title.width(), title.sizeHint().width()) << "title cut";
    EXPECT_LT(title.geometry().right(), selector.geometry().left());
    EXPECT_LE(selector.geometry().right(), graphRight);
    if (curve > 0) {
      EXPECT_EQ(selector.geometry(), selectorAt) << "the selector moved with the curve";
    }
    selectorAt = selector.geometry();
    EXPECT_TRUE(axis.isVisible());
    EXPECT_EQ(axis.text(), QString::fromUtf8(units[curve]));
    EXPECT_GE(axis.width(), axis.sizeHint().width());
    EXPECT_LT(axis.geometry().right(), Page().velocityGraph.geometry().left());
  }

  // A long unit is cut in its middle, the quantity and the powers kept.
  SetMachine("millimetres of travel along the main conveyor belt", 2.0, 2.0, 2.0);
  selector.setCurrentIndex(1);
  const QString whole = QString::fromUtf8("Acceleration (millimetres of travel along the main conveyor belt/s\u00b2)");
  EXPECT_TRUE(title.text().startsWith("Acceleration (")) << title.text().toStdString();
  EXPECT_TRUE(title.text().endsWith(QString::fromUtf8("/s\u00b2)"))) << title.text().toStdString();
  EXPECT_TRUE(title.text().contains(QChar(0x2026))) << title.text().toStdString();
  EXPECT_LE(title.fontMetrics().horizontalAdvance(title.text()), title.contentsRect().width());
  EXPECT_EQ(title.toolTip(), whole);
  EXPECT_LE(selector.geometry().right(), graphRight);
  EXPECT_TRUE(axis.text().endsWith(QString::fromUtf8("/s\u00b2")));
  EXPECT_EQ(axis.toolTip(), whole);

  // Without the speed the template's picture is back.
  window->Undo();
  window->Undo();
  selector.setCurrentIndex(0);
  EXPECT_EQ(title.text(), "Velocity");
  EXPECT_EQ(title.geometry(), plainTitle);
  EXPECT_EQ(selector.geometry(), plainSelector);
  EXPECT_TRUE(title.toolTip().isEmpty());
  EXPECT_FALSE(axis.isVisible());
}

// The master unit label names the X axis, as the exports do ("Master
// (deg)"), ending at the upper graph's right end; without one the template's
// title stands where it stood.
TEST_F(MachineViewTest, TheMasterAxisTitleCarriesTheMasterUnit) {
  QLabel& title = *Page().masterAxisTitle;
  const QRect plain = title.geometry();
  const QRect graph = Page().positionGraph.geometry();
  EXPECT_EQ(title.text(), "Master");
  DesignMachineCam();
  const auto setUnit = [&](const std::string& unit) {
    window->Document().Edit(QStringLiteral("Machine"), [&](DocumentState& s) {
      s.profile.machine = MachineSpeed{30.0, SpeedUnit::CyclesPerMinute, unit, "mm", {}, {}};
    });
  };
  const auto expectPlacedWhole = [&] {
    EXPECT_LE(title.fontMetrics().horizontalAdvance(title.text()), title.contentsRect().width()) << title.text().toStdString();
    EXPECT_LE(title.geometry().right(), graph.right());
    EXPECT_GE(title.geometry().left(), graph.center().x());
    EXPECT_EQ(title.geometry().top(), plain.top());
  };
  setUnit("deg");
  EXPECT_EQ(title.text(), "Master (deg)");
  EXPECT_EQ(title.toolTip(), "Master (deg)");
  expectPlacedWhole();

  // A unit too long for half the graph: cut in its middle, whole in the tooltip.
  const std::string longUnit = "degrees of the main shaft's encoder after the gearbox";
  setUnit(longUnit);
  EXPECT_EQ(title.toolTip(), QString::fromStdString("Master (" + longUnit + ")"));
  EXPECT_TRUE(title.text().startsWith("Master (degrees")) << title.text().toStdString();
  EXPECT_TRUE(title.text().endsWith("gearbox)")) << title.text().toStdString();
  expectPlacedWhole();

  // A speed without a master unit, and no machine: the template's title.
  setUnit("");
  EXPECT_EQ(title.text(), "Master");
  EXPECT_EQ(title.geometry(), plain);
  EXPECT_TRUE(title.toolTip().isEmpty());
  setUnit("deg");
  window->Document().Edit(QStringLiteral("No machine"), [](DocumentState& s) { s.profile.machine.reset(); });
  EXPECT_EQ(title.text(), "Master");
  EXPECT_EQ(title.geometry(), plain);

  // The title follows the window as the template's did.
  setUnit("deg");
  const QRect small = title.geometry();
  window->resize(window->size() + QSize(200, 100));
  QApplication::processEvents();
  EXPECT_EQ(title.geometry(), small.translated(200, 50));
  EXPECT_LE(title.geometry().right(), Page().positionGraph.geometry().right());
}

// At 30 cycles/min with a velocity limit that holds and an acceleration
// limit that does not, the acceleration below.
TEST_F(MachineViewTest, RendersTheMachineCamWithItsLimits) {
  const QString outDir = QStringLiteral(ORVANE_TEST_OUTPUT_DIR "/app");
  ASSERT_TRUE(QDir().mkpath(outDir));
  DesignMachineCam();
  window->Document().Edit(QStringLiteral("Machine"), [](DocumentState& s) {
    s.profile.machine = MachineSpeed{30.0, SpeedUnit::CyclesPerMinute, "deg", "mm", {}, {}};
    s.profile.limits.velocity = 500.0;
    s.profile.limits.acceleration = 1000.0;
  });
  Page().lowerGraphCombo->setCurrentIndex(1);
  QApplication::processEvents();
  ASSERT_TRUE(QTest::qWaitFor([&] { return Panel().Settled(); }));
  EXPECT_TRUE(window->grab().toImage().save(outDir + "/main_window_machine_cam.png"));
  Panel().scrollToBottom();
  EXPECT_TRUE(Panel().grab().toImage().save(outDir + "/main_window_machine_cam_panel_end.png"));

  // No slave unit named and a jerk of millions: figures split above their
  // units; then points on both sides of the range: the notes wrapped.
  window->Document().Edit(QStringLiteral("Long units"), [](DocumentState& s) {
    s.profile.machine->slaveUnit.clear();
    s.profile.machine->masterSpeed = 160.0;
    s.profile.limits.jerk = 1e6;
  });
  ASSERT_TRUE(QTest::qWaitFor([&] { return Panel().Settled(); }));
  Panel().scrollToTop();
  EXPECT_FALSE(Panel().horizontalScrollBar()->isVisible());
  EXPECT_TRUE(window->grab().toImage().save(outDir + "/main_window_machine_cam_long_units.png"));
  window->Document().Edit(QStringLiteral("Beyond"), [](DocumentState& s) {
    s.profile.points.InsertPoint(-5.0, 1.0);
    s.profile.points.InsertPoint(365.0, 1.0);
  });
  ASSERT_TRUE(QTest::qWaitFor([&] { return Panel().Settled(); }));
  EXPECT_FALSE(Panel().horizontalScrollBar()->isVisible());
  Panel().scrollToBottom();
  EXPECT_TRUE(Panel().grab().toImage().save(outDir + "/main_window_machine_cam_beyond_panel_end.png"));
}

}  // namespace
}  // namespace orvane
