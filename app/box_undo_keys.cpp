#include "app/box_undo_keys.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace orvane {
namespace {

bool IsUndoOrRedoKey(const QKeyEvent& key) {
  return key.matches(QKeySequence::Undo) || key.matches(QKeySequence::Redo) ||
         key.keyCombination() == QKeyCombination(Qt::CTRL | Qt::SHIFT, Qt::Key_Z) ||
         key.keyCombination() == QKeyCombination(Qt::CTRL, Qt::Key_Y);
}

}  // namespace

void BoxUndoKeys::Watch(QLineEdit& box, std::function<bool()> holdsUnappliedText) {
  m_boxes.push_back({&box, std::move(holdsUnappliedText)});
  box.installEventFilter(this);
}

bool BoxUndoKeys::BoxTakesUndoKeys(const QLineEdit& box) const {
  for (const Watched& w : m_boxes)
    if (w.box == &box) return w.holdsUnappliedText();
  return true;
}

bool BoxUndoKeys::eventFilter(QObject* watched, QEvent* event) {
  // A box claims the keys in ShortcutOverride; not claimed, they reach the
  // window's shortcuts, and a KeyPress that still arrives is not the box's.
  if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
    return QObject::eventFilter(watched, event);
  const auto* box = qobject_cast<const QLineEdit*>(watched);
  const auto* key = static_cast<QKeyEvent*>(event);
  if (box == nullptr || !IsUndoOrRedoKey(*key) || BoxTakesUndoKeys(*box)) return QObject::eventFilter(watched, event);
  event->ignore();
  return true;
}

}  // namespace orvane
