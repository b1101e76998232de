// Where Help finds its document: beside the program (a build, a copy unpacked anywhere), else in
// the share folder of the install the program sits in (bin/ and share/tornaline/ side by side, as
// the package and `cmake --install` lay them out); without either, the help inside the program.
#include <QPushButton>
#include <QtTest>
#include <memory>

#include "FormTestSupport.h"
#include "app/HelpWindow.h"
#include "app/Profile.h"

using namespace tornaline;
using namespace tornaline::test;

class HelpPlacesTest : public QObject {
  Q_OBJECT

private slots:
  void HelpOpensTheFirstDocumentFound_data() {
    QTest::addColumn<bool>("Beside");
    QTest::addColumn<bool>("Shared");
    QTest::addColumn<QString>("Opened"); // relative to the install's top folder; empty: the help inside
    QTest::newRow("beside the program") << true << false << "bin/Tornaline Help.pdf";
    QTest::newRow("in the share folder") << false << true << "share/tornaline/Tornaline Help.pdf";
    QTest::newRow("both: the one beside") << true << true << "bin/Tornaline Help.pdf";
    QTest::newRow("neither: inside") << false << false << "";
  }

  void HelpOpensTheFirstDocumentFound() {
    QFETCH(bool, Beside);
    QFETCH(bool, Shared);
    QFETCH(QString, Opened);
    QTemporaryDir Install;
    QVERIFY(QDir(Install.path()).mkpath("bin") && QDir(Install.path()).mkpath("share/tornaline"));
    if (Beside) WriteWhole(Install.filePath("bin/Tornaline Help.pdf"), "%PDF-1.4\n");
    if (Shared) WriteWhole(Install.filePath("share/tornaline/Tornaline Help.pdf"), "%PDF-1.4\n");
    // A share folder of the same name beside the program is not the install's.
    QVERIFY(QDir(Install.path()).mkpath("bin/share/tornaline"));
    WriteWhole(Install.filePath("bin/share/tornaline/Tornaline Help.pdf"), "%PDF-1.4\n");

    TStubDialogs Dialogs;
    TProfileForm Form(TProgramPlaces{Install.filePath("bin"), Install.filePath("Data.ini")});
    Form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&Form));
    QTest::mouseClick(Form.HelpButton, Qt::LeftButton);
    const std::vector<QUrl> Expected =
        Opened.isEmpty() ? std::vector<QUrl>{} : std::vector<QUrl>{QUrl::fromLocalFile(Install.filePath(Opened))};
    QCOMPARE(Dialogs.Opened, Expected);
    QCOMPARE(Form.HelpWindow() && Form.HelpWindow()->isVisible(), Opened.isEmpty());
  }
};

QTEST_MAIN(HelpPlacesTest)
#include "HelpPlacesTest.moc"
