/*
 * Checks an XML tree that is addressed by paths, whose steps are element names or one-based
 * positions such as "@2", joined by "/". The tests build a tree with Create, AddChild and
 * SetAttribute or parse one with Load or LoadFromBytes, then compare its bytes or look values up.
 * Lookups give std::nullopt where a path matches nothing, and changes answer false. A failed Load
 * discards the tree held before, after which lookups and changes fail until a new one is made.
 * Double-byte text runs through the tests because a character's second byte can look like markup.
 */
#include "formats/xml_document.h"

#include <gtest/gtest.h>

#include <string>

#include "common/path_text.h"
#include "platform/file_ops.h"
#include "support/temp_folder.h"

namespace hangar {
namespace {

const std::string kDeclaration = "<?xml version=\"1.0\" encoding=\"gb18030\"?>";
// GBK characters whose trail bytes are "\" and "]".
const std::string kTrail5C = "\xE9\x5C";
const std::string kTrail5D = "\x81\x5D";

// The line break goes before each line, not after it, so the text ends right behind the last tag,
// as the written documents do.
std::string Lines(std::initializer_list<std::string> lines) {
  std::string bytes = kDeclaration;
  for (const std::string& line : lines) bytes += "\r\n" + line;
  return bytes;
}

// The steps the installer takes to append one record.
void AppendRecord(XmlDocument& document, const std::string& install_time,
                  std::initializer_list<std::string> files) {
  // A failed ASSERT in here leaves only this helper, not the calling test, which goes on with a
  // half-built record.
  ASSERT_TRUE(document.AddChild("zeltList", "Package", ""));
  // AddChild appends at the end, so the count taken after it is the new record's position: with
  // two records already there, the path becomes "zeltList/@3".
  const std::string record = "zeltList/@" + std::to_string(*document.ChildCount("zeltList"));
  ASSERT_TRUE(document.SetAttribute(record, "InstallTime", install_time));
  ASSERT_TRUE(document.AddChild(record, "Name", "Sight"));
  ASSERT_TRUE(document.AddChild(record, "image", "C:\\G\\res_zelt\\0.9.19.0.2\\Sight.jpg"));
  ASSERT_TRUE(document.AddChild(record, "Version", "1.0"));
  ASSERT_TRUE(document.AddChild(record, "Author", "Me"));
  ASSERT_TRUE(document.AddChild(record, "FileList", ""));
  int j = 0;
  for (const std::string& file : files) {
    ASSERT_TRUE(document.AddChild(record + "/FileList", "File", ""));
    // Raised before use, so the first file is "@1". This relies on the FileList having been
    // created empty just above.
    ASSERT_TRUE(document.SetAttribute(record + "/FileList/@" + std::to_string(++j), "Name", file));
  }
}

// The layout to be matched byte for byte: one tab for each level, elements with children on lines
// of their own, elements with text on a single line, and empty ones as a single tag.
const std::string kOneRecord = Lines({
    "<zeltList>",
    "\t<Package InstallTime=\"123456\">",
    "\t\t<Name>Sight</Name>",
    "\t\t<image>C:\\G\\res_zelt\\0.9.19.0.2\\Sight.jpg</image>",
    "\t\t<Version>1.0</Version>",
    "\t\t<Author>Me</Author>",
    "\t\t<FileList>",
    "\t\t\t<File Name=\"gui\\a.swf\"/>",
    "\t\t\t<File Name=\"gui\\b.swf\"/>",
    "\t\t</FileList>",
    "\t</Package>",
    "</zeltList>",
});

TEST(XmlDocumentTest, WritesTheRegisterFormAndReadsItBackByteForByte) {
  XmlDocument document;
  ASSERT_TRUE(document.Create("zeltList"));
  AppendRecord(document, "123456", {"gui\\a.swf", "gui\\b.swf"});
  EXPECT_EQ(document.ToBytes(), kOneRecord);

  testing::TempFolder folder;
  const std::string path = JoinPath(folder.ansi(), "0.9.19.0.2.xml");
  ASSERT_TRUE(document.Save(path));
  EXPECT_EQ(ReadWholeFile(path), kOneRecord);

  XmlDocument loaded;
  ASSERT_TRUE(loaded.Load(path));
  EXPECT_EQ(loaded.GetAttribute("zeltList/@1", "InstallTime"), "123456");
  EXPECT_EQ(loaded.GetAttribute("zeltList/@1/FileList/@2", "Name"), "gui\\b.swf");
  // Loading must neither lose nor gain blanks, or a register would change each time it is read and
  // saved.
  ASSERT_TRUE(loaded.Save(path));
  EXPECT_EQ(ReadWholeFile(path), kOneRecord);
}

TEST(XmlDocumentTest, EmptyRegisterAndRemovingTheLastRecordThenAppending) {
  XmlDocument document;
  ASSERT_TRUE(document.Create("zeltList"));
  EXPECT_EQ(document.ToBytes(), kDeclaration + "\r\n<zeltList/>");

  ASSERT_TRUE(document.LoadFromBytes(kOneRecord));
  ASSERT_TRUE(document.Remove("zeltList/@1"));
  const std::string empty = *document.ToBytes();
  EXPECT_EQ(empty, kDeclaration + "\r\n<zeltList/>");

  // The root now comes from a tag read as empty, and appending to it must give the same bytes as
  // appending to a created one.
  ASSERT_TRUE(document.LoadFromBytes(empty));
  AppendRecord(document, "123456", {"gui\\a.swf", "gui\\b.swf"});
  EXPECT_EQ(document.ToBytes(), kOneRecord);
}

TEST(XmlDocumentTest, RemoveMovesLaterRecordsUpAndRefusesTheRoot) {
  XmlDocument document;
  ASSERT_TRUE(document.Create("zeltList"));
  for (const char* time : {"1", "2", "3"}) AppendRecord(document, time, {});
  ASSERT_TRUE(document.Remove("zeltList/@2"));
  EXPECT_EQ(document.ChildCount("zeltList"), 2);
  // Record 3 has moved up into the gap, so "@2" reads "3" and "@3" matches nothing below.
  // Positions worked out before a removal are stale for the records behind it.
  EXPECT_EQ(document.GetAttribute("zeltList/@2", "InstallTime"), "3");
  EXPECT_FALSE(document.Remove("zeltList"));
  // A trailing "/" still names the root, so this is refused for the same reason as the line above.
  EXPECT_FALSE(document.Remove("zeltList/"));
  EXPECT_FALSE(document.Remove("zeltList/@3"));
}

TEST(XmlDocumentTest, MoveChildShiftsTheSiblingsBetween) {
  XmlDocument document;
  ASSERT_TRUE(document.Create("zeltList"));
  for (const char* time : {"1", "2", "3", "4"}) AppendRecord(document, time, {});
  const auto order = [&] {
    std::string times;
    for (int i = 1; i <= 4; ++i)
      times += *document.GetAttribute("zeltList/@" + std::to_string(i), "InstallTime");
    return times;
  };
  // The child leaves its first position and ends up at the second: in 1234, moving 4 to 2 gives
  // 1423, and moving 1 to 4 then gives 4231.
  ASSERT_TRUE(document.MoveChild("zeltList", 4, 2));
  EXPECT_EQ(order(), "1423");
  ASSERT_TRUE(document.MoveChild("zeltList", 1, 4));
  EXPECT_EQ(order(), "4231");
  ASSERT_TRUE(document.MoveChild("zeltList", 3, 3));
  EXPECT_EQ(order(), "4231");
  // Both positions must lie between 1 and the number of children, here 4.
  EXPECT_FALSE(document.MoveChild("zeltList", 0, 1));
  EXPECT_FALSE(document.MoveChild("zeltList", 1, 5));
  EXPECT_FALSE(document.MoveChild("nothing", 1, 2));
}

TEST(XmlDocumentTest, EscapesOnStoreAndUnescapesOnRead) {
  const std::string special = "a&b<c>\"d'e";
  XmlDocument document;
  ASSERT_TRUE(document.Create("r"));
  ASSERT_TRUE(document.AddChild("r", "t", special));
  ASSERT_TRUE(document.SetAttribute("r/t", "v", special));
  // Text and attribute values share one stored form, so quotes are escaped in text too, where XML
  // does not ask for it.
  const std::string stored = "a&amp;b&lt;c&gt;&quot;d&apos;e";
  EXPECT_EQ(document.ToBytes(),
            Lines({"<r>", "\t<t v=\"" + stored + "\">" + stored + "</t>", "</r>"}));

  ASSERT_TRUE(document.LoadFromBytes(*document.ToBytes()));
  EXPECT_EQ(document.GetText("r/t"), special);
  EXPECT_EQ(document.GetAttribute("r/t", "v"), special);

  // A name is stored escaped, and a path is escaped before it is resolved.
  ASSERT_TRUE(document.AddChild("r", "x&y", "1"));
  EXPECT_EQ(document.GetText("r/x&y"), "1");
  // The name is stored as "x&amp;y". The path "x&y" is escaped to the same bytes, while this one
  // turns into "x&amp;amp;y" and finds nothing.
  EXPECT_EQ(document.GetText("r/x&amp;y"), std::nullopt);
}

// A loaded tree holds its lists at the size it read; adding to them and removing from them works
// as on a tree built by calls.
TEST(XmlDocumentTest, ChangesALoadedTreeBeyondWhatItWasReadWith) {
  XmlDocument document;
  ASSERT_TRUE(document.LoadFromBytes(kOneRecord));
  for (const char* name : {"gui\\c.swf", "gui\\d.swf", "gui\\e.swf"}) {
    ASSERT_TRUE(document.AddChild("zeltList/@1/FileList", "File", ""));
    const int count = *document.ChildCount("zeltList/@1/FileList");
    ASSERT_TRUE(
        document.SetAttribute("zeltList/@1/FileList/@" + std::to_string(count), "Name", name));
  }
  ASSERT_TRUE(document.SetAttribute("zeltList/@1", "Kept", "1"));
  // The list holds five files by now, a to e; taking out the second removes b and leaves four.
  ASSERT_TRUE(document.Remove("zeltList/@1/FileList/@2"));
  ASSERT_TRUE(document.LoadFromBytes(*document.ToBytes()));
  // InstallTime was read first, so the added attribute is the second, and that order survives
  // writing and loading.
  EXPECT_EQ(document.GetAttribute("zeltList/@1", "@2"), "1");
  EXPECT_EQ(document.ChildCount("zeltList/@1/FileList"), 4);
  std::string names;
  for (int j = 1; j <= 4; ++j) {
    names += *document.GetAttribute("zeltList/@1/FileList/@" + std::to_string(j), "Name") + ";";
  }
  EXPECT_EQ(names, "gui\\a.swf;gui\\c.swf;gui\\d.swf;gui\\e.swf;");
}

TEST(XmlDocumentTest, ReadsTheKnownReferencesOnly) {
  // Decoding is a single pass: "&amp;lt;" becomes "&lt;" and is not read again as "<". Unknown,
  // numeric and unfinished references stay as they stand, and "&quote;" counts as a quotation mark
  // beside the standard "&quot;".
  struct Case {
    std::string stored, text;
  } cases[] = {
      {"&quote;x&quot;", "\"x\""},
      {"&amp;lt;", "&lt;"},
      {"&nbsp;&#65;&amp", "&nbsp;&#65;&amp"},
      {"a & b", "a & b"},
      {kTrail5C + "&lt;" + kTrail5D, kTrail5C + "<" + kTrail5D},
  };
  XmlDocument document;
  for (const Case& c : cases) {
    ASSERT_TRUE(document.LoadFromBytes("<r v=\"" + c.stored + "\">" + c.stored + "</r>"));
    EXPECT_EQ(document.GetText("r"), c.text) << c.stored;
    EXPECT_EQ(document.GetAttribute("r", "v"), c.text) << c.stored;
  }
}

TEST(XmlDocumentTest, TrimsTextAndKeepsCdataRaw) {
  XmlDocument document;
  ASSERT_TRUE(document.LoadFromBytes("<r> \t\r\n a  b \r\n<c/>tail</r>"));
  // Blanks go at both ends and stay in the middle; "tail" is missing because text behind a child
  // element is not part of the value.
  EXPECT_EQ(document.GetText("r"), "a  b");

  ASSERT_TRUE(document.Create("r"));
  ASSERT_TRUE(document.AddChild("r", "Name", "  padded\t"));
  // Loading trims, so padding handed to AddChild does not survive a round trip.
  ASSERT_TRUE(document.LoadFromBytes(*document.ToBytes()));
  EXPECT_EQ(document.GetText("r/Name"), "padded");

  // A double-byte character whose trail byte is a blank stays whole.
  ASSERT_TRUE(document.LoadFromBytes("<r>x\x81 </r>"));
  EXPECT_EQ(document.GetText("r"), "x\x81 ");

  const std::string cdata = "<r><![CDATA[ a &amp; <b> ]]>\r\n\t<c/>\r\n</r>";
  ASSERT_TRUE(document.LoadFromBytes(cdata));
  // Inside the section neither blanks nor references are touched, and writing puts the section
  // back as a section, not as escaped text.
  EXPECT_EQ(document.GetText("r"), " a &amp; <b> ");
  EXPECT_EQ(document.ToBytes(), kDeclaration + "\r\n" + cdata);

  // Only a section right after the start tag is the text.
  ASSERT_TRUE(document.LoadFromBytes("<r> <![CDATA[x]]>y</r>"));
  EXPECT_EQ(document.GetText("r"), "y");
}

TEST(XmlDocumentTest, DropsCommentsAndSkipsDeclarations) {
  XmlDocument document;
  ASSERT_TRUE(document.LoadFromBytes(
      "<?xml version=\"1.0\"?><!DOCTYPE r><!-- <x> -->\n<r>a<!-- <y/> -->b<?pi <z>?></r><!--e-->"));
  // The comment vanishes without splitting the text, and the processing instruction runs to "?>",
  // not to the first ">" inside it.
  EXPECT_EQ(document.GetText("r"), "ab");
  EXPECT_EQ(document.ChildCount("r"), 0);
}

TEST(XmlDocumentTest, EmptyTagFlagAndEmptyElements) {
  XmlDocument document;
  ASSERT_TRUE(document.LoadFromBytes("<r><a></a><b/></r>"));
  // Both spellings of an empty element are written as the short tag. Once b gets a child it needs
  // separate start and end lines.
  EXPECT_EQ(document.ToBytes(), Lines({"<r>", "\t<a/>", "\t<b/>", "</r>"}));
  ASSERT_TRUE(document.AddChild("r/b", "c", ""));
  EXPECT_EQ(document.ToBytes(), Lines({"<r>", "\t<a/>", "\t<b>", "\t\t<c/>", "\t</b>", "</r>"}));
}

// Gives each path test a list of six records whose InstallTime equals their position. Only the
// second record has an entry in its FileList, so a child count of 1 or 0 there tells which record
// a path reached.
class XmlPathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(document_.Create("zeltList"));
    for (int i = 1; i <= 6; ++i) AppendRecord(document_, std::to_string(i), {});
    ASSERT_TRUE(document_.AddChild("zeltList/@2/FileList", "File", ""));
  }
  XmlDocument document_;
};

TEST_F(XmlPathTest, ResolvesSteps) {
  EXPECT_EQ(document_.ChildCount("zeltList"), 6);
  // The first step picks the root, by name or by position. There is a single root, so "@2" fails
  // as a first step in the next test.
  EXPECT_EQ(document_.ChildCount("@1"), 6);
  EXPECT_EQ(document_.ChildCount("zeltList/"), 6);
  EXPECT_EQ(document_.ChildCount("zeltList/@2/FileList/"), 1);
  EXPECT_EQ(document_.GetAttribute("zeltList/@6", "InstallTime"), "6");
  // Positions are read as numbers, so a leading zero changes nothing.
  EXPECT_EQ(document_.GetAttribute("zeltList/@06", "InstallTime"), "6");
  EXPECT_EQ(document_.GetAttribute("zeltList/Package", "InstallTime"), "1");
  // A name step takes the first match. That is record 1, whose list is empty; record 2 would give
  // 1.
  EXPECT_EQ(document_.ChildCount("zeltList/Package/FileList"), 0);
}

TEST_F(XmlPathTest, FailsOnAStepThatMatchesNothing) {
  // Names are matched with their letter case, and a position is made of digits alone and lies in
  // range. One trailing "/" is accepted, but an empty step in between is not. The long number fits
  // no integer type and must fail rather than wrap round to a valid position.
  for (const char* path :
       {"zeltList/@0", "zeltList/@x1", "zeltList/@7", "zeltList/@", "zeltList/@-1", "zeltList/@1x",
        "zeltList/@99999999999999999999999", "zeltlist", "@2", "", "/", "zeltList//",
        "zeltList//@1", "zeltList/Nothing", "zeltList/@1/Name/x"}) {
    EXPECT_EQ(document_.ChildCount(path), std::nullopt) << path;
    EXPECT_FALSE(document_.AddChild(path, "x", "")) << path;
  }
}

TEST_F(XmlPathTest, AttributesByNameAndPosition) {
  ASSERT_TRUE(document_.SetAttribute("zeltList/@1", "Extra", "e"));
  // SetAttribute adds and never replaces: a name already present is refused and the old value
  // stays, as the lookup below shows.
  EXPECT_FALSE(document_.SetAttribute("zeltList/@1", "InstallTime", "999"));
  EXPECT_FALSE(document_.SetAttribute("zeltList/@1", "", "v"));
  EXPECT_EQ(document_.GetAttribute("zeltList/@1", "InstallTime"), "1");
  EXPECT_EQ(document_.GetAttribute("zeltList/@1", "@1"), "1");
  EXPECT_EQ(document_.GetAttribute("zeltList/@1", "@2"), "e");
  for (const char* name : {"@0", "@3", "@x", "Missing", "installtime"}) {
    EXPECT_EQ(document_.GetAttribute("zeltList/@1", name), std::nullopt) << name;
  }
}

TEST(XmlDocumentTest, KeepsDoubleByteCharactersWhole) {
  // The same name serves for the root, its child and an attribute, so each place that reads a name
  // meets second bytes that look like punctuation.
  const std::string name = "N" + kTrail5C + kTrail5D;
  const std::string text = kTrail5C + "x" + kTrail5D;
  XmlDocument document;
  ASSERT_TRUE(document.Create(name));
  ASSERT_TRUE(document.AddChild(name, name, text));
  ASSERT_TRUE(document.SetAttribute(name + "/" + name, name, text));
  ASSERT_TRUE(document.LoadFromBytes(*document.ToBytes()));
  EXPECT_EQ(document.GetText(name + "/" + name), text);
  EXPECT_EQ(document.GetAttribute(name + "/@1", name), text);

  // A lead byte takes the next byte, even a "<", a quote or a "/", with it.
  ASSERT_TRUE(document.LoadFromBytes("<r v=\"\x81\"\"><a>\x81<</a></r>"));
  // Byte 81 takes the first quote as its second half, and the quote after it closes the value.
  EXPECT_EQ(document.GetAttribute("r", "v"), "\x81\"");
  EXPECT_EQ(document.GetText("r/a"), "\x81<");
  ASSERT_TRUE(document.AddChild("r", "\x81/", "s"));
  // The last "/" belongs to the two-byte name, so it neither separates steps nor counts as a
  // trailing slash.
  EXPECT_EQ(document.GetText("r/\x81/"), "s");
}

TEST(XmlDocumentTest, RefusesMalformedDocuments) {
  // One fault is enough to refuse the whole document. Values in single quotes are refused although
  // XML allows them. In the case with byte 81, that byte takes the "<" of the end tag with it,
  // which leaves the element unclosed.
  for (const std::string bytes : {
           "",
           "   ",
           "<!-- only -->",
           "<a>",
           "<a></b>",
           "<a x=\"1\" x=\"2\"/>",
           "<a><b></a></b>",
           "</a>",
           "<a/><b/>",
           "<a x=1/>",
           "<a x='1'/>",
           "<a x/>",
           "<a x=\"1/>",
           "<a><!-- x</a>",
           "<a><![CDATA[x</a>",
           "<?xml",
           "< a/>",
           "<a/ >",
           "<a>\x81</a>",
           "<>",
       }) {
    // A new document for each input, so that the missing tree below is the result of this load
    // alone.
    XmlDocument document;
    EXPECT_FALSE(document.LoadFromBytes(bytes)) << bytes;
    EXPECT_EQ(document.ToBytes(), std::nullopt) << bytes;
  }
}

TEST(XmlDocumentTest, LimitsTheNestingDepth) {
  // The root counts as the first level: nested(2) is "<a><a></a></a>".
  const auto nested = [](int depth) {
    std::string bytes;
    for (int i = 0; i < depth; ++i) bytes += "<a>";
    for (int i = 0; i < depth; ++i) bytes += "</a>";
    return bytes;
  };
  XmlDocument document;
  EXPECT_TRUE(document.LoadFromBytes(nested(32)));
  EXPECT_FALSE(document.LoadFromBytes(nested(33)));
  EXPECT_FALSE(document.LoadFromBytes(nested(300)));
  // Deep enough that a reader calling itself for each level could run out of stack if it did not
  // check the limit on the way down.
  EXPECT_FALSE(document.LoadFromBytes(nested(200000)));
}

TEST(XmlDocumentTest, EveryOperationFailsWithoutATree) {
  XmlDocument document;
  // Loaded first so that the failing Load below has a tree to discard; a document that never had
  // one would prove nothing.
  ASSERT_TRUE(document.LoadFromBytes("<r/>"));
  testing::TempFolder folder;
  EXPECT_FALSE(document.Load(JoinPath(folder.ansi(), "missing.xml")));
  EXPECT_EQ(document.ToBytes(), std::nullopt);
  EXPECT_FALSE(document.Create(""));
  EXPECT_FALSE(document.Save(JoinPath(folder.ansi(), "x.xml")));
  EXPECT_EQ(document.ToBytes(), std::nullopt);
  EXPECT_EQ(document.ChildCount("r"), std::nullopt);
  EXPECT_EQ(document.GetText("r"), std::nullopt);
  EXPECT_EQ(document.GetAttribute("r", "@1"), std::nullopt);
  EXPECT_FALSE(document.AddChild("r", "x", ""));
  EXPECT_FALSE(document.SetAttribute("r", "x", ""));
  EXPECT_FALSE(document.Remove("r/@1"));
}

TEST(XmlDocumentTest, SaveFailsWithoutAWritablePlace) {
  testing::TempFolder folder;
  const std::string empty = JoinPath(folder.ansi(), "empty.xml");
  folder.WriteFile("empty.xml", "");
  XmlDocument document;
  // The file exists but holds no root element, so it fails just as a missing one does.
  EXPECT_FALSE(document.Load(empty));
  ASSERT_TRUE(document.Create("zeltList"));
  EXPECT_FALSE(document.Save(""));
  // Save does not create the folder it is to write into; the caller has to do that first.
  EXPECT_FALSE(document.Save(JoinPath(folder.ansi(), "missing\\0.9.19.0.2.xml")));
  EXPECT_FALSE(document.AddChild("zeltList", "", "x"));
}

}  // namespace
}  // namespace hangar
