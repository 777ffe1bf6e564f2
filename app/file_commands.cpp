#include "app/file_commands.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <filesystem>

#include "app/cam_document.h"
#include "app/number_text.h"
#include "app/point_editor.h"
#include "app/template_page.h"
#include "app/user_prompts.h"
#include "cam/cam_files.h"

namespace orvane {
namespace {

std::filesystem::path ToFileSystemPath(const QString& path) { return QFileInfo(path).filesystemFilePath(); }

UserMessage Message(const QString& text, const QString& detail) {
  return {QCoreApplication::applicationName(), text, detail};
}

}  // namespace

FileCommands::FileCommands(CamDocument& document, PointEditor& editor, TemplatePage& page, UserPrompts& prompts)
    : QObject(&page), m_document(document), m_editor(editor), m_page(page), m_prompts(prompts) {
  connect(page.saveButton, &QPushButton::clicked, this, &FileCommands::SaveAs);
  connect(page.loadButton, &QPushButton::clicked, this, &FileCommands::Load);
}

void FileCommands::ShowStatus(const QString& text) { m_page.statusLine->setText(text); }

bool FileCommands::ConfirmReplacing(const QString& camTablePath) {
  const QString rawPath = QFileInfo(RawPointFilePath(ToFileSystemPath(camTablePath))).filePath();
  QStringList existing;
  for (const QString& path : {camTablePath, rawPath})
    if (QFileInfo::exists(path)) existing << QFileInfo(path).fileName();
  if (existing.isEmpty()) return true;
  const QString text = existing.size() == 1
                           ? QStringLiteral("%1 already exists. Do you want to replace it?").arg(existing[0])
                           : QStringLiteral("%1 and %2 already exist. Do you want to replace them?")
                                 .arg(existing[0], existing[1]);
  return m_prompts.AskYesNo(m_page.window(),
                            Message(text, QStringLiteral("Save writes %1 and %2.")
                                              .arg(QFileInfo(camTablePath).fileName(),
                                                   QFileInfo(rawPath).fileName())));
}

bool FileCommands::SaveAs() {
  const QString suggested =
      m_lastSavePath.isEmpty() ? QStringLiteral("cam.txt") : QFileInfo(m_lastSavePath).fileName();
  const QString path = m_prompts.AskSavePath(
      m_page.window(), {QStringLiteral("txt files(*.txt)"), QStringLiteral("txt"), suggested});
  if (path.isEmpty()) return false;
  const QString name = QFileInfo(path).fileName();
  if (name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?'))) {
    m_prompts.ShowWarning(m_page.window(),
                          Message(QStringLiteral("\"%1\" holds a wildcard; nothing was saved.").arg(name),
                                  QStringLiteral("Choose a file name without * or ?.")));
    return false;
  }
  if (!ConfirmReplacing(path)) return false;
  return SaveTo(path);
}

bool FileCommands::SaveTo(const QString& path) {
  const CamTableResult* result = m_document.Result();
  if (result == nullptr) {
    m_prompts.ShowWarning(m_page.window(), OutOfMemoryMessage(QDir::toNativeSeparators(path)));
    return false;
  }
  const CamProfile& profile = m_document.Profile();
  const std::filesystem::path target = ToFileSystemPath(path);
  const SaveResult saved = SaveCamFiles(target, result->camTable, profile.points, profile.masterRange);
  if (!saved.ok) {
    ReportFileError(saved.error, path);
    return false;
  }
  m_lastSavePath = path;
  m_document.MarkSaved(path);
  ShowStatus(QStringLiteral("Saved %1 and %2")
                 .arg(QFileInfo(path).fileName(), QFileInfo(RawPointFilePath(target)).fileName()));
  return true;
}

void FileCommands::Load() {
  const QString path = m_prompts.AskOpenPath(
      m_page.window(), {QStringLiteral("csv files(*.csv)"), QStringLiteral("csv"), QStringLiteral("*.csv")});
  if (path.isEmpty()) return;
  LoadResult loaded = LoadPointsFile(ToFileSystemPath(path));
  if (!loaded.ok) {
    ReportFileError(loaded.error, path);
    return;
  }
  const auto take = [&](DocumentState& next) {
    next.profile.points = std::move(loaded.value.points);
    next.profile.masterRange = loaded.value.masterRange;
    // The box shows the range in use, so that Set does not bring back an old one.
    next.rangeText = QString::fromStdString(FormatShortest(next.profile.masterRange));
  };
  const double selectedRow = m_editor.SelectedRow();
  m_editor.SetSelectedRow(loaded.value.selectedRow);
  if (m_document.EditFromFile(QStringLiteral("Load"), take, path) == CamDocument::EditResult::OutOfMemory) {
    m_editor.SetSelectedRow(selectedRow);
    m_prompts.ShowWarning(m_page.window(), OutOfMemoryMessage(QDir::toNativeSeparators(path)));
    return;
  }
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
