#include "app/file_commands.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <filesystem>
#include <new>

#include "app/cam_document.h"
#include "app/number_text.h"
#include "app/point_editor.h"
#include "app/template_page.h"
#include "app/user_prompts.h"
#include "cam/formats/cam_files.h"
#include "cam/formats/profile_file.h"
#include "cam/profile_edits.h"

namespace orvane {
namespace {

const QString kRecentKey = QStringLiteral("recentFiles");
// Enough of a file's start to tell a profile from a points file.
constexpr qint64 kSniffBytes = 4096;

std::filesystem::path ToFileSystemPath(const QString& path) { return QFileInfo(path).filesystemFilePath(); }

UserMessage Message(const QString& text, const QString& detail) {
  return {QCoreApplication::applicationName(), text, detail};
}

bool IsProfilePath(const QString& path) {
  return QFileInfo(path).suffix().compare(QStringLiteral("orvane"), Qt::CaseInsensitive) == 0;
}

// A file that cannot be opened here is left to the points reader, which says why.
bool HoldsProfile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  const QByteArray start = file.read(kSniffBytes);
  return LooksLikeProfile(std::string_view(start.constData(), static_cast<std::size_t>(start.size())));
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
                           ? QStringLiteral("%1 already exists. Do you want to replace it?").arg(existing[0])
                           : QStringLiteral("%1 and %2 already exist. Do you want to replace them?")
                                 .arg(existing[0], existing[1]);
  QString detail;
  if (paths.size() == 2)
    detail = QStringLiteral("Save writes %1 and %2.")
                 .arg(QFileInfo(paths[0]).fileName(), QFileInfo(paths[1]).fileName());
  return m_prompts.AskYesNo(m_page.window(), Message(text, detail));
}

bool FileCommands::Save() {
  if (m_savePath.isEmpty()) return SaveAs();
  return SaveTo(m_savePath);
}

bool FileCommands::SaveAs() {
  const QString suggested =
      m_lastSavePath.isEmpty() ? QStringLiteral("cam.txt") : QFileInfo(m_lastSavePath).fileName();
  const QString path = m_prompts.AskSavePath(
      m_page.window(), {QStringLiteral("Cam table (*.txt);;Orvane profile (*.orvane)"), QStringLiteral("txt"),
                        suggested});
  if (path.isEmpty()) return false;
  const QString name = QFileInfo(path).fileName();
  if (name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?'))) {
    m_prompts.ShowWarning(m_page.window(),
                          Message(QStringLiteral("\"%1\" holds a wildcard; nothing was saved.").arg(name),
                                  QStringLiteral("Choose a file name without * or ?.")));
    return false;
  }
  QStringList targets = {path};
  if (!IsProfilePath(path)) targets << QFileInfo(RawPointFilePath(ToFileSystemPath(path))).filePath();
  if (!ConfirmReplacing(targets)) return false;
  return SaveTo(path);
}

bool FileCommands::SaveTo(const QString& path) {
  const CamProfile& profile = m_document.Profile();
  const std::filesystem::path target = ToFileSystemPath(path);
  const bool asProfile = IsProfilePath(path);
  const SaveResult saved = asProfile ? SaveProfileFile(target, profile)
                                     : SaveCamFiles(target, m_document.Result()->camTable, profile.points,
                                                    profile.masterRange);
  if (!saved.ok) {
    ReportFileError(saved.error, path);
    return false;
  }
  m_lastSavePath = path;
  m_savePath = path;
  m_document.MarkSaved(path);
  Remember(path);
  ShowStatus(asProfile ? QStringLiteral("Saved %1").arg(QFileInfo(path).fileName())
                       : QStringLiteral("Saved %1 and %2")
                             .arg(QFileInfo(path).fileName(), QFileInfo(RawPointFilePath(target)).fileName()));
  return true;
}

bool FileCommands::MaybeSave() {
  if (!m_document.IsModified()) return true;
  const QString name =
      m_document.FileName().isEmpty() ? QStringLiteral("The design") : QFileInfo(m_document.FileName()).fileName();
  const UserMessage question =
      Message(QStringLiteral("%1 has changes that are not saved.").arg(name),
              QStringLiteral("Save them before they are lost?"));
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
      m_page.window(), {QStringLiteral("Cam points (*.csv);;Orvane profile (*.orvane);;All files (*)"),
                        QStringLiteral("csv"), QStringLiteral("*.csv")});
  if (path.isEmpty()) return;
  LoadFile(path);
}

void FileCommands::LoadFile(const QString& path) {
  double rowsLoaded = 0.0;
  const bool profileFile = HoldsProfile(path);
  CamProfile opened;
  if (profileFile) {
    ProfileLoadResult profile = LoadProfileFile(ToFileSystemPath(path));
    if (!profile.ok) {
      ReportFileError(profile.error, path);
      return;
    }
    rowsLoaded = static_cast<double>(profile.value.points.RowCount());
    opened = std::move(profile.value);
  } else {
    LoadResult points = LoadPointsFile(ToFileSystemPath(path));
    if (!points.ok) {
      ReportFileError(points.error, path);
      return;
    }
    rowsLoaded = points.value.selectedRow;
    try {
      EditOutcome edit = ReplacePoints(m_document.Profile(), std::move(points.value.points), points.value.masterRange);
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
  // Save goes back to a profile as it came; a points file is not what Save writes.
  m_savePath = profileFile ? path : QString();
  Remember(path);
  m_page.pointList.scrollToTop();
  ShowStatus(QString());
}

void FileCommands::ReportFileError(const FileError& error, const QString& path) {
  UserMessage message = Message(QString::fromStdString(error.message), QString::fromStdString(error.detail));
  // "Cannot oepn the file" alone does not say which file.
  const QString fileName = QFileInfo(path).fileName();
  if (!message.text.contains(fileName) && !message.detail.contains(fileName)) {
    const QString shown = QDir::toNativeSeparators(path);
    message.detail = message.detail.isEmpty() ? shown : shown + QStringLiteral(": ") + message.detail;
  }
  m_prompts.ShowWarning(m_page.window(), message);
}

}  // namespace orvane
