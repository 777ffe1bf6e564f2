// FileCommands: the view that moves designs between the document and files:
// Save (the cam table and its raw point file, as a pair), Load (a points
// file), with their file dialogs, the question before files are replaced,
// and the status line. Only this view talks to the user about files; the
// readers and writers of the core return an error naming the file, which is
// shown as it is. A refused Load changes nothing.
#pragma once

#include <QObject>
#include <QString>

namespace orvane {

class CamDocument;
class PointEditor;
class TemplatePage;
class UserPrompts;
struct FileError;

class FileCommands : public QObject {
  Q_OBJECT

 public:
  FileCommands(CamDocument& document, PointEditor& editor, TemplatePage& page, UserPrompts& prompts);

 public slots:
  // Asks for a name and saves; false when cancelled or refused.
  bool SaveAs();
  void Load();

 private:
  bool SaveTo(const QString& path);
  // The question before Save replaces existing files; true to go on.
  bool ConfirmReplacing(const QString& camTablePath);
  void ReportFileError(const FileError& error, const QString& path);
  void ShowStatus(const QString& text);

  CamDocument& m_document;
  PointEditor& m_editor;
  TemplatePage& m_page;
  UserPrompts& m_prompts;
  QString m_lastSavePath;
};

}  // namespace orvane
