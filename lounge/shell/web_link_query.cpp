/*
 * Asks a web service for a content status number and a server build. The URL format and a version
 * string come from the local machine's registry, and `CheckedFormat` fills them in. The reply is
 * fetched with short timeouts and a body cap, then parsed by `ParseWebLinkReply` from a
 * `CONTENT=n&BUILD=x` form. The number can also be stored under the current user. Every failure on
 * the way gives -1 and leaves `serverBuild` untouched.
 */
#include "lounge/shell/web_link_query.h"

#include <charconv>
#include <climits>

#include "corebridge/core/registry_key.h"
#include "platform/core/checked_format.h"
#include "platform/net/http_client.h"
#include "platform/registry/registry.h"

namespace {

// The keys are upper case because the reply is upper-cased before it is searched.
constexpr std::string_view kContentKey = "CONTENT=";
constexpr std::string_view kBuildKey = "BUILD=";

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// The value after the first occurrence of `key`, up to the next '&'.
std::optional<std::string_view> ValueOf(std::string_view text, std::string_view key) {
  // A plain substring search, so only the first occurrence counts. In "CONTENT=3&BUILD=7&" this
  // gives "3" for `CONTENT=`.
  const std::size_t at = text.find(key);
  if (at == std::string_view::npos) return std::nullopt;
  std::string_view rest = text.substr(at + key.size());
  return rest.substr(0, rest.find('&'));
}

// A decimal number as the reply gives it: leading blanks, an optional '+',
// digits; text after the digits is ignored and no digits at all read as 0.
// A negative or too large number is refused.
std::optional<int> ContentNumber(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (!text.empty() && text.front() == '-') return std::nullopt;
  // Text that has no digits, for example "ABC", reads as 0 rather than failing.
  if (text.empty() || text.front() < '0' || text.front() > '9') return 0;
  int value = 0;
  // `from_chars` stops at the first non-digit, so "12X" gives 12. A number beyond `int` gives
  // `result_out_of_range`, which is refused below.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  (void)end;
  if (error != std::errc()) return std::nullopt;
  return value;
}

bool ReadMachineString(const char* key, const char* name, std::string& value) {
  CRegistryKey reg(plat::HKEY_LOCAL_MACHINE);
  return reg.Open(plat::HKEY_LOCAL_MACHINE, key, true) && reg.QueryString(name, value);
}

}  // namespace

// Normalises the body before the keys are looked up: CR/LF are dropped anywhere, blanks are
// trimmed at both ends, trailing '&' are dropped, lower case becomes upper case and one '&' is
// appended. For example " content=5&build=ab\r\n" becomes "CONTENT=5&BUILD=AB&", so the build
// comes back upper-cased.
std::optional<WebLinkReply> ParseWebLinkReply(std::string_view body) {
  std::string text;
  text.reserve(body.size() + 1);
  for (char c : body) {
    if (c != '\r' && c != '\n') text.push_back(c);
  }
  while (!text.empty() && IsSpace(text.back())) text.pop_back();
  std::size_t first = 0;
  while (first < text.size() && IsSpace(text[first])) ++first;
  text.erase(0, first);
  while (!text.empty() && text.back() == '&') text.pop_back();
  // A body that is empty after trimming is no reply.
  if (text.empty()) return std::nullopt;
  text.push_back('&');
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }

  WebLinkReply reply;
  // A missing `CONTENT=` is not an error; `nContent` keeps its default. A present but unreadable
  // number rejects the whole reply.
  if (const auto content = ValueOf(text, kContentKey)) {
    const std::optional<int> number = ContentNumber(*content);
    if (!number) return std::nullopt;
    reply.nContent = *number;
  }
  if (const auto build = ValueOf(text, kBuildKey)) reply.strBuild = std::string(*build);
  return reply;
}

int QueryWebLink(int storeStatus, std::string& serverBuild) {
  std::string format;
  std::string version;
  // A missing or empty registry value ends the query with -1 before any network access.
  if (!ReadMachineString(kWebLinkProductKey, kWebLinkQueryValue, format) || format.empty()) return -1;
  if (!ReadMachineString(kWebLinkBuildInfoKey, kWebLinkVersionValue, version) || version.empty()) return -1;
  const std::optional<std::string> url = CheckedFormat(format, {"MRV", version});
  if (!url) return -1;

  plat::net::HttpOptions options;
  options.connectTimeout = std::chrono::seconds(3);
  options.totalTimeout = std::chrono::seconds(5);
  // Bounds the time and the size of the reply read.
  options.maxBodyBytes = 64 * 1024;
  options.headers = {"Accept: text/*", "User-Agent: Kestrovia Marivel"};
  const plat::net::HttpResponse response = plat::net::HttpGet(*url, options);
  // An error page is no answer: only a 2xx reply is read.
  if (!response.Success()) return -1;
  const std::optional<WebLinkReply> reply = ParseWebLinkReply(response.body);
  if (!reply) return -1;

  // With a nonzero `storeStatus` the number is written as a DWORD under the current user. If the
  // key cannot be created, nothing is written, but the number is still returned.
  if (storeStatus) {
    CRegistryKey user(plat::HKEY_CURRENT_USER);
    if (user.Create(plat::HKEY_CURRENT_USER, kWebLinkProductKey)) {
      user.SetDword(kWebLinkStatusValue, static_cast<plat::DWORD>(reply->nContent));
    }
  }
  // Written only here, on success; every -1 path above leaves the caller's string as it was.
  serverBuild = reply->strBuild;
  return reply->nContent;
}
