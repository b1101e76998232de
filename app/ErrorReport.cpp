/*
 * Turns an error's message into its standard wording and shows it as a stop message without
 * details.
 */
#include "app/ErrorReport.h"

#include "app/UserDialogs.h"
#include "base/RunError.h"

namespace tornaline {

void ShowStandardErrorReport(QWidget *Owner, const std::string &Message) {
  UserDialogs().ShowStopMessage(Owner, QString::fromUtf8(StandardErrorText(Message)), ApplicationTitle, QString());
}

} // namespace tornaline
