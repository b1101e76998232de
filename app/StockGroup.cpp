/*
 * Builds the group of stock and finishing fields and words the note on the step angle.
 * NewStockGroup makes the widgets children of the group box, itself a child of Parent, and returns
 * plain pointers, so a TStockGroup is good only while the box lives. The fields take text
 * unchecked. StepoverLabelText touches no widget: it works from the texts it is given and leaves
 * the calculation to StepoverNote.
 */
#include "app/StockGroup.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include "app/WrappedLabel.h"
#include "run/ConversionRun.h"

namespace tornaline {

namespace {

QLineEdit *NewStockEdit(const char *Name, const QString &Tip, QWidget *Parent) {
  auto *Edit = new QLineEdit(Parent);
  Edit->setObjectName(QLatin1String(Name));
  Edit->setToolTip(Tip);
  return Edit;
}

QLabel *NewStockLabel(const char *Name, const QString &Caption, QLineEdit *Buddy, QWidget *Parent) {
  auto *Label = new QLabel(Caption, Parent);
  Label->setObjectName(QLatin1String(Name));
  Label->setBuddy(Buddy);
  return Label;
}

} // namespace

TStockGroup NewStockGroup(QWidget *Parent) {
  TStockGroup Group;
  Group.Box = new QGroupBox(QStringLiteral("Stock (optional)"), Parent);
  Group.Box->setObjectName(QStringLiteral("StockGroup"));
  Group.Edit6 = NewStockEdit("Edit6",
                             QStringLiteral("Diameter of the blank (mm). With it, Z 0 is the rotary axis and "
                                            "the fragment's Y is the part's radius; a profile outside the stock is "
                                            "refused."),
                             Group.Box);
  Group.Edit7 = NewStockEdit("Edit7",
                             QStringLiteral("Depth of each roughing layer (mm), cut from the stock down to the profile "
                                            "before the finishing passes; empty or 0 for none."),
                             Group.Box);
  // By the formula in this tip, a stepover of 2 on a diameter of 40 gives 720 / 125.66, a step of
  // about 5.73 degrees.
  Group.Edit8 = NewStockEdit("Edit8",
                             QStringLiteral("Distance between passes at the stock surface (mm), in place of the "
                                            "angular step: step angle = 360 * stepover / (pi * diameter)."),
                             Group.Box);
  // The labels come after the edits because each takes its edit as buddy and needs the pointer.
  Group.Label12 = NewStockLabel("Label12", QStringLiteral("Stock diameter (mm)"), Group.Edit6, Group.Box);
  Group.Label13 = NewStockLabel("Label13", QStringLiteral("Roughing depth per layer (mm)"), Group.Edit7, Group.Box);
  Group.Label14 = NewStockLabel("Label14", QStringLiteral("Stepover at the surface (mm)"), Group.Edit8, Group.Box);
  Group.StepoverLabel = new TWrappedLabel(QString(), Group.Box);
  Group.StepoverLabel->setObjectName(QStringLiteral("StepoverLabel"));

  Group.FinishCombo = new QComboBox(Group.Box);
  Group.FinishCombo->setObjectName(QStringLiteral("FinishCombo"));
  // The order matters: the handler below takes index 1 to be the spiral.
  Group.FinishCombo->addItems({QStringLiteral("Indexed passes"), QStringLiteral("Spiral")});
  Group.FinishCombo->setToolTip(
      QStringLiteral("How the part is finished after the roughing layers: forward and reverse passes over the "
                     "angles, or one continuous helix (the rotary turns while X advances the pitch a turn, every "
                     "move in inverse time, G93, at the feed along the surface). The spiral needs the stock "
                     "diameter."));
  Group.Edit9 = NewStockEdit("Edit9", QStringLiteral("Distance along X a turn of the spiral (mm)."), Group.Box);
  // The combo already stands at index 0, set when its first item was added and before the handler
  // is connected, so the handler does not run for it and the starting state must be set by hand.
  Group.Edit9->setEnabled(false);
  // The lambda copies the edit's pointer, as Group is a local that is gone once the function
  // returns. With Edit9 as the context object, the connection ends when the edit is destroyed.
  QObject::connect(Group.FinishCombo, &QComboBox::currentIndexChanged, Group.Edit9,
                   [Edit = Group.Edit9](int Index) { Edit->setEnabled(Index == 1); });
  Group.Label15 = new QLabel(QStringLiteral("Finishing"), Group.Box);
  Group.Label15->setObjectName(QStringLiteral("Label15"));
  Group.Label15->setBuddy(Group.FinishCombo);
  Group.Label16 = NewStockLabel("Label16", QStringLiteral("Pitch of the spiral (mm a turn)"), Group.Edit9, Group.Box);

  auto *Layout = new QGridLayout(Group.Box);
  Layout->addWidget(Group.Label12, 0, 0);
  Layout->addWidget(Group.Edit6, 0, 1);
  Layout->addWidget(Group.Label13, 1, 0);
  Layout->addWidget(Group.Edit7, 1, 1);
  Layout->addWidget(Group.Label14, 2, 0);
  Layout->addWidget(Group.Edit8, 2, 1);
  Layout->addWidget(Group.StepoverLabel, 3, 0, 1, 2);
  Layout->addWidget(Group.Label15, 4, 0);
  Layout->addWidget(Group.FinishCombo, 4, 1);
  Layout->addWidget(Group.Label16, 5, 0);
  Layout->addWidget(Group.Edit9, 5, 1);
  Layout->setColumnStretch(1, 1);
  return Group;
}

// An empty stepover gives an empty text, since the angular step then stands and there is nothing
// to explain. Otherwise only the two texts are filled in, the other run fields keeping their
// defaults, and StepoverNote either gives the note or nothing, in which case the label says what
// is needed.
QString StepoverLabelText(const QString &StockDiameter, const QString &Stepover) {
  if (Stepover.isEmpty()) return {};
  TRunFields Fields;
  Fields.StockDiameterText = StockDiameter.toStdString();
  Fields.StepoverText = Stepover.toStdString();
  if (const auto Note = StepoverNote(Fields))
    return QStringLiteral("The angular step is not used: ") + QString::fromStdString(*Note);
  return QStringLiteral("The stepover needs a stock diameter, and both a value above 0.");
}

} // namespace tornaline
