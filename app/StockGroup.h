#pragma once
// The "Stock (optional)" group of the window: the stock diameter, the depth of a roughing layer
// and the stepover at the stock surface, with the step angle the stepover gives beside them;
// then the finishing after the roughing layers (indexed passes or a spiral) and the spiral's
// pitch, which needs the stock.
#include <QString>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QWidget;

namespace tornaline {

struct TStockGroup {
  QGroupBox *Box = nullptr;
  QLineEdit *Edit6 = nullptr; // stock diameter, mm
  QLineEdit *Edit7 = nullptr; // roughing depth of a layer, mm
  QLineEdit *Edit8 = nullptr; // stepover at the stock surface, mm
  QLabel *Label12 = nullptr, *Label13 = nullptr, *Label14 = nullptr;
  QLabel *StepoverLabel = nullptr; // the step angle the stepover gives, or why it gives none
  QComboBox *FinishCombo = nullptr; // "Indexed passes" (0) or "Spiral" (1)
  QLineEdit *Edit9 = nullptr;       // pitch of the spiral, mm a turn; enabled with the spiral
  QLabel *Label15 = nullptr, *Label16 = nullptr;
};

// Builds the group, its fields empty, as a child of Parent.
TStockGroup NewStockGroup(QWidget *Parent);

// What StepoverLabel shows for the field texts: the step angle, or nothing without a stepover.
QString StepoverLabelText(const QString &StockDiameter, const QString &Stepover);

} // namespace tornaline
