// The reference the tests hold the loss pass to: the same recording done step by step with the
// plain table operations (split the text into lines, test for the header, cut, classify by the
// list texts, look the price up in the table, record), as simply as it can be written. The pass
// itself reads in chunks, cuts fields as views, answers codes from one catalog lookup and
// remembers where the firms' rows are; whatever the lines, it must fill the tables exactly as
// this does.
#ifndef TOLVAR_TESTS_CORE_REFERENCE_LOSS_PASS_H_
#define TOLVAR_TESTS_CORE_REFERENCE_LOSS_PASS_H_

#include <string_view>

#include "core/loss_pass.h"
#include "core/stock_loss_list.h"

namespace tolvar::test {

// Records one classified pack: a pack that already has its detail row (same firm, barcode and
// serial number) is a repeat and changes nothing. Otherwise a pack found in the price table is
// added to its category table and the invoice table, and every pack gets its detail row.
void RecordLossPack(Category category, const StockLossLine& line, PassContext& context);

// A whole pass over the list `text`: opens the pass's category table and records every pack of
// the list with RecordLossPack.
void RecordListStepByStep(PassKind kind, std::string_view text, PassContext& context);

}  // namespace tolvar::test

#endif  // TOLVAR_TESTS_CORE_REFERENCE_LOSS_PASS_H_
