/*
 * Tests CalculationToJson, which turns a PharmacyInfo, the five LossTables and an optional list of
 * warnings into one JSON text. The first test fills three tables through the same accumulate and
 * append helpers the calculation uses, then checks text re-encoding, escaping, exact doubles,
 * nulls and key order. The second test checks the warnings array that closes the document.
 */
#include "app/tables_json.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <nlohmann/json.hpp>
#include <vector>

namespace tolvar {
namespace {

TEST(TablesJson, WritesEveryTableWithExactNumbers) {
  LossTables tables;
  tables.memFiyatKKI.Open();
  // The name holds a quote and a backslash that the writer must escape. The amount 0.1 + 0.2 is
  // 0.30000000000000004 as a double, so only full round-trip precision matches.
  AccumulateFirmTotal(tables.memFiyatKKI, "\xDE" "ifa \"A\"\\", 0.1 + 0.2);
  AccumulateInvoice(tables.memRapor, "F", 10, 10, 0, "", "", "", "");
  tables.memStokZarar.Open();
  int counter = 1;
  AppendDetailRow(tables.memStokZarar, "Fiyat/Kamu", "F", "869", "I", "S", "D\n", "", 7.207434,
                  counter);
  const PharmacyInfo pharmacy{"2012.0.0.0", "\xC7" "ar\xFE" "\xFD", "868"};

  const std::string text = CalculationToJson(pharmacy, tables);
  const auto json = nlohmann::json::parse(text);
  EXPECT_EQ(json["pharmacy"]["pharmacyName"], "\xC3\x87" "ar\xC5\x9F\xC4\xB1");
  // The two tables never opened are written as null, not as empty arrays.
  EXPECT_TRUE(json["tables"]["memFiyatDusen"].is_null());
  EXPECT_TRUE(json["tables"]["memKKIArtan"].is_null());
  const auto& firm = json["tables"]["memFiyatKKI"][0];
  EXPECT_EQ(firm["FirmaAdi"], "\xC5\x9E" "ifa \"A\"\\");
  EXPECT_TRUE(firm["Adet"].is_number_integer());
  EXPECT_EQ(firm["Tutar"].get<double>(), 0.1 + 0.2);  // bit for bit
  EXPECT_NE(text.find("\"Tutar\":0.30000000000000004"), std::string::npos);
  // The invoice's whole-number amount is written as 10.0, so a reader still sees a float.
  EXPECT_NE(text.find("\"Tutar\":10.0,"), std::string::npos);  // a float stays a float
  const auto& invoice = json["tables"]["memRapor"][0];
  EXPECT_TRUE(invoice["KDV"].is_number_float());
  EXPECT_EQ(invoice["SGKSicilNo"], "");
  const auto& detail = json["tables"]["memStokZarar"][0];
  EXPECT_EQ(detail["Fiyat"].get<double>(), 7.2074);
  EXPECT_EQ(detail["DepoAdi"], "D\n");
  EXPECT_EQ(detail["SiraNo"], 1);

  // Field order is table order; a field never written is null.
  tables.memStokZarar.Append();
  tables.memStokZarar.Post();
  // ordered_json keeps keys in the order written, while plain nlohmann::json sorts them. That
  // makes the key-order checks below meaningful.
  const auto again = nlohmann::ordered_json::parse(CalculationToJson(pharmacy, tables));
  const auto& empty = again["tables"]["memStokZarar"][1];
  EXPECT_EQ(empty.begin().key(), "SiraNo");
  EXPECT_TRUE(empty["Fiyat"].is_null());
  std::vector<std::string> keys;
  for (const auto& [key, value] : again["tables"].items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"memFiyatDusen", "memKKIArtan", "memFiyatKKI",
                                            "memRapor", "memStokZarar"}));
}

// The warnings follow the tables as a top-level array, empty when there are none; every line
// number is there, however many.
TEST(TablesJson, WritesTheWarningsAfterTheTables) {
  const LossTables tables;
  const PharmacyInfo pharmacy;
  const auto none = nlohmann::ordered_json::parse(CalculationToJson(pharmacy, tables));
  ASSERT_TRUE(none.contains("warnings"));
  EXPECT_EQ(none["warnings"], nlohmann::json::array());
  EXPECT_EQ((--none.end()).key(), "warnings");

  std::vector<std::uint64_t> many;
  // 2, 5, ... 19997 gives 6666 line numbers, which must all be written with none dropped.
  for (std::uint64_t line = 2; line < 20000; line += 3) many.push_back(line);
  const std::vector<ListWarning> warnings = {
      {ListWarningKind::kUnreadLines, PassKind::kPriceCut, many},
      {ListWarningKind::kInvalidUtf8, PassKind::kKki, {7}},
      {ListWarningKind::kEmptyList, PassKind::kKki, {}},
  };
  const auto json = nlohmann::json::parse(CalculationToJson(pharmacy, tables, warnings));
  ASSERT_EQ(json["warnings"].size(), 3u);
  // kUnreadLines is written as "unreadLines", kPriceCut as "fiyat" and kKki as "kki".
  EXPECT_EQ(json["warnings"][0]["kind"], "unreadLines");
  EXPECT_EQ(json["warnings"][0]["list"], "fiyat");
  EXPECT_EQ(json["warnings"][0]["lines"].get<std::vector<std::uint64_t>>(), many);
  EXPECT_EQ(json["warnings"][1], nlohmann::json::parse(
                                     R"({"kind": "invalidUtf8", "list": "kki", "lines": [7]})"));
  // A warning with no lines still has a "lines" key holding an empty array.
  EXPECT_EQ(json["warnings"][2], nlohmann::json::parse(
                                     R"({"kind": "emptyList", "list": "kki", "lines": []})"));
}

}  // namespace
}  // namespace tolvar
