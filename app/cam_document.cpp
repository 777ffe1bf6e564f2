#include "app/cam_document.h"

#include <QUndoCommand>
#include <functional>
#include <new>
#include <utility>

#include "app/core_texts.h"

namespace orvane {
namespace {
// A step holds the rows its edit changed: a few bytes for a speed, a type or
// a drag, every point for a Clear All of them.
constexpr int kUndoLimit = 100;
}  // namespace

// One change, both ways. The document shows the state a step leads to before
// the stack moves, for its own pushes (the stack's call that follows is then
// passed over); for the stack's own undo and redo the step asks the document,
// which moves the stack back when the state cannot get its memory.
class CamDocument::Step : public QUndoCommand {
 public:
  Step(CamDocument& document, ProfileChange change, const QString& text)
      : QUndoCommand(text), m_document(document), m_change(std::move(change)) {}

  const ProfileChange& Change() const { return m_change; }
  void MarkShown() const { m_shown = true; }

  // Steps of one gesture (a drag) share a key and merge into one; a gesture
  // that ends where it began leaves no step.
  void SetMergeKey(int key) { m_mergeKey = key; }
  int id() const override { return m_mergeKey; }
  bool mergeWith(const QUndoCommand* other) override {
    // The newer step's change already reaches back to the gesture's start
    // (Commit); the stack deletes it after this call.
    m_change = std::move(const_cast<Step*>(static_cast<const Step*>(other))->m_change);
    setObsolete(m_change.Empty());
    return true;
  }

  void undo() override { Show(false); }
  void redo() override { Show(true); }

 private:
  void Show(bool redo) {
    if (!std::exchange(m_shown, false)) m_document.ShowStep(*this, redo);
  }

  CamDocument& m_document;
  ProfileChange m_change;
  int m_mergeKey = -1;
  mutable bool m_shown = false;  // set through the stack's const view of its steps
};

CamDocument::CamDocument(QObject* parent)
    : QObject(parent), m_state(std::make_shared<const DocumentState>()) {
  m_undoStack.setUndoLimit(kUndoLimit);
  connect(&m_undoStack, &QUndoStack::cleanChanged, this, &CamDocument::titleChanged);
  connect(&m_undoStack, &QUndoStack::indexChanged, this, &CamDocument::TakeBackRefusedStep);
  if (!Show(m_state)) throw std::bad_alloc();
}

// The stack says it is clean again while it is destroyed, after the file name
// is gone: a view that then reads the document would read freed memory.
CamDocument::~CamDocument() { m_undoStack.disconnect(this); }

bool CamDocument::Show(std::shared_ptr<const DocumentState> state) {
  emit aboutToChange();
  Computation& spare = m_computations[1 - m_current];
  try {
    spare.result = &spare.evaluator.Evaluate(state->profile);
  } catch (const std::bad_alloc&) {
    spare.result = nullptr;  // torn
    emit changeRefused();
    return false;
  }
  std::shared_ptr<const DocumentState> before = std::exchange(m_state, std::move(state));
  m_current = 1 - m_current;
  try {
    emit recomputed();
    return true;
  } catch (const std::bad_alloc&) {
    m_state = std::move(before);
    m_current = 1 - m_current;
  }
  try {
    emit recomputed();
  } catch (const std::bad_alloc&) {
    // It fitted before; should it not now, the views keep what they could draw.
  }
  emit changeRefused();
  return false;
}

CamDocument::EditResult CamDocument::Apply(EditOutcome edit) { return ApplyMerging(std::move(edit), -1); }

CamDocument::EditResult CamDocument::Apply(const EditFunction& edit) { return ApplyMerging(edit, -1); }

CamDocument::EditResult CamDocument::ApplyMerging(const EditFunction& edit, int gestureKey) {
  EditOutcome outcome;
  try {
    outcome = edit(m_state->profile);
  } catch (const std::bad_alloc&) {
    return EditResult::OutOfMemory;
  }
  return ApplyMerging(std::move(outcome), gestureKey);
}

CamDocument::EditResult CamDocument::ApplyMerging(EditOutcome edit, int gestureKey) {
  switch (edit.status) {
    case EditStatus::Refused:
      return EditResult::Refused;
    case EditStatus::Unchanged:
      return Show(m_state) ? EditResult::Unchanged : EditResult::OutOfMemory;
    case EditStatus::Applied:
      break;
  }
  return Commit(CoreText(edit.stepName), gestureKey,
                std::move(*edit.profile));
}

CamDocument::EditResult CamDocument::Edit(const QString& stepName,
                                          const std::function<void(DocumentState&)>& change) {
  CamProfile after;
  try {
    DocumentState next = *m_state;
    change(next);
    after = std::move(next.profile);
  } catch (const std::bad_alloc&) {
    return EditResult::OutOfMemory;
  }
  return Commit(stepName, -1, std::move(after));
}

const CamDocument::Step* CamDocument::GestureStepOnTop(int gestureKey) const {
  // The stack's own rule for merging a push into the step below it.
  const int index = m_undoStack.index();
  if (gestureKey < 0 || index == 0) return nullptr;
  const int clean = m_undoStack.cleanIndex() > index ? -1 : m_undoStack.cleanIndex();
  if (index == clean) return nullptr;
  const auto* top = static_cast<const Step*>(m_undoStack.command(index - 1));
  return top->id() == gestureKey ? top : nullptr;
}

CamDocument::EditResult CamDocument::Commit(const QString& stepName, int gestureKey, CamProfile&& after) {
  if (after == m_state->profile) return Show(m_state) ? EditResult::Unchanged : EditResult::OutOfMemory;
  ProfileChange change;
  std::shared_ptr<const DocumentState> state;
  try {
    if (const Step* top = GestureStepOnTop(gestureKey)) {
      change = ProfileChange::Between(top->Change().Undo(m_state->profile), after);
    } else {
      change = ProfileChange::Between(m_state->profile, after);
    }
    state = std::make_shared<const DocumentState>(DocumentState{std::move(after)});
  } catch (const std::bad_alloc&) {
    return EditResult::OutOfMemory;
  }
  if (!Show(std::move(state))) return EditResult::OutOfMemory;
  auto* step = new Step(*this, std::move(change), stepName);
  step->SetMergeKey(gestureKey);
  step->MarkShown();
  m_undoStack.push(step);
  return EditResult::Applied;
}

CamDocument::EditResult CamDocument::Open(CamProfile profile, const QString& fileName) {
  std::shared_ptr<const DocumentState> state;
  try {
    state = std::make_shared<const DocumentState>(DocumentState{std::move(profile)});
  } catch (const std::bad_alloc&) {
    return EditResult::OutOfMemory;
  }
  if (!Show(std::move(state))) return EditResult::OutOfMemory;
  m_undoStack.clear();
  MarkSaved(fileName);
  return EditResult::Applied;
}

void CamDocument::MarkSaved(const QString& fileName) {
  const bool renamed = m_fileName != fileName;
  m_fileName = fileName;
  const bool wasClean = m_undoStack.isClean();
  m_undoStack.setClean();
  // cleanChanged covers a change of the modified state only.
  if (renamed && wasClean) emit titleChanged();
}

void CamDocument::NameFile(const QString& fileName) {
  if (m_fileName == fileName) return;
  m_fileName = fileName;
  emit titleChanged();
}

bool CamDocument::Undo() {
  m_stepOutOfMemory = false;
  if (!m_undoStack.canUndo()) return false;
  m_undoStack.undo();
  return !m_stepOutOfMemory;
}

bool CamDocument::Redo() {
  m_stepOutOfMemory = false;
  if (!m_undoStack.canRedo()) return false;
  m_undoStack.redo();
  return !m_stepOutOfMemory;
}

void CamDocument::ShowStep(const Step& step, bool redo) {
  m_stepOutOfMemory = false;
  std::shared_ptr<const DocumentState> state;
  try {
    const ProfileChange& change = step.Change();
    state = std::make_shared<const DocumentState>(
        DocumentState{redo ? change.Redo(m_state->profile) : change.Undo(m_state->profile)});
  } catch (const std::bad_alloc&) {
    emit aboutToChange();
    emit changeRefused();
  }
  if (state && Show(std::move(state))) return;
  m_stepOutOfMemory = true;
  m_refusedStep = &step;
  m_refusedRedo = redo;
}

void CamDocument::TakeBackRefusedStep() {
  const Step* step = std::exchange(m_refusedStep, nullptr);
  if (step == nullptr) return;
  // The stack has just moved past the step; the step's call back is passed over.
  step->MarkShown();
  if (m_refusedRedo) {
    m_undoStack.undo();
  } else {
    m_undoStack.redo();
  }
  emit stepRefused(m_refusedRedo);
}

}  // namespace orvane
