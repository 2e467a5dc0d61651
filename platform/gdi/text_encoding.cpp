/*
 * Both functions turn a possibly null pointer and a count into a view: null gives an empty view,
 * and a negative count reads up to the first null character.
 */
#include "platform/gdi/text_encoding.h"

namespace plat::gdi {

std::u16string_view WideView(const char16_t* text, int count) {
  if (!text) return {};
  if (count >= 0) return {text, static_cast<std::size_t>(count)};
  return std::u16string_view(text);
}

std::string_view NarrowView(const char* text, int count) {
  if (!text) return {};
  if (count >= 0) return {text, static_cast<std::size_t>(count)};
  return std::string_view(text);
}

}  // namespace plat::gdi
