/*
 * Gives the environment's locale, built once, or the classic locale when construction throws.
 */
#include "lounge/pages/common/user_locale.h"

#include <stdexcept>

const std::locale& UserLocale() {
  static const std::locale locale = [] {
    try {
      return std::locale("");
    } catch (const std::runtime_error&) {
      return std::locale::classic();
    }
  }();
  return locale;
}
