// Sending the invoice report by e-mail: the report is written by one of the exporters into a
// temporary folder and attached to the message under the name "Stok Zararı Faturası.<suffix>".
#ifndef TOLVAR_OUTPUT_REPORT_MAIL_H_
#define TOLVAR_OUTPUT_REPORT_MAIL_H_

#include <QString>

#include "output/mail_message.h"
#include "output/prepared_report.h"
#include "output/report_exporter.h"
#include "output/smtp_mail_sender.h"

namespace tolvar {

// The MIME type of an attachment with this file suffix.
QString AttachmentType(const QString& suffix);

// Writes `report` with `exporter` into a temporary folder and adds it to `message`'s
// attachments. On failure returns false and sets `error` (the exporter's message).
bool AttachReport(const PreparedReport& report, ReportExporter& exporter, MailMessage& message,
                  QString* error);

// Exports `report` with `exporter`, attaches it to `message` and sends it. On failure returns
// the kind of error and sets `error` (Turkish; the export's or the server's message).
MailError SendReport(const PreparedReport& report, ReportExporter& exporter,
                     const SmtpAccount& account, MailMessage message, QString* error);

}  // namespace tolvar

#endif  // TOLVAR_OUTPUT_REPORT_MAIL_H_
