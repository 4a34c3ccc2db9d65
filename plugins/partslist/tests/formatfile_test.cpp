// List format files: the formats of the current standard and their source attributes, the
// shipped ISO, DIN and ANSI formats, files found by their convert string or created under the
// BOMDEF names, and the writers of the layout, the columns and the print set.
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "partsfixture.h"
#include "partslist/formatfile.h"
#include "partslist/legacy.h"
#include "partslist/settings.h"
#include "testsupport/process.h"

namespace {

using bomtest::PartsTest;
using bomtest::texts;
using bomtest::RowView;
using bomtest::rowsOf;
using bomtest::viewRow;

// The checks read the saved file back through the kernel's profile functions, so they compare what
// reached the disk and not what the converter still holds in memory.
class FormatFileTest : public PartsTest {
 protected:
  // The name is appended to folder as it stands, so folder must end with a slash. A key that is
  // not there comes back as an empty text, which the check before a save relies on.
  std::string value(const std::string& file, const char* section, const char* key) {
    CString text;
    tqKernelSrv()->getProfileString(section, key, text, (folder + file).c_str());
    return text.GetString();
  }
  bool exists(const std::string& file) { return std::ifstream(folder + file).good(); }
  // The path starts from the source tree named by the TORQVANE_SOURCE environment variable, and
  // its final slash is needed because file names are simply appended.
  std::string shipped() { return testsupport::env("TORQVANE_SOURCE") + "/data/drive_c/Rundholm/Formats/"; }
};

// --- Formats of the current standard -------------------------------------------------------------

TEST_F(FormatFileTest, TheShippedFormatsReadBackWithTheirColumns) {
  // The folder is changed before the service is created, because the service is given its path on
  // construction; value() then reads from the same place.
  folder = shipped();
  new bomtest::FolderService(folder.c_str());
  struct Row {
    const char* standard;
    const char* file;
    const char* inches;
    const char* columns;
    const char* sourceTypes;
    const char* sources;
    const char* rowHeight;
    const char* textHeight;
    std::vector<std::string> tags;
  };
  // The position column has source type 3 and no source, so the source list starts with an empty
  // item and there is one tag fewer than columns: 6 columns give 5 tags in ISO. The tags need not
  // follow the columns either: ANSI has DESIGNATION before NAME among its sources but NAME first
  // among its tags.
  const Row rows[] = {
      {"ISO", "ISO_BOM.dft", "0", "6", "3,4,1,1,1,1", ",QTY,NAME,DESIGNATION,MATERIAL,MASS", "7.000000", "3.500000",
       {"QTY", "NAME", "DESIGNATION", "MATERIAL", "MASS"}},
      {"DIN", "DIN_BOM.dft", "0", "6", "3,4,1,1,1,1", ",QTY,NAME,DESIGNATION,MATERIAL,MASS", "7.000000", "3.500000",
       {"QTY", "NAME", "DESIGNATION", "MATERIAL", "MASS"}},
      {"ANSI", "ANSI_BOM.dft", "1", "5", "3,4,1,1,1", ",QTY,DESIGNATION,NAME,MATERIAL", "0.250000", "0.120000",
       {"QTY", "NAME", "DESIGNATION", "MATERIAL"}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.file);
    // The listing depends on the kernel's current standard, so it has to be set before the call;
    // all three formats lie in the same folder and only one may be offered.
    tqKernel().standardName = r.standard;
    CStringList files;
    ASSERT_EQ(tqListFormatsOfStandard(files), 1);
    EXPECT_EQ(texts(files), std::vector<std::string>{r.file});
    EXPECT_EQ(value(r.file, "General", "Identificator"), "BOM");
    EXPECT_EQ(value(r.file, "General", "StdName"), r.standard);
    EXPECT_EQ(value(r.file, "General", "Inches"), r.inches);
    EXPECT_EQ(value(r.file, "General", "Columns"), r.columns);
    EXPECT_EQ(value(r.file, "Columns", "SourceType"), r.sourceTypes);
    EXPECT_EQ(value(r.file, "Columns", "Source"), r.sources);
    EXPECT_EQ(value(r.file, "Columns", "RowHeight"), r.rowHeight);
    EXPECT_EQ(value(r.file, "Columns", "TextHeight"), r.textHeight);
    EXPECT_EQ(value(r.file, "Title", "Text"), "<BOMNAME>");
    EXPECT_FALSE(value(r.file, "General", "Description").empty());
    // Every list has one item per column.
    const int columns = std::stoi(r.columns);
    for (const char* key : {"ColumnNames", "Text", "TextJustify"}) {
      CStringList items;
      tqKernelSrv()->getProfileList("Heading", key, &items, (folder + r.file).c_str());
      EXPECT_EQ(items.GetCount(), columns) << key;
    }
    for (const char* key : {"Width", "TextJustify", "Format", "DecNumber", "Size", "Visible"}) {
      CStringList items;
      tqKernelSrv()->getProfileList("Columns", key, &items, (folder + r.file).c_str());
      EXPECT_EQ(items.GetCount(), columns) << key;
    }
    CStringArray tags, prompts;
    ASSERT_EQ(tqListSourceAttributes((folder + r.file).c_str(), tags, prompts), 1);
    EXPECT_EQ(texts(tags), r.tags);
    // Tags and prompts are parallel arrays, so a prompt belongs to the tag with the same index.
    EXPECT_EQ(prompts.GetSize(), tags.GetSize());
  }
}

TEST_F(FormatFileTest, WithoutAListFormatFolderTheRealCauseIsPrinted) {
  CStringList files;
  EXPECT_EQ(tqListFormatsOfStandard(files), 0);
  EXPECT_TRUE(files.IsEmpty());
  // Neither the parts program nor the installation names a folder: that is what is said.
  EXPECT_NE(transcript().find(bomtest::message(134)), std::string::npos);
}

TEST_F(FormatFileTest, OnlyFormatsOfTheCurrentStandardExactCaseAreOffered) {
  serveFolder();
  // Each of the other three files misses on one point only: b on the case of the standard, c on
  // the standard itself and d on the extension.
  writeFormat("a.dft", "[General]\nStdName=ISO\n");
  writeFormat("b.dft", "[General]\nStdName=iso\n");
  writeFormat("c.dft", "[General]\nStdName=ANSI\n");
  writeFormat("d.txt", "[General]\nStdName=ISO\n");
  CStringList files;
  ASSERT_EQ(tqListFormatsOfStandard(files), 1);
  EXPECT_EQ(texts(files), std::vector<std::string>{"a.dft"});
  tqKernel().standardName = "DIN";
  // A folder with formats but none for the standard also answers 0, with a message other than the
  // one for having no folder.
  EXPECT_EQ(tqListFormatsOfStandard(files), 0);
  EXPECT_NE(transcript().find(bomtest::message(84)), std::string::npos);
}

TEST_F(FormatFileTest, AFileOfGarbageIsListedAndRefusedWhenRead) {
  serveFolder();
  // The intact [General] section at the end is what gets junk.dft listed: the search must get past
  // the broken lines and a line of 20000 characters to reach its StdName.
  std::string garbage = "\x01\x02 not a line\n[unclosed\n=no key\n";
  garbage += std::string(20000, 'x') + "\n";
  garbage += "[General]\nStdName=ISO\n";
  writeFormat("junk.dft", garbage);
  writeFormat("noise.dft", "\xff\xfe\x00\x01garbage");
  CStringList files;
  ASSERT_EQ(tqListFormatsOfStandard(files), 1);
  EXPECT_EQ(texts(files), std::vector<std::string>{"junk.dft"});
  // Read as a list format, it is refused: a drawn table without column widths.
  CStringArray tags, prompts;
  // Listing only looks at StdName, while reading the attributes also needs the column widths, so
  // the same file passes the first and fails the second with its tags left empty.
  EXPECT_EQ(tqListSourceAttributes((folder + "junk.dft").c_str(), tags, prompts), 0);
  EXPECT_EQ(tags.GetSize(), 0);
  EXPECT_NE(transcript().find("junk.dft cannot be used: [Columns] Width is missing."), std::string::npos)
      << transcript();
}

TEST_F(FormatFileTest, SourceAttributesNeedTheAttributeSets) {
  // The settings hold only a [BomKey] section, so the call stops with a message box even though
  // the format file names a source.
  configure("[BomKey]\nKey1=NAME\n");
  writeFormat("a.dft", "[Columns]\nSource=NAME\n");
  CStringArray tags, prompts;
  // Boxes recorded earlier are dropped, because the check expects exactly one.
  win::recorder().clear();
  EXPECT_EQ(tqListSourceAttributes((folder + "a.dft").c_str(), tags, prompts), 0);
  EXPECT_EQ(messageBoxes(), std::vector<std::string>{bomtest::message(71)});
}

// --- Finding or creating a file for a convert string ---------------------------------------------

TEST_F(FormatFileTest, FilesAreFoundByTheirConvertStringOrMadeUnderTheNextFreeName) {
  struct Row {
    const char* name;
    std::vector<std::pair<const char*, const char*>> files;   // name, ConvertString
    const char* wanted;
    const char* result;
  };
  // A free name is looked for as BOMDEF, BOMDEF1, BOMDEF2 and so on, and only when no file has the
  // wanted string. In the row with two matches b.dft is written first and a.dft still wins, so the
  // order of listing decides and not the order of creation.
  const Row rows[] = {
      {"empty folder", {}, "Convert_Main.ISO", "BOMDEF.dft"},
      {"BOMDEF and BOMDEF1 taken", {{"BOMDEF.dft", "Convert_A.ISO"}, {"BOMDEF1.dft", "Convert_B.ISO"}},
       "Convert_Main.ISO", "BOMDEF2.dft"},
      {"only BOMDEF, another string", {{"BOMDEF.dft", "Convert_A.ISO"}}, "Convert_Main.ISO", "BOMDEF1.dft"},
      {"two files match: the first listed", {{"b.dft", "Convert_Main.ISO"}, {"a.dft", "Convert_Main.ISO"}},
       "Convert_Main.ISO", "a.dft"},
      {"another case does not match", {{"x.dft", "convert_main.iso"}}, "Convert_Main.ISO", "BOMDEF.dft"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // Each row needs a folder without the files of the row before, since a leftover BOMDEF.dft
    // would shift the next free name. The .keep file brings the folder back and is not itself a
    // format file.
    std::filesystem::remove_all(root.native("formats"));
    ASSERT_TRUE(root.write("formats/.keep", ""));
    for (const auto& [file, convert] : r.files) writeFormat(file, std::string("[General]\nConvertString=") + convert + "\n");
    CTQBomConverter converter;
    converter.m_formatFolder = folder.c_str();
    converter.findOrCreateFormatFile(r.wanted);
    EXPECT_EQ(converter.m_formatName, r.result);
    EXPECT_EQ(converter.m_formatPath.str(), folder + r.result);
    // A file found comes with its contents; a new one is written only when it is saved.
    bool found = false;
    for (const auto& [file, convert] : r.files) found = found || std::string(file) == r.result;
    // For a new file not even the convert string is set in memory: the lookup settles name and
    // path and leaves filling the contents to the writers.
    EXPECT_EQ(converter.m_format.get("General", "ConvertString").value_or(""), found ? r.wanted : "");
    EXPECT_EQ(exists(r.result), found);
    // The files already there must keep their strings, whether or not one of them was chosen.
    for (const auto& [file, convert] : r.files) EXPECT_EQ(value(file, "General", "ConvertString"), convert);
  }
}

// A format file is put in place whole or not at all: one that cannot be written (here its folder
// is missing) leaves nothing and answers the reason; a file found keeps its other keys.
TEST_F(FormatFileTest, AFormatFileIsSavedWholeOrNotAtAll) {
  CTQBomConverter converter;
  // Looking up a name in a folder that does not exist raises no error here; the failure shows only
  // when the file is saved.
  converter.m_formatFolder = (folder + "missing/").c_str();
  converter.findOrCreateFormatFile("Convert_Main.ISO");
  converter.writeGeneral("ISO");
  EXPECT_FALSE(converter.saveFormatFile());
  // errno is checked straight after the save, before another library call can change it.
  EXPECT_EQ(errno, ENOENT);
  EXPECT_FALSE(std::filesystem::exists(folder + "missing"));

  // The comment line, the unknown key Own and the CRLF line ends are there to show that a save
  // keeps what the converter does not write itself.
  writeFormat("kept.dft", "; made by hand\r\n[General]\r\nConvertString=Convert_Main.ISO\r\nOwn=1\r\n");
  // The same converter is used again after its failed save; the next lookup gives it the name and
  // contents of the file found.
  converter.m_formatFolder = folder.c_str();
  converter.findOrCreateFormatFile("Convert_Main.ISO");
  EXPECT_EQ(converter.m_formatName, "kept.dft");
  converter.writeGeneral("ISO");
  converter.writeLayout();
  converter.writePrintSet();
  EXPECT_EQ(value("kept.dft", "General", "StdName"), "");   // nothing on disk before the save
  ASSERT_TRUE(converter.saveFormatFile());
  EXPECT_EQ(value("kept.dft", "General", "StdName"), "ISO");
  EXPECT_EQ(value("kept.dft", "General", "Own"), "1");
  EXPECT_EQ(value("kept.dft", "DXF", "BoldFrame"), "1");
  // rfind with position 0 can only match at the start, so this checks that the file still begins
  // with the same bytes, CRLF included.
  EXPECT_EQ(testsupport::readText(folder + "kept.dft").rfind("; made by hand\r\n[General]\r\n", 0), 0u);
}

// --- Writers -------------------------------------------------------------------------------------

TEST_F(FormatFileTest, GeneralKeysSayInchesOnlyForANSI) {
  for (const char* standard : {"ISO", "ANSI"}) {
    SCOPED_TRACE(standard);
    CTQBomConverter converter;
    // Setting the path directly skips the lookup, so the writers start from empty contents.
    converter.m_formatPath = (folder + standard + ".dft").c_str();
    converter.writeGeneral(standard);
    ASSERT_TRUE(converter.saveFormatFile());
    const std::string file = std::string(standard) + ".dft";
    EXPECT_EQ(value(file, "General", "Identificator"), "BOM");
    EXPECT_EQ(value(file, "General", "StdName"), standard);
    EXPECT_EQ(value(file, "General", "PartsCount"), "7");
    EXPECT_EQ(value(file, "General", "Inches"), std::string(standard) == "ANSI" ? "1" : "0");
  }
}

TEST_F(FormatFileTest, LayoutHeadingPlacementAndTheRowStyle) {
  struct Row {
    int shown, above;
    const char* headLocated;
  };
  // headingAbove matters only when the heading is shown: hidden gives 0 either way, shown above
  // gives 1 and shown below gives 2.
  const Row rows[] = {{0, 1, "0"}, {0, 0, "0"}, {1, 1, "1"}, {1, 0, "2"}};
  for (const Row& r : rows) {
    SCOPED_TRACE(std::to_string(r.shown) + "," + std::to_string(r.above));
    CTQBomConverter converter;
    converter.m_layout.headingShown = r.shown;
    converter.m_layout.headingAbove = r.above;
    converter.m_layout.headingTextStyle = "HEAD";
    converter.m_layout.rowTextStyle = "ROWS";
    converter.m_layout.rowHeight = 7;
    converter.m_formatPath = (folder + "l.dft").c_str();
    converter.writeLayout();
    ASSERT_TRUE(converter.saveFormatFile());
    EXPECT_EQ(value("l.dft", "DXF", "HeadLocated"), r.headLocated);
    EXPECT_EQ(value("l.dft", "DXF", "HeadingTextStyle"), "HEAD");
    EXPECT_EQ(value("l.dft", "DXF", "RowsTextStyle"), "ROWS");   // the rows keep their own style
    // The single row style is written under two keys, and both must agree.
    EXPECT_EQ(value("l.dft", "DXF", "CellsTextStyle"), "ROWS");
    // Numbers from the layout are written with six decimals, so 7 becomes 7.000000.
    EXPECT_EQ(value("l.dft", "Columns", "RowHeight"), "7.000000");
  }
}

TEST_F(FormatFileTest, ColumnsOfAnOldList) {
  // All columns share the same width, decimals, size and justification, so the differences in the
  // results come only from name, variable, tag and format.
  auto column = [](const char* name, const char* variable, const char* tag, int format) {
    ZelkoBomColumn c;
    c.columnName = name;
    c.heading = name;
    c.variable = variable;
    c.tag = tag;
    c.format = static_cast<Adesk::Int16>(format);
    c.width = 12.5;
    c.decimals = 2;
    c.size = 10;
    c.headingJustify = 2;
    c.cellJustify = 1;
    return c;
  };
  const ZelkoBomColumn position = column("Pos", "BOMPOZICE", "POS", 1);
  const ZelkoBomColumn bracketed = column("A", "", "A(1)", 2);
  const ZelkoBomColumn count = column("Qty", "QTY", "", 7);
  const ZelkoBomColumn plain = column("Mass", "MASS", "", 1);
  CTQBomConverter converter;
  // The count variable must be set before the columns are written, because it is compared with
  // each column's variable to recognise the count column.
  converter.m_countVariable = "QTY";
  converter.m_formatPath = (folder + "c.dft").c_str();
  // The null entry is skipped, so five entries give four columns. BOMPOZICE gives type 3 with an
  // empty source. The tag "A(1)" gives type 2 and the source "A 1 ", each bracket turned into a
  // blank. QTY equals the count variable and gives type 4, and MASS gives type 1. The old formats
  // 1, 2, 7, 1 become 1, 0, 2, 1.
  ASSERT_EQ(converter.writeListColumns({&position, nullptr, &bracketed, &count, &plain}), 1);
  ASSERT_TRUE(converter.saveFormatFile());
  EXPECT_EQ(value("c.dft", "General", "Columns"), "4");
  EXPECT_EQ(value("c.dft", "Columns", "SourceType"), "3,2,4,1");
  EXPECT_EQ(value("c.dft", "Columns", "Source"), ",A 1 ,QTY,MASS");
  EXPECT_EQ(value("c.dft", "Columns", "Format"), "1,0,2,1");
  EXPECT_EQ(value("c.dft", "Columns", "Width"), "12.500000,12.500000,12.500000,12.500000");
  EXPECT_EQ(value("c.dft", "Heading", "ColumnNames"), "Pos,A,Qty,Mass");
  EXPECT_EQ(value("c.dft", "Columns", "Visible"), "1,1,1,1");
}

TEST_F(FormatFileTest, AnOldListWithoutColumnsWritesNoColumnsAndAnswersZero) {
  CTQBomConverter converter;
  EXPECT_EQ(converter.writeListColumns({}), 0);
  // A list holding only null counts as empty. In both cases nothing is written, not even a column
  // count of 0, so the contents stay without sections.
  EXPECT_EQ(converter.writeListColumns({nullptr}), 0);
  EXPECT_TRUE(converter.m_format.sections().empty());
}

TEST_F(FormatFileTest, ColumnsOfAnOldStructureKeepTheOldTexts) {
  // Each line is one column: its key is the name, and the values begin with variable, tag and
  // heading, with the format fourth and the width sixth. "Short" stops after the heading, which
  // leaves its format and width unset.
  ASSERT_TRUE(root.write("old/zelko.ini",
                         "[Main.ISO]\n"
                         "Item=BOMPOSITION,POS,Item,1,4,10.5,0,2,2\n"
                         "Name=NAME,NAME(2),Name,2,40,60,0,0,0\n"
                         "Qty=QTY,,Quantity,3,4,12,0,2,1\n"
                         "Short=MASS,,Mass\n"));
  CTQBomConverter converter;
  converter.m_oldConfigFile = root.native("old/zelko.ini").c_str();
  converter.m_formatPath = (folder + "s.dft").c_str();
  converter.m_countVariable = "QTY";
  ASSERT_EQ(converter.writeStructureColumns("Main.ISO"), 1);
  ASSERT_TRUE(converter.saveFormatFile());
  EXPECT_EQ(value("s.dft", "General", "Columns"), "4");
  // The names come from the keys of the lines and not from the heading texts, hence "Qty" and not
  // "Quantity".
  EXPECT_EQ(value("s.dft", "Heading", "ColumnNames"), "Item,Name,Qty,Short");
  EXPECT_EQ(value("s.dft", "Columns", "SourceType"), "3,2,4,1");
  EXPECT_EQ(value("s.dft", "Columns", "Source"), ",NAME 2 ,QTY,MASS");
  // The widths are copied as text, so 10.5 gets no further decimals, unlike in the list above. The
  // missing width of "Short" still takes an empty item after the last comma, which keeps four
  // items for four columns.
  EXPECT_EQ(value("s.dft", "Columns", "Width"), "10.5,60,12,");   // as the old file has them
  // The old formats 1, 2 and 3 become 1, 0 and 2, and the missing one of "Short" also gives 2.
  EXPECT_EQ(value("s.dft", "Columns", "Format"), "1,0,2,2");
  // A section that is not in the old file answers 0, as a list without columns does.
  EXPECT_EQ(converter.writeStructureColumns("Missing.ISO"), 0);
}

TEST_F(FormatFileTest, PrintSetAndTitle) {
  CTQBomConverter converter;
  converter.m_printSet.titleAbove = 1;
  converter.m_printSet.titleText = "Gearbox";
  // Only the second margin is changed, so the result 10,25,10,10 shows both the order of the items
  // and the value 10 that a new converter holds for the others.
  converter.m_printSet.margins[1] = 25;
  converter.m_formatPath = (folder + "p.dft").c_str();
  converter.writePrintSet();
  ASSERT_TRUE(converter.saveFormatFile());
  // In [Print] a title above is written as 0, whereas in [DXF] the 0 under the same key stands for
  // a hidden heading.
  EXPECT_EQ(value("p.dft", "Print", "HeadLocated"), "0");
  EXPECT_EQ(value("p.dft", "Print", "Margins"), "10,25,10,10");
  // The line widths and fonts are not set in this test; they are the values a new converter starts
  // with.
  EXPECT_EQ(value("p.dft", "Print", "LineWidth"), "4,3,3,2,2");
  EXPECT_EQ(value("p.dft", "Print", "TitleFont"), "ARIAL,16,1,0");
  EXPECT_EQ(value("p.dft", "Print", "RowsFont"), "ARIAL,7,0,0");
  // writePrintSet also writes the title text, under its own [Title] section.
  EXPECT_EQ(value("p.dft", "Title", "Text"), "Gearbox");
}

}  // namespace
