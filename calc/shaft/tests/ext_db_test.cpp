// The stored-shaft browser: part numbers and their order, the filter, the picture beside each
// calculation file (one format, any case of the extension), blank thumbnails, the clicked
// shaft's data, Replace, the access code of the maintenance function and storing a shaft.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "forms/picture.h"
#include "shaft/frm_ext_db.h"
#include "shaft_fixture.h"
#include "shaft_shell_fixture.h"
#include "shell/common.h"
#include "shell/protocol.h"
#include "win/recorder.h"

namespace fs = std::filesystem;
using namespace shafttest;

namespace {

// Checks the listing helpers of ExtDB on plain lists of file names, then works the frmExtDB form
// on files written under bin. A test stores its files first, shows the form to list them, clicks
// an item and reads the txtValue boxes, while the txtValueCurr boxes show the shaft in the model.
// The stub program carries nothing but the element count between a protocol and that model, so
// model.OuterCount tells whether Replace loaded a file. Message boxes and file dialogs go through
// the recorder and the queued answers in win. Parts joins part number and file name, so one
// comparison covers content and order.
std::vector<std::string> Parts(const std::vector<ExtDB::StoredShaft>& shafts) {
    std::vector<std::string> parts;
    for (const auto& s : shafts) parts.push_back(s.partNumber + "|" + s.file);
    return parts;
}

TEST(StoredShafts, PartNumbersOrderFilterAndRealFileNames) {
    using V = std::vector<std::string>;
    EXPECT_EQ(Parts(ExtDB::ListStoredShafts(V{}, "")), V{});
    // The order is by number: as text, 100 and 12 would both come before 9. The word and the
    // extension match in either case, and the file name keeps its own spelling.
    EXPECT_EQ(Parts(ExtDB::ListStoredShafts({"Shaft12.cal", "SHAFT9.CAL", "shaft100.cal"}, "")),
              (V{"9|SHAFT9.CAL", "12|Shaft12.cal", "100|shaft100.cal"}));
    // Taking the word out of the middle of MyShaft7 leaves MY7 in upper case. It is no number,
    // counts as 0 and so comes before 3.
    EXPECT_EQ(Parts(ExtDB::ListStoredShafts({"Shaft3.cal", "MyShaft7.cal"}, "")), (V{"MY7|MyShaft7.cal", "3|Shaft3.cal"}));
    const V many{"Shaft2.cal", "Shaft20.cal", "Shaft120.cal", "Shaft200.cal", "Shaft210.cal", "Shaft2045.cal"};
    // The filter matches anywhere in the part number: 120, 200 and 2045 contain 20, while 2 and
    // 210 do not.
    EXPECT_EQ(Parts(ExtDB::ListStoredShafts(many, "20")),
              (V{"20|Shaft20.cal", "120|Shaft120.cal", "200|Shaft200.cal", "2045|Shaft2045.cal"}));
    EXPECT_EQ(ExtDB::ListStoredShafts(many, "").size(), 6u);
    // A part number beyond the range of a number counts as 0, like one that is no number.
    EXPECT_EQ(Parts(ExtDB::ListStoredShafts({"Shaft5.cal", "SHAFT-3e999.cal", "Shaft1e999.cal"}, "")),
              (V{"-3E999|SHAFT-3e999.cal", "1E999|Shaft1e999.cal", "5|Shaft5.cal"}));
    // A file name holding a comma is one stored shaft, its name whole.
    EXPECT_EQ(Parts(ExtDB::ListStoredShafts({"Shaft4,5.cal", "Shaft3.cal"}, "")), (V{"3|Shaft3.cal", "4,5|Shaft4,5.cal"}));

    // Only the last extension is replaced, so my.cal.cal keeps its first one. A dot in a folder
    // name is not an extension: C:\a.b\Shaft1 gets .bmp added at its end.
    struct Picture {
        const char *calc, *picture;
    } pictures[] = {{"Shaft21.cal", "Shaft21.bmp"}, {"C:\\Db\\X.CAL", "C:\\Db\\X.bmp"}, {"my.cal.cal", "my.cal.bmp"},
                    {"C:\\a.b\\Shaft1", "C:\\a.b\\Shaft1.bmp"}};
    for (const Picture& p : pictures) EXPECT_EQ(ExtDB::PictureFileOf(p.calc), p.picture) << p.calc;

    // The values go round 7, 8, 9 and back to 7; the two values tried from outside that round, 0
    // and 3, both lead to 8.
    for (auto [from, to] : {std::pair{7, 8}, {8, 9}, {9, 7}, {0, 8}, {3, 8}}) EXPECT_EQ(ExtDB::NextSimilarity(from), to);
}

class ExtDBTest : public ShaftShellTest {
protected:
    void SetUp() override {
        ShaftShellTest::SetUp();
        // Diameter and length of three elements; the lengths add up to 170.5, the figure the form
        // shows for the current shaft.
        model = MakeShaft({{40, 100}, {50, 50.5}, {40, 20}});
        program.load = [this](std::string& protocol) {
            std::string count;
            Protocol::GetDataParam(protocol, "#xavCount", count, "ND", "0");
            model.OuterCount = static_cast<int16_t>(std::stoi(count));
        };
        // Writes the same key that load reads; the save test looks for it in the stored file.
        program.save = [this](const std::string& protocol) {
            Protocol::PutDataParam(protocol, "#xavCount", std::to_string(model.OuterCount), "ND");
        };
        Common::SetProgram(&program);
        current = "";
        Protocol::OpenProtocol(current);
        Common::GlobalProtocolName = current;
        // A static flag outlives the fixture, and the last test leaves it true, so it is cleared
        // before every test.
        frmExtDB::ExtDBFinished = false;
    }
    void TearDown() override {
        // The program is a member of this fixture and is destroyed after TearDown; Common must not
        // keep a pointer to it.
        Common::SetProgram(nullptr);
        ShaftShellTest::TearDown();
    }
    // A stored shaft file in the program folder: the given element lengths.
    void StoreShaft(const std::string& file, const std::vector<double>& lengths, bool picture) {
        std::string p;
        Protocol::OpenProtocol(p);
        Protocol::PutKeyWord(p, "Object", "Object", "ROTACALC");
        Protocol::PutDataParam(p, "#xavCount", std::to_string(lengths.size()), "ND");
        // The length keys count from 1, l_1 to l_n, with n the count written just above.
        for (size_t i = 0; i < lengths.size(); ++i)
            Protocol::PutDataParam(p, "l_" + std::to_string(i + 1), std::to_string(lengths[i]), "mm");
        Protocol::PutDataParam(p, "mat", "42CrMo4", "ND");
        root.write("bin/" + file, Protocol::GetWholeProtocol(p) + "\r\n");
        Protocol::CloseProtocol(p);
        // A plain red picture, so that a single pixel of a thumbnail tells it from a blank one.
        if (picture) forms::SavePicture(forms::Picture(200, 80, forms::vbRed), root.native("bin/" + ExtDB::PictureFileOf(file)));
    }
    // Pictures are numbered like the list items: picture 2 belongs to item 2.
    forms::Picture Thumbnail(int icon) { return form.ImgList.Item(icon).picture; }

    // Members are built in this order: the form takes model and results, and the program takes the
    // window, so those must be declared first.
    ShaftModel model;
    ShaftResults results;
    forms::Form window{"frmMain"};
    StubProgram program{window};
    std::string current;
    frmExtDB form{model, results, [] { return std::string("C45"); }};
};

TEST_F(ExtDBTest, ListThumbnailsAndTheClickedShaftsData) {
    StoreShaft("Shaft12.cal", {20, 35.5, 10}, true);
    StoreShaft("SHAFT9.CAL", {100}, false);
    StoreShaft("MyShaft7.cal", {10, 10}, true);
    form.Show();
    EXPECT_EQ(form.txtValueCurr(0).Text(), "170.5");
    EXPECT_EQ(form.txtValueCurr(1).Text(), "3");
    EXPECT_EQ(form.txtValueCurr(3).Text(), "C45");
    ASSERT_EQ(form.lsvDB.Count(), 3);
    EXPECT_EQ(form.lsvDB.ListItems(1).Text, "3710-MY7");
    EXPECT_EQ(form.lsvDB.ListItems(2).Text, "3710-9");
    EXPECT_EQ(form.lsvDB.ListItems(3).Text, "3710-12");
    // The shaft without a picture has a blank thumbnail, not the one listed before it.
    forms::Picture blank = Thumbnail(2), red = Thumbnail(3);
    EXPECT_EQ(blank.Width(), static_cast<int>(std::nearbyint(form.pctLoad.ScaleWidth() / 15)));  // 0.61 of the shaft's
    EXPECT_EQ(red.Width(), blank.Width());
    EXPECT_EQ(blank.Pixel(10, 10), forms::vbWhite);
    EXPECT_EQ(red.Pixel(10, 10), forms::vbRed);

    std::vector<long> slider;
    // The slider moves on with the number of clicks, not with the item: 8, 9, 7, then 8 again.
    // Item 3 shows 8 both times because three clicks complete the round.
    for (int item : {3, 1, 2, 3}) {
        form.lsvDB.UserClickItem(item);
        slider.push_back(form.Slider1.Value());
    }
    EXPECT_EQ(slider, (std::vector<long>{8, 9, 7, 8}));
    EXPECT_EQ(form.txtValue(0).Text(), "3710-12");
    // Item 3 was clicked last: 20 + 35.5 + 10 = 65.5.
    EXPECT_EQ(form.txtValue(1).Text(), "65.5");
    EXPECT_EQ(form.txtValue(2).Text(), "3");
    EXPECT_EQ(form.txtValue(4).Text(), "42CrMo4");
    form.lsvDB.UserClickItem(1);  // MyShaft7.cal loads under its own name
    EXPECT_EQ(form.txtValue(1).Text(), "20");

    // Key 13 is Enter, which applies the typed filter. Of MY7, 9 and 12 only 12 contains a 2.
    form.Combo1.SetText("2");
    int enter = 13;
    form.Combo1.OnKeyPress(enter);
    ASSERT_EQ(form.lsvDB.Count(), 1);
    EXPECT_EQ(form.lsvDB.ListItems(1).Text, "3710-12");
}

// A stored shaft that cannot be read whole is shown as damaged, naming the key, and shows no
// figures: a count beyond the table, a length that is no number or is missing, an empty file.
TEST_F(ExtDBTest, DamagedStoredShaftsAreShownAsDamaged) {
    const struct {
        const char* what;
        std::string text;
        const char* damage;
    } rows[] = {
        {"count 99999", "[Data]\n\"#xavCount\"=99999\nl_1=10\n",
         "Damaged: [Data] #xavCount = 99999 (expected a whole number 1 - 25)"},
        {"a length that is no number", "[Data]\n\"#xavCount\"=2\nl_1=abc\nl_2=20\nmat=C45\n",
         "Damaged: [Data] l_1 = abc ("},
        {"a length missing", "[Data]\n\"#xavCount\"=2\nl_1=10\n", "Damaged: [Data] l_2 = (missing) (expected a length above 0)"},
        {"an empty file", "", "Damaged: [Data] #xavCount = (missing) (expected a whole number 1 - 25)"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // The same file is overwritten for each row, so the click has to show what the new text
        // holds.
        root.write("bin/Shaft5.cal", row.text + "\r\n");
        form.Show();
        ASSERT_EQ(form.lsvDB.Count(), 1);
        form.lsvDB.UserClickItem(1);
        EXPECT_EQ(form.txtValue(0).Text(), "3710-5");
        // A search from the end limited to position 0 succeeds only if the message starts with the
        // expected text; otherwise it gives npos.
        EXPECT_EQ(form.txtValue(5).Text().rfind(row.damage, 0), 0u) << form.txtValue(5).Text();
        // The length total stays empty even where l_1 = 10 is readable: no partial sum is shown.
        EXPECT_EQ(form.txtValue(1).Text(), "");
        EXPECT_EQ(form.txtValue(2).Text(), "");
        form.Hide();
    }
    // A whole file under the same name brings the figures back, 20 + 35.5 = 55.5, and clears the
    // damage message.
    StoreShaft("Shaft5.cal", {20, 35.5}, false);
    form.Show();
    form.lsvDB.UserClickItem(1);
    EXPECT_EQ(form.txtValue(1).Text(), "55.5");
    EXPECT_EQ(form.txtValue(2).Text(), "2");
    EXPECT_EQ(form.txtValue(5).Text(), "");
}

TEST_F(ExtDBTest, ReplaceAndAFileGoneMeanwhile) {
    // Five elements, unlike the three of the fixture's model, so that Replace leaves a visible
    // change.
    StoreShaft("Shaft5.cal", {30, 30, 30, 30, 30}, true);
    StoreShaft("Shaft6.cal", {30}, true);
    form.Show();
    form.lsvDB.UserClickItem(1);
    form.Command1.OnClick();
    EXPECT_EQ(model.OuterCount, 5);
    // The file goes after the list was filled, so item 2 can still be clicked. A failed load must
    // leave the count at 5.
    fs::remove(root.native("bin/Shaft6.cal"));
    form.lsvDB.UserClickItem(2);
    form.Command1.OnClick();
    EXPECT_EQ(model.OuterCount, 5);
    int boxes = 0;
    // Each comparison adds 1 for a box holding the text and 0 for another, so unrelated boxes do
    // not count.
    for (const win::Event& e : win::recorder().events("messagebox"))
        boxes += e.line().find("Can't load file (") != std::string::npos;
    EXPECT_EQ(boxes, 2);  // the click and Replace
}

TEST_F(ExtDBTest, AccessCodeShowsTheSaveFunctionThatWritesBothFiles) {
    form.Show();
    auto type = [&](const std::string& keys) {
        for (char c : keys) {
            int key = c;
            form.OnKeyPress(key);
        }
    };
    type("humkesXwinf");
    EXPECT_FALSE(form.Command2.Visible());
    // Typed straight after the failed attempt, with nothing reset between them: the earlier keys
    // must not spoil a right entry.
    type("prcHumKesWinf");
    EXPECT_TRUE(form.Command2.Visible());

    // Saved as X.CAL: the picture goes beside it as X.bmp and the calculation file stays.
    win::answers().push(root.native("bin/X.CAL"));
    form.Command2.OnClick();
    EXPECT_NE(root.read("bin/X.CAL").find("#xavCount"), std::string::npos);
    forms::Picture picture = forms::LoadPicture(root.native("bin/X.bmp"));
    EXPECT_EQ(picture.Width(), form.PictureShaft.GetImage().Width());
    // Lists the folder again with an empty filter. X holds neither the word nor a number and is
    // still listed.
    form.LoadPictures("");
    ASSERT_EQ(form.lsvDB.Count(), 1);
    EXPECT_EQ(form.lsvDB.ListItems(1).Text, "3710-X");

    win::answers().push("{Cancel}");
    form.Command2.OnClick();  // quietly nothing
    // This covers the save above as well: neither it nor the cancelled one may open a message box.
    EXPECT_TRUE(win::recorder().events("messagebox").empty());

    form.cmdNav(4).OnClick();
    EXPECT_TRUE(frmExtDB::ExtDBFinished);
}

}  // namespace
