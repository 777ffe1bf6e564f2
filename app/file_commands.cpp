#include "app/file_commands.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <algorithm>
#include <filesystem>
#include <new>
#include <string_view>

#include "app/cam_document.h"
#include "app/core_texts.h"
#include "app/number_text.h"
#include "app/point_editor.h"
#include "app/template_page.h"
#include "app/user_prompts.h"
#include "cam/formats/file_formats.h"
#include "cam/profile_edits.h"

namespace orvane {
namespace {

const QString kRecentKey = QStringLiteral("recentFiles");

std::filesystem::path ToFileSystemPath(const QString& path) { return QFileInfo(path).filesystemFilePath(); }

UserMessage Message(const QString& text, const QString& detail) {
  return {QCoreApplication::applicationName(), text, detail};
}

QString Text(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// The files a format writes for `path`, as the dialogs name them.
QStringList OutputPaths(const FileFormat& format, const QString& path) {
  QStringList paths;
  for (const std::filesystem::path& file : format.outputs(ToFileSystemPath(path)))
    paths << QFileInfo(file).filePath();
  paths[0] = path;
  return paths;
}

}  // namespace

FileCommands::FileCommands(CamDocument& document, PointEditor& editor, TemplatePage& page, UserPrompts& prompts,
                           QSettings* settings)
    : QObject(&page), m_document(document), m_editor(editor), m_page(page), m_prompts(prompts), m_settings(settings) {
  if (m_settings) m_recent = m_settings->value(kRecentKey).toStringList().mid(0, kMaxRecentFiles);
  connect(page.saveButton, &QPushButton::clicked, this, &FileCommands::SaveAs);
  connect(page.loadButton, &QPushButton::clicked, this, &FileCommands::Load);
}

void FileCommands::ShowStatus(const QString& text) { m_page.statusLine->setText(text); }

void FileCommands::Remember(const QString& path) {
  const QString absolute = QFileInfo(path).absoluteFilePath();
  m_recent.removeAll(absolute);
  m_recent.prepend(absolute);
  while (m_recent.size() > kMaxRecentFiles) m_recent.removeLast();
  if (m_settings) m_settings->setValue(kRecentKey, m_recent);
  emit recentFilesChanged();
}

bool FileCommands::ConfirmReplacing(const QStringList& paths) {
  QStringList existing;
  for (const QString& path : paths)
    if (QFileInfo::exists(path)) existing << QFileInfo(path).fileName();
  if (existing.isEmpty()) return true;
  const QString text = existing.size() == 1
                           ? tr("%1 already exists. Do you want to replace it?").arg(existing[0])
                           : tr("%1 and %2 already exist. Do you want to replace them?")
                                 .arg(existing[0], existing[1]);
  QString detail;
  if (paths.size() == 2)
    detail = tr("Save writes %1 and %2.")
                 .arg(QFileInfo(paths[0]).fileName(), QFileInfo(paths[1]).fileName());
  return m_prompts.AskYesNo(m_page.window(), Message(text, detail));
}

bool FileCommands::ConfirmFormat(const QString& path, const FileFormat& format) {
  if (format.HasSuffix(ToFileSystemPath(path)) || (m_formatConfirmed && path == m_savePath)) return true;
  const QString name = QFileInfo(path).fileName();
  const QString suffix = Text(format.suffixes.front());
  return m_prompts.AskYesNo(
      m_page.window(),
      Message(tr("Save %1 as %2?").arg(name, Text(format.DialogFilter())),
              tr("The name does not end in .%1, the suffix of that format.").arg(suffix)));
}

bool FileCommands::UnchangedOnDisk() const {
  const FileFormat& format = FormatOf(m_saveFormat);
  const std::vector<std::filesystem::path> files = format.outputs(ToFileSystemPath(m_savePath));
  if (files.size() != m_stamps.size()) return false;
  for (std::size_t i = 0; i < files.size(); ++i)
    if (StampOf(files[i]) != m_stamps[i]) return false;
  return true;
}

void FileCommands::RememberFiles(const QString& path, const FileFormat& format) {
  m_savePath = path;
  m_saveFormat = format.id;
  m_stamps.clear();
  for (const std::filesystem::path& file : format.outputs(ToFileSystemPath(path))) m_stamps.push_back(StampOf(file));
}

bool FileCommands::Save() {
  if (m_savePath.isEmpty()) return SaveAs();
  const FileFormat& format = FormatOf(m_saveFormat);
  if (!ConfirmFormat(m_savePath, format)) return false;
  if (!UnchangedOnDisk()) {
    const QString name = QFileInfo(m_savePath).fileName();
    const UserMessage question =
        Message(tr("%1 has changed on disk since it was opened or saved here.").arg(name),
                tr("Overwrite it with this design, or save the design under another name?"));
    switch (m_prompts.AskChangedFile(m_page.window(), question)) {
      case UserPrompts::ChangedFileChoice::Overwrite:
        break;
      case UserPrompts::ChangedFileChoice::SaveAs:
        return SaveAs();
      case UserPrompts::ChangedFileChoice::Cancel:
        return false;
    }
  }
  if (!SaveTo(m_savePath, format)) return false;
  m_formatConfirmed = true;
  return true;
}

bool FileCommands::SaveAs() {
  const QString suggested =
      m_lastSavePath.isEmpty() ? QStringLiteral("cam.txt") : QFileInfo(m_lastSavePath).fileName();
  const QString path = m_prompts.AskSavePath(
      m_page.window(), {Text(SaveDialogFilter()), Text(FormatOf(kDefaultSaveFormat).suffixes.front()), suggested});
  if (path.isEmpty()) return false;
  const QString name = QFileInfo(path).fileName();
  if (name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?'))) {
    m_prompts.ShowWarning(m_page.window(),
                          Message(tr("\"%1\" holds a wildcard; nothing was saved.").arg(name),
                                  tr("Choose a file name without * or ?.")));
    return false;
  }
  const FileFormat* bySuffix = WritableFormatBySuffix(ToFileSystemPath(path));
  const FileFormat& format = bySuffix != nullptr ? *bySuffix : FormatOf(m_saveFormat);
  m_formatConfirmed = false;
  if (!ConfirmFormat(path, format)) return false;
  if (!ConfirmReplacing(OutputPaths(format, path))) return false;
  if (!SaveTo(path, format)) return false;
  m_formatConfirmed = true;
  return true;
}

bool FileCommands::SaveTo(const QString& path, const FileFormat& format) {
  const CamProfile& profile = m_document.Profile();
  const QStringList outputs = OutputPaths(format, path);
  const SaveResult saved = format.write(ToFileSystemPath(path), {profile, m_document.Result()->Table().camTable, {}});
  if (!saved.ok) {
    ReportFileError(saved.error, outputs);
    return false;
  }
  m_lastSavePath = path;
  RememberFiles(path, format);
  m_document.MarkSaved(path);
  Remember(path);
  ShowStatus(outputs.size() == 1 ? tr("Saved %1").arg(QFileInfo(path).fileName())
                                 : tr("Saved %1 and %2")
                                       .arg(QFileInfo(outputs[0]).fileName(), QFileInfo(outputs[1]).fileName()));
  return true;
}

bool FileCommands::MaybeSave() {
  if (!m_document.IsModified()) return true;
  const QString name =
      m_document.FileName().isEmpty() ? tr("The design") : QFileInfo(m_document.FileName()).fileName();
  const UserMessage question =
      Message(tr("%1 has changes that are not saved.").arg(name),
              tr("Save them before they are lost?"));
  switch (m_prompts.AskSaveChanges(m_page.window(), question)) {
    case UserPrompts::SaveChoice::Save:
      return Save();
    case UserPrompts::SaveChoice::Discard:
      return true;
    case UserPrompts::SaveChoice::Cancel:
      break;
  }
  return false;
}

void FileCommands::Load() {
  if (!MaybeSave()) return;
  const QString path = m_prompts.AskOpenPath(
      m_page.window(), {Text(OpenDialogFilter()), Text(FormatOf(FileFormatId::Points).suffixes.front()), QString()});
  if (path.isEmpty()) return;
  LoadFile(path);
}

void FileCommands::LoadFile(const QString& path) {
  DesignLoadResult loaded = LoadDesign(ToFileSystemPath(path));
  if (!loaded.ok) {
    ReportFileError(loaded.error, {path});
    return;
  }
  const double rowsLoaded = static_cast<double>(loaded.value.points.RowCount());
  CamProfile opened;
  if (!loaded.pointsFile) {
    opened = std::move(loaded.value);
  } else {
    try {
      EditOutcome edit = ReplacePoints(m_document.Profile(), std::move(loaded.value.points), loaded.value.masterRange);
      if (edit.status == EditStatus::Refused) {
        m_prompts.ShowWarning(m_page.window(), Message(QString::fromStdString(edit.reason), QDir::toNativeSeparators(path)));
        return;
      }
      opened = edit.profile ? std::move(*edit.profile) : m_document.Profile();
    } catch (const std::bad_alloc&) {
      m_prompts.ShowWarning(m_page.window(), OutOfMemoryMessage(QDir::toNativeSeparators(path)));
      return;
    }
  }
  const double selectedRow = m_editor.SelectedRow();
  m_editor.SetSelectedRow(rowsLoaded);
  // The file becomes the document: no undo step leads back to another design.
  if (m_document.Open(std::move(opened), path) == CamDocument::EditResult::OutOfMemory) {
    m_editor.SetSelectedRow(selectedRow);
    m_prompts.ShowWarning(m_page.window(), OutOfMemoryMessage(QDir::toNativeSeparators(path)));
    return;
  }
  // The box shows the range in use, so that Set does not bring back an old one.
  m_editor.ShowRangeInUse();
  // Save goes back to the file in the format it came in; a points file is not what Save writes.
  const FileFormat& format = FormatOf(loaded.format);
  m_formatConfirmed = false;
  if (format.Writable()) {
    RememberFiles(path, format);
  } else {
    m_savePath.clear();
    m_stamps.clear();
  }
  Remember(path);
  m_page.pointList.scrollToTop();
  ShowStatus(QString());
}

void FileCommands::ReportFileError(const FileError& error, const QStringList& paths) {
  UserMessage message = Message(CoreText(error.message), QString::fromStdString(error.detail));
  // "Cannot oepn the file" alone does not say which file.
  const bool named = std::any_of(paths.begin(), paths.end(), [&](const QString& path) {
    const QString fileName = QFileInfo(path).fileName();
    return message.text.contains(fileName) || message.detail.contains(fileName);
  });
  if (!named) {
    const QString shown = QDir::toNativeSeparators(paths.front());
    message.detail = message.detail.isEmpty() ? shown : shown + QStringLiteral(": ") + message.detail;
  }
  m_prompts.ShowWarning(m_page.window(), message);
}

}  // namespace orvane
