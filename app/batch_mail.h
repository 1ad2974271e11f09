// tolvar-batch --mail: the invoice files that --out has just put in place, sent as one message,
// as the preview's e-mail sends them, so that a scheduled job can send a pharmacy's invoice.
//
// The settings come from the environment:
//   TOLVAR_SMTP_HOST      the server (required)
//   TOLVAR_SMTP_PORT      its port; 587 for starttls, 465 for tls by default
//   TOLVAR_SMTP_SECURITY  starttls (the default) or tls; mail never goes without TLS
//   TOLVAR_SMTP_USER      the login; none when empty
//   TOLVAR_SMTP_FROM      the sender's address (required)
//   TOLVAR_SMTP_CA_FILE   a certificate authority of the server's own (PEM)
//   TOLVAR_SMTP_PASSWORD  the password; without it, the one the window stored in the system's
//                         key store for the same server, port and login
#ifndef TOLVAR_APP_BATCH_MAIL_H_
#define TOLVAR_APP_BATCH_MAIL_H_

#include <filesystem>
#include <string>
#include <vector>

namespace tolvar {

// Sends folder/stok_zarari_faturasi.<format> for each format to `to` (addresses separated by
// ";" or ","). Needs a QCoreApplication. Throws tolvar::Error (Turkish) when the
// settings are incomplete or the send fails; the password never appears in it.
void MailInvoiceFiles(const std::filesystem::path& folder, const std::vector<std::string>& formats,
                      const std::string& to);

}  // namespace tolvar

#endif  // TOLVAR_APP_BATCH_MAIL_H_
