#pragma once
// The window: seven fields, two Browse buttons with their file dialogs, the status line, and
// the Profile, Help and Close buttons; the choices of reading and controller; beside them the
// preview of the profile as read. Each component carries its name as its Qt object name.
#include <QWidget>

#include "app/ProgramPlaces.h"
#include "run/ConversionRun.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace tornaline {

class TFileDialog;
class TPartView;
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
  QComboBox *ComboBox1; // the controllers the output is written for: item 0 LinuxCNC, item 1 grbl
  QLabel *Label1, *Label2, *Label3, *Label4, *Label5, *Label6, *Label7, *Label8, *Label9, *Label10;
  QLabel *Label11; // "Controller"
  QFrame *Bevel1;
  TFileDialog *OpenDialog1;
  TFileDialog *SaveDialog1;
  TPreviewPanel *Preview; // follows Edit1, the number fields, Header, Footer and the two choices
  TPartView *PartView;    // the part the passes turn, from the preview's reading and the angle fields
  QTabWidget *PreviewTabs; // "Profile": Preview, "Part": PartView

  void FormCreate();
  void FormDestroy();
  void OriginalGCodeButtonClick();
  void NewGCodeButtonClick();
  void ProfileButtonClick();
  void HelpButtonClick();
  void CloseButtonClick();

private:
  void CreateComponents();
  void LayOutComponents();
  void ConnectHandlers();
  // The seven fields and the two choices as a run takes them.
  TRunFields CurrentFields() const;

  TProgramPlaces Places;
};

} // namespace tornaline
