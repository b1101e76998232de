#pragma once
// The standard error report: where an error that escapes a handler reaches the user.
#include <QString>
#include <exception>
#include <string>

class QWidget;

namespace tornaline {

// The task bar's text and the caption of the standard error report.
inline const QString ApplicationTitle = QStringLiteral("Tornaline Development Program");

// A stop message captioned with the application title; a full stop is added to a message
// whose last character sorts after it.
void ShowStandardErrorReport(QWidget *Owner, const std::string &Message);

// Runs Handler; an error escaping it is reported and the window carries on.
template <class THandler> void RunReportingErrors(QWidget *Owner, THandler &&Handler) {
  try {
    Handler();
  } catch (const std::exception &Error) {
    ShowStandardErrorReport(Owner, Error.what());
  }
}

} // namespace tornaline
