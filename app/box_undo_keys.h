// BoxUndoKeys: who takes Ctrl+Z, Ctrl+Shift+Z and Ctrl+Y while a number box
// has the focus. The box takes them for its own typing only while it holds
// text that is not yet applied; otherwise they go on to the window's Undo and
// Redo, so that Add Point by Enter followed by Ctrl+Z takes the point back.
// What "applied" means is the owner's: each watched box comes with a test.
#pragma once

#include <QObject>
#include <functional>
#include <vector>

class QLineEdit;

namespace orvane {

class BoxUndoKeys : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;

  // `holdsUnappliedText` is asked at each key; the box must outlive this object.
  void Watch(QLineEdit& box, std::function<bool()> holdsUnappliedText);

  // Whether `box` would take the undo or redo key now.
  bool BoxTakesUndoKeys(const QLineEdit& box) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Watched {
    QLineEdit* box;
    std::function<bool()> holdsUnappliedText;
  };
  std::vector<Watched> m_boxes;
};

}  // namespace orvane
