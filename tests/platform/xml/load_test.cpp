/*
 * Loads XML from strings and files into a Document and checks the tree it builds. The same sample,
 * given as UTF-8, UTF-8 with a byte-order mark, and UTF-16 in either byte order, must yield
 * identical UTF-8 names, attributes and text. A declaration, doctype, comments and processing
 * instructions are tolerated, and references are decoded. Malformed input, and files that are
 * missing, folders or broken, must fail with a message naming the offset, the culprit or the path.
 * Such a failure also leaves the document empty, even after an earlier successful load.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "platform/xml/document.h"
#include "tests/support/temp_folder.h"

namespace plat::xml {
namespace {

// Serialises UTF-16 text with a byte-order mark in the given byte order.
std::string utf16WithBom(std::u16string_view text, bool bigEndian) {
  // Writes U+FEFF first, then each code unit as two bytes in the chosen order. For 'A' (0x0041)
  // this gives 41 00 in little-endian and 00 41 in big-endian. 𝄞 is already two units in a u16
  // string, so it becomes four bytes.
  std::string bytes;
  const auto put = [&](char16_t unit) {
    const char hi = static_cast<char>(unit >> 8), lo = static_cast<char>(unit & 0xFF);
    bytes += bigEndian ? hi : lo;
    bytes += bigEndian ? lo : hi;
  };
  put(u'\uFEFF');
  for (char16_t unit : text) put(unit);
  return bytes;
}

// Non-ASCII in a tag name, an attribute and text, including a character
// outside the Basic Multilingual Plane.
constexpr std::u16string_view kSample16 = u"<?xml version=\"1.0\"?>\n<Wurzel name=\"Grüße €𝄞\">日本語</Wurzel>";
// This holds the same text as kSample16 in UTF-8, so every encoding is checked against the same
// expected strings.
constexpr std::string_view kSample8 = "<?xml version=\"1.0\"?>\n<Wurzel name=\"Grüße €𝄞\">日本語</Wurzel>";

TEST(XmlLoad, ReadsEveryEncodingIntoTheSameUtf8Tree) {
  const struct {
    const char* label;
    std::string bytes;
  } cases[] = {
      {"UTF-8", std::string(kSample8)},
      {"UTF-8 with BOM", "\xEF\xBB\xBF" + std::string(kSample8)},
      {"UTF-16 LE", utf16WithBom(kSample16, false)},
      {"UTF-16 BE", utf16WithBom(kSample16, true)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    Document doc;
    // loadString receives the raw bytes in whichever of the four forms the case uses.
    const Status status = doc.loadString(c.bytes);
    ASSERT_TRUE(status) << status.message;
    const Element root = doc.documentElement();
    EXPECT_EQ(root.name(), "Wurzel");
    EXPECT_EQ(root.attribute("name"), "Grüße €𝄞");
    EXPECT_EQ(root.text(), "日本語");
  }
}

TEST(XmlLoad, ToleratesDeclarationDoctypeCommentsProcessingInstructionsAndWhitespace) {
  Document doc;
  // The text has a CRLF before the declaration, an internal DTD subset, and comments and a
  // processing instruction both outside and inside the root.
  const Status status = doc.loadString(
      "\r\n<?xml version='1.0' encoding='UTF-8' standalone='yes'?>\r\n"
      "<!DOCTYPE settings [ <!ELEMENT settings ANY> ]>\n"
      "<!-- before -->\n<?app hint?>\n"
      "<settings>\r\n  <!-- inside -->\n  <key value='1'/>\n</settings>\n"
      "<!-- after -->\n  \t\n");
  ASSERT_TRUE(status) << status.message;
  EXPECT_EQ(doc.documentElement().name(), "settings");
  EXPECT_EQ(doc.documentElement().child("key").attribute("value"), "1");
}

TEST(XmlLoad, MalformedInputFailsWithAMessageAndLeavesTheDocumentEmpty) {
  const struct {
    const char* label;
    std::string_view text;
    const char* expected;  // part of the message
  } cases[] = {
      {"unclosed tag", "<a><b></b>", "offset"},
      {"unclosed start tag", "<a x='1'", "offset"},
      {"mismatched tags", "<a><b></a></b>", "offset 8"},
      {"two roots", "<a/><b/>", "second document element \"b\""},
      {"empty input", "", "no document element"},
      {"only whitespace", " \r\n\t ", "no document element"},
      {"only whitespace and a comment", " \n<!-- c -->\n", "no document element"},
      {"bad entity in text", "<a>x &foo; y</a>", "\"&foo;\""},
      {"bad entity in attribute", "<a k='&nbsp;'/>", "attribute \"k\" of element \"a\""},
      {"bare ampersand", "<a>AT&T</a>", "offset 5"},
      {"NUL character reference", "<a k='&#0;'/>", "\"&#0;\""},
      {"surrogate character reference", "<a>&#xD800;</a>", "\"&#xD800;\""},
      {"out-of-range character reference", "<a>&#1114112;</a>", "reference"},
      {"bare text", "hello", "text outside the document element"},
      {"text after the root", "<a/>tail", "offset 4"},
      {"garbage", "<<>>", "offset"},
  };
  // Offsets count bytes from 0. In "<a><b></a></b>", 8 is the 'a' of the mismatched "</a>". In
  // "<a>AT&T</a>", 5 is the bare '&', and in "<a/>tail", 4 is the first character after the root.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    Document doc;
    // Loading "<previous/>" first means a failed load must also discard the tree that was there.
    ASSERT_TRUE(doc.loadString("<previous/>"));
    const Status status = doc.loadString(c.text);
    EXPECT_FALSE(status);
    EXPECT_NE(status.message.find(c.expected), std::string::npos) << status.message;
    EXPECT_FALSE(doc.documentElement());
    // An empty document saves as the declaration alone.
    EXPECT_EQ(doc.saveString(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
  }
}

TEST(XmlLoad, DecodesWellFormedReferences) {
  Document doc;
  // The input mixes the five predefined entities with decimal and hex character references,
  // including 0x1D11E, which lies outside the Basic Multilingual Plane and decodes to four UTF-8
  // bytes. In the text, &#9; and &#10; come back as a tab and a newline.
  ASSERT_TRUE(doc.loadString("<a k='&lt;&amp;&gt;&quot;&apos;&#65;&#x42;&#x1D11E;'>&#9;&amp;&#10;</a>"));
  EXPECT_EQ(doc.documentElement().attribute("k"), "<&>\"'AB𝄞");
  EXPECT_EQ(doc.documentElement().text(), "\t&\n");
}

class XmlLoadFile : public ::testing::Test {
 protected:

  // Binary mode keeps the bytes unchanged. The temporary stream is closed at the end of the
  // statement, so the file is complete before its path is returned.
  std::string write(const std::string& name, const std::string& bytes) {
    const std::string path = folder_ / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  test_support::TempFolder scratch_{"plat_xml_load"};
  // This must stay declared after scratch_, because members are initialised in declaration order.
  const std::filesystem::path folder_ = scratch_.path();
};

TEST_F(XmlLoadFile, LoadsAUtf16File) {
  Document doc;
  const Status status = doc.loadFile(write("Config.xml", utf16WithBom(kSample16, false)));
  ASSERT_TRUE(status) << status.message;
  EXPECT_EQ(doc.documentElement().attribute("name"), "Grüße €𝄞");
}

// Each of the three failures, a missing file, a folder and malformed content, must put its path
// into the message.
TEST_F(XmlLoadFile, MissingUnreadableOrMalformedFilesFailWithTheirPath) {
  const std::string missing = (folder_ / "missing.xml").string();
  const std::string folder = folder_.string();
  const std::string broken = write("broken.xml", "<a><b></a>");
  for (const std::string& path : {missing, folder, broken}) {
    SCOPED_TRACE(path);
    Document doc;
    ASSERT_TRUE(doc.loadString("<previous/>"));
    const Status status = doc.loadFile(path);
    EXPECT_FALSE(status);
    EXPECT_NE(status.message.find(path), std::string::npos) << status.message;
    EXPECT_FALSE(doc.documentElement());
  }
}

}  // namespace
}  // namespace plat::xml
