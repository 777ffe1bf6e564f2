// The document without a window: each edit one undo step, undo and redo
// giving back the exact state, the modified state following the clean index.
#include "app/cam_document.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QSignalSpy>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <functional>
#include <memory>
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
  s.profile.machine = MachineSpeed{60.0, SpeedUnit::CyclesPerMinute, "deg", "mm", {}, {}};
  s.profile.limits.velocity = 10.0;
  return s;
}

TEST(CamDocumentTest, StartsComputedCleanAndWithoutSteps) {
  CamDocument document;
  EXPECT_EQ(document.Profile(), CamProfile{});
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

// A document closed with unsaved changes: its stack turns clean as it goes,
// and no view may hear of it then (the file name is already gone).
TEST(CamDocumentTest, ADocumentDestroyedWithChangesSignalsNothingOnItsWay) {
  auto document = std::make_unique<CamDocument>();
  document->MarkSaved(QStringLiteral("/tmp/a long enough name to live on the heap.orvane"));
  document->Edit(QStringLiteral("Add Point"), [](DocumentState& s) { s.profile.points.InsertPoint(0.5, 1); });
  ASSERT_TRUE(document->IsModified());
  int heard = 0;
  QObject::connect(document.get(), &CamDocument::titleChanged, [&heard] { ++heard; });
  document.reset();
  EXPECT_EQ(heard, 0);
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

  // An open file is the document: clean, named, and no step leads back to
  // the design before it.
  add(0.4);
  CamProfile opened;
  opened.points.InsertPoint(0.7, 3);
  EXPECT_EQ(document.Open(opened, QStringLiteral("/tmp/c.csv")), CamDocument::EditResult::Applied);
  EXPECT_FALSE(document.IsModified());
  EXPECT_EQ(document.FileName(), "/tmp/c.csv");
  EXPECT_EQ(document.Profile(), opened);
  EXPECT_EQ(document.UndoStack().count(), 0);
  EXPECT_FALSE(document.Undo());
  EXPECT_FALSE(document.OutOfMemoryOnLastStep());
  add(0.8);
  ASSERT_TRUE(document.Undo());
  EXPECT_EQ(document.Profile(), opened);
  EXPECT_FALSE(document.IsModified());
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

TEST(CamDocumentTest, ANamedEditIsOneStepOfItsName) {
  CamDocument document;
  QSignalSpy recomputed(&document, &CamDocument::recomputed);
  ASSERT_EQ(document.Apply(AddPoint(document.Profile(), 0.5, 2.0)), CamDocument::EditResult::Applied);
  EXPECT_EQ(document.UndoStack().undoText(), "Add Point");
  ASSERT_EQ(document.Apply(SetRange(document.Profile(), 2.0)), CamDocument::EditResult::Applied);
  EXPECT_EQ(document.UndoStack().undoText(), "Set");
  EXPECT_EQ(recomputed.count(), 2);

  // Refused: nothing moves, nothing is computed. Unchanged: computed, no step.
  EXPECT_EQ(document.Apply(MovePoint(document.Profile(), 7, 0.5, 1.0)), CamDocument::EditResult::Refused);
  EXPECT_EQ(recomputed.count(), 2);
  EXPECT_EQ(document.Apply(SetRange(document.Profile(), 2.0)), CamDocument::EditResult::Unchanged);
  EXPECT_EQ(recomputed.count(), 3);
  EXPECT_EQ(document.UndoStack().count(), 2);
}

TEST(CamDocumentTest, TheStacksOwnActionsStepAsTheyCome) {
  CamDocument document;
  const CamProfile start = document.Profile();
  ASSERT_EQ(document.Apply(AddPoint(document.Profile(), 0.5, 2.0)), CamDocument::EditResult::Applied);
  const CamProfile added = document.Profile();
  std::unique_ptr<QAction> undo(document.UndoStack().createUndoAction(nullptr));
  std::unique_ptr<QAction> redo(document.UndoStack().createRedoAction(nullptr));
  EXPECT_EQ(undo->text(), "Undo Add Point");
  undo->trigger();
  EXPECT_EQ(document.Profile(), start);
  EXPECT_EQ(document.Result()->Table().camTable, ComputeCamTable(start.points, 1.0, InterpolationType::Line).camTable);
  EXPECT_EQ(redo->text(), "Redo Add Point");
  redo->trigger();
  EXPECT_EQ(document.Profile(), added);
  EXPECT_EQ(document.Result()->Table().camTable, ComputeCamTable(added.points, 1.0, InterpolationType::Line).camTable);
}

TEST(CamDocumentTest, AGestureIsOneStepUnlessItEndsWhereItBeganOrASaveCameBetween) {
  CamDocument document;
  ASSERT_EQ(document.Apply(AddPoint(document.Profile(), 0.5, 2.0)), CamDocument::EditResult::Applied);
  const CamProfile start = document.Profile();
  for (double master : {0.4, 0.3, 0.35})
    ASSERT_EQ(document.ApplyMerging(MovePoint(document.Profile(), 1, master, 1.0), 7),
              CamDocument::EditResult::Applied);
  const CamProfile dragged = document.Profile();
  EXPECT_EQ(document.UndoStack().count(), 2);
  EXPECT_EQ(document.UndoStack().undoText(), "Drag Point");
  ASSERT_TRUE(document.Undo());
  EXPECT_EQ(document.Profile(), start);
  ASSERT_TRUE(document.Redo());
  EXPECT_EQ(document.Profile(), dragged);

  // Back where it began: no step is left of the gesture.
  ASSERT_EQ(document.ApplyMerging(MovePoint(document.Profile(), 1, 0.2, 1.0), 8), CamDocument::EditResult::Applied);
  ASSERT_EQ(document.ApplyMerging(MovePoint(document.Profile(), 1, 0.35, 1.0), 8), CamDocument::EditResult::Applied);
  EXPECT_EQ(document.Profile(), dragged);
  EXPECT_EQ(document.UndoStack().count(), 2);

  // A save between two moves of one gesture keeps the saved state a step of its own.
  ASSERT_EQ(document.ApplyMerging(MovePoint(document.Profile(), 1, 0.2, 1.0), 9), CamDocument::EditResult::Applied);
  const CamProfile saved = document.Profile();
  document.MarkSaved(QStringLiteral("/tmp/d.orvane"));
  ASSERT_EQ(document.ApplyMerging(MovePoint(document.Profile(), 1, 0.1, 1.0), 9), CamDocument::EditResult::Applied);
  EXPECT_EQ(document.UndoStack().count(), 4);
  ASSERT_TRUE(document.Undo());
  EXPECT_EQ(document.Profile(), saved);
  EXPECT_FALSE(document.IsModified());
  ASSERT_TRUE(document.Undo());
  EXPECT_EQ(document.Profile(), dragged);
}

// The heap is measured by glibc's own count; elsewhere the steps' own count
// (HeldBytes, tested in the edits' tests) stands for it.
#ifdef __GLIBC__
// The heap in use, as the allocator counts it.
std::size_t HeapInUse() { return mallinfo2().uordblks; }

TEST(CamDocumentTest, AnUndoStepKeepsWhatItsEditChangedNotEveryPoint) {
  constexpr std::size_t kPoints = 1'000'000;
  CamDocument document;
  ASSERT_EQ(document.Edit(QStringLiteral("points"),
                          [](DocumentState& s) {
                            std::vector<CamPointNode> nodes;
                            for (std::size_t i = 1; i <= kPoints; ++i)
                              nodes.push_back({static_cast<double>(i), static_cast<double>(i % 7)});
                            s.profile.points.InsertPointsFrom(std::move(nodes));
                            s.profile.masterRange = static_cast<double>(kPoints + 1);
                            s.profile.machine = MachineSpeed{60.0, SpeedUnit::CyclesPerMinute, "deg", "mm", {}, {}};
                          }),
            CamDocument::EditResult::Applied);
  const std::size_t listBytes = kPoints * sizeof(CamPointNode);  // 16 MB: what each step held before
  // A speed, a type and a move each round (the law once), every one a step.
  const auto round = [&](int i) {
    SCOPED_TRACE(i);
    MachineSpeed machine = *document.Profile().machine;
    machine.masterSpeed = 61.0 + i;
    ASSERT_EQ(document.Apply(SetMachine(document.Profile(), machine, {})), CamDocument::EditResult::Applied);
    ASSERT_EQ(document.Apply(SetType(document.Profile(), i % 2 == 0 ? InterpolationType::SplineNatural
                                                                     : InterpolationType::Line)),
              CamDocument::EditResult::Applied);
    ASSERT_EQ(document.Apply(SetLaw(document.Profile(), 500'000, MotionLaw::Cycloid)),
              i == 0 ? CamDocument::EditResult::Applied : CamDocument::EditResult::Unchanged);
    ASSERT_EQ(document.Apply(MovePoint(document.Profile(), 1000, 1000.0 + (i + 1) * 0.01, 3.0)),
              CamDocument::EditResult::Applied);
  };
  // Two rounds first, so that both computations hold the storage of both types.
  round(0);
  round(1);
  const std::size_t start = HeapInUse();
  constexpr int kRounds = 4;
  for (int i = 2; i < 2 + kRounds; ++i) round(i);
  const int steps = 3 * kRounds;
  EXPECT_EQ(document.UndoStack().count(), 1 + 3 * (2 + kRounds) + 1);
  const std::size_t grown = HeapInUse() > start ? HeapInUse() - start : 0;
  // Each step a few hundred bytes, not a list of 16 MB.
  EXPECT_LT(grown, listBytes / 16) << grown << " bytes for " << steps << " steps";
  RecordProperty("heapBytesPerStep", std::to_string(grown / steps));

  // And every step still leads back exactly.
  while (document.UndoStack().index() > 1) ASSERT_TRUE(document.Undo());
  EXPECT_EQ(document.Profile().machine->masterSpeed, 60.0);
  EXPECT_EQ(document.Profile().interpolation, InterpolationType::Line);
  EXPECT_EQ(document.Profile().points.Law(500'000), MotionLaw::Interpolated);
  EXPECT_EQ(document.Profile().points.Row(1000).master, 1000.0);
  EXPECT_EQ(document.Profile().points.Row(1000).slave, 6.0);
}
#endif  // __GLIBC__

}  // namespace
}  // namespace orvane
