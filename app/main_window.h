// MainWindow: the program's window. It owns the document and hosts the
// template page as its central widget, with the views that wire the page to
// the document (point editor, graphs, pointer, file commands), and adds a
// File, an Edit and a View menu around the page; the template's controls keep
// their places.
//
// At ratio 1 the window opens at the template's size, whatever
// the screen. On a scaled screen the template's pixels grow with the ratio:
// where the window would not fit the screen's free area there, it opens at
// that area's size, may be made smaller still, and the page scrolls (a control
// that takes the focus is scrolled into view).
//
// The title names the design's file, with "*" after the name while the design
// has changes since it was last saved or loaded; closing the window over such
// changes asks Save / Discard / Cancel first. Undo and Redo (the Edit menu,
// the background's context menu, Ctrl+Z, Ctrl+Shift+Z and Ctrl+Y; a focused
// text box keeps them for its own text) step through the document's steps; a
// step that cannot get the memory for it is refused with a message. F1 and
// Help ▸ Manual open the manual in a window of its own; Help ▸ About, the
// context menu's last entry and the system menu's open the About box.
// View ▸ Language keeps a language for the next start in the settings.
// The status line is cleared by the next step (an edit, undo or redo): what
// it said was about the design before.
#pragma once

#include <QMainWindow>
#include <memory>

#include "app/autosave.h"
#include "app/cam_document.h"
#include "app/export_commands.h"
#include "app/file_commands.h"
#include "app/graphs_view.h"
#include "app/point_editor.h"
#include "app/pointer_view.h"
#include "app/template_page.h"
#include "app/user_prompts.h"

class QAction;
class QMenu;
class QSettings;

namespace orvane {

class PageScroller;

class MainWindow : public QMainWindow {
  Q_OBJECT

 public:
  // Without `prompts` the platform's dialogs and message boxes are used.
  // `settings` keeps the recent files (none: in memory only) and must outlive the window.
  explicit MainWindow(std::unique_ptr<UserPrompts> prompts = nullptr, QSettings* settings = nullptr,
                      QWidget* parent = nullptr);
  ~MainWindow() override;

  CamDocument& Document() { return m_document; }
  TemplatePage& Page() { return *m_page; }
  PointEditor& Editor() { return *m_editor; }
  GraphsView& Graphs() { return *m_graphs; }
  FileCommands& Files() { return *m_files; }
  ExportCommands& Exports() { return *m_exports; }
  PointerView& Pointer() { return *m_pointer; }
  // Keeps nothing until started (the program starts it in the user's folder).
  Autosave& Autosaver() { return *m_autosave; }

  // Where the autosave found a copy left by a program that did not end
  // cleanly: asks whether to restore it; Yes makes it the design, untitled
  // and modified (one step from the empty design); No removes the copy.
  void OfferRestore();

  // The background's context menu: Undo, Redo, a separator, then the About entry.
  QMenu* CreateContextMenu(QWidget* parent);

 public slots:
  void Undo();
  void Redo();
  void ShowAboutBox();
  void ShowManual();
  // The machine's speed, units and limits, as one undo step.
  void EditMachine();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
#ifdef Q_OS_WIN
  bool nativeEvent(const QByteArray& eventType, void* message, qintptr* result) override;
#else
  void contextMenuEvent(QContextMenuEvent* event) override;
#endif

 private:
  void CreateMenus();
  void ShowTitle();
  // The graphs' and the list's own context menus (mouse, menu key, Shift+F10).
  void CreateViewMenus();
  void FillRecentMenu();
  void CreateLanguageMenu(QMenu& view);
  // The window's size and minimum size for its screen, by the rule above.
  void FitScreen();

  std::unique_ptr<UserPrompts> m_prompts;
  CamDocument m_document;
  PageScroller* m_scroller = nullptr;
  TemplatePage* m_page = nullptr;
  PointEditor* m_editor = nullptr;
  GraphsView* m_graphs = nullptr;
  PointerView* m_pointer = nullptr;
  FileCommands* m_files = nullptr;
  ExportCommands* m_exports = nullptr;
  Autosave* m_autosave = nullptr;
  QAction* m_undoAction = nullptr;
  QAction* m_redoAction = nullptr;
  QMenu* m_recentMenu = nullptr;
  QSettings* m_settings = nullptr;
  QWidget* m_help = nullptr;
  bool m_shown = false;
};

}  // namespace orvane
