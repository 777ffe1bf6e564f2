#include "app/cam_document.h"

#include <QUndoCommand>
#include <new>
#include <utility>

namespace orvane {
namespace {
// Each step holds one copy of the point list: 100 steps of 10^5 points are 160 MB.
constexpr int kUndoLimit = 100;
}  // namespace

// One change: the states before and after it, shared with the steps around
// it. The document shows a state before the stack moves (so that a state that
// cannot get its memory moves nothing); the stack's own call that follows is
// then passed over.
class CamDocument::Step : public QUndoCommand {
 public:
  Step(CamDocument& document, std::shared_ptr<const DocumentState> before,
       std::shared_ptr<const DocumentState> after, const QString& text)
      : QUndoCommand(text), m_document(document), m_before(std::move(before)), m_after(std::move(after)) {}

  const std::shared_ptr<const DocumentState>& Before() const { return m_before; }
  const std::shared_ptr<const DocumentState>& After() const { return m_after; }
  void MarkShown() const { m_shown = true; }

  // Steps of one gesture (a drag) share a key and merge into one; a gesture
  // that ends where it began leaves no step.
  void SetMergeKey(int key) { m_mergeKey = key; }
  int id() const override { return m_mergeKey; }
  bool mergeWith(const QUndoCommand* other) override {
    m_after = static_cast<const Step*>(other)->m_after;
    setObsolete(*m_after == *m_before);
    return true;
  }

  void undo() override { Show(m_before); }
  void redo() override { Show(m_after); }

 private:
  void Show(const std::shared_ptr<const DocumentState>& state) {
    if (!std::exchange(m_shown, false)) m_document.Show(state);
  }

  CamDocument& m_document;
  std::shared_ptr<const DocumentState> m_before;
  std::shared_ptr<const DocumentState> m_after;
  int m_mergeKey = -1;
  mutable bool m_shown = false;  // set through the stack's const view of its steps
};

CamDocument::CamDocument(QObject* parent)
    : QObject(parent), m_state(std::make_shared<const DocumentState>()) {
  m_undoStack.setUndoLimit(kUndoLimit);
  connect(&m_undoStack, &QUndoStack::cleanChanged, this, &CamDocument::titleChanged);
  if (!Show(m_state)) throw std::bad_alloc();
}

CamDocument::~CamDocument() = default;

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

CamDocument::EditResult CamDocument::Edit(const QString& stepName,
                                          const std::function<void(DocumentState&)>& change) {
  return EditMerging(stepName, -1, change);
}

CamDocument::EditResult CamDocument::EditMerging(const QString& stepName, int gestureKey,
                                                 const std::function<void(DocumentState&)>& change) {
  std::shared_ptr<const DocumentState> after;
  try {
    DocumentState next = *m_state;
    change(next);
    if (next == *m_state) return Show(m_state) ? EditResult::Unchanged : EditResult::OutOfMemory;
    after = std::make_shared<const DocumentState>(std::move(next));
  } catch (const std::bad_alloc&) {
    return EditResult::OutOfMemory;
  }
  const std::shared_ptr<const DocumentState> before = m_state;
  if (!Show(after)) return EditResult::OutOfMemory;
  auto* step = new Step(*this, before, after, stepName);
  step->SetMergeKey(gestureKey);
  step->MarkShown();
  m_undoStack.push(step);
  return EditResult::Applied;
}

CamDocument::EditResult CamDocument::EditFromFile(const QString& stepName,
                                                  const std::function<void(DocumentState&)>& change,
                                                  const QString& fileName) {
  const EditResult result = Edit(stepName, change);
  if (result == EditResult::OutOfMemory) return result;
  MarkSaved(fileName);
  return result;
}

void CamDocument::MarkSaved(const QString& fileName) {
  const bool renamed = m_fileName != fileName;
  m_fileName = fileName;
  const bool wasClean = m_undoStack.isClean();
  m_undoStack.setClean();
  // cleanChanged covers a change of the modified state only.
  if (renamed && wasClean) emit titleChanged();
}

bool CamDocument::Undo() { return StepTo(m_undoStack.index() - 1, false); }
bool CamDocument::Redo() { return StepTo(m_undoStack.index(), true); }

bool CamDocument::StepTo(int index, bool redo) {
  m_stepOutOfMemory = false;
  if (index < 0 || index >= m_undoStack.count()) return false;
  const auto* step = static_cast<const Step*>(m_undoStack.command(index));
  if (!Show(redo ? step->After() : step->Before())) {
    m_stepOutOfMemory = true;
    return false;
  }
  step->MarkShown();
  if (redo) {
    m_undoStack.redo();
  } else {
    m_undoStack.undo();
  }
  return true;
}

}  // namespace orvane
