// The document without a window: each edit one undo step, undo and redo
// giving back the exact state, the modified state following the clean index.
#include "app/cam_document.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <functional>
#include <string>

#include "cam/cam_table.h"

namespace orvane {
namespace {

struct EditCase {
  const char* name;
  std::function<void(DocumentState&)> change;
};

// A state with something in every field, so that an edit of one field must
// leave the others exactly as they were.
DocumentState Busy() {
  DocumentState s;
  s.profile.points.InsertPoint(0.25, 1.0);
  s.profile.points.InsertPoint(0.5, 2.0, MotionLaw::ModifiedSine);
  s.profile.points.InsertPoint(0.75, 1.0);
  s.profile.masterRange = 1.5;
  s.profile.interpolation = InterpolationType::SplineClamped;
  s.profile.machine = MachineSpeed{60.0, SpeedUnit::CyclesPerMinute, "deg", "mm"};
  s.profile.limits.velocity = 10.0;
  s.rangeText = QStringLiteral("1.50");
  return s;
}

TEST(CamDocumentTest, StartsComputedCleanAndWithoutSteps) {
  CamDocument document;
  EXPECT_EQ(document.Profile(), CamProfile{});
  EXPECT_EQ(document.State().rangeText, "1");
  ASSERT_NE(document.Result(), nullptr);
  
  EXPECT_EQ(document.Result()->Table().camTable, ComputeCamTable(CamPointList{}, 1.0, InterpolationType::Line).camTable);
  EXPECT_FALSE(document.IsModified());
  EXPECT_EQ(document.UndoStack().count(), 0);
  EXPECT_TRUE(document.FileName().isEmpty());
}

TEST(CamDocumentTest, EachEditIsOneStepThatUndoAndRedoGiveBackExactly) {
  const EditCase cases[] = {
      {"point", [](DocumentState& s) { s.profile.points.InsertPoint(0.6, -3.0); }},
      {"replaced slave", [](DocumentState& s) { s.profile.points.InsertPoint(0.5, 7.0); }},
      {"delete", [](DocumentState& s) { s.profile.points.DeleteRow(2); }},
      {"clear", [](DocumentState& s) { s.profile.points.ClearPoints(); }},
      {"range", [](DocumentState& s) { s.profile.masterRange = 2.0; }},
      {"type", [](DocumentState& s) { s.profile.interpolation = InterpolationType::SplinePeriodic; }},
      {"law", [](DocumentState& s) { s.profile.points.SetLaw(1, MotionLaw::Cycloid); }},
      {"head law", [](DocumentState& s) { s.profile.points.SetLaw(0, MotionLaw::Poly345); }},
      {"law back to interpolated", [](DocumentState& s) { s.profile.points.SetLaw(2, MotionLaw::Interpolated); }},
      {"speed", [](DocumentState& s) { s.profile.machine->masterSpeed = 120.0; }},
      {"no machine", [](DocumentState& s) { s.profile.machine.reset(); s.profile.limits = {}; }},
      {"limit", [](DocumentState& s) { s.profile.limits.jerk = 1e6; }},
      {"range text", [](DocumentState& s) { s.rangeText = QStringLiteral("1.5"); }},
  };
  CamDocument document;
  ASSERT_EQ(document.Edit(QStringLiteral("busy"), [](DocumentState& s) { s = Busy(); }),
            CamDocument::EditResult::Applied);
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.name);
    const DocumentState before = document.State();
    const int index = document.UndoStack().index();
    QSignalSpy recomputed(&document, &CamDocument::recomputed);
    ASSERT_EQ(document.Edit(QString::fromLatin1(c.name), c.change), CamDocument::EditResult::Applied);
    EXPECT_EQ(recomputed.count(), 1);
    const DocumentState after = document.State();
    EXPECT_FALSE(after == before);
    EXPECT_EQ(document.UndoStack().index(), index + 1);
    EXPECT_EQ(document.UndoStack().undoText(), QString::fromLatin1(c.name));
    // The result is the core's computation of the state in use.
    const CamProfile& p = document.Profile();
    EXPECT_EQ(document.Result()->Table().camTable, ComputeCamTable(p.points, p.masterRange, p.interpolation).camTable);

    ASSERT_TRUE(document.Undo());
    EXPECT_TRUE(document.State() == before);
    EXPECT_EQ(document.Result()->Table().camTable,
              ComputeCamTable(before.profile.points, before.profile.masterRange, before.profile.interpolation)
                  .camTable);
    ASSERT_TRUE(document.Redo());
    EXPECT_TRUE(document.State() == after);
    ASSERT_TRUE(document.Undo());  // the next case starts from the busy state
    EXPECT_EQ(recomputed.count(), 4);
  }
}

TEST(CamDocumentTest, AnEditThatChangesNothingRecomputesButAddsNoStep) {
  CamDocument document;
  QSignalSpy recomputed(&document, &CamDocument::recomputed);
  EXPECT_EQ(document.Edit(QStringLiteral("Clear All"), [](DocumentState& s) { s.profile.points.ClearPoints(); }),
            CamDocument::EditResult::Unchanged);
  EXPECT_EQ(document.Edit(QStringLiteral("Delete"), [](DocumentState& s) { s.profile.points.DeleteRow(0); }),
            CamDocument::EditResult::Unchanged);
  EXPECT_EQ(recomputed.count(), 2);
  EXPECT_EQ(document.UndoStack().count(), 0);
  EXPECT_FALSE(document.IsModified());
  EXPECT_FALSE(document.Undo());
  EXPECT_FALSE(document.Redo());
  EXPECT_FALSE(document.OutOfMemoryOnLastStep());
}

TEST(CamDocumentTest, ModifiedMeansAwayFromTheCleanIndex) {
  CamDocument document;
  QSignalSpy title(&document, &CamDocument::titleChanged);
  const auto add = [&](double master) {
    document.Edit(QStringLiteral("Add Point"), [master](DocumentState& s) { s.profile.points.InsertPoint(master, 1); });
  };
  add(0.2);
  EXPECT_TRUE(document.IsModified());
  EXPECT_EQ(title.count(), 1);

  document.MarkSaved(QStringLiteral("/tmp/a.txt"));
  EXPECT_FALSE(document.IsModified());
  EXPECT_EQ(document.FileName(), "/tmp/a.txt");
  EXPECT_EQ(title.count(), 2);

  ASSERT_TRUE(document.Undo());  // before the save: modified again
  EXPECT_TRUE(document.IsModified());
  ASSERT_TRUE(document.Redo());  // back at the saved state
  EXPECT_FALSE(document.IsModified());

  // Saving again under another name while clean still retitles.
  document.MarkSaved(QStringLiteral("/tmp/b.txt"));
  EXPECT_EQ(title.count(), 5);

  // A load is a step of its own and leaves the document clean.
  const auto load = [](DocumentState& s) { s.profile.points.InsertPoint(0.7, 3); };
  EXPECT_EQ(document.EditFromFile(QStringLiteral("Load"), load, QStringLiteral("/tmp/c.csv")),
            CamDocument::EditResult::Applied);
  EXPECT_FALSE(document.IsModified());
  EXPECT_EQ(document.FileName(), "/tmp/c.csv");
  EXPECT_EQ(document.UndoStack().undoText(), "Load");
  ASSERT_TRUE(document.Undo());
  EXPECT_TRUE(document.IsModified());
}

TEST(CamDocumentTest, AStateHeldByAViewOutlivesLaterEdits) {
  CamDocument document;
  document.Edit(QStringLiteral("Add Point"), [](DocumentState& s) { s.profile.points.InsertPoint(0.5, 2); });
  const std::shared_ptr<const DocumentState> held = document.StatePtr();
  for (int i = 0; i < 150; ++i)  // past the undo limit, so the held state's steps are dropped
    document.Edit(QStringLiteral("Set"), [i](DocumentState& s) { s.profile.masterRange = 2.0 + i; });
  EXPECT_EQ(held->profile.points.RowCount(), 2u);
  EXPECT_EQ(held->profile.masterRange, 1.0);
  EXPECT_LE(document.UndoStack().count(), 100);
}

}  // namespace
}  // namespace orvane
