#include "app/main_window.h"

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QShortcut>
#include <QWindow>

#include "app/about_dlg.h"
#include "app/app_icon.h"
#include "app/control_tips.h"
#include "app/drive_export_commands.h"
#include "app/help_window.h"
#include "app/languages.h"
#include "app/machine_dialog.h"
#include "app/page_scroller.h"
#include "cam/formats/profile_file.h"

#ifdef Q_OS_WIN
#include <qt_windows.h>  // windows.h without the min and max macros
#endif

namespace orvane {
namespace {

#ifdef Q_OS_WIN
// The About entry's system-menu command; the system keeps the low four bits.
constexpr unsigned kIdmAboutBox = 16;
#endif

QString AboutEntryText() { return MainWindow::tr("&About Orvane..."); }

QString ProgramName() { return QStringLiteral("Orvane"); }


}  // namespace

MainWindow::MainWindow(std::unique_ptr<UserPrompts> prompts, QSettings* settings, QWidget* parent)
    : QMainWindow(parent),
      m_prompts(prompts ? std::move(prompts) : std::make_unique<QtUserPrompts>()),
      m_settings(settings) {
  m_page = new TemplatePage;
  m_scroller = new PageScroller(m_page, this);
  m_scroller->setMinimumSize(m_page->TemplateSize());
  setCentralWidget(m_scroller);
  setFont(m_page->font());
  setWindowIcon(AppIcon());
  // In this order they redraw: the list, the graphs and the panel, then the readout.
  m_editor = new PointEditor(m_document, *m_page, *m_prompts);
  m_graphs = new GraphsView(m_document, *m_page);
  m_graphs->UseSettings(settings);
  m_pointer = new PointerView(m_document, *m_page);
  m_files = new FileCommands(m_document, *m_editor, *m_page, *m_prompts, settings);
  m_exports = new ExportCommands(m_document, *m_page, *m_prompts);
  m_autosave = new Autosave(m_document, this);
  // Before any view's message about the step: the step's own message follows.
  connect(&m_document.UndoStack(), &QUndoStack::indexChanged, m_page->statusLine, [this] {
    m_page->statusLine->clear();
    m_page->statusLine->setToolTip(QString());
  });
  AddControlTips(*m_page);
  ExplainAnalysisRows(*m_page->analysisPanel);
  connect(&m_document, &CamDocument::recomputed, this, [this] { ExplainAnalysisRows(*m_page->analysisPanel); });
  connect(m_pointer, &PointerView::pointClicked, m_editor, &PointEditor::SelectRow);
  connect(m_graphs, &GraphsView::lowerCurveChanged, m_pointer, &PointerView::Refresh);
  connect(m_pointer, &PointerView::dragStarted, m_graphs, [this] { m_graphs->HoldPositionScale(true); });
  connect(m_pointer, &PointerView::dragEnded, m_graphs, [this] { m_graphs->HoldPositionScale(false); });
  connect(&m_document, &CamDocument::titleChanged, this, &MainWindow::ShowTitle);
  CreateMenus();
  CreateViewMenus();
  ShowTitle();

#ifdef Q_OS_WIN
  if (HMENU systemMenu = GetSystemMenu(reinterpret_cast<HWND>(winId()), FALSE)) {
    AppendMenuW(systemMenu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(systemMenu, MF_STRING, kIdmAboutBox, reinterpret_cast<LPCWSTR>(AboutEntryText().utf16()));
  }
#endif
  // Shift+F10 opens the focused control's context menu, as the menu key does.
  auto* menuKey = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F10), this);
  connect(menuKey, &QShortcut::activated, this, [this] {
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : this;
    if (auto* view = qobject_cast<QAbstractScrollArea*>(target)) target = view->viewport();
    const QPoint at = target->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Keyboard, at, target->mapToGlobal(at));
    QApplication::sendEvent(target, &event);
  });
  m_page->pointList.setFocus();
}

MainWindow::~MainWindow() = default;

void MainWindow::CreateMenus() {
  QMenu* file = menuBar()->addMenu(tr("&File"));
  QAction* open = file->addAction(tr("&Open..."), m_files, &FileCommands::Load);
  open->setObjectName(QStringLiteral("openAction"));
  open->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
  QAction* save = file->addAction(tr("&Save"), m_files, &FileCommands::Save);
  save->setObjectName(QStringLiteral("saveAction"));
  save->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
  QAction* saveAs = file->addAction(tr("Save &As..."), m_files, &FileCommands::SaveAs);
  saveAs->setObjectName(QStringLiteral("saveAsAction"));
  saveAs->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
  m_recentMenu = file->addMenu(tr("Recent &Files"));
  m_recentMenu->setObjectName(QStringLiteral("recentFilesMenu"));
  connect(m_files, &FileCommands::recentFilesChanged, this, &MainWindow::FillRecentMenu);
  FillRecentMenu();
  file->addSeparator();
  m_exports->AddActionsTo(*file);
  (new DriveExportCommands(m_document, *m_page, *m_prompts))->AddActionsTo(*file);  // owned by the document
  file->addSeparator();
  file->addAction(tr("E&xit"), this, &QWidget::close);

  // The stack's own actions as they come: their texts and states follow it,
  // and a step that cannot get its memory is taken back by the document.
  m_undoAction = m_document.UndoStack().createUndoAction(this, tr("&Undo"));
  m_undoAction->setObjectName(QStringLiteral("undoAction"));
  m_undoAction->setShortcuts(QKeySequence::Undo);
  m_redoAction = m_document.UndoStack().createRedoAction(this, tr("&Redo"));
  m_redoAction->setObjectName(QStringLiteral("redoAction"));
  m_redoAction->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
  connect(&m_document, &CamDocument::stepRefused, this, [this](bool redo) {
    m_prompts->ShowWarning(this, OutOfMemoryMessage(redo ? tr("Redo") : tr("Undo")));
  });
  QMenu* edit = menuBar()->addMenu(tr("&Edit"));
  edit->addAction(m_undoAction);
  edit->addAction(m_redoAction);

  QMenu* view = menuBar()->addMenu(tr("&View"));
  QAction* machine = view->addAction(tr("&Machine..."), this, &MainWindow::EditMachine);
  machine->setObjectName(QStringLiteral("machineAction"));
  connect(m_page->machineButton, &QPushButton::clicked, this, &MainWindow::EditMachine);
  QMenu* lower = view->addMenu(tr("&Lower graph"));
  QComboBox* selector = m_page->lowerGraphCombo;
  for (int i = 0; i < selector->count(); ++i) {
    QAction* choice = lower->addAction(selector->itemText(i), selector, [selector, i] { selector->setCurrentIndex(i); });
    choice->setCheckable(true);
    choice->setChecked(i == selector->currentIndex());
    connect(selector, &QComboBox::currentIndexChanged, choice, [choice, i](int now) { choice->setChecked(now == i); });
  }
  view->addAction(m_graphs->RoundTicksAction());
  QAction* resetZoom = view->addAction(tr("Reset &zoom"), m_pointer, &PointerView::ResetZoom);
  resetZoom->setObjectName(QStringLiteral("resetZoomAction"));
  CreateLanguageMenu(*view);

  QMenu* help = menuBar()->addMenu(tr("&Help"));
  QAction* manual = help->addAction(tr("&Manual"), this, &MainWindow::ShowManual);
  manual->setObjectName(QStringLiteral("manualAction"));
  manual->setShortcut(QKeySequence(Qt::Key_F1));
  QAction* about = help->addAction(AboutEntryText(), this, &MainWindow::ShowAboutBox);
  about->setObjectName(QStringLiteral("aboutAction"));
}

void MainWindow::CreateLanguageMenu(QMenu& view) {
  QMenu* menu = view.addMenu(tr("Lan&guage"));
  menu->setObjectName(QStringLiteral("languageMenu"));
  auto* group = new QActionGroup(menu);
  const QString chosen = m_settings ? ChosenLanguage(*m_settings) : QString();
  auto add = [&](const QString& text, const QString& code) {
    QAction* entry = menu->addAction(text);
    entry->setObjectName(QStringLiteral("language_") + (code.isEmpty() ? QStringLiteral("system") : code));
    entry->setCheckable(true);
    entry->setChecked(code == chosen);
    entry->setActionGroup(group);
    connect(entry, &QAction::triggered, this, [this, code] {
      if (m_settings) SetChosenLanguage(*m_settings, code);
      m_page->statusLine->setText(tr("The language changes at the next start."));
    });
  };
  add(tr("&System language"), QString());
  menu->addSeparator();
  for (const LanguageChoice& language : kLanguages)
    add(QString::fromUtf8(language.nativeName), QString::fromLatin1(language.code));
}

void MainWindow::CreateViewMenus() {
  for (CVeloraCtrl* graph : {&m_page->positionGraph, &m_page->velocityGraph}) {
    graph->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(graph, &QWidget::customContextMenuRequested, this, [this, graph](QPoint pos) {
      QMenu menu(graph);
      m_exports->AddActionsTo(menu);
      menu.addSeparator();
      menu.addAction(tr("Reset &zoom"), m_pointer, &PointerView::ResetZoom)->setEnabled(graph->IsZoomed());
      menu.exec(graph->mapToGlobal(pos));
    });
  }
  QTableView& list = m_page->pointList;
  list.setContextMenuPolicy(Qt::CustomContextMenu);
  connect(&list, &QWidget::customContextMenuRequested, this, [this, &list](QPoint pos) {
    QMenu menu(&list);
    menu.addAction(m_undoAction);
    menu.addAction(m_redoAction);
    menu.addSeparator();
    menu.addAction(tr("&Copy\tCtrl+C"), m_editor, &PointEditor::CopySelected);
    menu.addAction(tr("&Paste\tCtrl+V"), m_editor, &PointEditor::Paste);
    menu.addAction(tr("&Delete\tDel"), m_editor, &PointEditor::DeleteSelected);
    menu.exec(list.viewport()->mapToGlobal(pos));
  });
}

void MainWindow::EditMachine() {
  MachineDialog dialog(m_document.Profile(), this);
  if (!m_prompts->RunDialog(dialog)) return;
  m_editor->Apply(step_name::kMachine,
                  [&](const CamProfile& p) {
                    return SetMachine(p, dialog.Machine(), dialog.Limits(), dialog.SlavePeriod());
                  });
}

void MainWindow::FillRecentMenu() {
  m_recentMenu->clear();
  const QStringList& recent = m_files->RecentFiles();
  for (int i = 0; i < recent.size(); ++i) {
    const QString path = recent[i];
    QAction* entry = m_recentMenu->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(QFileInfo(path).fileName()));
    entry->setToolTip(QDir::toNativeSeparators(path));
    connect(entry, &QAction::triggered, m_files, [this, path] {
      if (m_files->MaybeSave()) m_files->LoadFile(path);
    });
  }
  m_recentMenu->setEnabled(!recent.isEmpty());
}

void MainWindow::ShowTitle() {
  const QString& path = m_document.FileName();
  const QString mark = m_document.IsModified() ? QStringLiteral("*") : QString();
  if (path.isEmpty()) {
    setWindowTitle(mark.isEmpty() ? ProgramName() : tr("Untitled* - %1").arg(ProgramName()));
  } else {
    setWindowTitle(QStringLiteral("%1%2 - %3").arg(QFileInfo(path).fileName(), mark, ProgramName()));
  }
}

void MainWindow::OfferRestore() {
  if (!m_autosave->HasLeftOver()) return;
  const QString copy = m_autosave->CopyPath();
  const UserMessage question{QCoreApplication::applicationName(),
                             tr("Orvane did not end cleanly last time; a copy of the design was kept."),
                             tr("Restore it? No removes the copy.")};
  if (!m_prompts->AskYesNo(this, question)) {
    m_autosave->DiscardLeftOver();
    return;
  }
  const ProfileLoadResult loaded = LoadProfileFile(QFileInfo(copy).filesystemFilePath());
  if (!loaded.ok) {
    m_prompts->ShowWarning(this, {QCoreApplication::applicationName(), QString::fromStdString(loaded.error.message),
                                  QString::fromStdString(loaded.error.detail)});
    return;
  }
  const CamDocument::EditResult restored = m_document.Edit(
      tr("Restore"), [&](DocumentState& state) { state.profile = loaded.value; });
  if (restored == CamDocument::EditResult::OutOfMemory) {
    m_prompts->ShowWarning(this, OutOfMemoryMessage(QDir::toNativeSeparators(copy)));
    return;
  }
  m_editor->ShowRangeInUse();
  m_page->statusLine->setText(tr("Restored the design kept when Orvane last ended."));
}

void MainWindow::Undo() { m_undoAction->trigger(); }

void MainWindow::Redo() { m_redoAction->trigger(); }

void MainWindow::ShowAboutBox() {
  CAboutDlg about(this);
  about.exec();
}

void MainWindow::ShowManual() {
  if (m_help == nullptr) m_help = new HelpWindow(this);
  m_help->show();
  m_help->raise();
  m_help->activateWindow();
}

QMenu* MainWindow::CreateContextMenu(QWidget* parent) {
  auto* menu = new QMenu(parent);
  menu->setSeparatorsCollapsible(false);
  menu->addAction(m_undoAction);
  menu->addAction(m_redoAction);
  menu->addSeparator();
  QAction* about = menu->addAction(AboutEntryText());
  about->setObjectName(QStringLiteral("IDM_ABOUTBOX"));
  connect(about, &QAction::triggered, this, &MainWindow::ShowAboutBox);
  return menu;
}

void MainWindow::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (m_shown) return;
  m_shown = true;
  FitScreen();
  connect(windowHandle(), &QWindow::screenChanged, this, &MainWindow::FitScreen);
}

void MainWindow::FitScreen() {
  const QScreen* on = screen();
  const QSize page = m_page->TemplateSize();
  const QSize chrome = size() - m_scroller->size();  // the menu bar
  const QRect room = on ? on->availableGeometry().marginsRemoved(windowHandle()->frameMargins()) : QRect();
  if (!on || on->devicePixelRatio() <= 1.0 || (room.width() >= page.width() + chrome.width() &&
                                               room.height() >= page.height() + chrome.height())) {
    m_scroller->setMinimumSize(page);
    layout()->activate();
    return;
  }
  m_scroller->setMinimumSize(QSize(0, 0));
  layout()->activate();  // the window's own minimum follows before the resize meets it
  resize(size().boundedTo(room.size()));
  if (!room.contains(geometry())) move(on->availableGeometry().topLeft());
}

void MainWindow::closeEvent(QCloseEvent* event) {
  if (!m_files->MaybeSave()) {
    event->ignore();
    return;
  }
  QMainWindow::closeEvent(event);
}

#ifdef Q_OS_WIN
bool MainWindow::nativeEvent(const QByteArray& eventType, void* message, qintptr* result) {
  const auto* msg = static_cast<const MSG*>(message);
  if (eventType == "windows_generic_MSG" && msg->message == WM_SYSCOMMAND &&
      (msg->wParam & 0xFFF0) == kIdmAboutBox) {
    ShowAboutBox();
    *result = 0;
    return true;
  }
  return QMainWindow::nativeEvent(eventType, message, result);
}
#else
void MainWindow::contextMenuEvent(QContextMenuEvent* event) {
  std::unique_ptr<QMenu> menu(CreateContextMenu(this));
  menu->exec(event->globalPos());
  event->accept();
}
#endif

}  // namespace orvane
