// The exported pictures at sizes and proportions far from the screen's: every
// diamond and every stretch of each curve drawn, no two tick labels over one
// another, checked on the rendered images.
#include <gtest/gtest.h>

#include <QDir>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QComboBox>
#include <QScrollBar>
#include <QSettings>
#include <QTableWidgetItem>
#include <QTemporaryDir>
#include <QFile>
#include <QImage>
#include <QPageSize>
#include <QTest>
#include <cmath>
#include <memory>

#include "app/export_commands.h"
#include "app/graph_setup.h"
#include "app/analysis_panel.h"
#include "app/main_window.h"
#include "app/pointer_view.h"
#include "app/template_page.h"
#include "graph/element_geometry.h"
#include "tests/app/fake_user_prompts.h"

namespace orvane {
namespace {

const QColor kBlue(0, 0, 0xFF);
const QColor kRed(0xFF, 0, 0);

class ExportPictureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto prompts = std::make_unique<testing::FakeUserPrompts>();
    window = std::make_unique<MainWindow>(std::move(prompts));
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  }

  // A knife's dwell-rise-dwell-return: long flat dwells at both ends of the
  // slave range, where a squeezed plot area loses them first.
  void ShowDwellRiseDwellReturn() {
    window->Document().Edit("design", [](DocumentState& next) {
      CamPointList& points = next.profile.points;
      points.InsertPoint(90, 0, MotionLaw::ModifiedSine);
      points.InsertPoint(180, 50);
      points.InsertPoint(270, 50, MotionLaw::ModifiedSine);
      next.profile.masterRange = 360;
      next.profile.interpolation = InterpolationType::SplineNatural;
    });
  }

  // The same at 120 cycles/min in degrees and millimetres, the velocity
  // limit held, the acceleration's exceeded, saved as knife.orvane.
  void ShowKnifeWithLimits() {
    ShowDwellRiseDwellReturn();
    window->Document().Edit("machine", [](DocumentState& next) {
      next.profile.machine = MachineSpeed{120.0, SpeedUnit::CyclesPerMinute, "deg", "mm", {}, {}};
      next.profile.limits.velocity = 800.0;
      next.profile.limits.acceleration = 10000.0;
    });
    window->Document().MarkSaved(QStringLiteral("/nowhere/knife.orvane"));
  }

  std::unique_ptr<MainWindow> window;
};

// Whether `colour` lies within `radius` pixels (a square) of `at`.
bool Near(const QImage& image, QPoint at, int radius, const QColor& colour) {
  for (int y = at.y() - radius; y <= at.y() + radius; ++y)
    for (int x = at.x() - radius; x <= at.x() + radius; ++x)
      if (image.rect().contains(x, y) && image.pixelColor(x, y) == colour) return true;
  return false;
}

// Every point of `element` of `graph` that the screen shows (the edge rule of
// element_geometry.h drops a point clamped onto the edge its neighbour lies
// on: the head diamond at master 0) shows `colour` within `radius` where the
// picture put that graph; the first that does not is named.
void ExpectEveryPointDrawn(const QImage& picture, const CVeloraCtrl& graph, short element, QRect placed, qreal scale,
                           int radius, const QColor& colour) {
  const CGraphElement& e = graph.Element(element);
  const PlotMapping screen = graph.CurrentMapping();
  const PixelRect screenClip = ClipRect(screen.plot, e.m_lineWidth);
  const std::vector<QPoint> onScreen = MapAndClamp(screen, e, screenClip);
  const PlotMapping mapping = graph.PictureMapping(placed.size(), scale);
  const PixelRect clip = ClipRect(mapping.plot, static_cast<int>(std::lround(e.m_lineWidth * scale)));
  int checked = 0;
  for (std::size_t i = 0; i < e.m_points.size(); ++i) {
    if (OnOneEdge(onScreen[i > 0 ? i - 1 : 0], onScreen[i], screenClip)) continue;
    ++checked;
    const QPoint at =
        ClampToClip({mapping.MapX(e.m_points[i].m_x), mapping.MapElementY(e, e.m_points[i].m_y)}, clip) +
        placed.topLeft();
    if (!Near(picture, at, radius, colour)) {
      ADD_FAILURE() << "element " << element << " point " << i << " (" << e.m_points[i].m_x << ", "
                    << e.m_points[i].m_y << ") not drawn at " << at.x() << ", " << at.y();
      return;
    }
  }
  EXPECT_GT(checked, 2);
}

void ExpectLabelsApart(const CVeloraCtrl& graph, QRect placed, qreal scale) {
  const std::vector<TickLabel> labels = graph.PictureLabels(placed.size(), scale);
  ASSERT_FALSE(labels.empty());
  for (std::size_t i = 0; i < labels.size(); ++i) {
    const TickLabel& a = labels[i];
    const QRect cell(a.topRight.x() - a.extent.width, a.topRight.y(), a.extent.width, a.extent.height);
    EXPECT_TRUE(QRect(QPoint(0, 0), placed.size()).contains(cell)) << a.text << " outside its graph";
    for (std::size_t j = i + 1; j < labels.size(); ++j) {
      const TickLabel& b = labels[j];
      const QRect other(b.topRight.x() - b.extent.width, b.topRight.y(), b.extent.width, b.extent.height);
      EXPECT_FALSE(cell.intersects(other)) << a.text << " over " << b.text;
    }
  }
}

TEST_F(ExportPictureTest, EveryDiamondAndCurveStretchAtFiveSizes) {
  ShowDwellRiseDwellReturn();
  const QString outDir = QStringLiteral(ORVANE_TEST_OUTPUT_DIR "/app");
  ASSERT_TRUE(QDir().mkpath(outDir));
  const TemplatePage& page = window->Page();
  ExportCommands& exports = window->Exports();
  for (const QSize size : {QSize(3000, 1000), QSize(920, 600), QSize(1920, 1080), QSize(700, 2000), QSize(320, 240)}) {
    SCOPED_TRACE(QStringLiteral("%1 x %2").arg(size.width()).arg(size.height()).toStdString());
    const QImage picture = exports.Picture(size);
    ASSERT_EQ(picture.size(), size);
    picture.save(QStringLiteral("%1/export_%2x%3.png").arg(outDir).arg(size.width()).arg(size.height()));
    const ExportCommands::Placement placed = exports.PicturePlacement(size);
    const int diamond = static_cast<int>(std::lround(5 * placed.scale));
    const int line = static_cast<int>(std::lround(2 * placed.scale)) + 1;
    ExpectEveryPointDrawn(picture, page.positionGraph, kPointsElement, placed.upper, placed.scale, diamond, kBlue);
    ExpectEveryPointDrawn(picture, page.positionGraph, kPositionElement, placed.upper, placed.scale, line, kRed);
    ExpectEveryPointDrawn(picture, page.velocityGraph, kLowerCurveElement, placed.lower, placed.scale, 2, kRed);
    ExpectLabelsApart(page.positionGraph, placed.upper, placed.scale);
    ExpectLabelsApart(page.velocityGraph, placed.lower, placed.scale);
  }
}

TEST_F(ExportPictureTest, PicturesCarryTheTitleTheAxisNamesTheSpeedAndTheVerdicts) {
  ShowKnifeWithLimits();
  ExportCommands& exports = window->Exports();
  SheetTexts texts = exports.Texts();
  EXPECT_EQ(texts.title, "knife.orvane");
  EXPECT_EQ(texts.masterAxis, "Master (deg)");
  EXPECT_EQ(texts.upperAxis, "Slave (mm)");
  EXPECT_EQ(texts.lowerAxis, "Velocity (mm/s)");
  window->Page().lowerGraphCombo->setCurrentIndex(1);
  texts = exports.Texts();
  EXPECT_EQ(texts.lowerAxis, QString::fromUtf8("Acceleration (mm/s²)"));
  EXPECT_EQ(texts.speed, "Master speed: 120 cycles/min (720 deg/s)");
  ASSERT_EQ(texts.verdicts.size(), 2);
  EXPECT_TRUE(texts.verdicts[0].startsWith(QString::fromUtf8("velocity ≤ 800 mm/s: ok (peak 703.841 mm/s at 135 deg)")))
      << texts.verdicts[0].toStdString();
  EXPECT_TRUE(texts.verdicts[1].startsWith(QString::fromUtf8("acceleration ≤ 10000 mm/s²: exceeded (peak 17689.5")))
      << texts.verdicts[1].toStdString();
  // The points table as the list shows it: the head and three rows.
  ASSERT_EQ(texts.pointRows.size(), 4u);
  EXPECT_EQ(texts.pointRows[1].value(0), "90.000000");
  EXPECT_EQ(texts.pointHeader.size(), 3);

  const QString outDir = QStringLiteral(ORVANE_TEST_OUTPUT_DIR "/app");
  ASSERT_TRUE(QDir().mkpath(outDir));
  const QImage picture = exports.Picture(QSize(1200, 900));
  EXPECT_TRUE(picture.save(outDir + QStringLiteral("/export_annotated.png")));
  // The title stands above the graphs: dark text pixels in the top band.
  const ExportCommands::Placement placed = exports.PicturePlacement(QSize(1200, 900));
  int dark = 0;
  for (int y = 0; y < placed.upper.top(); ++y)
    for (int x = 0; x < picture.width(); ++x) dark += qGray(picture.pixel(x, y)) < 100;
  EXPECT_GT(dark, 200);
  ExpectEveryPointDrawn(picture, window->Page().positionGraph, kPointsElement, placed.upper, placed.scale,
                        static_cast<int>(std::lround(5 * placed.scale)), kBlue);
}

TEST_F(ExportPictureTest, TheDesignSheetAsPngSvgAndPdfOnA4AndLetter) {
  ShowKnifeWithLimits();
  ExportCommands& exports = window->Exports();
  const QString outDir = QStringLiteral(ORVANE_TEST_OUTPUT_DIR "/app");
  ASSERT_TRUE(QDir().mkpath(outDir));
  const QImage sheet = exports.DesignSheet();
  ASSERT_EQ(sheet.size(), kDesignSheetSize);
  EXPECT_TRUE(sheet.save(outDir + QStringLiteral("/design_sheet.png")));
  // Text below the graphs: the points table.
  int dark = 0;
  for (int y = sheet.height() * 5 / 8; y < sheet.height(); ++y)
    for (int x = 0; x < sheet.width(); ++x) dark += qGray(sheet.pixel(x, y)) < 100;
  EXPECT_GT(dark, 300);
#if ORVANE_SVG_EXPORT
  const QByteArray svg = exports.DesignSheetSvg();
  EXPECT_TRUE(svg.contains("<title>knife.orvane</title>"));
  EXPECT_TRUE(svg.contains("90.000000"));
#endif
  struct Case {
    QPageSize::PageSizeId page;
    const char* mediaBox;
    const char* file;
  };
  for (const Case& c : {Case{QPageSize::A4, "/MediaBox [0 0 595.000000 842.000000]", "/design_sheet_a4.pdf"},
                        Case{QPageSize::Letter, "/MediaBox [0 0 612.000000 792.000000]", "/design_sheet_letter.pdf"}}) {
    SCOPED_TRACE(c.file);
    const QByteArray pdf = exports.DesignSheetPdf(QPageSize(c.page));
    ASSERT_TRUE(pdf.startsWith("%PDF-"));
    EXPECT_TRUE(pdf.contains(c.mediaBox));
    QFile out(outDir + QString::fromLatin1(c.file));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(pdf);
  }
}

// With limits and a speed the lower graph draws ±limit of the quantity it
// shows, and marks every peak beyond a limit.
TEST_F(ExportPictureTest, TheLowerGraphDrawsTheLimitAndMarksEveryPeakBeyondIt) {
  ShowKnifeWithLimits();
  TemplatePage& page = window->Page();
  CVeloraCtrl& lower = page.velocityGraph;
  EXPECT_EQ(lower.Levels(), (std::vector<GraphLevel>{{800.0, 0x0000FF}, {-800.0, 0x0000FF}}));
  page.lowerGraphCombo->setCurrentIndex(1);
  EXPECT_EQ(lower.Levels(), (std::vector<GraphLevel>{{10000.0, 0x0000FF}, {-10000.0, 0x0000FF}}));
  page.lowerGraphCombo->setCurrentIndex(2);
  EXPECT_TRUE(lower.Levels().empty());  // no jerk limit
  page.lowerGraphCombo->setCurrentIndex(1);
  std::vector<double> masters;
  for (const GraphMarker& m : lower.Markers())
    if (m.text == "acceleration limit exceeded") masters.push_back(m.from);
  // The modified sine's acceleration peaks at 1/8 and 7/8 of the rise and of the return.
  ASSERT_EQ(masters.size(), 4u);
  const double expected[] = {101.25, 168.75, 281.25, 348.75};
  for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR(masters[i], expected[i], 0.36);
  // A limit beyond the curve still shows: the range holds it.
  window->Document().Edit("machine", [](DocumentState& next) { next.profile.limits.acceleration = 30000.0; });
  EXPECT_LT(lower.YMin(), -30000.0);
  EXPECT_GT(lower.YMax(), 30000.0);
  window->Document().Edit("machine", [](DocumentState& next) { next.profile.limits.acceleration = 10000.0; });
  const QString outDir = QStringLiteral(ORVANE_TEST_OUTPUT_DIR "/app");
  ASSERT_TRUE(QDir().mkpath(outDir));
  EXPECT_TRUE(window->grab().save(outDir + QStringLiteral("/window_limit_lines.png")));
  EXPECT_TRUE(window->Exports().DesignSheet().save(outDir + QStringLiteral("/design_sheet_acceleration.png")));
}

// The readout never cuts a figure or its unit: with a speed its widest
// figures and units ("-1.99991e+06 mm/s³"), and a point's name, each line
// whole within the label, both lines within its height.
TEST_F(ExportPictureTest, TheReadoutKeepsEveryFigureWholeWithItsUnit) {
  window->resize(window->minimumSizeHint());
  QApplication::processEvents();
  window->Document().Edit("wild", [](DocumentState& next) {
    next.profile.points.InsertPoint(-1.23456e-300, -9.87654e+300);
    next.profile.points.InsertPoint(0.5, 9.87654e+300);
    next.profile.interpolation = InterpolationType::SplineNotAKnot;
    next.profile.machine = MachineSpeed{1234.5, SpeedUnit::CyclesPerMinute, "deg", "mm", {}, {}};
  });
  QLabel& readout = *window->Page().readout;
  for (double master : {0.25, 0.5, 0.75}) {
    SCOPED_TRACE(master);
    window->Pointer().ShowCursorAt(master);
    ASSERT_TRUE(readout.text().contains(QString::fromUtf8("mm/s³"))) << readout.text().toStdString();
    for (const QString& line : readout.text().split('\n'))
      EXPECT_LE(readout.fontMetrics().horizontalAdvance(line), readout.contentsRect().width()) << line.toStdString();
    EXPECT_LE(readout.heightForWidth(readout.width()), readout.height());
  }
  // A plain figure keeps the window's font.
  window->Document().Edit("plain", [](DocumentState& next) {
    next.profile = CamProfile{};
    next.profile.points.InsertPoint(0.5, 1);
  });
  window->Pointer().ShowCursorAt(0.25);
  EXPECT_EQ(readout.font(), window->Page().font());
}

// The panel's per-second column shows its widest figures whole with their
// units, a jerk of millions of mm/s³ among them: on one line, or where the
// column is short the number above its unit, the row two lines tall; the
// panel does not scroll sideways.
TEST_F(ExportPictureTest, ThePanelsPerSecondColumnKeepsEveryFigureWhole) {
  ShowKnifeWithLimits();
  window->Document().Edit("faster", [](DocumentState& next) {
    next.profile.machine->masterSpeed = 160.0;
    next.profile.limits.jerk = 1e6;
  });
  QApplication::processEvents();
  AnalysisPanel& panel = *window->Page().analysisPanel;
  ASSERT_TRUE(QTest::qWaitFor([&] { return panel.Settled(); }));  // every figure per second
  ASSERT_EQ(panel.columnCount(), 4);
  bool millions = false;
  for (int row = 0; row < panel.rowCount(); ++row) {
    const QTableWidgetItem* cell = panel.item(row, 3);
    if (cell == nullptr || cell->text().isEmpty()) continue;
    millions = millions || cell->text().contains(QString::fromUtf8("e+06 mm/s³"));
    const QFontMetrics metrics = panel.fontMetrics();
    if (metrics.horizontalAdvance(cell->text()) <= panel.columnWidth(3) - 4) continue;
    const QStringList parts = cell->text().split(' ');
    ASSERT_EQ(parts.size(), 2) << cell->text().toStdString();
    for (const QString& part : parts) EXPECT_LE(metrics.horizontalAdvance(part), panel.columnWidth(3) - 4) << cell->text().toStdString();
    EXPECT_GE(panel.rowHeight(row), 2 * metrics.height()) << cell->text().toStdString();
  }
  EXPECT_TRUE(millions);
  const int columns = panel.columnWidth(0) + panel.columnWidth(1) + panel.columnWidth(2) + panel.columnWidth(3);
  EXPECT_LE(columns, panel.viewport()->width());
  EXPECT_EQ(panel.horizontalScrollBar()->maximum(), 0);
  const QString outDir = QStringLiteral(ORVANE_TEST_OUTPUT_DIR "/app");
  ASSERT_TRUE(QDir().mkpath(outDir));
  EXPECT_TRUE(window->grab().save(outDir + QStringLiteral("/window_panel_millions.png")));
}

// View ▸ Round axis ticks: off by default; on, both graphs tick at 1-2-5
// steps over ranges widened to them; off again, the picture is the one it
// was, pixel for pixel; the choice is kept in the settings.
TEST_F(ExportPictureTest, RoundAxisTicksAreAViewChoiceKeptInTheSettings) {
  ShowKnifeWithLimits();
  TemplatePage& page = window->Page();
  QAction* round = window->findChild<QAction*>(QStringLiteral("roundTicksAction"));
  ASSERT_NE(round, nullptr);
  EXPECT_FALSE(round->isChecked());
  const QImage plainUpper = page.positionGraph.RenderClientImage();
  const QImage plainLower = page.velocityGraph.RenderClientImage();
  round->trigger();
  EXPECT_TRUE(page.positionGraph.RoundTicksShown());
  EXPECT_EQ(page.positionGraph.YMin(), -10.0);  // -2.5 .. 52.5 covered by steps of 10
  EXPECT_EQ(page.positionGraph.YMax(), 60.0);
  const QSize client = page.positionGraph.contentsRect().size();
  std::vector<std::string> texts;
  for (const TickLabel& label : page.positionGraph.PictureLabels(client)) texts.push_back(label.text);
  EXPECT_EQ(texts, (std::vector<std::string>{"-10", "0", "10", "20", "30", "40", "50", "60", "0", "50", "100", "150",
                                             "200", "250", "300", "350"}));
  const QString outDir = QStringLiteral(ORVANE_TEST_OUTPUT_DIR "/app");
  ASSERT_TRUE(QDir().mkpath(outDir));
  EXPECT_TRUE(window->grab().save(outDir + QStringLiteral("/window_round_ticks.png")));
  round->trigger();
  EXPECT_EQ(page.positionGraph.RenderClientImage(), plainUpper);
  EXPECT_EQ(page.velocityGraph.RenderClientImage(), plainLower);

  QTemporaryDir folder;
  QSettings settings(folder.filePath(QStringLiteral("orvane.ini")), QSettings::IniFormat);
  {
    MainWindow first(std::make_unique<testing::FakeUserPrompts>(), &settings);
    first.findChild<QAction*>(QStringLiteral("roundTicksAction"))->trigger();
  }
  MainWindow second(std::make_unique<testing::FakeUserPrompts>(), &settings);
  EXPECT_TRUE(second.findChild<QAction*>(QStringLiteral("roundTicksAction"))->isChecked());
  EXPECT_TRUE(second.Page().positionGraph.RoundTicksShown());
}

}  // namespace
}  // namespace orvane
