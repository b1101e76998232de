/*
 * Builds the group of cutter fields, words the scallop note and translates between a shape's
 * number and its word. The number is the row in the shape combo and also the index into
 * ShapeWords, so the two lists must keep the same order. The widgets are children of the group
 * box, and no signals are connected here: the caller sets the note from ScallopNoteText.
 */
#include "app/ToolGroup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include <strings.h>

#include "app/WrappedLabel.h"

namespace tornaline {

namespace {

// Indexed by the combo's row: 0 is none and 3 the V-bit. A new shape needs a word here, an item at
// the same place in the combo, and a higher bound than 4 in both functions below.
const char *const ShapeWords[] = {"none", "flat", "ball", "v"};

QLineEdit *NewToolEdit(const char *Name, const QString &Tip, QWidget *Parent) {
  auto *Edit = new QLineEdit(Parent);
  Edit->setObjectName(QLatin1String(Name));
  Edit->setToolTip(Tip);
  return Edit;
}

// Buddy is a plain QWidget because the shape's label belongs to a combo and the others to line
// edits.
QLabel *NewToolLabel(const char *Name, const QString &Caption, QWidget *Buddy, QWidget *Parent) {
  auto *Label = new QLabel(Caption, Parent);
  Label->setObjectName(QLatin1String(Name));
  Label->setBuddy(Buddy);
  return Label;
}

} // namespace

TToolGroup NewToolGroup(QWidget *Parent) {
  TToolGroup Group;
  Group.Box = new QGroupBox(QStringLiteral("Tool"), Parent);
  Group.Box->setObjectName(QStringLiteral("ToolGroup"));
  Group.ShapeCombo = new QComboBox(Group.Box);
  Group.ShapeCombo->setObjectName(QStringLiteral("ToolShapeCombo"));
  Group.ShapeCombo->addItem(QStringLiteral("None (the fragment is the tip's path)"));
  Group.ShapeCombo->addItem(QStringLiteral("Flat end mill"));
  Group.ShapeCombo->addItem(QStringLiteral("Ball end mill"));
  Group.ShapeCombo->addItem(QStringLiteral("V-bit"));
  Group.ShapeCombo->setToolTip(QStringLiteral(
      "The cutter. With one, the findings say how far it would cut into the fragment read as the part's outline."));
  Group.DiameterEdit = NewToolEdit("ToolDiameterEdit", QStringLiteral("Diameter of the cutter (mm)."), Group.Box);
  // No validator is set, so the range in the tip is not enforced while typing.
  Group.AngleEdit = NewToolEdit(
      "ToolAngleEdit", QStringLiteral("Included angle of the V-bit (degrees), above 0 and below 180; empty for 90."),
      Group.Box);
  Group.OutlineCheck = new QCheckBox(QStringLiteral("The fragment draws the part's outline"), Group.Box);
  Group.OutlineCheck->setObjectName(QStringLiteral("OutlineCheck"));
  Group.OutlineCheck->setToolTip(QStringLiteral(
      "The fragment's feed moves are the part's outline (Y the radius): the tool's tip follows the path that "
      "keeps the whole tool on or above it. Needs a tool."));
  Group.ScallopEdit = NewToolEdit(
      "ScallopEdit",
      QStringLiteral("The highest ridge left between passes (mm), in place of the angular step (and of the "
                     "stepover): the largest step whose scallop stays at or under it for the tool on the part's "
                     "largest radius. Needs a tool."),
      Group.Box);
  Group.ScallopLabel = NewToolLabel("ScallopLabel", QStringLiteral("Scallop height (mm)"), Group.ScallopEdit, Group.Box);
  Group.ScallopNote = new TWrappedLabel(QString(), Group.Box);
  Group.ScallopNote->setObjectName(QStringLiteral("ScallopNoteLabel"));
  Group.ShapeLabel = NewToolLabel("ToolShapeLabel", QStringLiteral("Shape"), Group.ShapeCombo, Group.Box);
  Group.DiameterLabel = NewToolLabel("ToolDiameterLabel", QStringLiteral("Diameter (mm)"), Group.DiameterEdit, Group.Box);
  Group.AngleLabel = NewToolLabel("ToolAngleLabel", QStringLiteral("V-bit angle (degrees)"), Group.AngleEdit, Group.Box);

  auto *Layout = new QGridLayout(Group.Box);
  Layout->addWidget(Group.ShapeLabel, 0, 0);
  Layout->addWidget(Group.ShapeCombo, 0, 1);
  Layout->addWidget(Group.DiameterLabel, 1, 0);
  Layout->addWidget(Group.DiameterEdit, 1, 1);
  Layout->addWidget(Group.AngleLabel, 2, 0);
  Layout->addWidget(Group.AngleEdit, 2, 1);
  Layout->addWidget(Group.OutlineCheck, 3, 0, 1, 2);
  Layout->addWidget(Group.ScallopLabel, 4, 0);
  Layout->addWidget(Group.ScallopEdit, 4, 1);
  Layout->addWidget(Group.ScallopNote, 5, 0, 1, 2);
  Layout->setColumnStretch(1, 1);
  return Group;
}

// The order of the tests matters: without a scallop height the result is empty even if PreviewNote
// holds text. With a height, an empty PreviewNote means no step could be given, and the
// requirements are named instead.
QString ScallopNoteText(const QString &Scallop, const QString &PreviewNote) {
  if (Scallop.isEmpty()) return {};
  if (!PreviewNote.isEmpty()) return QStringLiteral("The angular step is not used: ") + PreviewNote;
  return QStringLiteral("The scallop height needs a tool, a value above 0 and a fragment with a profile.");
}

// A number outside 0 to 3 gives "none", which covers the -1 a combo reports when no row is
// selected.
const char *ToolShapeWord(int Shape) { return Shape >= 0 && Shape < 4 ? ShapeWords[Shape] : ShapeWords[0]; }

// Letter case is ignored but the whole word must match: "Ball" gives 2, "V" gives 3, and "v-bit"
// gives 0, the same answer as "none". The result is therefore a valid row of the combo. Word must
// not be null, as strcasecmp reads it directly.
int ToolShapeOfWord(const char *Word) {
  for (int Shape = 0; Shape < 4; ++Shape)
    if (strcasecmp(Word, ShapeWords[Shape]) == 0) return Shape;
  return 0;
}

} // namespace tornaline
