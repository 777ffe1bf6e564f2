#include "app/user_prompts.h"

#include <QFileDialog>
#include <QMessageBox>

namespace orvane {
namespace {

QString RunFileDialog(QWidget* parent, const FileDialogRequest& request,
                      QFileDialog::AcceptMode mode) {
  QFileDialog dialog(parent);
  dialog.setAcceptMode(mode);
  dialog.setFileMode(mode == QFileDialog::AcceptSave ? QFileDialog::AnyFile
                                                     : QFileDialog::ExistingFile);
  dialog.setNameFilter(request.filter);
  dialog.setDefaultSuffix(request.defaultSuffix);
  dialog.selectFile(request.initialName);
  if (dialog.exec() != QDialog::Accepted) return {};
  const QStringList files = dialog.selectedFiles();
  return files.isEmpty() ? QString() : files.front();
}

}  // namespace

QString QtUserPrompts::AskSavePath(QWidget* parent, const FileDialogRequest& request) {
  // QFileDialog confirms overwriting unless told not to.
  return RunFileDialog(parent, request, QFileDialog::AcceptSave);
}

QString QtUserPrompts::AskOpenPath(QWidget* parent, const FileDialogRequest& request) {
  return RunFileDialog(parent, request, QFileDialog::AcceptOpen);
}

void QtUserPrompts::ShowWarning(QWidget* parent, const UserMessage& message) {
  QMessageBox box(QMessageBox::Warning, message.caption, message.text, QMessageBox::Ok, parent);
  if (!message.detail.isEmpty()) box.setInformativeText(message.detail);
  box.exec();
}

}  // namespace orvane
