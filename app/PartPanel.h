#pragma once
// The Part tab: the part view, the choice between the part as drawn and as cut, and the export
// of the part as cut to an STL file.
#include <QWidget>
#include <functional>

#include "app/PartView.h"

class QToolButton;
class QPushButton;

namespace tornaline {

class TFileDialog;

class TPartPanel : public QWidget {
  Q_OBJECT

public:
  explicit TPartPanel(QWidget *Parent = nullptr);

  TPartView *View;
  QToolButton *AsDrawnButton; // "As drawn"
  QToolButton *AsCutButton;   // "As cut"
  QPushButton *ExportStlButton;
  TFileDialog *StlDialog;

  // Called before an export, so it takes the fields as they stand (the preview catches up).
  std::function<void()> CatchUp = [] {};

  // Asks for a file and writes the part as the simulated cut leaves it there, as binary STL.
  // Raises TRunError "Cannot create file <path>" with the reason when it cannot be written;
  // the file is written whole into its place or not at all.
  void ExportStlClick();
};

// Writes Bytes to Path whole, or leaves whatever was there as it was.
void WriteWholeFile(const QString &Path, const std::string &Bytes);

} // namespace tornaline
