// The window's file dialogs and message boxes, behind one interface so that
// tests can answer them without a modal loop.
#pragma once

#include <QSize>
#include <QString>
#include <optional>

class QDialog;
class QWidget;

namespace orvane {

struct FileDialogRequest {
  QString filter;         // entries "description(pattern)", separated by ";;"; the first is chosen
  QString defaultSuffix;  // appended when the chosen name has none (that of the chosen entry's
                          // pattern when it has one)
  QString initialName;    // the name the dialog starts with
};

struct UserMessage {
  QString caption;
  QString text;    // the one-line message
  QString detail;  // shown below the text; may be empty
};

// The warning after a change, Undo or Redo that could not get the memory to
// compute: `subject` names the change (or the file being loaded).
UserMessage OutOfMemoryMessage(const QString& subject);

class UserPrompts {
 public:
  virtual ~UserPrompts() = default;

  // The chosen path, or an empty string when the user cancels. The save dialog
  // does not ask before an existing file is replaced: Save writes two files
  // and asks about both itself (AskYesNo).
  virtual QString AskSavePath(QWidget* parent, const FileDialogRequest& request) = 0;
  virtual QString AskOpenPath(QWidget* parent, const FileDialogRequest& request) = 0;

  // A warning with a single OK button; returns when the user has dismissed it.
  virtual void ShowWarning(QWidget* parent, const UserMessage& message) = 0;

  // A question with Yes and No (the default); true for Yes.
  virtual bool AskYesNo(QWidget* parent, const UserMessage& question) = 0;

  // The pixel size of a picture to export, starting from `suggested`; none
  // when the user cancels. Unless overridden, `suggested` is taken as it is.
  virtual std::optional<QSize> AskPictureSize(QWidget* parent, QSize suggested) {
    (void)parent;
    return suggested;
  }
  // The question before unsaved changes would be lost: Save (the default),
  // Discard or Cancel (also the Esc key and the close box).
  enum class SaveChoice { Save, Discard, Cancel };
  virtual SaveChoice AskSaveChanges(QWidget* parent, const UserMessage& question) = 0;

  // The question before Save writes over a file that changed on disk since it
  // was opened or saved: Overwrite, Save As (another name) or Cancel (the
  // default, also the Esc key and the close box).
  enum class ChangedFileChoice { Overwrite, SaveAs, Cancel };
  virtual ChangedFileChoice AskChangedFile(QWidget* parent, const UserMessage& question) = 0;

  // Runs a dialog of the window's own (the Machine dialog); true when accepted.
  virtual bool RunDialog(QDialog& dialog) = 0;
};

// The platform's dialogs and message boxes.
class QtUserPrompts : public UserPrompts {
 public:
  QString AskSavePath(QWidget* parent, const FileDialogRequest& request) override;
  QString AskOpenPath(QWidget* parent, const FileDialogRequest& request) override;
  void ShowWarning(QWidget* parent, const UserMessage& message) override;
  bool AskYesNo(QWidget* parent, const UserMessage& question) override;
  std::optional<QSize> AskPictureSize(QWidget* parent, QSize suggested) override;
  SaveChoice AskSaveChanges(QWidget* parent, const UserMessage& question) override;
  ChangedFileChoice AskChangedFile(QWidget* parent, const UserMessage& question) override;
  bool RunDialog(QDialog& dialog) override;
};

}  // namespace orvane
