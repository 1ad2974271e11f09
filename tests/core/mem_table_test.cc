#include "core/mem_table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <vector>

#include "core/error.h"

namespace tolvar {
namespace {

MemTable MakeTable() {
  return MemTable("t", {{"Ad", FieldType::kText, 5},
                        {"Kod", FieldType::kText, 3},
                        {"Say", FieldType::kInteger},
                        {"Para", FieldType::kCurrency}});
}

void AddRow(MemTable& t, std::string_view ad, std::string_view kod, int say) {
  t.Append();
  t.SetText(0, ad);
  t.SetText(1, kod);
  t.SetInteger(2, say);
  t.Post();
}

TEST(MemTable, OpenCloseAndEmpty) {
  MemTable t = MakeTable();
  EXPECT_FALSE(t.Active());
  t.EmptyTable();  // harmless on a closed table
  EXPECT_THROW(t.Append(), Error);
  t.Open();
  AddRow(t, "a", "1", 1);
  EXPECT_EQ(t.RecordCount(), 1);
  t.EmptyTable();
  EXPECT_EQ(t.RecordCount(), 0);
  EXPECT_TRUE(t.Active());
  AddRow(t, "a", "1", 1);
  t.Close();
  t.Open();
  EXPECT_EQ(t.RecordCount(), 0);
}

TEST(MemTable, UnwrittenFieldsReadAsEmptyOrZero) {
  MemTable t = MakeTable();
  t.Open();
  t.Append();
  t.Post();
  EXPECT_TRUE(t.IsNull(0, 0));
  EXPECT_EQ(t.Text(0, 0), "");
  EXPECT_EQ(t.Integer(0, 2), 0);
  EXPECT_EQ(t.Float(0, 3), 0.0);
}

TEST(MemTable, TextIsCutToItsWidthSilently) {
  MemTable t = MakeTable();
  t.Open();
  AddRow(t, "abcdefgh", "12345", 0);
  EXPECT_EQ(t.Text(0, 0), "abcde");
  EXPECT_EQ(t.Text(0, 1), "123");
}

TEST(MemTable, LocateFindsTheFirstRowExactlyAndCaseSensitively) {
  MemTable t = MakeTable();
  t.Open();
  AddRow(t, "Ali", "1", 10);
  AddRow(t, "ali", "1", 20);
  AddRow(t, "Ali", "1", 30);
  AddRow(t, "Ali", "2", 40);

  ASSERT_TRUE(t.Locate({0}, {"Ali"}));
  EXPECT_EQ(t.Integer(t.CurrentRow(), 2), 10);
  ASSERT_TRUE(t.Locate({0}, {"ali"}));
  EXPECT_EQ(t.Integer(t.CurrentRow(), 2), 20);
  EXPECT_FALSE(t.Locate({0}, {"ALI"}));
  EXPECT_FALSE(t.Locate({0}, {"Ali "}));
  EXPECT_FALSE(t.Locate({0}, {"Al"}));
  ASSERT_TRUE(t.Locate({0, 1}, {"Ali", "2"}));
  EXPECT_EQ(t.Integer(t.CurrentRow(), 2), 40);
  // The key is compared as the row would store it: cut to the field's width.
  AddRow(t, "Uzunisim", "9", 50);
  ASSERT_TRUE(t.Locate({0}, {"Uzunisim-baska"}));
  EXPECT_EQ(t.Integer(t.CurrentRow(), 2), 50);
}

TEST(MemTable, FindsStayInStepWithEditsAppendsAndSorting) {
  MemTable t = MakeTable();
  t.Open();
  AddRow(t, "b", "1", 1);
  AddRow(t, "a", "1", 2);
  ASSERT_TRUE(t.Locate({0}, {"b"}));
  t.Edit();
  t.SetText(0, "c");  // renames the first row
  t.Post();
  EXPECT_FALSE(t.Locate({0}, {"b"}));
  ASSERT_TRUE(t.Locate({0}, {"c"}));
  EXPECT_EQ(t.CurrentRow(), 0);

  AddRow(t, "c", "1", 3);  // a later row with the same key does not win
  ASSERT_TRUE(t.Locate({0}, {"c"}));
  EXPECT_EQ(t.Integer(t.CurrentRow(), 2), 1);

  t.Sort([](const TableRow& x, const TableRow& y) {
    return std::get<std::int32_t>(x[2]) > std::get<std::int32_t>(y[2]);
  });
  ASSERT_TRUE(t.Locate({0}, {"c"}));
  EXPECT_EQ(t.Integer(t.CurrentRow(), 2), 3);  // now first in table order
  EXPECT_EQ(t.Text(2, 0), "c");
  EXPECT_EQ(t.Integer(2, 2), 1);
}

TEST(MemTable, CurrencyIsRoundedToFourDecimalsOnTheExactValue) {
  // The decision is taken on the double's exact value times 10000: 0.00005 is slightly above
  // the half, 0.00015 slightly below it.
  struct Case {
    double in;
    double out;
  } cases[] = {{10.8, 10.8},        {1.23456, 1.2346},  {1.23454, 1.2345},
               {0.00005, 0.0001},   {0.00015, 0.0001},  {0.00025, 0.0003},
               {-1.00005, -1.0001}, {7.207434, 7.2074}, {1024.00005, 1024.0001}};
  for (const Case& c : cases) EXPECT_EQ(RoundCurrency(c.in), c.out) << c.in;

  MemTable t = MakeTable();
  t.Open();
  t.Append();
  t.SetFloat(3, 2.71828);
  t.Post();
  EXPECT_EQ(t.Float(0, 3), 2.7183);
}

using Kind = TableChange::Kind;

struct Seen {
  Kind kind;
  int first;
  int count;
  bool operator==(const Seen&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Seen& s) {
  return os << static_cast<int>(s.kind) << "@" << s.first << "+" << s.count;
}

TEST(MemTable, RefreshNotifiesOnlyWhenEverySuspensionIsResumed) {
  MemTable t = MakeTable();
  std::vector<Seen> seen;
  TableSubscription sub =
      t.Subscribe([&](const TableChange& c) { seen.push_back({c.kind, c.first, c.count}); });
  t.Open();
  AddRow(t, "a", "1", 1);
  EXPECT_EQ(seen, (std::vector<Seen>{{Kind::kOpened, 0, 0}, {Kind::kRowsAppended, 0, 1}}));

  seen.clear();
  t.DisableControls();
  t.DisableControls();
  AddRow(t, "b", "1", 1);
  AddRow(t, "c", "1", 1);
  t.First();
  t.Edit();
  t.SetInteger(2, 5);
  t.Post();  // an edit of a row that was there before the suspension
  ASSERT_TRUE(t.Locate({0}, {"c"}));
  t.Edit();
  t.SetInteger(2, 6);
  t.Post();  // an edit of an appended row is part of the append
  t.EnableControls();
  EXPECT_TRUE(seen.empty());
  t.EnableControls();
  EXPECT_EQ(seen, (std::vector<Seen>{{Kind::kRowsChanged, 0, 1}, {Kind::kRowsAppended, 1, 2}}));

  seen.clear();
  t.EnableControls();  // without a matching suspension: nothing
  EXPECT_FALSE(t.ControlsDisabled());
  EXPECT_TRUE(seen.empty());

  t.DisableControls();
  AddRow(t, "d", "1", 1);
  t.EmptyTable();
  AddRow(t, "e", "1", 1);
  t.EnableControls();
  EXPECT_EQ(seen, (std::vector<Seen>{{Kind::kReset, 0, 0}}));

  seen.clear();
  t.Close();
  EXPECT_EQ(seen, (std::vector<Seen>{{Kind::kClosed, 0, 0}}));
}

TEST(MemTable, SubscriptionEndsWithItsObjectAndMayOutliveTheTable) {
  int notified = 0;
  TableSubscription kept;
  {
    MemTable t = MakeTable();
    {
      TableSubscription sub = t.Subscribe([&](const TableChange&) { ++notified; });
      t.Open();
      EXPECT_EQ(notified, 1);
    }
    AddRow(t, "a", "1", 1);
    EXPECT_EQ(notified, 1);

    // A listener that ends its own subscription while it is being notified.
    kept = t.Subscribe([&](const TableChange&) {
      ++notified;
      kept.Reset();
    });
    TableSubscription moved = std::move(kept);
    kept = std::move(moved);
    AddRow(t, "b", "1", 1);
    AddRow(t, "c", "1", 1);
    EXPECT_EQ(notified, 2);
    EXPECT_FALSE(kept.Active());
    kept = t.Subscribe([](const TableChange&) {});
    EXPECT_TRUE(kept.Active());
  }
  EXPECT_FALSE(kept.Active());
  kept.Reset();  // the table is gone: nothing to do
}

TEST(MemTable, LocateOrAppendFindsOrStartsTheRowWithItsKey) {
  MemTable t = MakeTable();
  t.Open();
  AddRow(t, "a", "1", 1);
  std::vector<TableChange::Kind> kinds;
  TableSubscription sub = t.Subscribe([&](const TableChange& c) { kinds.push_back(c.kind); });

  ASSERT_TRUE(t.LocateOrAppend({0, 1}, {"a", "1"}));
  EXPECT_EQ(t.CurrentRow(), 0);
  EXPECT_THROW(t.Post(), Error);  // a find leaves no row being written

  ASSERT_FALSE(t.LocateOrAppend({0, 1}, {"bbbbbbb", "2"}));  // cut to the widths, as stored
  t.SetInteger(2, 7);
  t.Post();
  EXPECT_EQ(t.RecordCount(), 2);
  EXPECT_EQ(t.Text(1, 0), "bbbbb");
  EXPECT_EQ(t.Integer(1, 2), 7);
  ASSERT_TRUE(t.Locate({0, 1}, {"bbbbb", "2"}));
  EXPECT_EQ(t.CurrentRow(), 1);
  EXPECT_EQ(kinds, std::vector<TableChange::Kind>{TableChange::Kind::kRowsAppended});

  // A key changed before posting files the row under the new key.
  ASSERT_FALSE(t.LocateOrAppend({0}, {"c"}));
  t.SetText(0, "d");
  t.Post();
  EXPECT_FALSE(t.Locate({0}, {"c"}));
  ASSERT_TRUE(t.Locate({0}, {"d"}));
  EXPECT_EQ(t.CurrentRow(), 2);

  // Cancelled: nothing appended; a closed table refuses.
  ASSERT_FALSE(t.LocateOrAppend({0}, {"e"}));
  t.Cancel();
  EXPECT_EQ(t.RecordCount(), 3);
  EXPECT_FALSE(t.Locate({0}, {"e"}));
  t.Close();
  EXPECT_THROW(t.LocateOrAppend({0}, {"a"}), Error);
}

// Values prepared ahead find and store exactly as plain ones, also when they were prepared for
// a wider field than the one they go into.
TEST(MemTable, PreparedValuesFindAndStoreAsPlainOnes) {
  MemTable t = MakeTable();
  t.Open();
  AddRow(t, "a", "1", 1);
  const auto prepared = [](std::string_view value, int width) {
    return MemTable::PrepareText(value, width);
  };
  EXPECT_EQ(prepared("bbbbbbb", 5).text, "bbbbb");

  ASSERT_TRUE(t.LocateOrAppendPrepared({0, 1}, {prepared("a", 5), prepared("1", 3)}));
  EXPECT_EQ(t.CurrentRow(), 0);
  ASSERT_FALSE(t.LocateOrAppendPrepared({0, 1}, {prepared("bbbbbbb", 50), prepared("2", 3)}));
  t.SetPreparedText(1, prepared("2", 3));
  t.Post();
  EXPECT_EQ(t.Text(1, 0), "bbbbb");
  ASSERT_TRUE(t.LocateOrAppend({0, 1}, {"bbbbb", "2"}));
  EXPECT_EQ(t.CurrentRow(), 1);
  ASSERT_TRUE(t.LocateOrAppendPrepared({0, 1}, {prepared("bbbbb", 5), prepared("2", 3)}));
  EXPECT_EQ(t.CurrentRow(), 1);

  // SetPreparedText() cuts a value prepared for a wider field, and the index hears of it.
  ASSERT_FALSE(t.LocateOrAppendPrepared({0}, {prepared("c", 5)}));
  t.SetPreparedText(0, prepared("dddddddd", 8));
  t.Post();
  EXPECT_EQ(t.Text(2, 0), "ddddd");
  EXPECT_FALSE(t.Locate({0}, {"c"}));
  ASSERT_TRUE(t.Locate({0}, {"ddddd"}));
  EXPECT_EQ(t.CurrentRow(), 2);

  t.Append();
  EXPECT_THROW(t.SetPreparedText(2, prepared("1", 5)), Error);  // not a text field
  t.Cancel();
  EXPECT_THROW(t.LocateOrAppendPrepared({0, 1}, {prepared("a", 5)}), Error);
  t.Close();
  EXPECT_THROW(t.LocateOrAppendPrepared({0}, {prepared("a", 5)}), Error);
}

TEST(MemTable, EditWritesOnlyTheFieldsSetAndRowCopiesEveryValue) {
  MemTable t = MakeTable();
  t.Open();
  AddRow(t, "a", "1", 1);
  t.First();
  t.Edit();
  t.SetCurrency(3, 1.23456);
  t.Post();
  const TableRow row = t.Row(0);
  EXPECT_EQ(row, (TableRow{std::string("a"), std::string("1"), std::int32_t{1}, 1.2346}));
  t.Append();
  t.SetText(1, "");
  t.Post();
  EXPECT_EQ(t.Row(1), (TableRow{std::monostate{}, std::string(), std::monostate{}, std::monostate{}}));
  EXPECT_FALSE(t.IsNull(1, 1));  // an empty text written is not a field never written
  EXPECT_THROW(t.Row(2), std::out_of_range);
}

TEST(MemTable, IncreaseAddsInPlaceAsAnEditWouldWithOneChange) {
  MemTable t("t", {{"Ad", FieldType::kText, 5},
                   {"Say", FieldType::kInteger},
                   {"Tutar", FieldType::kFloat},
                   {"Para", FieldType::kCurrency}});
  t.Open();
  t.Append();
  t.SetText(0, "a");
  t.SetInteger(1, 2);
  t.SetFloat(2, 0.1);
  t.Post();
  std::vector<Seen> seen;
  TableSubscription sub =
      t.Subscribe([&](const TableChange& c) { seen.push_back({c.kind, c.first, c.count}); });
  t.Increase(0, {{1, 1}, {2, 0.2}, {3, 1.23456}});
  EXPECT_EQ(t.Integer(0, 1), 3);
  EXPECT_EQ(t.Float(0, 2), 0.1 + 0.2);  // the same double an edit would store
  EXPECT_EQ(t.Float(0, 3), 1.2346);     // a never written currency field starts from 0
  EXPECT_FALSE(t.IsNull(0, 3));
  EXPECT_EQ(seen, (std::vector<Seen>{{Kind::kRowsChanged, 0, 1}}));
  EXPECT_THROW(t.Increase(0, {{0, 1}}), Error);
  EXPECT_THROW(t.Increase(1, {{1, 1}}), std::out_of_range);
}

TEST(MemTable, RepeatedTextsAreStoredOnceAndUniqueOnesStayExact) {
  MemTable t("t", {{"Firma", FieldType::kText, 40}, {"Seri", FieldType::kText, 20}});
  t.Open();
  constexpr int kRows = 20000;
  for (int i = 0; i < kRows; ++i) {
    t.Append();
    t.SetText(0, "Firma " + std::to_string(i % 7) + " Ila\xE7 Sanayi A.\xDE.");
    t.SetText(1, "SN" + std::to_string(i));
    t.Post();
  }
  ASSERT_TRUE(t.Locate({0, 1}, {"Firma 4 Ila\xE7 Sanayi A.\xDE.", "SN12345"}));
  EXPECT_EQ(t.CurrentRow(), 12345);
  EXPECT_EQ(t.Text(19999, 0), "Firma 0 Ila\xE7 Sanayi A.\xDE.");
  EXPECT_EQ(t.Text(19999, 1), "SN19999");
  // Seven firm names and 20,000 serial numbers: the texts take little more than the serials.
  const MemTable::MemoryUse use = t.Memory();
  EXPECT_LT(use.textBytes, 2 * kRows * 8);
  EXPECT_LT(use.otherBytes, static_cast<std::size_t>(kRows) * 64);
}

// Room made ahead changes nothing a reader sees: before any find, with an index in use, and
// for more rows or fewer than come.
TEST(MemTable, ReservingRoomChangesNoRowAndNoFind) {
  for (const std::size_t reserve : {std::size_t{0}, std::size_t{10}, std::size_t{5000}}) {
    SCOPED_TRACE(reserve);
    MemTable t("t", {{"Firma", FieldType::kText, 10}, {"Seri", FieldType::kText, 10},
                     {"Adet", FieldType::kInteger}});
    t.Reserve(100);  // a closed table: nothing
    t.Open();
    const auto add = [&t](int i) {
      ASSERT_FALSE(t.LocateOrAppend({0, 1}, {"F" + std::to_string(i % 3), "S" + std::to_string(i)}));
      t.SetInteger(2, i);
      t.Post();
    };
    t.Reserve(reserve);  // before the index is made
    for (int i = 0; i < 700; ++i) add(i);
    t.Reserve(reserve * 2);  // with the index in use: its keys placed anew
    for (int i = 700; i < 1500; ++i) add(i);
    ASSERT_EQ(t.RecordCount(), 1500);
    for (int i = 0; i < 1500; i += 7) {
      ASSERT_TRUE(t.Locate({0, 1}, {"F" + std::to_string(i % 3), "S" + std::to_string(i)}));
      EXPECT_EQ(t.CurrentRow(), i);
      EXPECT_EQ(t.Integer(i, 2), i);
    }
    EXPECT_TRUE(t.LocateOrAppend({0, 1}, {"F1", "S1"}));  // a repeat is still found
    t.Close();
    t.Open();
    t.Reserve(20);
    EXPECT_EQ(t.RecordCount(), 0);
    EXPECT_FALSE(t.Locate({0, 1}, {"F0", "S0"}));
  }
}

}  // namespace
}  // namespace tolvar
