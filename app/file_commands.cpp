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
#include <optional>
#include <string_view>
#include <utility>

#include "app/analysis_panel.h"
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

// What a cam table and its raw point file do not keep of `profile`: the raw
// file holds the points and the range, read back as Line with no laws,
// boundary values, speed, limits, slave period or drive tables. Empty when it keeps the whole design. Each entry in
// words and in one word, for the status line.
struct Lost {
  QStringList words, short_;
  bool Empty() const { return words.isEmpty(); }
};
struct LostPart {
  bool (*held)(const CamProfile&);
  const char* words;  // in the status line's sentence
  const char* one;    // in its short form
};
constexpr LostPart kLostParts[] = {
    {[](const CamProfile& p) { return p.points.HasLaws(); }, QT_TRANSLATE_NOOP("FileCommands", "the laws"),
     QT_TRANSLATE_NOOP("FileCommands", "laws")},
    {[](const CamProfile& p) { return p.points.HasBoundaries(); },
     QT_TRANSLATE_NOOP("FileCommands", "the velocities and accelerations set at points"),
     QT_TRANSLATE_NOOP("FileCommands", "boundary values")},
    {[](const CamProfile& p) { return p.interpolation != InterpolationType::Line; },
     QT_TRANSLATE_NOOP("FileCommands", "the interpolation type"),
     QT_TRANSLATE_NOOP("FileCommands", "type")},
    {[](const CamProfile& p) { return p.machine.has_value(); }, QT_TRANSLATE_NOOP("FileCommands", "the machine speed"),
     QT_TRANSLATE_NOOP("FileCommands", "speed")},
    {[](const CamProfile& p) { return p.limits.Any(); }, QT_TRANSLATE_NOOP("FileCommands", "the limits"),
     QT_TRANSLATE_NOOP("FileCommands", "limits")},
    {[](const CamProfile& p) { return p.slavePeriod != 0.0; }, QT_TRANSLATE_NOOP("FileCommands", "the slave period"),
     QT_TRANSLATE_NOOP("FileCommands", "slave period")},
    {[](const CamProfile& p) { return !p.exports.empty(); }, QT_TRANSLATE_NOOP("FileCommands", "the drive tables to export"),
     QT_TRANSLATE_NOOP("FileCommands", "drive tables")},
};
Lost LostByCamTable(const CamProfile& profile) {
  Lost lost;
  for (const LostPart& part : kLostParts) {
    if (!part.held(profile)) continue;
    lost.words << QCoreApplication::translate("FileCommands", part.words);
    lost.short_ << QCoreApplication::translate("FileCommands", part.one);
  }
  return lost;
}

// "a", "a and b", "a, b and c" (`last`: the word before the last item).
QString JoinedList(const QStringList& items, const QString& last) {
  if (items.size() <= 1) return items.join(QString());
  return QStringLiteral("%1 %2 %3").arg(items.mid(0, items.size() - 1).join(QStringLiteral(", ")), last, items.back());
}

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
  // By mouse only: the line stays out of the Tab order.
  page.statusLine->setTextInteractionFlags(page.statusLine->textInteractionFlags() | Qt::LinksAccessibleByMouse);
  connect(page.statusLine, &QLabel::linkActivated, this, &FileCommands::ApplyOfferedRange);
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

const FileFormat& FileCommands::SuggestedFormat() const {
  const FileFormat& current = FormatOf(m_saveFormat);
  if (current.Writable() && !m_savePath.isEmpty()) return current;
  // A design not yet saved, or read from a points file: the cam table unless
  // it would lose part of the design.
  return LostByCamTable(m_document.Profile()).Empty() ? FormatOf(kDefaultSaveFormat)
                                                         : FormatOf(FileFormatId::Profile);
}

bool FileCommands::SaveAs() { return SaveAsSuggesting(SuggestedFormat()); }

bool FileCommands::SaveAsSuggesting(const FileFormat& suggestedFormat) {
  const QString suffix = Text(suggestedFormat.suffixes.front());
  const QString current = m_document.FileName().isEmpty() ? m_lastSavePath : m_document.FileName();
  const QString suggested = current.isEmpty() ? QStringLiteral("cam.") + suffix
                                              : QFileInfo(current).completeBaseName() + QLatin1Char('.') + suffix;
  // The suggested format's entry first: the dialog starts with it chosen.
  QStringList filters{Text(suggestedFormat.DialogFilter())};
  for (const FileFormat& format : FileFormats())
    if (format.Writable() && format.id != suggestedFormat.id) filters << Text(format.DialogFilter());
  const QString path = m_prompts.AskSavePath(m_page.window(), {filters.join(QStringLiteral(";;")), suffix, suggested});
  if (path.isEmpty()) return false;
  const QString name = QFileInfo(path).fileName();
  if (name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?'))) {
    m_prompts.ShowWarning(m_page.window(),
                          Message(tr("\"%1\" holds a wildcard; nothing was saved.").arg(name),
                                  tr("Choose a file name without * or ?.")));
    return false;
  }
  const FileFormat* bySuffix = WritableFormatBySuffix(ToFileSystemPath(path));
  const FileFormat& format = bySuffix != nullptr ? *bySuffix : suggestedFormat;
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
  QString status = outputs.size() == 1 ? tr("Saved %1").arg(QFileInfo(path).fileName())
                                      : tr("Saved %1 and %2")
                                            .arg(QFileInfo(outputs[0]).fileName(), QFileInfo(outputs[1]).fileName());
  const Lost lost = format.id == FileFormatId::CamTable ? LostByCamTable(profile) : Lost{};
  QString whole = status;
  if (lost.Empty()) {
    m_document.MarkSaved(path);
  } else {
    // The design is not saved until a profile keeps what the table drops.
    m_document.NameFile(path);
    whole = tr("%1; they do not keep %2 (Save As a profile keeps them).").arg(status, JoinedList(lost.words, tr("and")));
    status = tr("%1 keeps no %2: the design is not saved.")
                 .arg(QFileInfo(path).fileName(), JoinedList(lost.short_, tr("or")));
  }
  // The program opens a cam table through its raw point file.
  Remember(outputs.back());
  ShowStatus(status);
  m_page.statusLine->setToolTip(whole);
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
    case UserPrompts::SaveChoice::Save: {
      // A save that keeps part of the design leaves it modified, so the
      // window stays open; Save As starts with the profile then.
      const bool partial = m_saveFormat == FileFormatId::CamTable && !m_savePath.isEmpty() &&
                           !LostByCamTable(m_document.Profile()).Empty();
      const bool saved = partial ? SaveAsSuggesting(FormatOf(FileFormatId::Profile)) : Save();
      return saved && !m_document.IsModified();
    }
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
  const std::optional<RangeReading> rangeReading =
      loaded.format == FileFormatId::Points
          ? std::optional(ReadMasterRange(loaded.value.points, loaded.value.masterRange))
          : std::nullopt;
  const double rangeTaken = loaded.value.masterRange;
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
      // Not one conditional expression: its const operand would make it a
      // copy of the loaded points.
      if (edit.profile) {
        opened = std::move(*edit.profile);
      } else {
        opened = m_document.Profile();
      }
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
  m_page.analysisPanel->scrollToTop();  // the new design's figures from their first row
  ShowStatus(QString());
  if (rangeReading) ShowRangeReading(*rangeReading, rangeTaken);
}

void FileCommands::ShowRangeReading(const RangeReading& reading, double taken) {
  const QString takenText = Text(FormatShortest(taken));
  // One line in the status line; the tooltip says why.
  QString text, why;
  if (!reading.closed) {
    text = tr("Range taken as %1 (the last master).").arg(takenText);
    why = tr("The last record is not at slave 0, so it does not close the profile: its master %1 was taken as "
             "the master range.")
              .arg(takenText);
  } else if (reading.likely) {
    text = tr("Range taken as %1, one step short.").arg(takenText);
    why = tr("The records are evenly spaced and the closing one, %1, ends one step short of a round range.")
              .arg(takenText);
  }
  m_offeredRange = reading.likely;
  if (text.isEmpty()) return;
  ShowStatus(text.toHtmlEscaped() +
             (reading.likely ? QStringLiteral(" <a href=\"range\">%1</a>")
                                   .arg(tr("Use %1").arg(Text(FormatShortest(*reading.likely))).toHtmlEscaped())
                             : QString()));
  m_page.statusLine->setToolTip(why);
}

void FileCommands::ApplyOfferedRange() {
  if (!m_offeredRange) return;
  const double range = *std::exchange(m_offeredRange, std::nullopt);
  if (m_editor.Apply(step_name::kSetRange, [range](const CamProfile& p) { return orvane::SetRange(p, range); })) {
    m_editor.ShowRangeInUse();
    ShowStatus(tr("The master range is %1.").arg(Text(FormatShortest(range))));
  }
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
