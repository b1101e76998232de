/*
 * Builds the main window and ties its fields to the preview, the part view, the saved settings and
 * the run. The constructor makes the widgets, arranges and connects them, and only then has
 * FormCreate fill in the settings, so restored values travel through the same signals as typed
 * ones. The preview, the part view and the run all get the fields through CurrentFields and so
 * work from the same values. An input path may be typed, chosen in the dialog, taken from the
 * recent menu or dropped; each way ends in Edit1, whose change clears the status line and may
 * propose an output name. FormDestroy writes the settings back.
 */
#include "app/Profile.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QShortcut>
#include <QStyle>
#include <QToolButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "app/ErrorReport.h"
#include "app/FileDialog.h"
#include "app/FormWindowOperations.h"
#include "app/HelpWindow.h"
#include "app/PartPanel.h"
#include "app/PartView.h"
#include "app/PathRules.h"
#include "app/PreviewPanel.h"
#include "app/SettingsFile.h"
#include "app/UserDialogs.h"
#include "app/WrappedLabel.h"
#include "run/ConversionRun.h"

namespace tornaline {

namespace {

// The descriptions keep the patterns a user of G-code files expects to read; the part in the
// last parentheses is what Qt filters with.
const QStringList GCodeFilters = {
    QStringLiteral("G Code Files (*.nc, *.tap, *.ncc) (*.nc *.tap *.ncc)"),
    QStringLiteral("Text Files (*.txt) (*.txt)"),
    QStringLiteral("All Files (*.*) (*)"),
};
// The open dialog starts with every name a fragment is commonly saved under.
const QString FragmentFilter = QStringLiteral("G-code fragments (*.nc, *.ngc, *.gcode, *.tap, *.txt) "
                                              "(*.nc *.ngc *.gcode *.tap *.txt)");

// The local file a drag carries, if it carries exactly one.
QString DraggedFile(const QMimeData *Data) {
  // An empty string stands for every refusal: no data, no links, two files at once, or a link that
  // is not a local file. Both drag handlers test for that alone.
  if (!Data || !Data->hasUrls() || Data->urls().size() != 1 || !Data->urls()[0].isLocalFile()) return QString();
  return Data->urls()[0].toLocalFile();
}

// Returns the pointer with its own type, so a widget can be made, named and assigned in one
// expression.
template <class TComponent> TComponent *Named(TComponent *Component, const char *Name) {
  Component->setObjectName(QLatin1String(Name));
  return Component;
}

// The parent given owns the new widget, here and in the helpers below, so nothing in the form
// deletes them by hand.
QLabel *NewLabel(const char *Name, const QString &Caption, QWidget *Parent) {
  return Named(new QLabel(Caption, Parent), Name);
}

// The label's font can't be changed in place: a copy is altered and set back, which keeps its
// family and size.
QLabel *NewUnderlinedLabel(const char *Name, const QString &Caption, QWidget *Parent) {
  QLabel *Label = NewLabel(Name, Caption, Parent);
  QFont Font = Label->font();
  Font.setUnderline(true);
  Label->setFont(Font);
  return Label;
}

// Right alignment puts the caption's end next to the field that follows it in the grid.
QLabel *NewWrappedLabel(const char *Name, const QString &Caption, QWidget *Parent) {
  QLabel *Label = Named(new TWrappedLabel(Caption, Parent), Name);
  Label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return Label;
}

QLineEdit *NewEdit(const char *Name, const QString &Text, QWidget *Parent) {
  return Named(new QLineEdit(Text, Parent), Name);
}

QPushButton *NewButton(const char *Name, const QString &Caption, QWidget *Parent) {
  return Named(new QPushButton(Caption, Parent), Name);
}

// Paths go to the engine in the file system's encoding, the other texts in UTF-8.
std::string PathText(const QLineEdit *Edit) { return QFile::encodeName(Edit->text()).toStdString(); }
std::string FieldText(const QLineEdit *Edit) { return Edit->text().toStdString(); }

} // namespace

// On an available area of 1920 by 1080 the window opens at least 1440 by 864; a hint 1500 wide
// would win over the 1440. The multiplication comes before the division because 3 / 4 alone is 0
// in whole numbers.
QSize FirstWindowSize(const QSize &Hint, const QSize &Available) {
  // The preview gains what the fields do not need; a screen too small for the fields still gets them all.
  return {qMax(Hint.width(), Available.width() * 3 / 4), qMax(Hint.height(), Available.height() * 4 / 5)};
}

QString NoFolderViewerText(const QString &Folder) {
  return QStringLiteral("No program could open the folder of the file written:\n") + Folder;
}

// The order of these steps matters. The tab order and the layout name widgets from all three
// creating steps, and the handlers are connected before FormCreate so that the settings it puts in
// reach the preview and the labels.
TProfileForm::TProfileForm(const TProgramPlaces &Places, QWidget *Parent) : QWidget(Parent), Places(Places) {
  setObjectName(QStringLiteral("ProfileForm"));
  setWindowTitle(ApplicationTitle);
  CreateComponents();
  CreateChoices();
  CreateAids();
  SetUpInputHandling();
  LayOutComponents();
  ConnectHandlers();
  RunReportingErrors(this, [this] { FormCreate(); });
}

// The fields can still be read here: the child widgets are deleted by the base class's destructor,
// which runs after this body.
TProfileForm::~TProfileForm() {
  RunReportingErrors(this, [this] { FormDestroy(); });
}

// The texts given to the number fields here stand until FormCreate puts in those of the settings.
void TProfileForm::CreateComponents() {
  // The buttons' mnemonics are Alt keys no field takes as text (see eventFilter).
  Edit1 = NewEdit("Edit1", QString(), this);
  OriginalGCodeButton = NewButton("OriginalGCodeButton", QStringLiteral("&Browse"), this);
  // Same caption as the button above but another mnemonic, W instead of B, so that Alt with either
  // letter reaches one button.
  NewGCodeButton = NewButton("NewGCodeButton", QStringLiteral("Bro&wse"), this);
  Edit2 = NewEdit("Edit2", QString(), this);
  Edit3 = NewEdit("Edit3", QStringLiteral("360"), this);
  Edit3->setToolTip(QStringLiteral("Total angle to be profiled (degrees)"));
  Edit4 = NewEdit("Edit4", QStringLiteral("5"), this);
  Edit4->setToolTip(QStringLiteral("Maximum angle subtended by a segment around the arc centre (degrees)"));
  ProfileButton = NewButton("ProfileButton", QStringLiteral("&Profile"), this);
  HelpButton = NewButton("HelpButton", QStringLiteral("&Help"), this);
  CloseButton = NewButton("CloseButton", QStringLiteral("&Close"), this);
  Edit5 = NewEdit("Edit5", QStringLiteral("10"), this);
  Header = NewEdit("Header", QString(), this);
  Footer = NewEdit("Footer", QString(), this);

  Label1 = NewLabel("Label1", QStringLiteral("Original G Code File"), this);
  Label2 = NewLabel("Label2", QStringLiteral("New G Code File"), this);
  Label6 = NewUnderlinedLabel("Label6", QStringLiteral("Profile information"), this);
  // This caption and the next can break into two lines, which lets LayOutComponents give their
  // columns less than the full text's width.
  Label4 = NewWrappedLabel("Label4", QStringLiteral("Total angle (degrees)"), this);
  Label5 = NewWrappedLabel("Label5", QStringLiteral("Angular Step (Degrees)"), this);
  Bevel1 = Named(new QFrame(this), "Bevel1");
  Bevel1->setFrameShape(QFrame::HLine);
  Bevel1->setFrameShadow(QFrame::Sunken);
  Label7 = NewUnderlinedLabel("Label7", QStringLiteral("General Information"), this);
  Label9 = NewLabel("Label9", QStringLiteral("Z value of Clearance Plane (mm)"), this);
  Label8 = NewLabel("Label8", QStringLiteral("G Code Header"), this);
  Label10 = NewLabel("Label10", QStringLiteral("G Code Footer"), this);
  Label3 = NewLabel("Label3", QString(), this);
  // The run repaints the status line without a relayout, so it keeps one line's height and the
  // window's width whatever its text.
  Label3->setFixedHeight(Label3->fontMetrics().height());

  // A buddy ties a caption to its field, which lets accessibility tools name the field by it.
  Label1->setBuddy(Edit1);
  Label2->setBuddy(Edit2);
  Label4->setBuddy(Edit3);
  Label5->setBuddy(Edit4);
  Label9->setBuddy(Edit5);
  Label8->setBuddy(Header);
  Label10->setBuddy(Footer);

  // Both dialogs are made once and kept, so a folder that a handler puts in Setup.InitialDir is
  // there at the next Execute.
  OpenDialog1 = new TFileDialog(QStringLiteral("OpenDialog1"),
                                {fdkOpen, QStringLiteral("G Code Fragment to Profile"),
                                 QStringList{FragmentFilter} + GCodeFilters,
                                 QStringLiteral("nc"), QString()},
                                this);
  SaveDialog1 = new TFileDialog(QStringLiteral("SaveDialog1"),
                                {fdkSave, QStringLiteral("G Code Output Filename"), GCodeFilters,
                                 QStringLiteral("nc"), QString()},
                                this);
}

void TProfileForm::CreateChoices() {
  CheckBox1 = Named(new QCheckBox(QStringLiteral("Read as CAM output (modal moves, R arcs, relative I J, ; comments)"),
                                 this),
                   "CheckBox1");
  CheckBox1->setToolTip(QStringLiteral(
      "For fragments written by a CAM program: a line of axis words goes on with the last G0 to G3, words may run "
      "together (G1X2Y3), I and J are relative to the arc's start until the file says G90.1, R arcs are worked out, "
      "\";\" starts a comment, and % and $ lines are passed over. Leave it off for the exact reading."));
  ComboBox1 = Named(new QComboBox(this), "ComboBox1");
  // The order of the items is a contract: CurrentFields reads index 1 as dlGrbl, 2 as dlGrblY and
  // anything else as dlLinuxCnc, FormCreate goes the other way, and the handler that disables
  // ComboBox2 tests for 2.
  ComboBox1->addItem(QStringLiteral("LinuxCNC / Mach"));
  ComboBox1->addItem(QStringLiteral("grbl family (grblHAL, FluidNC)"));
  ComboBox1->addItem(QStringLiteral("grbl 1.1, rotary on the Y port"));
  ComboBox1->setToolTip(QStringLiteral(
      "LinuxCNC / Mach: absolute arc centres (G90.1), path modes and offsets written back, the scaling carried "
      "by the coordinates, lone P and R left out. grbl family: "
      "arc centres relative to the arc's start (G91.1); lines grbl refuses (G61, G64, G50 to G52, G92, M48, M49, "
      "lone P and R) are left out and listed as findings. grbl 1.1, rotary on the Y port: as the grbl family, "
      "for stock grbl, which has no rotary axis: every angle is written as a Y word in degrees."));
  ComboBox2 = Named(new QComboBox(this), "ComboBox2");
  // Index 1 means rlB and anything else rlA, in CurrentFields and FormCreate alike.
  ComboBox2->addItem(QStringLiteral("A"));
  ComboBox2->addItem(QStringLiteral("B"));
  ComboBox2->setToolTip(QStringLiteral(
      "The rotary axis's letter. grbl 1.1 with the rotary on the Y port always writes Y."));
  CheckBox2 = Named(new QCheckBox(QStringLiteral("Reversed"), this), "CheckBox2");
  CheckBox2->setToolTip(QStringLiteral("For a rotary axis that turns the other way: every angle is written negated."));
  CheckBox3 = Named(new QCheckBox(QStringLiteral("Unwind at the end"), this), "CheckBox3");
  CheckBox3->setToolTip(QStringLiteral(
      "After the last pass, at the clearance plane, the rotary axis turns back to angle 0 before the footer."));
  Label11 = NewLabel("Label11", QStringLiteral("Controller"), this);
  Label11->setBuddy(ComboBox1);
}

// Stock and Tool come before the preview, because CurrentFields, which the preview is given to
// call, reads their widgets.
void TProfileForm::CreateAids() {
  Stock = NewStockGroup(this);
  Tool = NewToolGroup(this);
  Preview = new TPreviewPanel([this] { return CurrentFields(); }, this);
  PartPanel = new TPartPanel(this);
  PartView = PartPanel->View;
  // The part view works from what the preview has read, so one reading serves both tabs. The
  // lambda looks Preview up at each call and holds no copy of the source.
  PartView->Input = [this] { return PartInputOf(Preview->Source, CurrentFields()); };
  // Follow catches up at once, without the wait of SettleTimer.
  PartPanel->CatchUp = [this] { Preview->Follow(); };
  PreviewTabs = Named(new QTabWidget(this), "PreviewTabs");
  PreviewTabs->addTab(Preview, QStringLiteral("Profile"));
  PreviewTabs->addTab(PartPanel, QStringLiteral("Part"));

  RecentButton = Named(new QToolButton(this), "RecentButton");
  RecentButton->setText(QStringLiteral("&Recent"));
  RecentButton->setToolTip(QStringLiteral("The last fragments converted or chosen"));
  // A press opens the menu directly, since the button has no action of its own.
  RecentButton->setPopupMode(QToolButton::InstantPopup);
  RecentButton->setFocusPolicy(Qt::StrongFocus);
  RecentMenu = new QMenu(RecentButton);
  RecentMenu->setObjectName(QStringLiteral("RecentMenu"));
  RecentButton->setMenu(RecentMenu);
  ShowOutputButton = NewButton("ShowOutputButton", QStringLiteral("Show in &Folder"), this);
  ShowOutputButton->setToolTip(QStringLiteral("Opens the folder of the file just written"));
  // Stays hidden until a run that was not refused has set WrittenOutput, which
  // ShowOutputButtonClick needs.
  ShowOutputButton->hide();
}

void TProfileForm::SetUpInputHandling() {
  // A file dropped on either name field is a fragment picked, not text typed.
  Edit1->setAcceptDrops(false);
  Edit2->setAcceptDrops(false);
  // Qt offers a drag that a child does not accept to its parent, so with the two fields' own drops
  // off it arrives at the form's dragEnterEvent and dropEvent.
  setAcceptDrops(true);
  for (QLineEdit *Field : {Edit1, Edit2, Edit3, Edit4, Edit5, Header, Footer}) Field->installEventFilter(this);

  // The choices and the preview's one button come after the fields, so their order stays as it
  // always was; the rotary's choices follow the controller's, and what the window gained later
  // follows them.
  QWidget *const TabOrder[] = {Edit1,        OriginalGCodeButton,   NewGCodeButton, Edit2,
                               Edit3,        Edit4,                 ProfileButton,  HelpButton,
                               CloseButton,  Edit5,                 Header,         Footer,
                               CheckBox1,    ComboBox1,             ComboBox2,      CheckBox2,
                               CheckBox3,    Preview->FindingsButton, Stock.Edit6,  Stock.Edit7,
                               Stock.Edit8,  RecentButton,          Preview->BannerButton, ShowOutputButton,
                               Tool.ShapeCombo, Tool.DiameterEdit, Tool.AngleEdit, Tool.OutlineCheck,
                               Stock.FinishCombo, Stock.Edit9, Tool.ScallopEdit, PartPanel->AsDrawnButton,
                               PartPanel->AsCutButton, PartPanel->ExportStlButton};
  // Each call puts one widget right behind the one before it, so the chain has to be built from
  // front to back. A widget added to the array takes its place without further code.
  for (std::size_t I = 1; I < std::size(TabOrder); ++I) setTabOrder(TabOrder[I - 1], TabOrder[I]);
}

// Files, Numbers and Buttons are stacked in Form, which stands beside the tabs in Window.
// addLayout hands each inner layout to the outer one, and Window belongs to the form, so none of
// them is deleted here.
void TProfileForm::LayOutComponents() {
  auto *Files = new QGridLayout;
  Files->addWidget(Label1, 0, 0, 1, 2);
  Files->addWidget(Edit1, 1, 0);
  Files->addWidget(OriginalGCodeButton, 1, 1);
  Files->addWidget(RecentButton, 1, 2);
  Files->addWidget(Label2, 2, 0, 1, 2);
  Files->addWidget(Edit2, 3, 0);
  Files->addWidget(NewGCodeButton, 3, 1);
  // Column 0 holds the file names and takes all the width gained; the buttons beside them keep
  // theirs.
  Files->setColumnStretch(0, 1);

  // The two angle fields side by side; the clearance field lines up under the step field.
  auto *Numbers = new QGridLayout;
  Numbers->addWidget(Label4, 0, 0);
  Numbers->addWidget(Edit3, 0, 1);
  Numbers->addWidget(Label5, 0, 2);
  Numbers->addWidget(Edit4, 0, 3);
  Numbers->addWidget(Bevel1, 1, 0, 1, 4);
  Numbers->addWidget(Label7, 2, 0, 1, 4);
  Numbers->addWidget(Label9, 3, 0, 1, 3);
  Numbers->addWidget(Edit5, 3, 3);
  Numbers->addWidget(CheckBox1, 4, 0, 1, 4);
  Numbers->addWidget(Label11, 5, 0, 1, 2);
  Numbers->addWidget(ComboBox1, 5, 2, 1, 2);
  // The rotary's choices under the controller they belong to.
  auto *Rotary = new QHBoxLayout;
  Rotary->addWidget(ComboBox2);
  Rotary->addWidget(CheckBox2);
  Rotary->addWidget(CheckBox3);
  Rotary->addStretch(1);
  Numbers->addLayout(Rotary, 6, 2, 1, 2);
  // The two field columns share the spare width equally, while the caption columns stay near the
  // minimum set below.
  Numbers->setColumnStretch(1, 1);
  Numbers->setColumnStretch(3, 1);
  // The two angle captions break into two lines at most.
  Numbers->setColumnMinimumWidth(0, Label4->fontMetrics().horizontalAdvance(QStringLiteral("Total angle")));
  // Wide enough for "Angular Step", so "(Degrees)" can go to the second line.
  Numbers->setColumnMinimumWidth(2, Label5->fontMetrics().horizontalAdvance(QStringLiteral("Angular Step")));

  auto *Buttons = new QHBoxLayout;
  Buttons->addWidget(ProfileButton);
  Buttons->addWidget(CloseButton);
  Buttons->addWidget(ShowOutputButton);
  Buttons->addStretch(1);
  Buttons->addWidget(HelpButton);

  auto *Form = new QVBoxLayout;
  Form->addLayout(Files);
  Form->addWidget(Label3);
  Form->addSpacing(style()->pixelMetric(QStyle::PM_LayoutVerticalSpacing));
  Form->addWidget(Label6);
  Form->addLayout(Numbers);
  Form->addWidget(Stock.Box);
  Form->addWidget(Tool.Box);
  Form->addSpacing(style()->pixelMetric(QStyle::PM_LayoutVerticalSpacing));
  Form->addWidget(Label8);
  Form->addWidget(Header);
  Form->addWidget(Label10);
  Form->addWidget(Footer);
  // Spare height collects here, which keeps the buttons at the bottom edge and the fields together
  // at the top.
  Form->addStretch(1);
  Form->addSpacing(style()->pixelMetric(QStyle::PM_LayoutVerticalSpacing));
  Form->addLayout(Buttons);

  // The fields keep their own column; the preview takes what the window gains.
  auto *Window = new QHBoxLayout(this);
  Window->addLayout(Form, 0);
  Window->addSpacing(style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing));
  Window->addWidget(PreviewTabs, 1);

  // Sizing comes last because sizeHint is worked out from the layout, which has to be complete by
  // now.
  const QScreen *Screen = screen();
  // Without a screen there is no area to centre in, so the window just takes the size its contents
  // ask for.
  if (!Screen) return resize(sizeHint());
  const QRect Available = Screen->availableGeometry();
  setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, FirstWindowSize(sizeHint(), Available.size()),
                                  Available));
}

void TProfileForm::ConnectHandlers() {
  // Wraps a click so that an exception from the handler ends up in RunReportingErrors and not in
  // Qt's event loop. Handler is captured by value because it is a parameter of this helper, gone
  // long before the first click.
  const auto Connect = [this](QPushButton *Button, void (TProfileForm::*Handler)()) {
    connect(Button, &QPushButton::clicked, this, [this, Handler] { RunReportingErrors(this, [&] { (this->*Handler)(); }); });
  };
  Connect(OriginalGCodeButton, &TProfileForm::OriginalGCodeButtonClick);
  Connect(NewGCodeButton, &TProfileForm::NewGCodeButtonClick);
  Connect(ProfileButton, &TProfileForm::ProfileButtonClick);
  Connect(HelpButton, &TProfileForm::HelpButtonClick);
  Connect(CloseButton, &TProfileForm::CloseButtonClick);
  Connect(ShowOutputButton, &TProfileForm::ShowOutputButtonClick);
  auto *HelpKey = new QShortcut(QKeySequence::HelpContents, this);
  connect(HelpKey, &QShortcut::activated, this, [this] { RunReportingErrors(this, [this] { HelpButtonClick(); }); });
  // textEdited comes from the user's own edits alone, textChanged from setText too. InputEdited
  // can therefore rewrite the field without calling itself, while InputChanged also sees paths
  // that were picked or dropped.
  connect(Edit1, &QLineEdit::textEdited, this, &TProfileForm::InputEdited);
  connect(Edit1, &QLineEdit::textChanged, this, &TProfileForm::InputChanged);
  // Ticking the box already restarts the settle timer through toggled. Follow is called as well so
  // that the answer to the button shows without that wait, and even if the box was ticked before.
  connect(Preview, &TPreviewPanel::CamReadingAsked, this, [this] {
    CheckBox1->setChecked(true);
    Preview->Follow();
  });
  // Edit2 is not in the list: a new output name alone does not make the preview catch up.
  for (QLineEdit *Field : {Edit1, Edit3, Edit4, Edit5, Header, Footer})
    connect(Field, &QLineEdit::textChanged, Preview, &TPreviewPanel::FieldsChanged);
  connect(CheckBox1, &QCheckBox::toggled, Preview, &TPreviewPanel::FieldsChanged);
  connect(ComboBox1, &QComboBox::currentIndexChanged, Preview, &TPreviewPanel::FieldsChanged);
  // Stock grbl turns the rotary with Y: the letter is not a choice there.
  connect(ComboBox1, &QComboBox::currentIndexChanged, this, [this](int Index) { ComboBox2->setEnabled(Index != 2); });
  connect(ComboBox2, &QComboBox::currentIndexChanged, Preview, &TPreviewPanel::FieldsChanged);
  connect(CheckBox2, &QCheckBox::toggled, Preview, &TPreviewPanel::FieldsChanged);
  connect(CheckBox3, &QCheckBox::toggled, Preview, &TPreviewPanel::FieldsChanged);
  for (QLineEdit *Field : {Stock.Edit6, Stock.Edit7, Stock.Edit8}) {
    connect(Field, &QLineEdit::textChanged, Preview, &TPreviewPanel::FieldsChanged);
    connect(Field, &QLineEdit::textChanged, this, &TProfileForm::ShowStepover);
  }
  connect(Stock.FinishCombo, &QComboBox::currentIndexChanged, Preview, &TPreviewPanel::FieldsChanged);
  connect(Stock.Edit9, &QLineEdit::textChanged, Preview, &TPreviewPanel::FieldsChanged);
  connect(Tool.ShapeCombo, &QComboBox::currentIndexChanged, Preview, &TPreviewPanel::FieldsChanged);
  for (QLineEdit *Field : {Tool.DiameterEdit, Tool.AngleEdit, Tool.ScallopEdit})
    connect(Field, &QLineEdit::textChanged, Preview, &TPreviewPanel::FieldsChanged);
  // The step a scallop height gives is known once the preview has read the part.
  connect(Tool.ScallopEdit, &QLineEdit::textChanged, this, &TProfileForm::ShowScallop);
  connect(Preview, &TPreviewPanel::Followed, this, &TProfileForm::ShowScallop);
  connect(Tool.OutlineCheck, &QCheckBox::toggled, Preview, &TPreviewPanel::FieldsChanged);
  // The part view draws the stock the run would take, or none while its field gives none.
  connect(Stock.Edit6, &QLineEdit::textChanged, this, [this] {
    // The radius is taken through JobOfFields and not from the text, so the field is read by the
    // same rules as for the preview's spiral.
    const TStock Given = JobOfFields(CurrentFields()).Settings.Stock;
    PartView->SetStockRadius(Given.Given() ? std::optional<double>(Given.Radius()) : std::nullopt);
  });
  // The part view reads the preview when it draws: it draws again once the preview has caught up.
  connect(Preview->SettleTimer, &QTimer::timeout, PartView, qOverload<>(&QWidget::update));
}

// Works from the texts as they stand, so the label follows each keystroke without waiting for the
// preview to settle.
void TProfileForm::ShowStepover() {
  Stock.StepoverLabel->setText(StepoverLabelText(Stock.Edit6->text(), Stock.Edit8->text()));
}

// Runs twice for one change of the scallop text: at once, with the note the preview still holds,
// and again on Followed, when the preview has caught up. Where there is no note an empty string is
// passed on.
void TProfileForm::ShowScallop() {
  const auto &Note = Preview->Source.Input.ScallopNote;
  Tool.ScallopNote->setText(
      ScallopNoteText(Tool.ScallopEdit->text(), Note ? QString::fromStdString(*Note) : QString()));
}

// Turns the widgets' state into what the engine takes. Numbers go over as the text typed, so a
// field that does not hold a number is dealt with by the code that reads the fields and not here.
TRunFields TProfileForm::CurrentFields() const {
  const int Controller = ComboBox1->currentIndex();
  // The braces fill TRunFields by position, so this list has to keep the order of its members.
  // Most of them are strings, and two exchanged by mistake would still compile. The members after
  // these are set by name.
  TRunFields Fields{PathText(Edit1),
                    PathText(Edit2),
                    FieldText(Edit3),
                    FieldText(Edit4),
                    FieldText(Edit5),
                    FieldText(Header),
                    FieldText(Footer),
                    CheckBox1->isChecked() ? rdCam : rdExact,
                    Controller == 1 ? dlGrbl : Controller == 2 ? dlGrblY : dlLinuxCnc,
                    {ComboBox2->currentIndex() == 1 ? rlB : rlA, CheckBox2->isChecked(), CheckBox3->isChecked()}};
  Fields.StockDiameterText = FieldText(Stock.Edit6);
  Fields.RoughingDepthText = FieldText(Stock.Edit7);
  Fields.StepoverText = FieldText(Stock.Edit8);
  // The index is used directly as the enum's value, so the items of ShapeCombo must stand in the
  // order of TToolShape.
  Fields.ToolShape = static_cast<TToolShape>(Tool.ShapeCombo->currentIndex());
  Fields.ToolDiameterText = FieldText(Tool.DiameterEdit);
  Fields.ToolAngleText = FieldText(Tool.AngleEdit);
  Fields.Outline = Tool.OutlineCheck->isChecked();
  Fields.ScallopText = FieldText(Tool.ScallopEdit);
  // Index 1 is the spiral; FormCreate and FormDestroy count on the same order.
  Fields.Finish = Stock.FinishCombo->currentIndex() == 1 ? fnSpiral : fnIndexed;
  Fields.PitchText = FieldText(Stock.Edit9);
  // These words end up in hints that tell the user what to tick, so they must match the captions:
  // a new caption for CheckBox2 needs the same change here.
  Fields.ReversedChoice = "tick Reversed";
  Fields.OutlineChoice = "tick \"The fragment draws the part's outline\"";
  // The banner says what the CAM reading would take; the hints on refused arcs name the tick box.
  Fields.ReadingChoice = {"", "tick \"Read as CAM output\"", "untick \"Read as CAM output\""};
  return Fields;
}

// Puts the saved values into the widgets. No input or output name is restored, so the window opens
// with both empty and the preview has nothing to read until a file is given.
void TProfileForm::FormCreate() {
  const TSettings Settings = ReadSettings(Places.SettingsPath, Places.ProgramFolder);
  Edit3->setText(Settings.TotalAngle);
  Edit4->setText(Settings.StepAngle);
  Edit5->setText(Settings.ZAxisClearance);
  Header->setText(Settings.Header);
  Footer->setText(Settings.Footer);
  OpenDialog1->Setup.InitialDir = InitialFolder(Settings.InitialDir);
  CheckBox1->setChecked(Settings.Reading == rdCam);
  // The reverse of the choice in CurrentFields; a dialect other than the two named falls back to
  // the first item.
  ComboBox1->setCurrentIndex(Settings.Dialect == dlGrbl ? 1 : Settings.Dialect == dlGrblY ? 2 : 0);
  ComboBox2->setCurrentIndex(Settings.Rotary.Letter == rlB ? 1 : 0);
  CheckBox2->setChecked(Settings.Rotary.Reversed);
  CheckBox3->setChecked(Settings.Rotary.Unwind);
  // Set directly and not through RememberInput, which would add a path to the list.
  Recent = Settings.RecentFiles;
  FillRecentMenu();
  Stock.Edit6->setText(Settings.StockDiameter);
  Stock.Edit7->setText(Settings.RoughingDepth);
  Stock.Edit8->setText(Settings.Stepover);
  // The settings hold the shape as a word, which FormDestroy gets from ToolShapeWord, so the file
  // does not depend on the order of the items.
  Tool.ShapeCombo->setCurrentIndex(ToolShapeOfWord(Settings.ToolShape.toLatin1().constData()));
  Tool.DiameterEdit->setText(Settings.ToolDiameter);
  Tool.AngleEdit->setText(Settings.ToolAngle);
  Tool.OutlineCheck->setChecked(Settings.Outline);
  Tool.ScallopEdit->setText(Settings.Scallop);
  // The comparison's result serves as the index: "spiral" in any mix of capitals gives 1, while
  // "indexed", an empty text or an unknown word gives 0.
  Stock.FinishCombo->setCurrentIndex(Settings.Finish.compare(QStringLiteral("spiral"), Qt::CaseInsensitive) == 0);
  Stock.Edit9->setText(Settings.Pitch);
}

// The texts are saved just as they stand in the fields, even where they are not valid numbers.
// Edit1 and Edit2 are not saved; the input's path lives on through Recent if it was remembered.
void TProfileForm::FormDestroy() {
  const TRunFields Fields = CurrentFields();
  // Filled by position up to the recent files, so the order must be that of TSettings; the rest is
  // set by name.
  TSettings Settings = {Edit3->text(), Edit4->text(), Edit5->text(), Header->text(), Footer->text(),
                        OpenDialog1->Setup.InitialDir, Fields.Reading, Fields.Dialect, Fields.Rotary,
                        Stock.Edit6->text(), Stock.Edit7->text(), Stock.Edit8->text(), Recent};
  Settings.ToolShape = QLatin1String(ToolShapeWord(Tool.ShapeCombo->currentIndex()));
  Settings.ToolDiameter = Tool.DiameterEdit->text();
  Settings.ToolAngle = Tool.AngleEdit->text();
  Settings.Outline = Tool.OutlineCheck->isChecked();
  Settings.Scallop = Tool.ScallopEdit->text();
  // FormCreate compares with "spiral", so this word can't change on one side alone.
  Settings.Finish = Stock.FinishCombo->currentIndex() == 1 ? QStringLiteral("spiral") : QStringLiteral("indexed");
  Settings.Pitch = Stock.Edit9->text();
  WriteSettings(Places.SettingsPath, Settings);
}

// A fragment chosen here replaces the output name even if the user typed one. The change of Edit1
// may have proposed a name already, but ProposeOutput respects a typed one, and choosing the same
// path again raises no change at all; hence the direct call to SetProposedOutput. A cancelled
// dialog changes nothing.
void TProfileForm::OriginalGCodeButtonClick() {
  const auto Chosen = OpenDialog1->Execute(this);
  if (!Chosen) return;
  const QString Folder = InitialFolder(FolderPart(*Chosen));
  Edit1->setText(*Chosen);
  OpenDialog1->Setup.InitialDir = Folder;
  SetProposedOutput();
  SaveDialog1->Setup.InitialDir = Folder;
  RememberInput(*Chosen);
}

// The recent menu passes true and acts like the dialog, taking the output name along. A drop
// passes false, so an output name the user gave survives it.
void TProfileForm::PickInput(const QString &Path, bool ReplaceOutput) {
  const QString Folder = InitialFolder(FolderPart(Path));
  Edit1->setText(Path);
  OpenDialog1->Setup.InitialDir = Folder;
  // Setting the input has proposed its output name already where the field allowed it.
  if (ReplaceOutput) {
    SetProposedOutput();
    SaveDialog1->Setup.InitialDir = Folder;
  }
  RememberInput(Path);
}

void TProfileForm::InputEdited() {
  // A path pasted from a file manager may come as a file URL.
  const QString Text = Edit1->text();
  if (Text.startsWith(QStringLiteral("file:///"))) Edit1->setText(QUrl(Text.trimmed()).toLocalFile());
}

void TProfileForm::InputChanged() {
  // The last run's outcome was about the file before.
  Label3->clear();
  ProposeOutput();
}

void TProfileForm::ProposeOutput() {
  // Only an empty field, or one still holding the window's own proposal, is filled: a name the
  // user gave stays.
  if (!Edit2->text().isEmpty() && Edit2->text() != ProposedOutput) return;
  // ProposedOutput moves on with each change, so while the user types an input path the output
  // name keeps following it. It stops once Edit2 is changed by hand, and starts again when that
  // field is emptied.
  SetProposedOutput();
}

// ProposedOutput has to be noted together with the field, since ProposeOutput recognises the
// window's own name by comparing the two. An empty input empties the output as well.
void TProfileForm::SetProposedOutput() {
  ProposedOutput = Edit1->text().isEmpty() ? QString() : DefaultOutputPath(Edit1->text());
  Edit2->setText(ProposedOutput);
}

// The menu is rebuilt at once from the new list; the list itself reaches the settings in
// FormDestroy.
void TProfileForm::RememberInput(const QString &Path) {
  Recent = WithRecentFile(Recent, Path);
  FillRecentMenu();
}

void TProfileForm::FillRecentMenu() {
  // Clearing also deletes the old entries, which the menu owns, and their connections with them.
  RecentMenu->clear();
  for (const QString &Path : Recent) {
    QAction *Entry = RecentMenu->addAction(Path);
    // A file that is gone stays in the list but can't be chosen. This is looked up when the menu
    // is filled, so a file that returns is enabled at the next filling.
    Entry->setEnabled(QFileInfo(Path).isFile());
    // Path is copied into the lambda: the loop variable refers into Recent, which is replaced as
    // soon as an entry is picked and remembered.
    connect(Entry, &QAction::triggered, this, [this, Path] { PickInput(Path, true); });
  }
  RecentButton->setEnabled(!Recent.isEmpty());
}

void TProfileForm::dragEnterEvent(QDragEnterEvent *Event) {
  // A drag that is not accepted here is never followed by a dropEvent, and the pointer shows that
  // it can't be dropped.
  if (!DraggedFile(Event->mimeData()).isEmpty()) Event->acceptProposedAction();
}

void TProfileForm::dropEvent(QDropEvent *Event) {
  const QString Path = DraggedFile(Event->mimeData());
  // PickInput sets Edit1 from code, which a disabled field does not prevent. A drop is therefore
  // ignored while ProfileButton is disabled, so the input can't change in that time.
  if (Path.isEmpty() || !ProfileButton->isEnabled()) return;
  Event->acceptProposedAction();
  PickInput(Path, false);
}

bool TProfileForm::eventFilter(QObject *Watched, QEvent *Event) {
  // Alt with a letter is a mnemonic or nothing: never a letter typed into a field. (AltGr, for
  // the characters of many keyboards, comes as Ctrl+Alt or as its own modifier.)
  if (Event->type() == QEvent::KeyPress) {
    const auto *Key = static_cast<QKeyEvent *>(Event);
    // Returning true swallows the key. Alt+X with no such mnemonic carries a text and stops here,
    // while Alt+Left has no text and goes on to the field, as does anything with Ctrl held. A
    // mnemonic that matches a button is taken by Qt's shortcut handling before the key press is
    // delivered.
    if ((Key->modifiers() & Qt::AltModifier) && !(Key->modifiers() & Qt::ControlModifier) && !Key->text().isEmpty())
      return true;
  }
  return QWidget::eventFilter(Watched, Event);
}

// ProposedOutput is left alone, so a name chosen here that differs from it counts as the user's
// own and later changes of the input do not overwrite it.
void TProfileForm::NewGCodeButtonClick() {
  const auto Chosen = SaveDialog1->Execute(this);
  if (!Chosen) return;
  Edit2->setText(*Chosen);
  SaveDialog1->Setup.InitialDir = InitialFolder(FolderPart(*Chosen));
}

void TProfileForm::ProfileButtonClick() {
  // Locking the inputs takes the focus from them (to the preview's tabs, or to nothing); it goes
  // back where it was when the run ends.
  const QPointer<QWidget> Focused = focusWidget();
  // Declared before Window, so it runs after Window is destroyed, on a normal end and on an
  // exception alike. Focused is a QPointer and turns null if the widget is deleted during the run;
  // a widget still disabled by then is left alone.
  const auto RestoreFocus = qScopeGuard([&] {
    if (Focused && Focused->isEnabled() && focusWidget() != Focused) Focused->setFocus();
  });
  // Taken once, before the run starts, so the whole run works from one state of the fields.
  const TRunFields Fields = CurrentFields();
  // Hidden first, so that a run that is refused or fails does not leave the button standing for an
  // earlier output.
  ShowOutputButton->hide();
  // Done before the run, so an input whose run fails or is refused is still in the list. A
  // mistyped path, which names no file, does not get in.
  if (FileExists(Fields.InputPath)) RememberInput(Edit1->text());
  TFormWindowOperations Window(*this);
  TRunResult Result;
  try {
    Result = ProfileRun(Fields, Window);
  } catch (...) {
    // The run stops where the failure came and leaves nothing written: the status line says so
    // while the error is shown, instead of the stage that was under way.
    Label3->setText(FailedRunStatus);
    // Passed on to the RunReportingErrors that ConnectHandlers puts around the handler; the lines
    // below are skipped and the folder button stays hidden.
    throw;
  }
  // The name is kept apart from Edit2, whose text the user may change before asking for the
  // folder.
  if (Result.Outcome != roRefused) {
    WrittenOutput = Edit2->text();
    ShowOutputButton->show();
  }
}

void TProfileForm::ShowOutputButtonClick() {
  // For an output "/home/user/part.nc" this gives "/home/user"; a relative name is resolved
  // against the current directory.
  const QString Folder = QFileInfo(WrittenOutput).absolutePath();
  // The callback may come after the form is gone. It therefore holds a QPointer, which is null by
  // then, and its own copy of Folder, since WrittenOutput would go with the form.
  UserDialogs().OpenDocument(QUrl::fromLocalFile(Folder), [Form = QPointer<TProfileForm>(this), Folder] {
    if (Form)
      UserDialogs().ShowStopMessage(Form, NoFolderViewerText(QDir::toNativeSeparators(Folder)), ApplicationTitle,
                                    QString());
  });
}

void TProfileForm::HelpButtonClick() {
  // Without the document, or without a program that shows it, the help opens inside.
  const QString Path = HelpDocumentPath(Places.ProgramFolder);
  if (!QFileInfo(Path).isFile()) return ShowHelpInside();
  // Guarded by a QPointer like the folder's callback, as the form may have been closed and deleted
  // in the meantime.
  UserDialogs().OpenDocument(QUrl::fromLocalFile(Path), [Form = QPointer<TProfileForm>(this)] {
    if (Form) Form->ShowHelpInside();
  });
}

// Null until ShowHelpInside has run for the first time.
THelpWindow *TProfileForm::HelpWindow() const { return Help; }

void TProfileForm::ShowHelpInside() {
  // Made on first use and then kept, so asking again brings the same window forward, even from
  // behind others, and does not open a second one.
  if (!Help) Help = new THelpWindow(this);
  Help->show();
  Help->raise();
  Help->activateWindow();
}

void TProfileForm::CloseButtonClick() { close(); }

} // namespace tornaline
