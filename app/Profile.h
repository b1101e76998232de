#pragma once
// The window: seven fields, two Browse buttons with their file dialogs, the status line, and
// the Profile, Help and Close buttons; the choices of reading and controller; beside them the
// preview of the profile as read. Each component carries its name as its Qt object name.
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include "app/ProgramPlaces.h"
#include "app/StockGroup.h"
#include "app/ToolGroup.h"
#include "run/ConversionRun.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;
class QTabWidget;

namespace tornaline {

// The status line after a run that failed (the output could not be created, the input read ...).
inline const QString FailedRunStatus = QStringLiteral("Conversion Aborted");

// The window's size when it opens: three quarters of the screen's width and four fifths of its
// height (Available: the part of the screen windows may take), never less than Hint, what the
// layout asks for.
QSize FirstWindowSize(const QSize &Hint, const QSize &Available);

// The message when no program on the desktop opens the folder of the file written.
QString NoFolderViewerText(const QString &Folder);

class TFileDialog;
class THelpWindow;
class TPartView;
class TPartPanel;
class TPreviewPanel;

class TProfileForm : public QWidget {
  Q_OBJECT

public:
  // Builds the window and fills it from the settings file.
  explicit TProfileForm(const TProgramPlaces &Places, QWidget *Parent = nullptr);
  // Stores the fields in the settings file.
  ~TProfileForm() override;

  QLineEdit *Edit1;   // input file
  QLineEdit *Edit2;   // output file
  QLineEdit *Edit3;   // total angle
  QLineEdit *Edit4;   // angular step
  QLineEdit *Edit5;   // Z of the clearance plane
  QLineEdit *Header;  // user header line
  QLineEdit *Footer;  // user footer line
  QPushButton *OriginalGCodeButton;
  QPushButton *NewGCodeButton;
  QPushButton *ProfileButton;
  QPushButton *HelpButton;
  QPushButton *CloseButton;
  QCheckBox *CheckBox1; // read the input as CAM output
  QComboBox *ComboBox1; // the controllers the output is written for: item 0 LinuxCNC, item 1 grbl,
                        // item 2 stock grbl 1.1 with the rotary on the Y port
  QComboBox *ComboBox2; // the rotary axis's letter: item 0 A, item 1 B (not for grbl 1.1, which writes Y)
  QCheckBox *CheckBox2; // the rotary turns the other way: every angle written negated
  QCheckBox *CheckBox3; // the rotary axis back to angle 0 at the end
  QLabel *Label1, *Label2, *Label3, *Label4, *Label5, *Label6, *Label7, *Label8, *Label9, *Label10;
  QLabel *Label11; // "Controller"
  QFrame *Bevel1;
  TFileDialog *OpenDialog1;
  TFileDialog *SaveDialog1;
  TPreviewPanel *Preview; // follows Edit1, the number fields, Header, Footer and the choices
  QToolButton *RecentButton;     // beside the input's Browse: the last fragments, one click away
  QMenu *RecentMenu;
  QPushButton *ShowOutputButton; // after a run that wrote its file: that file in its folder
  TToolGroup Tool;               // "Tool": the cutter, and the fragment read as the part's outline
  TStockGroup Stock;             // "Stock (optional)": Edit6 diameter, Edit7 roughing depth, Edit8 stepover
  TPartView *PartView;    // the part the passes turn, from the preview's reading and the angle fields
  TPartPanel *PartPanel;   // the part view with its choice of the part as drawn or as cut, and the STL export
  QTabWidget *PreviewTabs; // "Profile": Preview, "Part": PartPanel

  void FormCreate();
  void FormDestroy();
  void OriginalGCodeButtonClick();
  void NewGCodeButtonClick();
  void ProfileButtonClick();
  void HelpButtonClick();
  void CloseButtonClick();

  // Takes Path as the input, as Browse does (ReplaceOutput: the output name follows it) or as
  // a typed path does (the output name only proposed into an empty field).
  void PickInput(const QString &Path, bool ReplaceOutput);
  // Opens the folder of the file the last run wrote.
  void ShowOutputButtonClick();
  // The help inside the program, for a desktop where no program takes the PDF.
  void ShowHelpInside();
  QStringList RecentFiles() const { return Recent; }
  THelpWindow *HelpWindow() const;

protected:
  void dragEnterEvent(QDragEnterEvent *Event) override;
  void dropEvent(QDropEvent *Event) override;
  bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
  // The fields, buttons, labels and file dialogs of the window as it always was.
  void CreateComponents();
  // The reading, the controller and the rotary axis.
  void CreateChoices();
  // What the window gained beside the fields: the stock, the preview and part tabs, the last
  // fragments, Show in Folder.
  void CreateAids();
  // Drops, the keys no field takes, the tab order.
  void SetUpInputHandling();
  void LayOutComponents();
  void ConnectHandlers();
  // The step angle the stepover gives, beside the stock fields.
  void ShowStepover();
  // The step angle the scallop height gives for the part the preview read, beside its field.
  void ShowScallop();
  // The seven fields, the choices, the stock's three fields and the tool's as a run takes them.
  TRunFields CurrentFields() const;
  // The input field was typed into or pasted to: a file URL becomes its path.
  void InputEdited();
  // The input changed, however: the status line clears, the output name is proposed.
  void InputChanged();
  // The output name for the input, into an empty field or one holding the last proposal.
  void ProposeOutput();
  // The output name for the input, whatever the field held.
  void SetProposedOutput();
  void RememberInput(const QString &Path);
  void FillRecentMenu();

  TProgramPlaces Places;
  QStringList Recent;       // newest first
  QString ProposedOutput;   // the output name the window last put in
  QString WrittenOutput;    // the file the last run wrote
  QPointer<THelpWindow> Help;
};

} // namespace tornaline
