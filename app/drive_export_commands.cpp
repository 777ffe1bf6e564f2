#include "app/drive_export_commands.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QStringList>
#include <filesystem>
#include <new>
#include <vector>

#include "app/cam_document.h"
#include "app/drive_export_dialog.h"
#include "app/template_page.h"
#include "app/user_prompts.h"
#include "cam/formats/drive/drive_target.h"
#include "cam/formats/drive/export_choice.h"
#include "cam/io/file_set_save.h"
#include "cam/profile_edits.h"

namespace orvane {
namespace {

UserMessage Message(const QString& text, const QString& detail) {
  return {QCoreApplication::applicationName(), text, detail};
}

std::filesystem::path ToFileSystemPath(const QString& path) { return QFileInfo(path).filesystemFilePath(); }

QString Utf8(const std::string& text) { return QString::fromStdString(text); }

// The file name a target's tables usually take.
QString SuffixOf(std::string_view id) {
  if (id == "csv" || id == "kas") return QStringLiteral("csv");
  if (id == "galil") return QStringLiteral("dmc");
  if (id == "s7-1500t") return QStringLiteral("scl");
  if (id.starts_with("codesys") || id == "twincat" || id == "logix") return QStringLiteral("st");
  return QStringLiteral("txt");
}

// `path` relative to the design's folder, "/" between names; empty when it
// lies outside it (the profile keeps names inside its folder only).
std::string RelativeToDesign(const QString& designFile, const QString& path) {
  if (designFile.isEmpty()) return {};
  const QString relative = QFileInfo(designFile).absoluteDir().relativeFilePath(QFileInfo(path).absoluteFilePath());
  if (relative.isEmpty() || relative.startsWith(QLatin1String("..")) || QDir::isAbsolutePath(relative)) return {};
  return relative.toStdString();
}

QString DetailOf(const FileError& error) {
  return Utf8(error.message) + (error.detail.empty() ? QString() : QStringLiteral(": ") + Utf8(error.detail));
}

// The file of one prepared table, its header naming the design.
struct TableFile {
  const DriveTarget* target;
  const PreparedExport* prepared;
  const CamProfile* profile;
  std::string profileName;
  void operator()(TextOut& out) const {
    const MachineSpeed none;
    const MachineSpeed& m = profile->machine ? *profile->machine : none;
    const DriveExport e{prepared->table, prepared->description, profileName, m.masterUnit,
                        m.slaveUnit,     prepared->writtenError, target->name};
    WriteDriveExport(*target, e, out);
  }
};

}  // namespace

DriveExportCommands::DriveExportCommands(CamDocument& document, TemplatePage& page, UserPrompts& prompts)
    : QObject(&document), m_document(document), m_page(page), m_prompts(prompts) {
  connect(&m_document, &CamDocument::recomputed, this, &DriveExportCommands::UpdateActions);
  connect(&m_document, &CamDocument::titleChanged, this, &DriveExportCommands::UpdateActions);
}

void DriveExportCommands::AddActionsTo(QMenu& menu) {
  QAction* exportForDrive = menu.addAction(tr("Export for &Drive..."), this, &DriveExportCommands::ExportForDrive);
  exportForDrive->setObjectName(QStringLiteral("exportForDriveAction"));
  m_again = menu.addAction(tr("Export Aga&in"), this, &DriveExportCommands::ExportAgain);
  m_again->setObjectName(QStringLiteral("exportAgainAction"));
  UpdateActions();
}

void DriveExportCommands::UpdateActions() {
  if (m_again != nullptr) {
    m_again->setEnabled(!m_document.Profile().exports.empty() && !m_document.FileName().isEmpty());
  }
}

bool DriveExportCommands::ExportForDrive() {
  QWidget* window = m_page.window();
  const CamProfile& profile = m_document.Profile();
  const DriveExportChoice start =
      profile.exports.empty() ? DefaultExportChoice(DriveTargets().front()) : profile.exports.back();
  DriveExportDialog dialog(m_document.Result()->Table(), start, window);
  if (!m_prompts.RunDialog(dialog) || !dialog.Prepared().ok) return false;
  const DriveTarget& target = dialog.Target();
  const QString suffix = SuffixOf(target.id);
  const QString initial = start.file.empty() || start.target != target.id
                              ? QStringLiteral("cam.") + suffix
                              : QFileInfo(Utf8(start.file)).fileName();
  const QString path =
      m_prompts.AskSavePath(window, {tr("Drive tables(*.%1);;All files(*)").arg(suffix), suffix, initial});
  if (path.isEmpty()) return false;
  const QString name = QFileInfo(path).fileName();
  if (name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?'))) {
    m_prompts.ShowWarning(window, Message(tr("\"%1\" holds a wildcard; nothing was saved.").arg(name),
                                          tr("Choose a file name without * or ?.")));
    return false;
  }
  if (QFileInfo::exists(path) &&
      !m_prompts.AskYesNo(window, Message(tr("%1 already exists. Do you want to replace it?").arg(name), {}))) {
    return false;
  }
  const PreparedExport& prepared = dialog.Prepared();
  const std::string profileName = QFileInfo(m_document.FileName()).fileName().toStdString();
  const FileToSave files[] = {{ToFileSystemPath(path), TableFile{&target, &prepared, &profile, profileName}}};
  const FileSetSaveResult saved = SaveFileSet(files);
  if (!saved.ok) {
    m_prompts.ShowWarning(window, Message(tr("Cannot write %1; nothing was saved.").arg(name), DetailOf(saved.error)));
    return false;
  }
  QString status = tr("Saved %1: %2").arg(name, Utf8(ExportFigures(prepared)));
  // Kept in the design when the profile can name it.
  DriveExportChoice kept = dialog.Choice();
  kept.file = RelativeToDesign(m_document.FileName(), path);
  if (kept.file.empty()) {
    status += tr(" (not kept in the design: it is not saved, or the file lies outside its folder)");
  } else {
    std::vector<DriveExportChoice> exports = profile.exports;
    bool replaced = false;
    for (DriveExportChoice& e : exports) {
      if (e.file == kept.file) {
        e = kept;
        replaced = true;
      }
    }
    if (!replaced) exports.push_back(kept);
    m_document.Apply([&exports](const CamProfile& from) { return SetExports(from, exports); });
  }
  m_page.statusLine->setText(status);
  UpdateActions();
  return true;
}

bool DriveExportCommands::ExportAgain() {
  QWidget* window = m_page.window();
  const CamProfile& profile = m_document.Profile();
  if (profile.exports.empty() || m_document.FileName().isEmpty()) return false;
  const QDir folder = QFileInfo(m_document.FileName()).absoluteDir();
  const CamTableResult& table = m_document.Result()->Table();
  struct Table {
    const DriveTarget* target;
    PreparedExport prepared;
    QString path;
  };
  std::vector<Table> tables;
  for (const DriveExportChoice& choice : profile.exports) {
    const DriveTarget* target = FindDriveTarget(choice.target);
    const QString file = Utf8(choice.file);
    if (target == nullptr) {
      m_prompts.ShowWarning(window, Message(tr("%1: unknown drive target; nothing was saved.").arg(file), {}));
      return false;
    }
    PreparedExport prepared = PrepareDriveExport(*target, table, DescribeExport(choice));
    if (!prepared.ok) {
      m_prompts.ShowWarning(window, Message(tr("%1 cannot be written; nothing was saved.").arg(file),
                                            Utf8(prepared.error)));
      return false;
    }
    tables.push_back({target, std::move(prepared), folder.filePath(file)});
  }
  const std::string profileName = QFileInfo(m_document.FileName()).fileName().toStdString();
  std::vector<FileToSave> files;
  for (const Table& t : tables) {
    files.push_back({ToFileSystemPath(t.path), TableFile{t.target, &t.prepared, &profile, profileName}});
  }
  const FileSetSaveResult saved = SaveFileSet(files);
  if (!saved.ok) {
    m_prompts.ShowWarning(window, Message(tr("The drive tables cannot be written; nothing was saved."),
                                          DetailOf(saved.error)));
    return false;
  }
  QStringList names;
  for (const DriveExportChoice& choice : profile.exports) names << Utf8(choice.file);
  m_page.statusLine->setText(tr("Saved the drive tables %1").arg(names.join(QStringLiteral(", "))));
  return true;
}

}  // namespace orvane
