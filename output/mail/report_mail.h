// Sending the invoice report by e-mail: the report is written by one of the exporters into a
// temporary folder and attached to the message under the name "Stok Zararı Faturası.<suffix>",
// with its format's MIME type.
#ifndef TOLVAR_OUTPUT_MAIL_REPORT_MAIL_H_
#define TOLVAR_OUTPUT_MAIL_REPORT_MAIL_H_

#include "output/export/report_exporter.h"
#include "output/mail/mail_message.h"
#include "output/mail/smtp_mail_sender.h"
#include "output/report/prepared_report.h"

namespace tolvar {

// Writes `report` with `exporter` into a temporary folder and adds it to `message`'s
// attachments. Throws tolvar::Error: the exporter's, or one naming the attachment's file.
void AttachReport(const PreparedReport& report, ReportExporter& exporter, MailMessage& message);

// Exports `report` with `exporter`, attaches it to `message` and sends it. Throws
// tolvar::Error: kInvalidArgument for a message that cannot be sent, the export's errors, or
// the sender's (smtp_mail_sender.h).
void SendReport(const PreparedReport& report, ReportExporter& exporter,
                const SmtpAccount& account, MailMessage message);

}  // namespace tolvar

#endif  // TOLVAR_OUTPUT_MAIL_REPORT_MAIL_H_
