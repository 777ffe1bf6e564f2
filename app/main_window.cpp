#include "app/main_window.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>

#include "app/about_dlg.h"
#include "app/app_icon.h"

#ifdef Q_OS_WIN
#include <qt_windows.h>  // windows.h without the min and max macros
#endif

namespace orvane {
namespace {

#ifdef Q_OS_WIN
// The About entry's system-menu command; the system keeps the low four bits.
constexpr unsigned kIdmAboutBox = 16;
#endif

const QString& AboutEntryText() {
  static const QString text = QStringLiteral(u"關於 Orvane(&A)...");
  return text;
}

QString ProgramName() { return QStringLiteral("Orvane"); }

}  // namespace

MainWindow::MainWindow(std::unique_ptr<UserPrompts> prompts, QWidget* parent)
    : QMainWindow(parent), m_prompts(prompts ? std::move(prompts) : std::make_unique<QtUserPrompts>()) {
  m_page = new TemplatePage(this);
  setCentralWidget(m_page);
  setFont(m_page->font());
  setWindowIcon(AppIcon());
  // In this order they redraw: the list, the graphs and the panel, then the readout.
  m_editor = new PointEditor(m_document, *m_page, *m_prompts);
  m_graphs = new GraphsView(m_document, *m_page);
  m_pointer = new PointerView(m_document, *m_page);
  m_files = new FileCommands(m_document, *m_editor, *m_page, *m_prompts);
  connect(m_pointer, &PointerView::pointClicked, m_editor, &PointEditor::SelectRow);
  connect(m_graphs, &GraphsView::lowerCurveChanged, m_pointer, &PointerView::Refresh);
  connect(&m_document, &CamDocument::titleChanged, this, &MainWindow::ShowTitle);
  CreateMenus();
  ShowTitle();

#ifdef Q_OS_WIN
  if (HMENU systemMenu = GetSystemMenu(reinterpret_cast<HWND>(winId()), FALSE)) {
    AppendMenuW(systemMenu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(systemMenu, MF_STRING, kIdmAboutBox, reinterpret_cast<LPCWSTR>(AboutEntryText().utf16()));
  }
#endif
  auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
  connect(help, &QShortcut::activated, this, &MainWindow::ShowAboutBox);
  m_page->pointList.setFocus();
}

MainWindow::~MainWindow() = default;

void MainWindow::CreateMenus() {
  QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
  QAction* open = file->addAction(QStringLiteral("&Open..."), m_files, &FileCommands::Load);
  open->setShortcut(QKeySequence::Open);
  QAction* saveAs = file->addAction(QStringLiteral("Save &As..."), m_files, &FileCommands::SaveAs);
  saveAs->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
  file->addSeparator();
  file->addAction(QStringLiteral("E&xit"), this, &QWidget::close);

  // The stack's own actions, so that their texts and states follow it; a
  // trigger goes through the document, which computes before the stack moves.
  m_undoAction = m_document.UndoStack().createUndoAction(this, QStringLiteral("&Undo"));
  m_undoAction->setObjectName(QStringLiteral("undoAction"));
  m_undoAction->setShortcuts(QKeySequence::Undo);
  m_redoAction = m_document.UndoStack().createRedoAction(this, QStringLiteral("&Redo"));
  m_redoAction->setObjectName(QStringLiteral("redoAction"));
  m_redoAction->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
  disconnect(m_undoAction, &QAction::triggered, nullptr, nullptr);
  disconnect(m_redoAction, &QAction::triggered, nullptr, nullptr);
  connect(m_undoAction, &QAction::triggered, this, &MainWindow::Undo);
  connect(m_redoAction, &QAction::triggered, this, &MainWindow::Redo);
  QMenu* edit = menuBar()->addMenu(QStringLiteral("&Edit"));
  edit->addAction(m_undoAction);
  edit->addAction(m_redoAction);

  QMenu* view = menuBar()->addMenu(QStringLiteral("&View"));
  QMenu* lower = view->addMenu(QStringLiteral("&Lower graph"));
  QComboBox* selector = m_page->lowerGraphCombo;
  for (int i = 0; i < selector->count(); ++i) {
    QAction* choice = lower->addAction(selector->itemText(i), selector, [selector, i] { selector->setCurrentIndex(i); });
    choice->setCheckable(true);
    choice->setChecked(i == selector->currentIndex());
    connect(selector, &QComboBox::currentIndexChanged, choice, [choice, i](int now) { choice->setChecked(now == i); });
  }
}

void MainWindow::ShowTitle() {
  const QString& path = m_document.FileName();
  const QString mark = m_document.IsModified() ? QStringLiteral("*") : QString();
  if (path.isEmpty()) {
    setWindowTitle(mark.isEmpty() ? ProgramName() : QStringLiteral("Untitled* - %1").arg(ProgramName()));
  } else {
    setWindowTitle(QStringLiteral("%1%2 - %3").arg(QFileInfo(path).fileName(), mark, ProgramName()));
  }
}

void MainWindow::Undo() {
  if (!m_document.Undo() && m_document.OutOfMemoryOnLastStep())
    m_prompts->ShowWarning(this, OutOfMemoryMessage(QStringLiteral("Undo")));
}

void MainWindow::Redo() {
  if (!m_document.Redo() && m_document.OutOfMemoryOnLastStep())
    m_prompts->ShowWarning(this, OutOfMemoryMessage(QStringLiteral("Redo")));
}

void MainWindow::ShowAboutBox() {
  CAboutDlg about(this);
  about.exec();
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

void MainWindow::closeEvent(QCloseEvent* event) {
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
