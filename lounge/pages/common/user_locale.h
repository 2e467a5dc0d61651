// The user's locale for the dates and numbers the pages show.
#pragma once

#include <locale>

// The locale the environment names, read once; the classic one when it names
// one that is not installed. The process locale is never changed.
const std::locale& UserLocale();
