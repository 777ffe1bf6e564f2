// Autosave: while the document has changes that are not saved, a copy of the
// design is kept as a profile file in a folder of the user's (by default the
// application data folder, QStandardPaths::AppDataLocation under "Orvane"),
// so that a program that ends without a clean close leaves it behind.
//
// - The copy is written through the core's profile saver, whole or not at all:
//   at each change, at most once per `editGap` (a later change waits for the
//   rest of the gap), and every `period` while it is behind the design.
// - The copy goes when the document has no unsaved changes (after a save, an
//   Open, or undo back to the saved state) and when the Autosave is destroyed
//   (a clean close). A copy that cannot be written is tried again at the next
//   change; nothing is shown to the user.
// - One program keeps copies in a folder at a time, by a lock file beside the
//   copy: a second program started meanwhile keeps none there and offers no
//   restore. A lock left by a program that no longer runs is taken over.
// - A copy found by Start is one a program left that did not end cleanly;
//   it stays until the document writes its own or DiscardLeftOver is called.
#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>
#include <QTimer>
#include <chrono>
#include <memory>

namespace orvane {

class CamDocument;

class Autosave : public QObject {
  Q_OBJECT

 public:
  struct Intervals {
    std::chrono::milliseconds period{60'000};
    std::chrono::milliseconds editGap{5'000};
  };

  // Keeps nothing until Start.
  explicit Autosave(CamDocument& document, QObject* parent = nullptr);
  ~Autosave() override;

  // Keeps copies in `folder` (made when missing). False, keeping none, when
  // the folder cannot be made or another running program keeps copies there.
  bool Start(const QString& folder, Intervals intervals);
  bool Start(const QString& folder) { return Start(folder, Intervals{}); }

  // The application data folder under "Orvane", as the settings are named.
  static QString DefaultFolder();
  // The copy's path; empty before Start succeeded.
  QString CopyPath() const;
  // Whether Start found a copy that an earlier program left behind.
  bool HasLeftOver() const { return m_leftOver; }
  void DiscardLeftOver();

 private:
  void Changed();
  void Write();
  void Remove();

  CamDocument& m_document;
  QString m_folder;
  std::unique_ptr<QLockFile> m_lock;
  Intervals m_intervals;
  QTimer m_period, m_gap;
  std::chrono::steady_clock::time_point m_lastWrite{};
  bool m_written = false;  // a copy of this program's is on disk
  bool m_behind = false;   // the design changed since the last copy
  bool m_leftOver = false;
};

}  // namespace orvane
