// FileCommands: the view that moves designs between the document and files.
//
// Save writes either format, chosen by the name's suffix: "*.orvane" the
// whole design as a profile file, anything else the cam table and its raw
// point file as a pair (the default). Load reads a profile file or a points
// file, told apart by content: a profile replaces the whole design, a points
// file the points and the master range (type, the head's law, machine and
// limits stay; the points carry no law). The file becomes the document: its
// undo history starts afresh. The readers and writers of the core return an error naming
// the file, which is shown as it is; a refused Load changes nothing.
//
// Before Load replaces, and before the window closes over, changes that were
// not saved, the user is asked Save / Discard / Cancel. The recent-files list
// (newest first, at most kMaxRecentFiles) is kept in the QSettings given, or
// only in memory without one.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class QSettings;

namespace orvane {

class CamDocument;
class PointEditor;
class TemplatePage;
class UserPrompts;
struct FileError;

class FileCommands : public QObject {
  Q_OBJECT

 public:
  static constexpr int kMaxRecentFiles = 8;

  // `settings` may be null; otherwise it must outlive this view.
  FileCommands(CamDocument& document, PointEditor& editor, TemplatePage& page, UserPrompts& prompts,
               QSettings* settings);

  const QStringList& RecentFiles() const { return m_recent; }

 public slots:
  // To the file last saved or loaded as a profile or cam table without a
  // question, else as SaveAs. False when cancelled or refused.
  bool Save();
  // Asks for a name (and a format by its filter) and saves.
  bool SaveAs();
  // Asks for a file and loads it.
  void Load();
  // Loads `path` without the file dialog (the recent-files list).
  void LoadFile(const QString& path);
  // True when there are no unsaved changes, or the user saved or discarded
  // them; false when the user cancels (or the save fails).
  bool MaybeSave();

 signals:
  void recentFilesChanged();

 private:
  bool SaveTo(const QString& path);
  // The question before Save replaces existing files; true to go on.
  bool ConfirmReplacing(const QStringList& paths);
  void ReportFileError(const FileError& error, const QString& path);
  void ShowStatus(const QString& text);
  void Remember(const QString& path);

  CamDocument& m_document;
  PointEditor& m_editor;
  TemplatePage& m_page;
  UserPrompts& m_prompts;
  QSettings* m_settings;
  QString m_lastSavePath;  // what the next Save As suggests
  QString m_savePath;      // what Save writes to without asking; empty: ask
  QStringList m_recent;
};

}  // namespace orvane
