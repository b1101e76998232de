#include "app/FormWindowOperations.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "app/Profile.h"
#include "app/UserDialogs.h"

namespace tornaline {

void TFormWindowOperations::ShowMessageBox(const std::string &Text, const std::string &Caption) {
  UserDialogs().ShowStopMessage(&Form, QString::fromUtf8(Text), QString::fromUtf8(Caption), QString());
}

void TFormWindowOperations::ShowProblemReport(const std::string &Text, const std::string &Details) {
  UserDialogs().ShowStopMessage(&Form, QString::fromUtf8(Text), QStringLiteral("Warning"), QString::fromUtf8(Details));
}

void TFormWindowOperations::SetStatus(const std::string &Text) { Form.Label3->setText(QString::fromUtf8(Text)); }

void TFormWindowOperations::RefreshWindow() {
  // The run holds the event loop: what changed since the last paint (the status line, the
  // locked or unlocked inputs) is painted now. Only that: the whole window, the preview's tab
  // frame among it, costs milliseconds a stage for nothing that changed.
  QCoreApplication::sendPostedEvents(Form.window(), QEvent::UpdateRequest);
}

void TFormWindowOperations::RefreshStatus() { Form.Label3->repaint(); }

void TFormWindowOperations::SetInputsEnabled(bool Enabled) {
  QWidget *const Inputs[] = {Form.ProfileButton, Form.OriginalGCodeButton, Form.NewGCodeButton, Form.HelpButton,
                             Form.CloseButton,   Form.Edit1,               Form.Edit2,          Form.Edit3,
                             Form.Edit4,         Form.Edit5,               Form.Header,         Form.Footer};
  for (QWidget *Input : Inputs) Input->setEnabled(Enabled);
  // The run has read the choices already; changing them mid-run would only mislead.
  Form.CheckBox1->setEnabled(Enabled);
  Form.ComboBox1->setEnabled(Enabled);
  Form.RecentButton->setEnabled(Enabled && !Form.RecentFiles().isEmpty());
  // Stock grbl turns the rotary with Y: its letter is no choice there.
  Form.ComboBox2->setEnabled(Enabled && Form.ComboBox1->currentIndex() != 2);
  Form.CheckBox2->setEnabled(Enabled);
  Form.CheckBox3->setEnabled(Enabled);
  Form.Stock.Box->setEnabled(Enabled);
  Form.Tool.Box->setEnabled(Enabled);
}

} // namespace tornaline
