#include "app/autosave.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "app/cam_document.h"
#include "cam/formats/profile_file.h"

namespace orvane {
namespace {

const QString kCopyName = QStringLiteral("autosave.orvane");
const QString kLockName = QStringLiteral("autosave.lock");

}  // namespace

Autosave::Autosave(CamDocument& document, QObject* parent) : QObject(parent), m_document(document) {
  m_gap.setSingleShot(true);
  connect(&m_gap, &QTimer::timeout, this, &Autosave::Write);
  connect(&m_period, &QTimer::timeout, this, [this] {
    if (m_behind) Write();
  });
  // Queued: an edit's step is on the stack, and the modified state settled,
  // by the time the copy is taken.
  connect(&document, &CamDocument::recomputed, this, &Autosave::Changed, Qt::QueuedConnection);
  connect(&document, &CamDocument::titleChanged, this, &Autosave::Changed, Qt::QueuedConnection);
}

Autosave::~Autosave() {
  if (m_lock) Remove();
}

QString Autosave::DefaultFolder() {
  // The framework holds the original's organisation name, under which
  // nothing is stored; the folder is named as the settings are.
  const QString organisation = QCoreApplication::organizationName();
  const QString application = QCoreApplication::applicationName();
  QCoreApplication::setOrganizationName(QStringLiteral("Orvane"));
  QCoreApplication::setApplicationName(QStringLiteral("Orvane"));
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  QCoreApplication::setOrganizationName(organisation);
  QCoreApplication::setApplicationName(application);
  return folder;
}

bool Autosave::Start(const QString& folder, Intervals intervals) {
  if (folder.isEmpty() || !QDir().mkpath(folder)) return false;
  auto lock = std::make_unique<QLockFile>(QDir(folder).filePath(kLockName));
  lock->setStaleLockTime(0);  // stale only when its program no longer runs
  if (!lock->tryLock(0)) return false;
  m_lock = std::move(lock);
  m_folder = folder;
  m_intervals = intervals;
  m_leftOver = QFileInfo::exists(CopyPath());
  m_period.start(m_intervals.period);
  return true;
}

QString Autosave::CopyPath() const { return m_lock ? QDir(m_folder).filePath(kCopyName) : QString(); }

void Autosave::DiscardLeftOver() {
  if (!m_leftOver) return;
  m_leftOver = false;
  QFile::remove(CopyPath());
}

void Autosave::Changed() {
  if (!m_lock) return;
  if (!m_document.IsModified()) {
    m_behind = false;
    m_gap.stop();
    if (m_written) Remove();
    return;
  }
  m_behind = true;
  const auto since = std::chrono::steady_clock::now() - m_lastWrite;
  if (since >= m_intervals.editGap) {
    Write();
  } else if (!m_gap.isActive()) {
    m_gap.start(std::chrono::duration_cast<std::chrono::milliseconds>(m_intervals.editGap - since));
  }
}

void Autosave::Write() {
  if (!m_lock || !m_document.IsModified()) return;
  m_gap.stop();
  m_lastWrite = std::chrono::steady_clock::now();
  const SaveResult saved = SaveProfileFile(QFileInfo(CopyPath()).filesystemFilePath(), m_document.Profile());
  if (!saved.ok) return;  // tried again at the next change
  m_written = true;
  m_leftOver = false;
  m_behind = false;
}

void Autosave::Remove() {
  QFile::remove(CopyPath());
  m_written = false;
  m_leftOver = false;
}

}  // namespace orvane
