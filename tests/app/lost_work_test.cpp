// The ways a design could be lost, driven through the window as a user
// would: a save that keeps part of it, a program that is killed, and a
// spreadsheet table whose range Load has to guess.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <chrono>
#include <memory>
#include <string>

#include "app/main_window.h"
#include "cam/formats/profile_file.h"
#include "tests/app/autosave_design.h"
#include "tests/app/fake_user_prompts.h"

namespace orvane {
namespace {

using testing::AutosavedDesign;
using testing::FakeUserPrompts;
using namespace std::chrono_literals;

void WriteBytes(const QString& path, const std::string& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

class LostWorkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    window = MakeWindow(fake);
  }
  static std::unique_ptr<MainWindow> MakeWindow(FakeUserPrompts*& prompts) {
    auto owned = std::make_unique<FakeUserPrompts>();
    prompts = owned.get();
    auto made = std::make_unique<MainWindow>(std::move(owned));
    made->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(made.get()));
    return made;
  }
  QString Path(const QString& name) const { return dir.filePath(name); }
  template <class T>
  T* Find(const char* name) {
    T* widget = window->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
  }
  void Type(const char* box, const QString& text) {
    QLineEdit* edit = Find<QLineEdit>(box);
    edit->clear();
    QTest::keyClicks(edit, text);
  }
  void Click(const char* id) { QTest::mouseClick(Find<QPushButton>(id), Qt::LeftButton); }
  void AddPoint(const QString& master, const QString& slave) {
    Type("IDC_MASTER_POSITION", master);
    Type("IDC_SLAVE_POSITION", slave);
    Click("IDC_ADD_POINT");
  }
  QString Status() { return Find<QLabel>("statusLine")->text(); }
  // Save As through the Save button, answered with `name` (none: cancelled).
  void SaveAs(const QString& name) {
    fake->savePaths.clear();
    if (!name.isEmpty()) fake->savePaths = {Path(name)};
    Click("IDC_SAVE");
  }

  QTemporaryDir dir;
  std::unique_ptr<MainWindow> window;
  FakeUserPrompts* fake = nullptr;
};

// What a cam table drops, each alone, keeps the design modified; a design
// the raw file holds whole is saved.
TEST_F(LostWorkTest, ACamTableSaveLeavesADesignItCannotHoldModified) {
  struct Case {
    const char* name;
    std::function<void(CamProfile&)> change;
    const char* lost;  // in the status line's tooltip; null: saved whole
  };
  const Case cases[] = {
      {"points and a range", [](CamProfile&) {}, nullptr},
      {"a law", [](CamProfile& p) { p.points.SetLaw(1, MotionLaw::Cycloid); }, "the laws"},
      {"the head's law", [](CamProfile& p) { p.points.SetLaw(0, MotionLaw::Poly5); }, "the laws"},
      {"a spline", [](CamProfile& p) { p.interpolation = InterpolationType::SplineNatural; }, "the interpolation type"},
      {"a speed", [](CamProfile& p) { p.machine = MachineSpeed{30.0, SpeedUnit::CyclesPerMinute, "deg", "mm", {}, {}}; },
       "the machine speed"},
      {"limits",
       [](CamProfile& p) {
         p.machine = MachineSpeed{30.0, SpeedUnit::CyclesPerMinute, "deg", "mm", {}, {}};
         p.limits.jerk = 1e6;
       },
       "the machine speed and the limits"},
      {"a velocity set at a point", [](CamProfile& p) { p.points.SetBoundary(1, {0.5, std::nullopt}); },
       "the velocities and accelerations set at points"},
      {"the head's acceleration", [](CamProfile& p) { p.points.SetBoundary(0, {std::nullopt, 0.0}); },
       "the velocities and accelerations set at points"},
      {"a slave period", [](CamProfile& p) { p.slavePeriod = 300.0; }, "the slave period"},
      {"a drive table",
       [](CamProfile& p) {
         DriveExportChoice table;
         table.target = "csv";
         table.file = "cam.csv";
         p.exports.push_back(table);
       },
       "the drive tables to export"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    window->Document().Edit(QStringLiteral("Design"), [&](DocumentState& s) {
      s.profile = CamProfile{};
      s.profile.points.InsertPoint(0.5, 1.0);
      s.profile.masterRange = 2.0;
      c.change(s.profile);
    });
    const QString name = QStringLiteral("cam%1.txt").arg(++n);
    SaveAs(name);
    ASSERT_TRUE(QFileInfo::exists(Path(QStringLiteral("cam%1_raw.csv").arg(n))));
    EXPECT_TRUE(fake->warnings.empty());
    EXPECT_EQ(window->Document().IsModified(), c.lost != nullptr);
    EXPECT_EQ(window->windowTitle(), name + (c.lost ? "* - Orvane" : " - Orvane"));
    if (c.lost) {
      EXPECT_TRUE(Status().endsWith("the design is not saved.")) << Status().toStdString();
      const QString why = Find<QLabel>("statusLine")->toolTip();
      EXPECT_TRUE(why.contains(QString::fromLatin1(c.lost))) << why.toStdString();
    }
    // The recent files name what the program opens: the raw point file.
    EXPECT_EQ(window->Files().RecentFiles().front(),
              QFileInfo(Path(QStringLiteral("cam%1_raw.csv").arg(n))).absoluteFilePath());
  }
}

TEST_F(LostWorkTest, ClosingAfterACamTableSaveAsksAndItsSaveGoesToAProfile) {
  window->Document().Edit(QStringLiteral("Design"), [](DocumentState& s) { s.profile = AutosavedDesign(); });
  SaveAs(QStringLiteral("cam2.txt"));
  ASSERT_TRUE(window->Document().IsModified());

  using Choice = UserPrompts::SaveChoice;
  // Save in the question, then the dialog cancelled: the window stays.
  fake->saveChoices = {Choice::Save};
  EXPECT_FALSE(window->close());
  ASSERT_EQ(fake->saveQuestions.size(), 1u);
  ASSERT_EQ(fake->saveRequests.size(), 2u);
  EXPECT_EQ(fake->saveRequests[1].initialName, "cam2.orvane");
  EXPECT_TRUE(fake->saveRequests[1].filter.startsWith("Orvane profile (*.orvane)"));
  EXPECT_TRUE(window->isVisible());

  // Save, and a profile written: the window closes over a saved design.
  fake->saveChoices = {Choice::Save};
  fake->savePaths = {Path("cam2.orvane")};
  EXPECT_TRUE(window->close());
  const ProfileLoadResult back = LoadProfileFile(QFileInfo(Path("cam2.orvane")).filesystemFilePath());
  ASSERT_TRUE(back.ok);
  EXPECT_EQ(back.value, AutosavedDesign());
}

TEST_F(LostWorkTest, SaveAsSuggestsTheDocumentsNameAndTheFormatItCameIn) {
  // A new design the cam table holds whole: the cam table.
  AddPoint("0.5", "1");
  SaveAs(QString());
  ASSERT_EQ(fake->saveRequests.size(), 1u);
  EXPECT_EQ(fake->saveRequests[0].initialName, "cam.txt");
  EXPECT_EQ(fake->saveRequests[0].filter, "Cam table (*.txt);;Orvane profile (*.orvane)");

  // A new design with a law: the profile, which keeps it.
  window->Editor().ChooseLaw(1, MotionLaw::Cycloid);
  SaveAs(QString());
  EXPECT_EQ(fake->saveRequests[1].initialName, "cam.orvane");
  EXPECT_EQ(fake->saveRequests[1].filter, "Orvane profile (*.orvane);;Cam table (*.txt)");
  EXPECT_EQ(fake->saveRequests[1].defaultSuffix, "orvane");

  // Opened as a profile, or as a cam table: its name and its format.
  ASSERT_TRUE(SaveProfileFile(QFileInfo(Path("design.orvane")).filesystemFilePath(), AutosavedDesign()).ok);
  window->Files().LoadFile(Path("design.orvane"));
  SaveAs(QString());
  EXPECT_EQ(fake->saveRequests[2].initialName, "design.orvane");
  EXPECT_TRUE(fake->saveRequests[2].filter.startsWith("Orvane profile (*.orvane)"));
  WriteBytes(Path("table_raw.csv"), "0, 0\n0.5, 1\n1, 0\n");
  WriteBytes(Path("table.txt"), "0\n1\n");
  window->Files().LoadFile(Path("table.txt"));
  ASSERT_TRUE(fake->warnings.empty());
  SaveAs(QString());
  EXPECT_EQ(fake->saveRequests[3].initialName, "table.txt");
  EXPECT_TRUE(fake->saveRequests[3].filter.startsWith("Cam table (*.txt)"));

  // Open lists every supported file first.
  Click("IDC_LOAD");
  ASSERT_EQ(fake->openRequests.size(), 1u);
  EXPECT_TRUE(fake->openRequests[0].filter.startsWith("All supported files (*.orvane *.csv *.txt);;"));
}

// A spreadsheet table 0 … 359 in steps of 1: Load takes 359, says so and
// offers 360 as one Set step.
TEST_F(LostWorkTest, ATableEndingOneStepShortOfARoundRangeOffersIt) {
  for (const bool closing : {true, false}) {
    SCOPED_TRACE(closing ? "closed at slave 0" : "last record at slave 1");
    std::string text = "Master;Slave\n";
    for (int m = 0; m < 360; ++m)
      text += std::to_string(m) + ";" + (m == 0 || (closing && m == 359) ? "0" : "1,5") + "\n";
    WriteBytes(Path("table.csv"), text);
    window->Files().LoadFile(Path("table.csv"));
    ASSERT_TRUE(fake->warnings.empty());
    EXPECT_EQ(window->Document().Profile().masterRange, 359.0);  // never changed unasked
    EXPECT_TRUE(Status().startsWith("Range taken as 359")) << Status().toStdString();
    EXPECT_TRUE(Status().contains("<a href=\"range\">Use 360</a>")) << Status().toStdString();
    EXPECT_FALSE(window->Document().IsModified());
    if (closing) {
      const QString out = QStringLiteral(ORVANE_TEST_OUTPUT_DIR "/app");
      QDir().mkpath(out);
      EXPECT_TRUE(window->grab().save(out + QStringLiteral("/range_offer.png")));
    }

    emit Find<QLabel>("statusLine")->linkActivated(QStringLiteral("range"));
    EXPECT_EQ(window->Document().Profile().masterRange, 360.0);
    EXPECT_EQ(Find<QLineEdit>("IDC_MASTER_RANGE")->text(), "360");
    EXPECT_EQ(window->Document().UndoStack().undoText(), "Set");
    EXPECT_TRUE(window->Document().IsModified());
    window->Undo();
    EXPECT_EQ(window->Document().Profile().masterRange, 359.0);
    EXPECT_EQ(Status(), QString());  // the offer went with the change
  }
  // A table that ends where it should: nothing said.
  WriteBytes(Path("whole.csv"), "0;0\n90;1\n180;1\n270;1\n360;0\n");
  window->Files().LoadFile(Path("whole.csv"));
  EXPECT_EQ(Status(), QString());
}

TEST_F(LostWorkTest, TheStatusLineGoesWithTheNextChange) {
  QGuiApplication::clipboard()->setText(QStringLiteral("0.25\t1\n0.5\t2\n"));
  window->Editor().Paste();
  EXPECT_EQ(Status(), "Pasted 2 points.");
  window->Undo();
  EXPECT_EQ(Status(), QString());
  window->Redo();
  EXPECT_EQ(Status(), QString());
  window->Editor().Paste();
  EXPECT_EQ(Status(), "Pasted 2 points.");
  AddPoint("0.75", "3");
  EXPECT_EQ(Status(), QString());
}

class AutosaveTest : public LostWorkTest {
 protected:
  QString Folder() const { return dir.filePath(QStringLiteral("data")); }
  static bool WaitFor(const std::function<bool()>& done) {
    return QTest::qWaitFor(done, 5000);
  }
};

TEST_F(AutosaveTest, ACopyIsKeptWhileChangesAreUnsavedAndGoesAtSaveOrCleanClose) {
  ASSERT_TRUE(window->Autosaver().Start(Folder(), {50ms, 0ms}));
  const QString copy = window->Autosaver().CopyPath();
  EXPECT_FALSE(window->Autosaver().HasLeftOver());
  EXPECT_FALSE(QFileInfo::exists(copy));  // nothing to keep yet

  AddPoint("0.5", "1");
  ASSERT_TRUE(WaitFor([&] { return QFileInfo::exists(copy); }));
  AddPoint("0.75", "2");
  ASSERT_TRUE(WaitFor([&] {
    const ProfileLoadResult kept = LoadProfileFile(QFileInfo(copy).filesystemFilePath());
    return kept.ok && kept.value == window->Document().Profile();
  }));

  // Undo back to the saved state (here: the start) removes it; a change brings it back.
  window->Undo();
  window->Undo();
  ASSERT_TRUE(WaitFor([&] { return !QFileInfo::exists(copy); }));
  window->Redo();
  ASSERT_TRUE(WaitFor([&] { return QFileInfo::exists(copy); }));

  SaveAs(QStringLiteral("kept.orvane"));
  ASSERT_FALSE(window->Document().IsModified());
  ASSERT_TRUE(WaitFor([&] { return !QFileInfo::exists(copy); }));

  // A second program meanwhile keeps no copy in the same folder.
  FakeUserPrompts* other = nullptr;
  const std::unique_ptr<MainWindow> second = MakeWindow(other);
  EXPECT_FALSE(second->Autosaver().Start(Folder()));
  EXPECT_TRUE(second->Autosaver().CopyPath().isEmpty());

  AddPoint("0.8", "1");
  ASSERT_TRUE(WaitFor([&] { return QFileInfo::exists(copy); }));
  fake->saveChoices = {UserPrompts::SaveChoice::Discard};
  ASSERT_TRUE(window->close());
  window.reset();
  EXPECT_FALSE(QFileInfo::exists(copy));
  // Only the copy and its lock were ever written there: no temporary left.
  EXPECT_EQ(QDir(Folder()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

TEST_F(AutosaveTest, AChangeWaitsOutTheGapSinceTheLastCopy) {
  ASSERT_TRUE(window->Autosaver().Start(Folder(), {10min, 300ms}));
  const QString copy = window->Autosaver().CopyPath();
  AddPoint("0.5", "1");
  ASSERT_TRUE(WaitFor([&] { return QFileInfo::exists(copy); }));
  AddPoint("0.75", "2");
  QTest::qWait(50);
  const auto kept = [&] { return LoadProfileFile(QFileInfo(copy).filesystemFilePath()).value; };
  EXPECT_EQ(kept().points.RowCount(), 2u);  // within the gap: not yet
  ASSERT_TRUE(WaitFor([&] { return kept().points.RowCount() == 3u; }));
}

// The program is killed with a copy on disk; the next start offers it.
TEST_F(AutosaveTest, AStartAfterAKillOffersTheCopyAndRestoresIt) {
  QProcess child;
  child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  child.start(QStringLiteral(ORVANE_AUTOSAVE_CHILD), {Folder()});
  ASSERT_TRUE(child.waitForStarted(10000));
  ASSERT_TRUE(QTest::qWaitFor([&] { return child.canReadLine() || child.state() == QProcess::NotRunning; }, 20000));
  ASSERT_EQ(child.readLine().trimmed(), "written");
  child.kill();  // SIGKILL (TerminateProcess on Windows): no clean close
  ASSERT_TRUE(child.waitForFinished(10000));
#ifndef _WIN32
  EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);
#endif

  // Restored; then, with the copy left again, declined: the copy goes.
  for (const bool restore : {true, false}) {
    SCOPED_TRACE(restore ? "restored" : "declined");
    if (!restore) WriteBytes(QDir(Folder()).filePath("autosave.orvane"), FormatProfile(AutosavedDesign()));
    FakeUserPrompts* prompts = nullptr;
    std::unique_ptr<MainWindow> next = MakeWindow(prompts);
    ASSERT_TRUE(next->Autosaver().Start(Folder(), {10min, 0ms}));
    ASSERT_TRUE(next->Autosaver().HasLeftOver());
    prompts->answers = {restore};
    next->OfferRestore();
    ASSERT_EQ(prompts->questions.size(), 1u);
    EXPECT_TRUE(prompts->questions[0].text.contains("did not end cleanly"));
    if (restore) {
      EXPECT_EQ(next->Document().Profile(), AutosavedDesign());
      EXPECT_TRUE(next->Document().IsModified());
      EXPECT_EQ(next->windowTitle(), "Untitled* - Orvane");
      EXPECT_EQ(next->findChild<QLineEdit*>("IDC_MASTER_RANGE")->text(), "360");
    } else {
      EXPECT_EQ(next->Document().Profile(), CamProfile{});
      EXPECT_FALSE(QFileInfo::exists(next->Autosaver().CopyPath()));
    }
    prompts->saveChoices = {UserPrompts::SaveChoice::Discard};
    ASSERT_TRUE(next->close());
  }
  // After a clean close nothing is offered.
  FakeUserPrompts* prompts = nullptr;
  const std::unique_ptr<MainWindow> last = MakeWindow(prompts);
  ASSERT_TRUE(last->Autosaver().Start(Folder()));
  EXPECT_FALSE(last->Autosaver().HasLeftOver());
  last->OfferRestore();
  EXPECT_TRUE(prompts->questions.empty());
}

}  // namespace
}  // namespace orvane
