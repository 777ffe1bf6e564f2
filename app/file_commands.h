// FileCommands: the view that moves designs between the document and files.
//
// The dialogs' filters, the formats and their files come from the core's
// format table (cam/formats/file_formats.h). Load reads whatever the table's
// one sniff decides the file holds (by content, never by the suffix): a
// profile replaces the whole design; a points file, or a cam table through
// its raw point file, the points and the master range (type, the head's
// law, machine and limits stay; the points carry no law). The readers and writers of the core return
// an error naming the file, which is shown as it is; a refused Load changes
// nothing.
//
// Save writes the format the design was opened or last saved as, to that
// file; a design read from a points file (which Save never writes) is saved
// as Save As decides. Save As suggests the document's name with the suffix of
// the format it was opened or saved as (a design never saved, or read from a
// points file: the cam table, or the profile where a cam table would lose
// part of it), and takes the format of the chosen name's suffix, or, for a
// suffix of no format Save writes, the suggested one.
// A cam table keeps the points and the range only: a design with laws, a
// type other than Line, a machine speed or limits stays modified after it
// (named after the table), the status line says what it does not keep, and
// the Save of the close question goes to Save As a profile. The recent files
// list what the program opens: a profile, a points file, a cam table's raw
// point file. Where the name's suffix is not the format's, the user is
// asked first (once per file). Before Save writes over the design's file(s),
// it compares them with what was opened or last saved there (which file,
// size, modification time): a file changed on disk since asks Overwrite /
// Save As / Cancel.
// The file opened becomes the document: its undo history starts afresh.
//
// A points file whose last record is not at slave 0, or whose evenly spaced
// masters end one step short of a round range, gets a status line saying what
// was taken as the master range, with the likelier one as a link that applies
// it as a Set step (ReadMasterRange); the range is never changed unasked.
//
// Before Load replaces, and before the window closes over, changes that were
// not saved, the user is asked Save / Discard / Cancel. The recent-files list
// (newest first, at most kMaxRecentFiles) is kept in the QSettings given, or
// only in memory without one.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "cam/formats/file_formats.h"
#include "cam/formats/points_file.h"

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
  bool SaveAsSuggesting(const FileFormat& suggestedFormat);
  // The format Save As offers first: the one the design was opened or saved
  // as, else the cam table unless it would lose part of the design.
  const FileFormat& SuggestedFormat() const;
  bool SaveTo(const QString& path, const FileFormat& format);
  // The question before Save replaces existing files; true to go on.
  bool ConfirmReplacing(const QStringList& paths);
  // The question where the name's suffix is not the format's; true to go on.
  bool ConfirmFormat(const QString& path, const FileFormat& format);
  // Whether the design's file(s) are as they were opened or last saved.
  bool UnchangedOnDisk() const;
  void RememberFiles(const QString& path, const FileFormat& format);
  // `paths`: the files the operation reads or writes, the first named where
  // the message names none of them.
  void ReportFileError(const FileError& error, const QStringList& paths);
  void ShowStatus(const QString& text);
  // What a points file's range was taken as, with the likelier range offered
  // as a link (the status line's next change takes the offer away).
  void ShowRangeReading(const RangeReading& reading, double taken);
  // The offered range as a Set edit, one undo step.
  void ApplyOfferedRange();
  void Remember(const QString& path);

  CamDocument& m_document;
  PointEditor& m_editor;
  TemplatePage& m_page;
  UserPrompts& m_prompts;
  QSettings* m_settings;
  QString m_lastSavePath;  // what the next Save As suggests
  QString m_savePath;      // what Save writes to without asking; empty: ask
  FileFormatId m_saveFormat = kDefaultSaveFormat;  // what Save writes
  bool m_formatConfirmed = false;                  // the user accepted m_savePath's suffix for it
  std::vector<FileStamp> m_stamps;                 // m_savePath's files as opened or last saved
  QStringList m_recent;
  std::optional<double> m_offeredRange;  // the status line's offer, while shown
};

}  // namespace orvane
