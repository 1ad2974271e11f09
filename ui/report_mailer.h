// The e-mail button of the preview: the e-mail dialog, the report written in the chosen format,
// then the message sent while a progress indicator runs (the network work on a worker thread,
// so the window keeps painting), and the outcome shown: the server's answer when it failed.
#ifndef TOLVAR_UI_REPORT_MAILER_H_
#define TOLVAR_UI_REPORT_MAILER_H_

#include <QSettings>

#include <vector>

#include "output/report/prepared_report.h"
#include "output/export/report_exporter.h"
#include "output/mail/password_store.h"

class QWidget;

namespace tolvar {

// `formats`: the exporters offered for the attachment. True when the message was sent.
bool MailReport(QWidget* parent, const PreparedReport& report,
                const std::vector<ReportExporter*>& formats, QSettings& settings,
                PasswordStore& passwords);

}  // namespace tolvar

#endif  // TOLVAR_UI_REPORT_MAILER_H_
