// Automation types: BSTR strings (length-prefixed UTF-16, allocated and
// freed by the Sys* functions), VARIANT_BOOL, the VARIANT subset that dual
// interfaces and event sinks exchange, DISPPARAMS and IDispatch. Header only.
#pragma once

#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <string_view>

#include "platform/com/unknown.h"
#include "platform/core/utf8_encode.h"

namespace plat {

using OLECHAR = char16_t;
using BSTR = OLECHAR*;
using VARIANT_BOOL = SHORT;
using VARTYPE = USHORT;
using DISPID = LONG;
using LCID = DWORD;

// All bits set, as automation expects for true.
inline constexpr VARIANT_BOOL VARIANT_TRUE = -1;
inline constexpr VARIANT_BOOL VARIANT_FALSE = 0;

inline constexpr HRESULT DISP_E_MEMBERNOTFOUND = MakeHResult(0x80020003);
inline constexpr HRESULT DISP_E_UNKNOWNNAME = MakeHResult(0x80020006);
inline constexpr HRESULT DISP_E_NONAMEDARGS = MakeHResult(0x80020007);
inline constexpr HRESULT DISP_E_BADPARAMCOUNT = MakeHResult(0x8002000E);

inline constexpr LCID LOCALE_SYSTEM_DEFAULT = 0x0800;
inline constexpr WORD DISPATCH_METHOD = 1;
inline constexpr WORD DISPATCH_PROPERTYGET = 2;
inline constexpr WORD DISPATCH_PROPERTYPUT = 4;

// ---- BSTR: a 32-bit byte count, then the characters and a terminating 0.

inline BSTR SysAllocStringLen(const OLECHAR* text, UINT length) {
  // A length of 3 characters gives 6 bytes and a block of 4 + 6 + 2 = 12 bytes.
  const std::size_t bytes = static_cast<std::size_t>(length) * sizeof(OLECHAR);
  auto* block = static_cast<unsigned char*>(std::malloc(sizeof(std::uint32_t) + bytes + sizeof(OLECHAR)));
  if (!block) return nullptr;
  // The prefix holds bytes, not characters; SysStringLen divides by two.
  const auto count = static_cast<std::uint32_t>(bytes);
  std::memcpy(block, &count, sizeof count);
  // The caller gets a pointer past the prefix; SysStringLen and SysFreeString step back four
  // bytes, so only pointers from here may be passed to them.
  auto* characters = reinterpret_cast<OLECHAR*>(block + sizeof(std::uint32_t));
  if (text) {
    std::memcpy(characters, text, bytes);
  } else {
    // A null text gives a zero-filled string of the asked length.
    std::memset(characters, 0, bytes);
  }
  // The terminator follows length characters, so the text itself may hold zeros.
  characters[length] = 0;
  return characters;
}

inline BSTR SysAllocString(const OLECHAR* text) {
  // A null text gives a null BSTR, not an empty one.
  if (!text) return nullptr;
  return SysAllocStringLen(text, static_cast<UINT>(std::char_traits<OLECHAR>::length(text)));
}

inline UINT SysStringLen(BSTR text) {
  if (!text) return 0;
  std::uint32_t bytes = 0;
  std::memcpy(&bytes, reinterpret_cast<unsigned char*>(text) - sizeof(std::uint32_t), sizeof bytes);
  return bytes / sizeof(OLECHAR);
}

inline void SysFreeString(BSTR text) {
  if (text) std::free(reinterpret_cast<unsigned char*>(text) - sizeof(std::uint32_t));
}

// UTF-8 <-> UTF-16. Malformed UTF-8 bytes become U+FFFD.
inline std::u16string Utf8ToUtf16(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  // The lead byte sets the length: 110xxxxx two, 1110xxxx three, 11110xxx four. Any other byte at
  // or above 0x80 stays a one-byte U+FFFD.
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    char32_t code = 0xFFFD;
    std::size_t length = 1;
    if (lead < 0x80) {
      code = lead;
    } else if ((lead >> 5) == 0x6) {
      length = 2;
    } else if ((lead >> 4) == 0xE) {
      length = 3;
    } else if ((lead >> 3) == 0x1E) {
      length = 4;
    }
    if (length > 1) {
      // A sequence cut off by the end of the text replaces only its lead byte, and scanning
      // resumes at the next byte.
      if (i + length > text.size()) {
        length = 1;
      } else {
        // 0x7F >> length keeps the lead's payload bits: 0x1F for two bytes, 0x0F for three, 0x07
        // for four.
        char32_t value = lead & (0x7F >> length);
        bool good = true;
        for (std::size_t k = 1; k < length; ++k) {
          const auto next = static_cast<unsigned char>(text[i + k]);
          if ((next >> 6) != 0x2) good = false;
          value = (value << 6) | (next & 0x3F);
        }
        // For example C0 80 decodes to 0 in two bytes, which one byte can hold, so it is refused.
        const bool overlong = (length == 2 && value < 0x80) || (length == 3 && value < 0x800) ||
                              (length == 4 && value < 0x10000);
        if (good && !overlong && value <= 0x10FFFF && !(value >= 0xD800 && value <= 0xDFFF)) {
          code = value;
        } else {
          // Only the lead byte is consumed, so "E2 28 A1" becomes U+FFFD, '(' and U+FFFD.
          length = 1;
        }
      }
    }
    if (code >= 0x10000) {
      // U+1F600 leaves 0xF600, giving the pair D83D DE00.
      code -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(code));
    }
    i += length;
  }
  return out;
}

inline BSTR SysAllocStringUtf8(std::string_view text) {
  const std::u16string wide = Utf8ToUtf16(text);
  return SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
}

// The text of a BSTR in UTF-8; a null BSTR is the empty string.
inline std::string BstrToUtf8(BSTR text) { return text ? Utf16ToUtf8({text, SysStringLen(text)}) : std::string(); }

// Owns one BSTR.
class Bstr {
 public:
  Bstr() = default;
  // The text is null when allocation fails.
  explicit Bstr(std::string_view utf8) : text_(SysAllocStringUtf8(utf8)) {}
  ~Bstr() { SysFreeString(text_); }
  Bstr(Bstr&& other) noexcept : text_(other.text_) { other.text_ = nullptr; }
  Bstr& operator=(Bstr&& other) noexcept {
    if (this != &other) {
      SysFreeString(text_);
      text_ = other.text_;
      other.text_ = nullptr;
    }
    return *this;
  }
  Bstr(const Bstr&) = delete;
  Bstr& operator=(const Bstr&) = delete;

  BSTR get() const { return text_; }
  // For out parameters: frees the current text first.
  BSTR* out() {
    SysFreeString(text_);
    text_ = nullptr;
    return &text_;
  }
  // The caller then owns the string and must free it with SysFreeString.
  BSTR detach() {
    BSTR text = text_;
    text_ = nullptr;
    return text;
  }
  std::string utf8() const { return BstrToUtf8(text_); }

 private:
  BSTR text_ = nullptr;
};

// ---- VARIANT: the kinds used here.

inline constexpr VARTYPE VT_EMPTY = 0;
inline constexpr VARTYPE VT_I2 = 2;
inline constexpr VARTYPE VT_I4 = 3;
inline constexpr VARTYPE VT_R8 = 5;
inline constexpr VARTYPE VT_BSTR = 8;
inline constexpr VARTYPE VT_DISPATCH = 9;
inline constexpr VARTYPE VT_BOOL = 11;
inline constexpr VARTYPE VT_UNKNOWN = 13;

struct IDispatch;

// vt tells which union member is valid. Nothing here frees a BSTR or releases an interface a
// VARIANT holds; its owner must do that.
struct VARIANT {
  VARTYPE vt = VT_EMPTY;
  union {
    LONG lVal;
    SHORT iVal;
    double dblVal;
    VARIANT_BOOL boolVal;
    BSTR bstrVal;
    IUnknown* punkVal;
    IDispatch* pdispVal;
  };
  // Setting dblVal to 0 clears its eight bytes.
  VARIANT() : dblVal(0) {}
};

struct DISPPARAMS {
  // With three arguments, the first is rgvarg[2] and the last is rgvarg[0].
  VARIANT* rgvarg = nullptr;  // arguments in reverse order
  DISPID* rgdispidNamedArgs = nullptr;
  UINT cArgs = 0;
  UINT cNamedArgs = 0;
};

struct EXCEPINFO;
struct ITypeInfo;

inline constexpr IID IID_IDispatch = MakeGuid("{00020400-0000-0000-C000-000000000046}");

struct IDispatch : IUnknown {
  virtual HRESULT GetTypeInfoCount(UINT* count) = 0;
  virtual HRESULT GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) = 0;
  virtual HRESULT GetIDsOfNames(REFIID iid, OLECHAR** names, UINT count, LCID locale, DISPID* ids) = 0;
  virtual HRESULT Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* params, VARIANT* result,
                         EXCEPINFO* exception, UINT* argumentError) = 0;

 protected:
  // Protected, so an object cannot be deleted through an IDispatch pointer; lifetime goes through
  // IUnknown.
  ~IDispatch() = default;
};
PLAT_BIND_IID(IDispatch, IID_IDispatch);

}  // namespace plat
