#pragma once
// Beside the fields: the profile as read, the job's summary and what the input check found,
// following the fields as they change. Typing settles for a moment before the file is looked
// at, and the file is read again only when its path or its modification time changes.
#include <QWidget>
#include <functional>

#include "app/PreviewSource.h"

class QDialog;
class QFrame;
class QFileSystemWatcher;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTimer;

namespace tornaline {

class TProfilePreview;

// The banner's sentence when a reading of Reading found axis words no motion takes, arcs given
// by R or words run together, all of which the CAM reading takes; empty otherwise.
QString CamReadingHint(const TFindings &Findings, TReading Reading);

// The banner's sentence on the lines of the output the controller would refuse (arcs of two
// radii, a feed move before any feed), the same as the command line warns of, its hints in
// Choice's words (the window's fields'); empty when none.
QString RefusedLinesHint(const TFindings &Findings, TReading Reading, const TReadingChoice &Choice);

class TPreviewPanel : public QWidget {
  Q_OBJECT

public:
  // Fields gives the window's fields as they stand when the panel catches up with them.
  TPreviewPanel(std::function<TRunFields()> Fields, QWidget *Parent = nullptr);

  TProfilePreview *Drawing;
  QLabel *SummaryLabel;      // the summary, or why there is none
  QLabel *FindingsLabel;     // how many findings
  QPushButton *FindingsButton;
  QFrame *Banner;             // above the findings: the exact reading did not read the file as written,
                              // or the controller would refuse lines of the output
  QLabel *BannerLabel;        // a sentence each: what it passed over or read otherwise, what is refused
  QPushButton *BannerButton;  // "Read as CAM output": asks for the CAM reading
  QTimer *SettleTimer;       // restarted by every change; the panel catches up when it fires
  TPreviewSource Source;

  // A field changed: catch up once typing has settled.
  void FieldsChanged();
  // Catches up with the fields now.
  void Follow();
  // The list of findings, in a window of its own.
  void ShowFindings();

signals:
  // The banner's button: the file should be read as CAM output.
  void CamReadingAsked();
  // The panel has caught up with the fields: what it read stands in Source.
  void Followed();

private:
  void ShowSource();
  void WatchInput();

  std::function<TRunFields()> Fields;
  QFileSystemWatcher *InputWatcher;
  QDialog *FindingsDialog = nullptr;
  QPlainTextEdit *FindingsList = nullptr;
};

} // namespace tornaline
