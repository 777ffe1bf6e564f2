#include "app/user_prompts.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QMessageBox>

namespace orvane {

UserMessage OutOfMemoryMessage(const QString& subject) {
  UserMessage message;
  message.caption = QCoreApplication::applicationName();
  message.text = QStringLiteral("%1: not enough memory to compute the cam table").arg(subject);
  message.detail = QStringLiteral("The profile is as it was.");
  return message;
}

namespace {

QString RunFileDialog(QWidget* parent, const FileDialogRequest& request,
                      QFileDialog::AcceptMode mode) {
  QFileDialog dialog(parent);
  dialog.setAcceptMode(mode);
  dialog.setFileMode(mode == QFileDialog::AcceptSave ? QFileDialog::AnyFile
                                                     : QFileDialog::ExistingFile);
  dialog.setNameFilter(request.filter);
  dialog.setDefaultSuffix(request.defaultSuffix);
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  dialog.selectFile(request.initialName);
  if (dialog.exec() != QDialog::Accepted) return {};
  const QStringList files = dialog.selectedFiles();
  return files.isEmpty() ? QString() : files.front();
}

}  // namespace

QString QtUserPrompts::AskSavePath(QWidget* parent, const FileDialogRequest& request) {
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

bool QtUserPrompts::AskYesNo(QWidget* parent, const UserMessage& question) {
  QMessageBox box(QMessageBox::Question, question.caption, question.text, QMessageBox::Yes | QMessageBox::No,
                  parent);
  if (!question.detail.isEmpty()) box.setInformativeText(question.detail);
  box.setDefaultButton(QMessageBox::No);
  return box.exec() == QMessageBox::Yes;
}

}  // namespace orvane
