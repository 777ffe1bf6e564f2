// CamDocument: the design being edited, apart from every widget. It owns the
#include "cam/profile_edits.h"
#include "cam/profile_result.h"
//
// Every change is computed before it is taken, undo and redo included (also
// when the stack's own actions trigger them): when the computation (or a view
// redrawing on `recomputed`) runs out of memory, the profile, the undo steps
// and the result in use stay as they were, the views are told to redraw it,
// and the call reports OutOfMemory (undo and redo: stepRefused).
// A change that leaves the state equal adds no step (but is recomputed, as a
// button press is). An undo step keeps only what its edit changed
// (ProfileChange), never a copy of every point.
//
// Modified means the undo stack is not at its clean index: Save and Open make
// the current index clean; a step undone past it makes the document modified
// again. Open starts the undo history afresh. QtCore and QtGui only, so it is
// tested without a window.
#pragma once

#include <QObject>
#include <QString>
#include <QUndoStack>
#include <functional>
#include <memory>

#include "cam/cam_profile.h"
#include "cam/profile_edits.h"
#include "cam/profile_result.h"

namespace orvane {

// What the document holds in use; the boxes' texts are their views' own.
struct DocumentState {
  CamProfile profile;
  friend bool operator==(const DocumentState&, const DocumentState&) = default;
};

class CamDocument : public QObject {
  Q_OBJECT

 public:
  enum class EditResult { Applied, Unchanged, Refused, OutOfMemory };

  // Starts with the head alone, range 1, Line, no speed or limits, computed.
  // Running out of memory here throws std::bad_alloc.
  explicit CamDocument(QObject* parent = nullptr);
  ~CamDocument() override;

  const DocumentState& State() const { return *m_state; }
  const CamProfile& Profile() const { return m_state->profile; }
  // The state in use, shared: it stays alive for a holder after later changes.
  std::shared_ptr<const DocumentState> StatePtr() const { return m_state; }
  // Every figure of Profile(); never null. Valid until the next recomputed().
  const ProfileResult* Result() const { return m_computations[m_current].result; }

  // Its createUndoAction and createRedoAction may be used as they come.
  QUndoStack& UndoStack() { return m_undoStack; }
  const QUndoStack& UndoStack() const { return m_undoStack; }

  // Takes an edit's outcome: Applied becomes one undo step named by the edit;
  // Unchanged is recomputed; Refused changes nothing.
  EditResult Apply(EditOutcome edit);
  // Apply, merged into the step before when that came from the same gesture
  // (`gestureKey` >= 0, equal, and that step on top of the stack and not the
  // clean one): a drag is one undo step, and none once it is back where it
  // started.
  EditResult ApplyMerging(EditOutcome edit, int gestureKey);
  // The same with the edit made of the profile in use, so that running out
  // of memory in the edit itself is OutOfMemory too.
  using EditFunction = std::function<EditOutcome(const CamProfile&)>;
  EditResult Apply(const EditFunction& edit);
  EditResult ApplyMerging(const EditFunction& edit, int gestureKey);
  // Any change of the state as one step named `stepName` (a design put
  // together at once, as tests do). Exceptions other than std::bad_alloc from
  // `change` pass through with nothing changed.
  EditResult Edit(const QString& stepName, const std::function<void(DocumentState&)>& change);
  // `profile` read from `fileName` becomes the document: computed, clean,
  // named, and with no step to go back to.
  EditResult Open(CamProfile profile, const QString& fileName);

  // Step back or forward as the stack's actions do; false, with nothing
  // moved, when there is no step or memory runs out (OutOfMemoryOnLastStep()
  // tells the two apart).
  bool Undo();
  bool Redo();
  bool OutOfMemoryOnLastStep() const { return m_stepOutOfMemory; }

  // The file the design was last saved to or loaded from; empty for none.
  const QString& FileName() const { return m_fileName; }
  bool IsModified() const { return !m_undoStack.isClean(); }
  // After a Save to `fileName`: the current state becomes the clean one.
  void MarkSaved(const QString& fileName);
  // After a save that keeps only part of the design (a cam table): the
  // design is named after `fileName` and stays modified.
  void NameFile(const QString& fileName);

 signals:
  // The profile or its result changed: views redraw from State() and Result().
  // A slot may throw std::bad_alloc; the document then goes back (see above).
  void recomputed();
  // The file name or the modified state changed.
  void titleChanged();
  // Around putting another state in use: views keep what they must give back
  // (the text of a box, say) when the change is refused for want of memory.
  void aboutToChange();
  void changeRefused();
  // An undo (or redo) step could not get its memory; the stack did not move.
  void stepRefused(bool redo);

 private:
  class Step;

  // Computes `state` and puts it in use, or keeps everything and returns
  // false when memory runs out on the way.
  bool Show(std::shared_ptr<const DocumentState> state);  // by value: it may be m_state itself
  // The step a push with `gestureKey` merges into, or null.
  const Step* GestureStepOnTop(int gestureKey) const;
  // `after` in use as one step named `stepName` (merging as ApplyMerging).
  EditResult Commit(const QString& stepName, int gestureKey, CamProfile&& after);
  // A step's undo or redo called by the stack: shows the other side of its change.
  void ShowStep(const Step& step, bool redo);
  // After the stack moved past a step that could not be shown: it moves back.
  void TakeBackRefusedStep();

  // Two, used in turn: the next state is computed into the spare one, so that
  // the result in use stays whole when that runs out of memory. Each keeps its
  // storage for the next time.
  struct Computation {
    ProfileEvaluator evaluator;
    const ProfileResult* result = nullptr;
  };

  std::shared_ptr<const DocumentState> m_state;
  Computation m_computations[2];
  int m_current = 0;
  QUndoStack m_undoStack;
  QString m_fileName;
  bool m_stepOutOfMemory = false;
  const Step* m_refusedStep = nullptr;  // set between a refused step and the stack's move
  bool m_refusedRedo = false;
};

}  // namespace orvane
