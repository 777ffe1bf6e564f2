// DriveExportCommands: File > Export for Drive… and File > Export Again.
//
// Export for Drive asks for the table in DriveExportDialog (starting from the
// design's last drive table, or the first target's defaults), then for the
// file through the save dialog (a name with a wildcard is refused, an
// existing file replaced only after a Yes), and writes it whole or not at
// all. When the design has a file and the table's file lies inside its
// folder, the choice is kept in the design (the named edit Export for Drive,
// one undo step; a table of the same file is replaced, else it is added), so
// that the next Save keeps it in the profile.
// Export Again rewrites every drive table the design keeps, each as
// described, its file relative to the design's: all are prepared first, and
// a table its target refuses writes none; then they are written as one set,
// every one or none. The status line names what was written.
#pragma once

#include <QObject>
#include <QString>

class QAction;
class QMenu;

namespace orvane {

class CamDocument;
class TemplatePage;
class UserPrompts;

class DriveExportCommands : public QObject {
  Q_OBJECT

 public:
  DriveExportCommands(CamDocument& document, TemplatePage& page, UserPrompts& prompts);

  void AddActionsTo(QMenu& menu);

 public slots:
  bool ExportForDrive();
  bool ExportAgain();

 private:
  void UpdateActions();

  CamDocument& m_document;
  TemplatePage& m_page;
  UserPrompts& m_prompts;
  QAction* m_again = nullptr;
};

}  // namespace orvane
