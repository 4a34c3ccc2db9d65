// CFileDialog: answers from the queue, the default extension, the overwrite prompt and Cancel,
// a folder named.
#include <gtest/gtest.h>

#include "mfc/filedialog.h"
#include "win/paths.h"
#include "win/recorder.h"
#include "win/testing.h"

namespace {

class FileDialogTest : public win::test::RootTest {};

TEST_F(FileDialogTest, SaveDialogAnswersAddTheDefaultExtensionAndAskBeforeReplacing) {
  ASSERT_TRUE(root.write("out/old.zip", "x"));
  ASSERT_TRUE(root.write("out/t2/inside.txt", "x"));
  const std::string folder = root.native("out");
  struct Row {
    std::vector<std::string> answers;   // queued in order
    INT_PTR result;
    std::string path;                   // chosen path below the folder ("" on Cancel)
    std::string ext;
  };
  const Row rows[] = {
      // 0: nothing queued: the user cancels
      {{}, IDCANCEL, "", ""},
      // 1: Cancel
      {{"Cancel"}, IDCANCEL, "", ""},
      // 2: a name without extension gets the default one
      {{folder + "/report"}, IDOK, "/report.zip", "zip"},
      // 3: a name with its own extension keeps it
      {{folder + "/report.TXT"}, IDOK, "/report.TXT", "TXT"},
      // 4: an existing file: "Yes" replaces it
      {{folder + "/old", "Yes"}, IDOK, "/old.zip", "zip"},
      // 5: "No" shows the dialog again; the next answer counts
      {{folder + "/old.zip", "No", folder + "/new"}, IDOK, "/new.zip", "zip"},
      // 6: "No", then nothing: Cancel
      {{folder + "/old.zip", "No"}, IDCANCEL, "", ""},
      // 7: a folder is no name of a file: it is taken as given, for the writer to refuse
      {{folder + "/t2"}, IDOK, "/t2", ""},
      // 8: nobody answers the prompt: the file is kept, and with nothing more, Cancel
      {{folder + "/old"}, IDCANCEL, "", ""},
  };
  for (size_t i = 0; i < std::size(rows); ++i) {
    const Row& row = rows[i];
    SCOPED_TRACE("row " + std::to_string(i));
    win::answers().clear();
    win::recorder().clear();
    for (const std::string& a : row.answers) win::answers().push(a);
    CFileDialog dialog(FALSE, "zip", "sysprobe", OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY,
                       "ZIP Archive (*.zip)|*.zip|Text Files (*.txt)|*.txt||");
    EXPECT_EQ(dialog.DoModal(), row.result);
    EXPECT_EQ(dialog.GetPathName(), CString(row.path.empty() ? "" : folder + row.path));
    EXPECT_EQ(dialog.GetFileExt(), CString(row.ext));
    EXPECT_TRUE(win::answers().empty());
    std::vector<win::Event> asked = win::recorder().events("filedialog");
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked[0].field("mode"), "save");
    EXPECT_EQ(asked[0].field("file"), "sysprobe");
  }
  // The prompt names the file.
  std::vector<win::Event> boxes = win::recorder().events("messagebox");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].field("text"), "old.zip already exists.\nDo you want to replace it?");
  EXPECT_EQ(boxes[0].field("answer"), "No");
  EXPECT_EQ(boxes[0].field("from"), "default");
}

TEST_F(FileDialogTest, ARelativeNameIsTakenInTheCurrentFolder) {
  ASSERT_TRUE(SetCurrentDirectory(root.native("tmp").c_str()));
  win::answers().push("saved");
  CFileDialog dialog(FALSE, "txt");
  ASSERT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(dialog.GetFileName(), "saved.txt");
  EXPECT_EQ(dialog.GetFileTitle(), "saved");
  EXPECT_EQ(CString(win::nativePath(dialog.GetPathName().str())), CString(root.native("tmp/saved.txt")));
}

}  // namespace
