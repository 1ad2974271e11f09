// A GTIN reference list loaded as one text (its lines, each followed by CR LF) and the
// membership test on it.
//
// Membership is a substring test on the text: a barcode is in the list when it is not empty and
// occurs anywhere in the text. So a 13-digit barcode is in the list exactly when the list holds
// that code, a shorter run of digits when it occurs inside any code, and a word such as GTIN
// when a header line contains it. For 13-digit barcodes the test answers from a set of every
// 13-digit run in the text, which gives the same answer as the search without scanning.
#ifndef TOLVAR_CORE_REFERENCE_LIST_H_
#define TOLVAR_CORE_REFERENCE_LIST_H_

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tolvar {

class ReferenceList {
 public:
  ReferenceList() = default;
  explicit ReferenceList(std::string text);

  const std::string& Text() const { return text_; }
  bool Contains(std::string_view barcode) const;
  // Every 13-digit run of the text, as a number, ascending and without repeats.
  const std::vector<std::uint64_t>& Codes() const { return codes_; }

 private:
  std::string text_;
  std::vector<std::uint64_t> codes_;
};

// The number a barcode of exactly 13 digits stands for; false for any other barcode.
bool CodeNumber(std::string_view barcode, std::uint64_t& number);

// Reads the file's lines (CR LF, CR or LF) and joins them, each followed by CR LF. Throws
// tolvar::Error when the file cannot be read.
ReferenceList LoadReferenceList(const std::filesystem::path& path);

bool IsInReferenceList(const ReferenceList& list, std::string_view barcode);

// The three lists a calculation classifies against.
struct ReferenceLists {
  ReferenceList priceCut;    // drugs whose price was cut (begins with the header "GTIN")
  ReferenceList kki;         // drugs whose KKI rose
  ReferenceList bothCauses;  // drugs in both lists
};

}  // namespace tolvar

#endif  // TOLVAR_CORE_REFERENCE_LIST_H_
