// CamDocument: the design being edited, apart from every widget. It owns the
// profile, its undo steps, its evaluation (every figure the views show, see
// cam/profile_result.h), the file name and the modified state; views observe it and
// change it only through Edit, Undo and Redo.
//
// Every change is computed before it is taken: when the computation (or a view
// redrawing on `recomputed`) runs out of memory, the profile, the undo steps
// and the result in use stay as they were, the views are told to redraw it,
// and the call reports OutOfMemory.
// A change that leaves the state equal adds no step (but is recomputed, as a
// button press is).
//
// Modified means the undo stack is not at its clean index: Save and Load make
// the current index clean; a step undone past it makes the document modified
// again. QtCore and QtGui only, so it is tested without a window.
#pragma once

#include <QObject>
#include <QString>
#include <QUndoStack>
#include <functional>
#include <memory>

#include "cam/cam_profile.h"
#include "cam/profile_result.h"

namespace orvane {

// What one undo step goes between: the profile and the master range as the
// user spelled it (shown again in the range box by undo and redo).
struct DocumentState {
  CamProfile profile;
  QString rangeText = QStringLiteral("1");
  friend bool operator==(const DocumentState&, const DocumentState&) = default;
};

class CamDocument : public QObject {
  Q_OBJECT

 public:
  enum class EditResult { Applied, Unchanged, OutOfMemory };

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

  // Its undo and redo actions may be used as they come only through
  // Undo()/Redo() below, which compute before the stack moves.
  QUndoStack& UndoStack() { return m_undoStack; }
  const QUndoStack& UndoStack() const { return m_undoStack; }

  // Makes what `change` makes of the current state the new state, as one undo
  // step named `stepName`. Exceptions other than std::bad_alloc from `change`
  // pass through with nothing changed.
  EditResult Edit(const QString& stepName, const std::function<void(DocumentState&)>& change);
  // Edit, merged into the step before when that came from the same gesture
  // (`gestureKey` >= 0, equal, and that step on top of the stack): a drag is
  // one undo step, and none once it is back where it started.
  EditResult EditMerging(const QString& stepName, int gestureKey,
                         const std::function<void(DocumentState&)>& change);
  // Edit, then the new state is the clean one, read from `fileName` (Load).
  EditResult EditFromFile(const QString& stepName, const std::function<void(DocumentState&)>& change,
                          const QString& fileName);

  // Step back or forward; false, with nothing moved, when there is no step or
  // memory runs out (OutOfMemoryOnLastStep() tells the two apart).
  bool Undo();
  bool Redo();
  bool OutOfMemoryOnLastStep() const { return m_stepOutOfMemory; }

  // The file the design was last saved to or loaded from; empty for none.
  const QString& FileName() const { return m_fileName; }
  bool IsModified() const { return !m_undoStack.isClean(); }
  // After a Save to `fileName`: the current state becomes the clean one.
  void MarkSaved(const QString& fileName);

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

 private:
  class Step;

  // Computes `state` and puts it in use, or keeps everything and returns
  // false when memory runs out on the way.
  bool Show(std::shared_ptr<const DocumentState> state);  // by value: it may be m_state itself
  bool StepTo(int index, bool redo);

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
};

}  // namespace orvane
