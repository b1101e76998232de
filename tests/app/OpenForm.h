#pragma once
// The window as the window's tests open it before each test: its settings file in a scratch
// folder, every dialog stubbed, shown and exposed; after each test it is closed and the scratch
// folder's files are removed. A test class derives from it beside QObject and calls OpenForm
// from its init slot and CloseForm from its cleanup slot.
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "FormTestSupport.h"
#include "app/Profile.h"

namespace tornaline::test {

class TOpenForm {
protected:
  QTemporaryDir Scratch;
  std::unique_ptr<TStubDialogs> Dialogs;
  std::unique_ptr<TProfileForm> Form;

  QString InScratch(const QString &Name) const { return Scratch.filePath(Name); }

  void OpenForm() {
    QVERIFY(Scratch.isValid());
    Dialogs = std::make_unique<TStubDialogs>();
    Form = std::make_unique<TProfileForm>(TProgramPlaces{Scratch.path(), InScratch("Data.ini")});
    Form->show();
    QVERIFY(QTest::qWaitForWindowExposed(Form.get()));
  }

  void CloseForm() {
    Form.reset();
    Dialogs.reset();
    for (const QString &Name : QDir(Scratch.path()).entryList(QDir::Files)) QFile::remove(InScratch(Name));
  }
};

} // namespace tornaline::test
