// What the preview keeps between changes of the fields: the file is read again only when its
// path, its modification time or the reading chosen changes, while the angle fields and the header change the
// summary and the findings about the job at once.
#include <QtTest>
#include <filesystem>
#include <functional>

#include "FormTestSupport.h"
#include "app/PreviewSource.h"
#include "base/RunError.h"

using namespace tornaline;
using namespace tornaline::test;

namespace {

// Two lines that cut: the first plunge has no feed unless the header gives one.
const QByteArray Profile = "G0 X0 Y10\nG1 X20 Y5 F250\nG1 X40 Y5\n";

// Looks at the findings left by the latest call of FollowFields, those of the file and those of
// the job alike.
bool HasFinding(const TPreviewSource &Source, TFindingKind Kind) {
  for (const TFinding &Finding : Source.Input.Findings)
    if (Finding.Kind == Kind) return true;
  return false;
}

// Reads as the preview does, counting the reads in Reads.
void CountReads(TPreviewSource &Source, int &Reads) {
  // The counter is held by reference, so it has to live as long as the source may still read.
  Source.ReadInput = [&Reads](const TRunFields &Fields) {
    ++Reads;
    return PreviewInput(Fields);
  };
}

} // namespace

class PreviewSourceTest : public QObject {
  Q_OBJECT

  QTemporaryDir Scratch;

  // The fields hold a path as bytes in the file system's encoding, which a QString has to be
  // converted to.
  std::string InScratch(const char *Name) const { return QFile::encodeName(Scratch.filePath(Name)).toStdString(); }

private slots:
  // The tool's fields change what was read (the tip path over an outline) and its findings: a
  // change of them reads again, and the fragment as read is drawn beside the tip path.
  void ReadsAgainWhenTheToolChanges() {
    WriteWhole(Scratch.filePath("tool.nc"), Profile);
    TPreviewSource Source;
    int Reads = 0;
    CountReads(Source, Reads);
    TRunFields Fields{InScratch("tool.nc"), "", "360", "5", "20", "", "M2"};
    QVERIFY(FollowFields(Source, Fields));
    QVERIFY(!Source.OutlineShape);
    QVERIFY(!FollowFields(Source, Fields));
    Fields.ToolShape = tsBall;
    Fields.ToolDiameterText = "6";
    QVERIFY(FollowFields(Source, Fields));
    QVERIFY(HasFinding(Source, fkToolCutsIn));
    QVERIFY(!Source.OutlineShape);
    Fields.Outline = true;
    QVERIFY(FollowFields(Source, Fields));
    QVERIFY(Source.OutlineShape);
    QVERIFY(!HasFinding(Source, fkToolCutsIn));
    // The header changes only the job's findings: the tip path stays as read.
    Fields.Header = "F300";
    QVERIFY(!FollowFields(Source, Fields));
    QVERIFY(Source.OutlineShape);
    Fields.ToolDiameterText = "3";
    QVERIFY(FollowFields(Source, Fields));
    QCOMPARE(Reads, 4);
  }

  // The helix of spiral finishing follows its fields on what was read, without reading again:
  // a new pitch a new helix, indexed finishing or no stock none.
  void SpiralFollowsItsFieldsWithoutReadingAgain() {
    WriteWhole(Scratch.filePath("spiral.nc"), Profile);
    TPreviewSource Source;
    int Reads = 0;
    CountReads(Source, Reads);
    TRunFields Fields{InScratch("spiral.nc"), "", "360", "5", "30", "", "M2"};
    Fields.StockDiameterText = "40";
    Fields.PitchText = "2";
    QVERIFY(FollowFields(Source, Fields));
    QVERIFY(!Source.Spiral);
    Fields.Finish = fnSpiral;
    QVERIFY(!FollowFields(Source, Fields));
    QVERIFY(Source.Spiral);
    QCOMPARE(Source.Spiral->Turns, 20.0); // X 0 to 40 at 2 mm a turn
    const auto First = Source.Spiral;
    QVERIFY(!FollowFields(Source, Fields));
    QCOMPARE(Source.Spiral, First);
    Fields.PitchText = "4";
    QVERIFY(!FollowFields(Source, Fields));
    QCOMPARE(Source.Spiral->Turns, 10.0);
    Fields.StockDiameterText.clear();
    QVERIFY(!FollowFields(Source, Fields));
    QVERIFY(!Source.Spiral);
    QCOMPARE(Reads, 1);
  }

  void ReadsAgainOnlyWhenPathTimeOrReadingChanges() {
    WriteWhole(Scratch.filePath("a.nc"), Profile);
    WriteWhole(Scratch.filePath("b.nc"), "G0 X0 Y0\nG1 X5 Y5 F100\n");
    // Moves only the time stamp and leaves the contents alone. Writing the file again at once
    // could give the same time on a coarse clock; two whole seconds cannot be missed.
    const auto Touch = [this](const char *Name) {
      const std::string Path = InScratch(Name);
      std::filesystem::last_write_time(Path, std::filesystem::last_write_time(Path) + std::chrono::seconds(2));
    };
    TPreviewSource Source;
    int Reads = 0;
    CountReads(Source, Reads);
    TRunFields Fields{InScratch("a.nc"), "", "360", "5", "10", "", "M2"};

    // Each step starts from the fields and the source that the steps before it left, so the order
    // of the table matters. Reads is a running total, not the reads of one step.
    struct TStep {
      const char *What;
      std::function<void()> Change;
      int Reads;              // reads so far
      TPreviewStatus Status;
      std::size_t Passes;     // forward and reverse
    };
    // Passes are the total angle divided by the step: 360 / 5 = 72, then 10 / 5 = 2, then 10 / 1 =
    // 10. Only the latest file is kept, so going back to a.nc reads it anew, and so does returning
    // after an empty name. A change of reading while no file is named costs nothing until there is
    // one.
    const TStep Steps[] = {
        {"first look", [] {}, 1, psRead, 72},
        {"nothing changed", [] {}, 1, psRead, 72},
        {"total angle", [&] { Fields.TotalAngleText = "10"; }, 1, psRead, 2},
        {"step", [&] { Fields.StepAngleText = "1"; }, 1, psRead, 10},
        {"clearance, header, footer, output", [&] { Fields.ClearanceText = "25"; Fields.Header = "F300";
                                                    Fields.Footer = "M30"; Fields.OutputPath = "x.nc"; }, 1, psRead, 10},
        {"file written again", [&] { Touch("a.nc"); }, 2, psRead, 10},
        {"another file", [&] { Fields.InputPath = InScratch("b.nc"); }, 3, psRead, 10},
        {"the first again", [&] { Fields.InputPath = InScratch("a.nc"); }, 4, psRead, 10},
        {"a name typed halfway", [&] { Fields.InputPath = InScratch("a."); }, 4, psMissing, 0},
        {"a folder", [&] { Fields.InputPath = QFile::encodeName(Scratch.path()).toStdString(); }, 4, psMissing, 0},
        {"no name", [&] { Fields.InputPath.clear(); }, 4, psNoInput, 0},
        {"back to the first", [&] { Fields.InputPath = InScratch("a.nc"); }, 5, psRead, 10},
        {"the CAM reading", [&] { Fields.Reading = rdCam; }, 6, psRead, 10},
        {"another controller", [&] { Fields.Dialect = dlGrbl; }, 6, psRead, 10},
        {"the exact reading again", [&] { Fields.Reading = rdExact; }, 7, psRead, 10},
        {"no name, then the CAM reading", [&] { Fields.InputPath.clear(); Fields.Reading = rdCam; }, 7, psNoInput, 0},
        {"a file read as CAM output", [&] { Fields.InputPath = InScratch("a.nc"); }, 8, psRead, 10},
        {"still CAM output", [] {}, 8, psRead, 10},
    };
    for (const TStep &Step : Steps) {
      Step.Change();
      FollowFields(Source, Fields);
      // Names the step in the failure message, since the loop itself shows only a line of the
      // test.
      const QByteArray Context = Step.What;
      QVERIFY2(Reads == Step.Reads, Context);
      QVERIFY2(Source.Status == Step.Status, Context);
      // A file that is missing or not named must also clear the figures of the one before, so 0 is
      // expected there.
      QVERIFY2(Source.Input.Summary.ForwardPasses + Source.Input.Summary.ReversePasses == Step.Passes, Context);
      // There are points exactly when the status is psRead; an old drawing must not stay behind.
      QVERIFY2((Source.Shape->Points.size() > 0) == (Step.Status == psRead), Context);
    }
  }

  void FieldsDecideTheJobsFindings_data() {
    QTest::addColumn<QString>("Header");
    QTest::addColumn<QString>("Total");
    QTest::addColumn<bool>("FeedFinding");
    QTest::newRow("no feed in the header") << "" << "360" << true;
    QTest::newRow("a feed in the header") << "F300" << "360" << false;
    // With a total angle of 0 nothing is cut, so a missing feed is no matter.
    QTest::newRow("no pass at all") << "" << "0" << false;
  }

  // Read once with an empty header; each row then changes only the fields.
  void FieldsDecideTheJobsFindings() {
    QFETCH(QString, Header);
    QFETCH(QString, Total);
    QFETCH(bool, FeedFinding);
    WriteWhole(Scratch.filePath("a.nc"), Profile);
    TPreviewSource Source;
    int Reads = 0;
    CountReads(Source, Reads);
    TRunFields Fields{InScratch("a.nc"), "", "360", "5", "10", "", "M2"};
    FollowFields(Source, Fields);
    // The finding has to be there first, or the rows that expect it gone would prove nothing.
    QVERIFY(HasFinding(Source, fkOutputFeed));
    // Findings about single lines depend on the file alone and are kept apart from those that the
    // fields decide.
    const std::size_t LineFindings = Source.LineFindings.size();

    Fields.Header = Header.toStdString();
    Fields.TotalAngleText = Total.toStdString();
    FollowFields(Source, Fields);
    QCOMPARE(Reads, 1);
    QCOMPARE(HasFinding(Source, fkOutputFeed), FeedFinding);
    // The bool counts as 0 or 1. The sum shows that the job's findings are replaced at each change
    // and do not pile up on the line findings.
    QCOMPARE(Source.Input.Findings.size(), LineFindings + FeedFinding);
    // What the same fields give when the file is read with them.
    QCOMPARE(QString::fromStdString(FindingsText(Source.Input.Findings)),
             QString::fromStdString(FindingsText(PreviewInput(Fields).Findings)));
  }

  void ControllerDecidesTheSummaryAndWhatIsLeftOut() {
    // A path mode and an offset, which grbl controllers are not given; the arc's centre is
    // written with fewer digits relative to its start.
    WriteWhole(Scratch.filePath("g64.nc"), "G64\nG0 X0 Y10\nG92 X1\nG1 X20 Y5 F250\nG3 X40 Y5 I30 J5\n");
    TPreviewSource Source;
    int Reads = 0;
    CountReads(Source, Reads);
    TRunFields Fields{InScratch("g64.nc"), "", "360", "5", "10", "F300", "M2"};
    FollowFields(Source, Fields);
    QVERIFY(!HasFinding(Source, fkLeftOutForController));
    const TJobSummary LinuxCnc = Source.Input.Summary;

    Fields.Dialect = dlGrbl;
    FollowFields(Source, Fields);
    QCOMPARE(Reads, 1);
    QVERIFY(HasFinding(Source, fkLeftOutForController));
    QVERIFY(Source.Input.Summary.OutputLines < LinuxCnc.OutputLines);
    // The same figures and findings as a reading with the grbl controller chosen.
    const TInputPreview Fresh = PreviewInput(Fields);
    QCOMPARE(Source.Input.Summary.OutputLines, Fresh.Summary.OutputLines);
    QCOMPARE(Source.Input.Summary.OutputBytes, Fresh.Summary.OutputBytes);
    QCOMPARE(QString::fromStdString(FindingsText(Source.Input.Findings)),
             QString::fromStdString(FindingsText(Fresh.Findings)));

    Fields.Dialect = dlLinuxCnc;
    FollowFields(Source, Fields);
    QCOMPARE(Source.Input.Summary.OutputLines, LinuxCnc.OutputLines);
    QCOMPARE(Source.Input.Summary.OutputBytes, LinuxCnc.OutputBytes);
    QVERIFY(!HasFinding(Source, fkLeftOutForController));
  }

  // Y is 5 on both lines of this file, so the profile never moves in depth.
  void NoMovementFollowsTheReading() {
    WriteWhole(Scratch.filePath("flat.nc"), "G0 X0 Y5\nG1 X10 Y5 F100\n");
    TPreviewSource Source;
    TRunFields Fields{InScratch("flat.nc"), "", "360", "5", "10", "F300", "M2"};
    FollowFields(Source, Fields);
    QVERIFY(HasFinding(Source, fkNoMovement));
    Fields.TotalAngleText = "90";
    FollowFields(Source, Fields);
    // The finding comes from the file and has to survive a change of the angle, once: neither lost
    // nor added a second time.
    QCOMPARE(std::count_if(Source.Input.Findings.begin(), Source.Input.Findings.end(),
                           [](const TFinding &Finding) { return Finding.Kind == fkNoMovement; }),
             1);
  }

  // A file the CAM reading refuses: its refusal stands in place of the summary while the
  // fields change, unless a field is refused first, and is gone with the exact reading.
  void ARefusalOfTheReadingOutlastsChangesOfTheFields() {
    // The "#1" in place of a number is what the CAM reading refuses.
    WriteWhole(Scratch.filePath("param.nc"), "G0 X0 Y10\nG1 X20 Y#1 F250\n");
    const std::string Refusal = "Line 2 uses parameters or expressions, which are not followed:\nwrite the fragment "
                                "with plain numbers\n\nConversion Aborted.";
    TPreviewSource Source;
    int Reads = 0;
    CountReads(Source, Reads);
    TRunFields Fields{InScratch("param.nc"), "", "360", "5", "20", "F300", "M2"};
    Fields.Reading = rdCam;
    FollowFields(Source, Fields);
    // The file itself could be read, so the status is psRead; the refusal is held in the input's
    // result and not in the status.
    QCOMPARE(Source.Status, psRead);
    QCOMPARE(Source.Input.Refusal.value_or(""), Refusal);
    QVERIFY(Source.Shape->Points.empty());
    Fields.TotalAngleText = "90";
    FollowFields(Source, Fields);
    QCOMPARE(Reads, 1);
    QCOMPARE(Source.Input.Refusal.value_or(""), Refusal);
    // A step of 0 is refused as a field, and that takes the place of the reading's refusal.
    Fields.StepAngleText = "0";
    FollowFields(Source, Fields);
    QVERIFY(Source.Input.Refusal.value_or("") != Refusal);
    Fields.StepAngleText = "5";
    FollowFields(Source, Fields);
    // The reading's own words return without another read, so they have to be kept while the
    // field's refusal is shown.
    QCOMPARE(Source.Input.Refusal.value_or(""), Refusal);
    Fields.Reading = rdExact;
    FollowFields(Source, Fields);
    // Only the change of reading leads to the second read, and with it the refusal goes and the
    // drawing appears.
    QCOMPARE(Reads, 2);
    QVERIFY(!Source.Input.Refusal.has_value());
    QVERIFY(!Source.Shape->Points.empty());
  }

  void RefusedFieldKeepsTheDrawing_data() {
    QTest::addColumn<QString>("Total");
    QTest::addColumn<QString>("Step");
    QTest::addColumn<QString>("Clearance");
    QTest::addColumn<QString>("Refusal");
    QTest::newRow("no total") << "" << "5" << "20" << "Please enter a value for\nthe angle to be profiled\n\nConversion Aborted.";
    QTest::newRow("step 0") << "360" << "0" << "20"
                            << "Please enter a value for\nthe angle subtended by a segment around an arc\n\n"
                               "Conversion Aborted.";
    QTest::newRow("a comma in the step") << "360" << "2,5" << "20"
                                         << "The angular step must be a number such as 2.5,\nnot \"2,5\"\n\n"
                                            "Conversion Aborted.";
    QTest::newRow("a negative step") << "360" << "-5" << "20"
                                     << "The angular step must be positive\nwhen the angle to be profiled is "
                                        "positive\n\nConversion Aborted.";
    // The profile plunges to Z 10.
    QTest::newRow("the clearance plane on the profile") << "360" << "5" << "10"
                                                        << "The clearance plane (Z 10.0000) is not above the highest "
                                                           "point\nof the profile (Z 10.0000): the A axis would turn "
                                                           "inside the part\n\nConversion Aborted.";
    QTest::newRow("fine") << "360" << "5" << "20" << "";
  }

  void RefusedFieldKeepsTheDrawing() {
    QFETCH(QString, Total);
    QFETCH(QString, Step);
    QFETCH(QString, Clearance);
    QFETCH(QString, Refusal);
    WriteWhole(Scratch.filePath("a.nc"), Profile);
    TPreviewSource Source;
    TRunFields Fields{InScratch("a.nc"), "", "360", "5", "20", "", "M2"};
    // First with fields that are accepted, so that there is a drawing to keep.
    FollowFields(Source, Fields);
    Fields.TotalAngleText = Total.toStdString();
    Fields.StepAngleText = Step.toStdString();
    Fields.ClearanceText = Clearance.toStdString();
    // The three fields change together and are taken over in a single call.
    FollowFields(Source, Fields);
    QCOMPARE(QString::fromStdString(Source.Input.Refusal.value_or("")), Refusal);
    QCOMPARE(Source.Status, psRead);
    // A refused field says nothing against the file, so its drawing stays.
    QVERIFY(!Source.Shape->Points.empty());
  }

  void FailedReadIsTriedAgain() {
    WriteWhole(Scratch.filePath("a.nc"), Profile);
    TPreviewSource Source;
    int Reads = 0;
    bool Fail = true;
    // Fail is held by reference, so clearing it further down changes what the next read does.
    Source.ReadInput = [&](const TRunFields &Fields) {
      ++Reads;
      if (Fail) throw TRunError("Cannot open file " + Fields.InputPath);
      return PreviewInput(Fields);
    };
    const TRunFields Fields{InScratch("a.nc"), "", "360", "5", "10", "", "M2"};
    FollowFields(Source, Fields);
    // The error must not leave FollowFields. It ends up as a status, with its text in Message.
    QCOMPARE(Source.Status, psUnreadable);
    QCOMPARE(QString::fromStdString(Source.Message), QString::fromStdString("Cannot open file " + Fields.InputPath));
    QVERIFY(Source.Shape->Points.empty());
    // Rights given back change no modification time: the next look tries again.
    Fail = false;
    FollowFields(Source, Fields);
    // Path, time and reading are all unchanged, so the second read happens only if a failed one is
    // not remembered as done.
    QCOMPARE(Reads, 2);
    QCOMPARE(Source.Status, psRead);
    // A message left over from the failure would contradict the new status.
    QVERIFY(Source.Message.empty());
  }
};

QTEST_MAIN(PreviewSourceTest)
#include "PreviewSourceTest.moc"
