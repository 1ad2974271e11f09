// The ratio text that a stored item and the store show for their compressed size against the
// uncompressed size.
#ifndef TOLVAR_STORE_RATIO_TEXT_H_
#define TOLVAR_STORE_RATIO_TEXT_H_

#include <cstdint>
#include <string>

namespace tolvar {

// compressed / uncompressed * 100 in fixed notation with exactly two decimals, a '.' as the
// decimal separator whatever the locale, no digit grouping, then "%": 95078 against 312320
// gives "30.44%". An uncompressed size of 0 gives "100%".
std::string RatioText(std::int64_t compressed, std::int64_t uncompressed);

}  // namespace tolvar

#endif  // TOLVAR_STORE_RATIO_TEXT_H_
