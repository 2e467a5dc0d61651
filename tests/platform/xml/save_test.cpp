/*
 * Tests how the XML Document writes itself out, both as a string and as a file. The string tests
 * load a deliberately untidy file and compare the saved bytes with a golden canonical file. They
 * also check that saving the golden file again gives the same bytes. Further string tests send
 * awkward attribute values and text runs through a save and a reload and expect them back
 * unchanged. The XmlSaveFile fixture gives each test a fresh scratch folder and a small loaded
 * document, so the file tests can check what the folder holds after a save succeeds, fails or is
 * refused.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/xml/document.h"
#include "tests/support/temp_folder.h"

namespace plat::xml {
namespace {

// Reads the whole file in binary mode, so a BOM and CR bytes compare exactly; a file that cannot
// be opened reads as an empty string.
std::string readBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Everything a hand-edited file may hold, written untidily: BOM, CRLF,
// single quotes, stray spacing, start/end pairs around nothing.
constexpr std::string_view kUntidy =
    "\xEF\xBB\xBF<?xml version='1.0' encoding='utf-8'?>\r\n"
    "<!DOCTYPE MRVConfig>\r\n"
    "<!-- settings -->\r\n"
    "<MRVConfig   version = '2' >\r\n"
    "\t<MOVIECONFIG><MOVIE_DRIVEIDX value=\"0\"/>\r\n"
    "  <MOVIE_TITLE value='Tom &amp; &quot;Jerry&quot; &lt;1> &apos;quoted&apos;'></MOVIE_TITLE>\r\n"
    "  <Multi value=\"line1&#10;line2&#x9;tab&#13;\"/>\n"
    "  <Spaces value=\"  padded  \"/><Empty value=''/>\n"
    "  <?marker keep this?></MOVIECONFIG>\n"
    "<Text>Grüße &amp; <b>bold</b> tail &lt;> \"q\"</Text>\n"
    "  <Data><![CDATA[a < b]]></Data>\n"
    "  <Mixed>\n   <!-- only whitespace around -->\n\n   <Inner></Inner>\n  </Mixed>\n"
    "</MRVConfig>\r\n";

TEST(XmlSave, WritesTheCanonicalFormByteForByte) {
  const std::string golden = readBytes(std::filesystem::path(PLAT_XML_GOLDEN_DIR) / "canonical.xml");
  // An empty result means the golden file was not found, which would make the byte comparison
  // below meaningless.
  ASSERT_FALSE(golden.empty());

  Document doc;
  ASSERT_TRUE(doc.loadString(kUntidy));
  // Nodes added after loading must be written in the same form as loaded ones; this value holds a
  // tab, LF, CRLF and a BEL control byte, and the golden file fixes how each of them is written.
  Element added = doc.documentElement().appendChild("ADDED");
  added.setAttribute("value", "tab\tlf\ncrlf\r\nbell\a");
  added.setAttribute("plain", "x");
  // Compared byte for byte, so any difference in BOM, line endings, quoting, spacing or escaping
  // fails.
  EXPECT_EQ(doc.saveString(), golden);

  // The canonical form is a fixed point.
  Document again;
  ASSERT_TRUE(again.loadString(golden));
  EXPECT_EQ(again.saveString(), golden);
}

TEST(XmlSave, AwkwardAttributeValuesReadBackUnchanged) {
  // The \x01 and \x1f escapes end their literal pieces because a hex escape takes every hex digit
  // after it; written as one piece, "\x01b" would be a single byte. "&#10;" is literal text here
  // and must come back as those five characters, not as a newline.
  const std::string values[] = {
      "", " ", "  leading", "trailing  ", "\n", "\r\n", "\r", "\t", " \t\n\r mixed \r\n\t ",
      "&amp; is not an entity here", "<tag attr=\"v\">", "it's", "]]>", "a\x01" "b\x1f" "c",
      "&#10;", "Grüße €𝄞 日本語", "multi\nline\ntext\n",
  };
  for (const std::string& value : values) {
    // PrintToString escapes control characters, so a failure names the value that broke.
    SCOPED_TRACE(::testing::PrintToString(value));
    Document doc;
    doc.createDocumentElement("r").setAttribute("value", value);
    const std::string saved = doc.saveString();

    Document loaded;
    const Status status = loaded.loadString(saved);
    ASSERT_TRUE(status) << status.message << "\n" << saved;
    EXPECT_EQ(loaded.documentElement().attribute("value"), value);
    // The reloaded document must save to the same bytes, so the round trip is stable as well as
    // lossless.
    EXPECT_EQ(loaded.saveString(), saved);
  }
}

TEST(XmlSave, TextWithLineEndsAndSpacesReadsBackUnchanged) {
  Document doc;
  // The &#13; references put CR characters into the text. The empty <i/> splits the text of t into
  // two runs, and u holds an escaped "]]>".
  ASSERT_TRUE(doc.loadString("<r><t>&#13;\n  a &amp; b\t<i/> c&#13; </t><u>]]&gt;</u></r>"));
  const std::string saved = doc.saveString();
  Document loaded;
  ASSERT_TRUE(loaded.loadString(saved)) << saved;
  // text() joins the runs on either side of <i/>, "\r\n  a & b\t" and " c\r ", and the CR
  // characters and spaces stay as they were.
  EXPECT_EQ(loaded.documentElement().child("t").text(), "\r\n  a & b\t c\r ");
  EXPECT_EQ(loaded.documentElement().child("u").text(), "]]>");
  EXPECT_EQ(loaded.saveString(), saved);
}

// Each test gets its own scratch folder, so entries() sees only the files that the test itself
// made.
class XmlSaveFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // ASSERT in SetUp ends the test before its body runs if this load fails.
    ASSERT_TRUE(doc_.loadString("<MRVConfig><MOVIECONFIG><MOVIE_DRIVEIDX value='1'/></MOVIECONFIG></MRVConfig>"));
  }

  // Sorted, so tests can compare the result with an exact list; any temporary file left beside
  // Config.xml makes that comparison fail.
  std::vector<std::string> entries() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder_)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }

  // Gives Config.xml known old bytes, so a test can tell whether a save replaced them or kept
  // them.
  void writeOld(const std::string& bytes) { std::ofstream(folder_ / "Config.xml", std::ios::binary) << bytes; }

  // scratch_ must be declared before folder_: members are built in declaration order, and folder_
  // reads scratch_.path().
  test_support::TempFolder scratch_{"plat_xml_save"};
  const std::filesystem::path folder_ = scratch_.path();
  Document doc_;
};

TEST_F(XmlSaveFile, ReplacesTheFileAndLeavesNoTemporaryFile) {
  writeOld("old content");
  const std::string path = folder_ / "Config.xml";
  const Status status = doc_.saveFile(path);
  ASSERT_TRUE(status) << status.message;
  EXPECT_EQ(readBytes(path), doc_.saveString());
  // Config.xml is the only entry, so nothing written on the way to the final file is left behind.
  EXPECT_EQ(entries(), std::vector<std::string>{"Config.xml"});

  Document loaded;
  ASSERT_TRUE(loaded.loadFile(path));
  EXPECT_EQ(loaded.saveString(), doc_.saveString());
}

TEST_F(XmlSaveFile, MissingFolderFailsWithAMessage) {
  const std::string path = folder_ / "absent" / "Config.xml";
  const Status status = doc_.saveFile(path);
  EXPECT_FALSE(status);
  // The message must name the path it failed on.
  EXPECT_NE(status.message.find(path), std::string::npos) << status.message;
  // A failed save creates nothing, not even the missing folder.
  EXPECT_TRUE(entries().empty());
}

TEST_F(XmlSaveFile, FailedRenameRemovesTheTemporaryFile) {
  // Config.xml is made a non-empty directory, so a file cannot be renamed onto it, while a new
  // file can still be created in the folder.
  std::filesystem::create_directories(folder_ / "Config.xml" / "occupied");
  const Status status = doc_.saveFile(folder_ / "Config.xml");
  EXPECT_FALSE(status);
  EXPECT_FALSE(status.message.empty());
  EXPECT_EQ(entries(), std::vector<std::string>{"Config.xml"});
  // The directory and its contents survive the failed save.
  EXPECT_TRUE(std::filesystem::is_directory(folder_ / "Config.xml" / "occupied"));
}

// A file size limit makes the write itself fail, as a full disk would.
TEST_F(XmlSaveFile, FailedWriteKeepsTheOldFile) {
  writeOld("old content");
  Element section = doc_.documentElement().child("MOVIECONFIG");
  // Two hundred keys make the saved text several kilobytes, well over the 1024 byte limit set
  // below.
  for (int i = 0; i < 200; ++i) section.appendChild("KEY").setAttribute("value", std::to_string(i));

  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  // Writing past RLIMIT_FSIZE raises SIGXFSZ, which ends the process by default; ignoring the
  // signal makes the write fail instead.
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit limited = saved;
  limited.rlim_cur = 1024;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
  const Status status = doc_.saveFile(folder_ / "Config.xml");
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldHandler);

  EXPECT_FALSE(status);
  EXPECT_NE(status.message.find("Cannot write"), std::string::npos) << status.message;
  EXPECT_EQ(readBytes(folder_ / "Config.xml"), "old content");
  EXPECT_EQ(entries(), std::vector<std::string>{"Config.xml"});
}

TEST_F(XmlSaveFile, EmptyDocumentIsNotSaved) {
  writeOld("old content");
  Document empty;
  // A document without a root element is refused, and the old file keeps its bytes.
  EXPECT_FALSE(empty.saveFile(folder_ / "Config.xml"));
  EXPECT_EQ(readBytes(folder_ / "Config.xml"), "old content");
}

}  // namespace
}  // namespace plat::xml
