#include "app/user_prompts.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>

namespace orvane {
namespace {

// The context of this file's texts for the translation.
struct UserPromptTexts {
  Q_DECLARE_TR_FUNCTIONS(orvane::UserPrompts)
};

}  // namespace

UserMessage OutOfMemoryMessage(const QString& subject) {
  UserMessage message;
  message.caption = QCoreApplication::applicationName();
  message.text = UserPromptTexts::tr("%1: not enough memory to compute the cam table").arg(subject);
  message.detail = UserPromptTexts::tr("The profile is as it was.");
  return message;
}

namespace {

QString RunFileDialog(QWidget* parent, const FileDialogRequest& request,
                      QFileDialog::AcceptMode mode) {
  QFileDialog dialog(parent);
  dialog.setAcceptMode(mode);
  dialog.setFileMode(mode == QFileDialog::AcceptSave ? QFileDialog::AnyFile
                                                     : QFileDialog::ExistingFile);
  dialog.setNameFilters(request.filter.split(QStringLiteral(";;")));
  dialog.setDefaultSuffix(request.defaultSuffix);
  // A name typed without a suffix takes that of the chosen entry ("*.orvane").
  QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog, &request](const QString& filter) {
    const qsizetype star = filter.indexOf(QStringLiteral("*."));
    const QString suffix = star < 0 ? QString() : filter.mid(star + 2).section(QLatin1Char(')'), 0, 0);
    dialog.setDefaultSuffix(suffix.isEmpty() || suffix.contains(QLatin1Char('*')) ? request.defaultSuffix : suffix);
  });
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

std::optional<QSize> QtUserPrompts::AskPictureSize(QWidget* parent, QSize suggested) {
  QDialog dialog(parent);
  dialog.setWindowTitle(UserPromptTexts::tr("Picture size"));
  auto* form = new QFormLayout(&dialog);
  QSpinBox* sides[2] = {new QSpinBox(&dialog), new QSpinBox(&dialog)};
  const int values[2] = {suggested.width(), suggested.height()};
  for (int i = 0; i < 2; ++i) {
    sides[i]->setRange(16, 16384);
    sides[i]->setSuffix(UserPromptTexts::tr(" px"));
    sides[i]->setValue(values[i]);
  }
  form->addRow(UserPromptTexts::tr("&Width:"), sides[0]);
  form->addRow(UserPromptTexts::tr("&Height:"), sides[1]);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  form->addRow(buttons);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return QSize(sides[0]->value(), sides[1]->value());
}

UserPrompts::SaveChoice QtUserPrompts::AskSaveChanges(QWidget* parent, const UserMessage& question) {
  QMessageBox box(QMessageBox::Warning, question.caption, question.text,
                  QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, parent);
  if (!question.detail.isEmpty()) box.setInformativeText(question.detail);
  box.setDefaultButton(QMessageBox::Save);
  box.setEscapeButton(QMessageBox::Cancel);
  switch (box.exec()) {
    case QMessageBox::Save:
      return SaveChoice::Save;
    case QMessageBox::Discard:
      return SaveChoice::Discard;
    default:
      return SaveChoice::Cancel;
  }
}

UserPrompts::ChangedFileChoice QtUserPrompts::AskChangedFile(QWidget* parent, const UserMessage& question) {
  QMessageBox box(QMessageBox::Warning, question.caption, question.text, QMessageBox::Cancel, parent);
  if (!question.detail.isEmpty()) box.setInformativeText(question.detail);
  QPushButton* overwrite = box.addButton(UserPromptTexts::tr("&Overwrite"), QMessageBox::DestructiveRole);
  QPushButton* saveAs = box.addButton(UserPromptTexts::tr("Save &As..."), QMessageBox::AcceptRole);
  box.setDefaultButton(QMessageBox::Cancel);
  box.setEscapeButton(QMessageBox::Cancel);
  box.exec();
  if (box.clickedButton() == overwrite) return ChangedFileChoice::Overwrite;
  if (box.clickedButton() == saveAs) return ChangedFileChoice::SaveAs;
  return ChangedFileChoice::Cancel;
}

bool QtUserPrompts::RunDialog(QDialog& dialog) { return dialog.exec() == QDialog::Accepted; }

}  // namespace orvane
