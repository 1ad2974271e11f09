#include "app/tables_json.h"

#include <charconv>
#include <cstdio>

#include "core/cp1254.h"

namespace tolvar {
namespace {

void AppendString(std::string& out, std::string_view cp1254Text) {
  out += '"';
  for (char ch : Cp1254ToUtf8(cp1254Text)) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += ch;
    } else if (c < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
      out += escaped;
    } else {
      out += ch;
    }
  }
  out += '"';
}

void AppendDouble(std::string& out, double value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
  out += text;
  if (text.find_first_of(".e") == std::string_view::npos) out += ".0";
}

void AppendValue(std::string& out, const FieldValue& value) {
  if (const auto* text = std::get_if<std::string>(&value)) {
    AppendString(out, *text);
  } else if (const auto* integer = std::get_if<std::int32_t>(&value)) {
    out += std::to_string(*integer);
  } else if (const auto* number = std::get_if<double>(&value)) {
    AppendDouble(out, *number);
  } else {
    out += "null";
  }
}

}  // namespace

std::string TableToJson(const MemTable& table) {
  if (!table.Active()) return "null";
  std::string out = "[";
  const auto& fields = table.Fields();
  for (int r = 0; r < table.RecordCount(); ++r) {
    out += r == 0 ? "{" : ",{";
    for (std::size_t f = 0; f < fields.size(); ++f) {
      if (f > 0) out += ',';
      AppendString(out, fields[f].name);
      out += ':';
      AppendValue(out, table.Row(r)[f]);
    }
    out += '}';
  }
  out += ']';
  return out;
}

std::string CalculationToJson(const PharmacyInfo& pharmacy, const LossTables& tables) {
  std::string out = "{\"pharmacy\":{\"dataVersion\":";
  AppendString(out, pharmacy.dataVersion);
  out += ",\"pharmacyName\":";
  AppendString(out, pharmacy.pharmacyName);
  out += ",\"pharmacyGln\":";
  AppendString(out, pharmacy.pharmacyGln);
  out += "},\"tables\":{";
  const MemTable* ordered[] = {&tables.memFiyatDusen, &tables.memKKIArtan, &tables.memFiyatKKI,
                               &tables.memRapor, &tables.memStokZarar};
  for (std::size_t i = 0; i < std::size(ordered); ++i) {
    if (i > 0) out += ',';
    AppendString(out, ordered[i]->Name());
    out += ':';
    out += TableToJson(*ordered[i]);
  }
  out += "}}";
  return out;
}

}  // namespace tolvar
