#pragma once
// What the window's tests share: dialogs answered by the test instead of a person, a scratch
// folder, and whole-file reads and writes.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QUrl>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "app/UserDialogs.h"

namespace tornaline::test {

struct TShownMessage {
  QString Text;
  QString Caption;
  QWidget *Owner = nullptr;
  QString Details;
};

// Stands in for every dialog while it lives: file dialogs answer from Answers (cancelled when
// none is left) and everything shown is recorded.
class TStubDialogs {
public:
  TStubDialogs() : Saved(UserDialogs()) {
    UserDialogs().ChooseFile = [this](QWidget *, const TFileDialogSetup &Setup) {
      Setups.push_back(Setup);
      if (Answers.empty()) return std::optional<QString>();
      const auto Answer = Answers.front();
      Answers.pop_front();
      return Answer;
    };
    UserDialogs().ShowStopMessage = [this](QWidget *Owner, const QString &Text, const QString &Caption,
                                           const QString &Details) {
      Messages.push_back({Text, Caption, Owner, Details});
    };
    UserDialogs().OpenDocument = [this](const QUrl &Document, const std::function<void()> &NoViewer) {
      Opened.push_back(Document);
      if (!ViewerHere) NoViewer();
    };
  }
  ~TStubDialogs() { UserDialogs() = Saved; }
  TStubDialogs(const TStubDialogs &) = delete;
  TStubDialogs &operator=(const TStubDialogs &) = delete;

  std::deque<std::optional<QString>> Answers;
  std::vector<TFileDialogSetup> Setups;
  std::vector<TShownMessage> Messages;
  std::vector<QUrl> Opened;
  bool ViewerHere = true; // false: every document opened finds no program to take it

private:
  TUserDialogs Saved;
};

inline QByteArray ReadWhole(const QString &Path) {
  QFile File(Path);
  return File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray();
}

inline void WriteWhole(const QString &Path, const QByteArray &Bytes) {
  QFile File(Path);
  if (File.open(QIODevice::WriteOnly)) File.write(Bytes);
}

} // namespace tornaline::test
