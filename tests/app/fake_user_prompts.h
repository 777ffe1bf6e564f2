// Answers the window's dialogs from a script and records what was asked.
#pragma once

#include <QDialog>
#include <deque>
#include <functional>
#include <vector>

#include "app/user_prompts.h"

namespace orvane::testing {

class FakeUserPrompts : public UserPrompts {
 public:
  // Paths the next dialogs return, in order; an empty deque means "cancel".
  std::deque<QString> savePaths;
  std::deque<QString> openPaths;

  std::vector<FileDialogRequest> saveRequests;
  std::vector<FileDialogRequest> openRequests;
  std::vector<UserMessage> warnings;
  // Answers to the next questions, in order; Yes once they run out.
  std::deque<bool> answers;
  std::vector<UserMessage> questions;
  // Sizes the next picture-size questions return; the suggestion once they run out.
  std::deque<QSize> pictureSizes;
  std::vector<QSize> suggestedSizes;
  // Answers to the next save-changes questions, in order; Discard once they run out.
  std::deque<SaveChoice> saveChoices;
  std::vector<UserMessage> saveQuestions;
  // Answers to the next changed-on-disk questions, in order; Cancel once they run out.
  std::deque<ChangedFileChoice> changedFileChoices;
  std::vector<UserMessage> changedFileQuestions;

  QString AskSavePath(QWidget*, const FileDialogRequest& request) override {
    saveRequests.push_back(request);
    return Next(savePaths);
  }
  QString AskOpenPath(QWidget*, const FileDialogRequest& request) override {
    openRequests.push_back(request);
    return Next(openPaths);
  }
  void ShowWarning(QWidget*, const UserMessage& message) override { warnings.push_back(message); }
  std::optional<QSize> AskPictureSize(QWidget*, QSize suggested) override {
    suggestedSizes.push_back(suggested);
    if (pictureSizes.empty()) return suggested;
    const QSize size = pictureSizes.front();
    pictureSizes.pop_front();
    if (size.isEmpty()) return std::nullopt;  // an empty size stands for Cancel
    return size;
  }
  bool AskYesNo(QWidget*, const UserMessage& question) override {
    questions.push_back(question);
    if (answers.empty()) return true;
    const bool answer = answers.front();
    answers.pop_front();
    return answer;
  }
  // Fills a dialog of the window's own before it is accepted; none: cancelled.
  std::function<bool(QDialog&)> fillDialog;
  bool RunDialog(QDialog& dialog) override { return fillDialog ? fillDialog(dialog) : false; }

  SaveChoice AskSaveChanges(QWidget*, const UserMessage& question) override {
    saveQuestions.push_back(question);
    if (saveChoices.empty()) return SaveChoice::Discard;
    const SaveChoice choice = saveChoices.front();
    saveChoices.pop_front();
    return choice;
  }
  ChangedFileChoice AskChangedFile(QWidget*, const UserMessage& question) override {
    changedFileQuestions.push_back(question);
    if (changedFileChoices.empty()) return ChangedFileChoice::Cancel;
    const ChangedFileChoice choice = changedFileChoices.front();
    changedFileChoices.pop_front();
    return choice;
  }

 private:
  static QString Next(std::deque<QString>& paths) {
    if (paths.empty()) return {};
    QString path = paths.front();
    paths.pop_front();
    return path;
  }
};

}  // namespace orvane::testing
