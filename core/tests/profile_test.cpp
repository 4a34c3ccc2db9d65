// Settings found through the layers of the configuration: the standard's section before the
// plain one, the "$" keys of the file, the drawing's own copy before the file, the user's copy
// of the configuration before the installation's; where a write lands; the typed reads and the
// written forms of numbers.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "kernelfixture.h"
#include "win/profile.h"

namespace {

using kerneltest::KernelTest;

const char kProfileCfg[] =
    "[General]\n"
    "Standards=ISO,DIN\n"
    "$Default=ISO\n"
    "[Dim]\n"
    "len=7\n"
    "wid=1\n"
    "$gap=3\n"
    "$rad=9\n"
    "[Dim.ISO]\n"
    "len=5\n"
    "wid=\n"
    "$rad=8\n"
    "[Layers]\n"
    "Layer0=A\n"
    "Layer1=B\n"
    "Layer3=D\n";

// The drawing's copy used by the rows that read without a file.
const std::vector<std::string> kCopy = {"[General]", "$Default=ISO", "[Dim]", "$gap=4", "[Dim.ISO]", "$rad=6"};

struct Lookup {
  const char* standard;
  const char* section;
  const char* key;
  bool withFile;        // the configuration file named: the drawing's copy is not asked
  const char* expected; // null: not found
};

TEST_F(KernelTest, LookupThroughStandardFileAndDrawing) {
  // clang-format off
  const Lookup rows[] = {
      /*  1 standard's section wins     */ {"ISO", "Dim", "len",  true,  "5"},
      /*  2 no standard: plain section  */ {"",    "Dim", "len",  true,  "7"},
      /*  3 other standard              */ {"DIN", "Dim", "len",  false, "7"},
      /*  4 empty value falls through   */ {"ISO", "Dim", "wid",  false, "1"},
      /*  5 "$" key of the file         */ {"ISO", "Dim", "gap",  true,  "3"},
      /*  6 the drawing's value first   */ {"ISO", "Dim", "gap",  false, "4"},
      /*  7 standard's "$" in the file  */ {"ISO", "Dim", "rad",  true,  "8"},
      /*  8 standard's section of copy  */ {"ISO", "Dim", "rad",  false, "6"},
      /*  9 plain "$" for another std   */ {"DIN", "Dim", "rad",  true,  "9"},
      /* 10 names without case          */ {"iso", "DIM", "LEN",  true,  "5"},
      /* 11 missing key                 */ {"ISO", "Dim", "none", false, nullptr},
      /* 12 missing section             */ {"ISO", "Off", "len",  false, nullptr},
  };
  // clang-format on
  ASSERT_TRUE(start(kProfileCfg));
  setCopy(kCopy);
  CTQKernel& k = tqKernel();
  for (size_t i = 0; i < std::size(rows); ++i) {
    const Lookup& row = rows[i];
    SCOPED_TRACE("row " + std::to_string(i + 1));
    k.standardName = row.standard;
    CString value = "preset";
    const int found = k.getProfileString(row.section, row.key, value, row.withFile ? k.cfgFile.GetString() : nullptr);
    EXPECT_EQ(found, row.expected ? 1 : 0);
    EXPECT_EQ(value.str(), row.expected ? row.expected : "");
  }
}

TEST_F(KernelTest, UserCopyOfTheConfigurationBeforeTheInstallations) {
  struct Row {
    const char* home;     // the installation's configuration: [S] key
    const char* user;     // the user's copy (null: none)
    const char* drawing;  // the drawing's "$key" (null: none)
    const char* expected;
  };
  // clang-format off
  const Row rows[] = {
      /* 1 installation only     */ {"$key=home", nullptr,     nullptr,   "home"},
      /* 2 the user's copy wins  */ {"$key=home", "$key=user", nullptr,   "user"},
      /* 3 the drawing wins      */ {"$key=home", "$key=user", "drawing", "drawing"},
      /* 4 user's plain key      */ {"$key=home", "key=plain", nullptr,   "plain"},
  };
  // clang-format on
  const char ini[] = "[General]\nRegPath=Torqvane\nCfgName=torqvane.cfg\n[Init]\nLocalDir=1\n";
  for (size_t i = 0; i < std::size(rows); ++i) {
    const Row& row = rows[i];
    SCOPED_TRACE("row " + std::to_string(i + 1));
    tqDestroyKernel();
    cad::closeAllDocuments();
    root.write("bin/torqvane.ini", ini);
    std::remove(root.native("local/torqvane.cfg").c_str());
    if (row.user) root.write("local/torqvane.cfg", std::string("[General]\nStandards=ISO\n[S]\n") + row.user + "\n");
    root.write("local/keep.txt", "");
    ASSERT_TRUE(start(std::string("[General]\nStandards=ISO\n[S]\n") + row.home + "\n"));
    setCopy(row.drawing ? std::vector<std::string>{"[S]", std::string("$key=") + row.drawing}
                        : std::vector<std::string>{"[General]"});
    CString value;
    EXPECT_TRUE(tqKernel().getProfileString("S", "key", value));
    EXPECT_EQ(value.str(), row.expected);
  }
}

TEST_F(KernelTest, WritesLandWhereTheKeyWasFound) {
  struct Row {
    const char* key;
    bool withFile;
    const char* copyAfter;  // the drawing's copy afterwards, lines joined by "|"
    const char* fileValue;  // [Dim] key=... in the file afterwards ("" when none written)
    const char* readBack;   // the value read without a file afterwards
  };
  // clang-format off
  const Row rows[] = {
      /* 1 only in the copy's standard section: written there, read back */
      {"rad", false, "[General]|$Default=ISO|[Dim]|$gap=4|[Dim.ISO]|$rad=NEW", "", "NEW"},
      /* 2 in the copy's plain section */
      {"gap", false, "[General]|$Default=ISO|[Dim]|$gap=NEW|[Dim.ISO]|$rad=6", "", "NEW"},
      /* 3 not in the copy: the file's plain section (its standard section still wins) */
      {"len", false, "[General]|$Default=ISO|[Dim]|$gap=4|[Dim.ISO]|$rad=6", "NEW", "5"},
      /* 4 a file named: the file, never the copy */
      {"gap", true,  "[General]|$Default=ISO|[Dim]|$gap=4|[Dim.ISO]|$rad=6", "NEW", "4"},
  };
  // clang-format on
  for (size_t i = 0; i < std::size(rows); ++i) {
    const Row& row = rows[i];
    SCOPED_TRACE("row " + std::to_string(i + 1));
    cad::closeAllDocuments();
    ASSERT_TRUE(start(kProfileCfg));
    setCopy(kCopy);
    CTQKernel& k = tqKernel();
    EXPECT_TRUE(k.writeProfileString("Dim", row.key, "NEW", row.withFile ? k.cfgFile.GetString() : nullptr));
    std::string joined;
    for (const std::string& line : copyLines()) joined += (joined.empty() ? "" : "|") + line;
    EXPECT_EQ(joined, row.copyAfter);
    char fileValue[256] = {};
    GetPrivateProfileStringA("Dim", row.key, "", fileValue, sizeof fileValue, k.cfgFile);
    const bool written = std::string(fileValue) == "NEW";
    EXPECT_EQ(written, *row.fileValue != '\0');
    CString value;
    EXPECT_TRUE(k.getProfileString("Dim", row.key, value));
    EXPECT_EQ(value.str(), row.readBack);
  }
}

TEST_F(KernelTest, TypedReads) {
  ASSERT_TRUE(start("[General]\nStandards=ISO\n[T]\nint1=2.9\nint2=-2.9\nb1=1\nb2=1.0\nb3=yes\nb4=T\nb5=2\nb6=On\n"
                    "b7=true\nd=12.5\np=1,2,3\nlist= a , b,,c \n$Default=ISO\n"));
  CTQKernel& k = tqKernel();
  int value = 0;
  ASSERT_TRUE(k.getProfileInt("T", "int1", &value));
  EXPECT_EQ(value, 2);
  ASSERT_TRUE(k.getProfileInt("T", "int2", &value));
  EXPECT_EQ(value, -2);
  const std::pair<const char*, int> bools[] = {{"b1", 1}, {"b2", 1}, {"b3", 1}, {"b4", 1},
                                               {"b5", 0}, {"b6", 0}, {"b7", 1}};
  for (const auto& [key, expected] : bools) {
    SCOPED_TRACE(key);
    int flag = -1;
    ASSERT_TRUE(k.getProfileBool("T", key, &flag));
    EXPECT_EQ(flag, expected);
  }
  int preset = 7;
  EXPECT_FALSE(k.getProfileBool("T", "missing", &preset));
  EXPECT_EQ(preset, 7);
  double d = 0;
  ASSERT_TRUE(k.getProfileDist("T", "d", &d));
  EXPECT_DOUBLE_EQ(d, 12.5);
  AcGePoint3d p;
  ASSERT_TRUE(k.getProfilePoint("T", "p", &p));
  EXPECT_EQ(p, AcGePoint3d(1, 2, 3));
  CStringList items;
  EXPECT_EQ(k.getProfileList("T", "list", &items), 4);
  EXPECT_EQ(items.GetHead(), "a");
  EXPECT_EQ(items.GetTail(), "c");
}

TEST_F(KernelTest, AnIntegerNoIntHoldsIsNotRead) {
  ASSERT_TRUE(start("[General]\nStandards=ISO\n$Default=ISO\n[T]\nbig=1e99\nsmall=-1e99\nnan=nan\n"
                    "top=2147483647.9\nbottom=-2147483648\n"));
  CTQKernel& k = tqKernel();
  for (const char* key : {"big", "small", "nan"}) {
    SCOPED_TRACE(key);
    int value = 7;
    EXPECT_FALSE(k.getProfileInt("T", key, &value));
    EXPECT_EQ(value, 7);
  }
  int value = 0;
  ASSERT_TRUE(k.getProfileInt("T", "top", &value));
  EXPECT_EQ(value, 2147483647);
  ASSERT_TRUE(k.getProfileInt("T", "bottom", &value));
  EXPECT_EQ(value, -2147483647 - 1);
}

TEST_F(KernelTest, SectionKeysValuesAndWrittenNumbers) {
  ASSERT_TRUE(start(kProfileCfg));
  CTQKernel& k = tqKernel();
  CStringList keys;
  EXPECT_EQ(k.getSectionKeys("General", &keys), 2);
  EXPECT_EQ(keys.GetTail(), "Default");   // "$Default" is reported by its plain name
  CStringList values;
  EXPECT_TRUE(k.getSectionValues("Layers", "Layer", &values));
  ASSERT_EQ(values.GetCount(), 2);        // Layer0 and Layer1: Layer2 is missing
  EXPECT_EQ(values.GetTail(), "B");

  const char* file = k.cfgFile.GetString();
  k.writeProfileReal("W", "a", 0.1, file);
  k.writeProfileReal("W", "b", 1.0 / 3, file);
  k.writeProfileInt("W", "c", -4, file);
  k.writeProfileBool("W", "d", 2, file);
  k.writeProfilePoint("W", "e", AcGePoint3d(1, 2.5, 0), file);
  CString text;
  const std::pair<const char*, const char*> written[] = {
      {"a", "0.1"}, {"b", "0.3333333333333333"}, {"c", "-4"}, {"d", "0"}, {"e", "1,2.5,0"}};
  for (const auto& [key, expected] : written) {
    SCOPED_TRACE(key);
    ASSERT_TRUE(k.getProfileString("W", key, text, file));
    EXPECT_EQ(text.str(), expected);
  }
}

TEST_F(KernelTest, StandardsByNameAndIndex) {
  ASSERT_TRUE(start(kProfileCfg));
  CTQKernel& k = tqKernel();
  int index = -1;
  EXPECT_TRUE(k.findStandardIndex("din", index));
  EXPECT_EQ(index, 1);
  EXPECT_FALSE(k.findStandardIndex("ANSI", index));
  CString name;
  EXPECT_TRUE(k.getStandardByIndex(1, name));
  EXPECT_EQ(name, "DIN");
  EXPECT_FALSE(k.getStandardByIndex(2, name));
  EXPECT_FALSE(k.getStandardByIndex(-1, name));

  // Storing the standard changes the drawing's copy (it holds $Default) and USERI1.
  setCopy(kCopy);
  EXPECT_TRUE(k.storeStandard("DIN"));
  k.readStandard();
  EXPECT_EQ(k.standardName, "DIN");
  int useri1 = 0;
  utils->getVarInt("USERI1", &useri1);
  EXPECT_EQ(useri1, 1);
  CString inFile;
  EXPECT_TRUE(k.getProfileString("General", "Default", inFile, k.cfgFile));
  EXPECT_EQ(inFile, "ISO");
}

}  // namespace
