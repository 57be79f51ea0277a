#include "app/startup/RecentDocuments.h"

#include "app/startup/RecentDocumentsMenu.h"
#include "host/toolbox/ResourceManager.h"
#include "host/win/testing/TestApplication.h"

#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <unistd.h>

namespace {

TFileIdentifier File(const std::string& path) {
  TFileIdentifier file;
  file.SetFullPath(path.c_str(), false);
  return file;
}

std::vector<std::string> Paths(const TRecentDocumentList& list) {
  std::vector<std::string> out;
  for (size_t i = 0; i < list.Capacity(); ++i) {
    std::string p;
    list.GetPath(i, p);
    if (!p.empty()) out.push_back(p);
  }
  return out;
}

}  // namespace

TEST(RecentDocuments, OpeningMovesToTheFrontAndTheEleventhDropsTheOldest) {
  TRecentDocumentList list;
  list.Init();
  EXPECT_EQ(list.Capacity(), 10u);
  EXPECT_TRUE(list.IsEmpty(0));
  for (int i = 1; i <= 10; ++i) list.AddFile(File("/d/f" + std::to_string(i) + ".pnx"));
  EXPECT_EQ(Paths(list).front(), "/d/f10.pnx");
  EXPECT_EQ(Paths(list).back(), "/d/f1.pnx");

  list.SetMenuUpToDate();
  list.AddFile(File("/d/f5.pnx"));  // already there: moves up, no duplicate
  EXPECT_FALSE(list.MenuUpToDate());
  EXPECT_EQ(Paths(list), (std::vector<std::string>{"/d/f5.pnx", "/d/f10.pnx", "/d/f9.pnx", "/d/f8.pnx", "/d/f7.pnx",
                                                   "/d/f6.pnx", "/d/f4.pnx", "/d/f3.pnx", "/d/f2.pnx", "/d/f1.pnx"}));
  list.AddFile(File("/d/new.pnx"));  // the eleventh: the oldest goes
  EXPECT_EQ(Paths(list).size(), 10u);
  EXPECT_EQ(Paths(list).front(), "/d/new.pnx");
  EXPECT_EQ(Paths(list).back(), "/d/f2.pnx");
  EXPECT_EQ(list.File(0)->IsValid(), true);

  const std::string longPath = "/" + std::string(300, 'p') + "/doc.pnx";  // kept whole
  list.AddFile(File(longPath));
  EXPECT_EQ(Paths(list).front(), longPath);

  list.Release();
  list.Release();
  EXPECT_TRUE(list.IsEmpty(0));
  list.AddFile(File("/d/x.pnx"));  // nothing to add to
  EXPECT_EQ(list.Capacity(), 0u);
}

TEST(RecentDocuments, PathsAreShortenedWithRootAndFirstFolderAsHead) {
  TRecentDocumentList list;
  list.Init();
  struct Case {
    std::string path;
    std::string expected;
  };
  const Case cases[] = {
      {"/home/plan.pnx", "/home/plan.pnx"},                           // fits
      {"/home/user/projects/2024/houses/smith/plan.pnx", "/home/.../houses/smith/plan.pnx"},
      {"/home/user/a/b/c/d/e/f/g/h/i/j/k/l/m/n/o/plan.pnx", "/home/.../h/i/j/k/l/m/n/o/plan.pnx"},
      {"/home/user/projects/a-very-long-document-name-indeed.pnx", "a-very-long-document-name-indeed.pnx"},
      {"/h/" + std::string(40, 'x') + ".pnx", std::string(40, 'x') + ".pnx"},  // longer than the length: name alone
      {"/srv/share/team/plans/2024/office-block.pnx", "/srv/.../2024/office-block.pnx"},
  };
  for (const Case& c : cases) {
    const std::string name = c.path.substr(c.path.rfind('/') + 1);
    const std::string shown = list.AbbreviatePath(c.path, name);
    EXPECT_EQ(shown, c.expected) << c.path;
    if (c.path.size() > 35 && shown != name) {
      EXPECT_LE(shown.size(), 35u) << c.path;
    }
  }
}

TEST(RecentDocuments, DisplayNamesInTheCurrentFolderAreTheNameAlone) {
  char cwd[PATH_MAX];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  TRecentDocumentList list;
  list.Init();
  list.AddFile(File(std::string(cwd) + "/here.pnx"));
  list.AddFile(File("/home/user/projects/2024/houses/smith/plan.pnx"));
  list.AddFile(File("/h/" + std::string(40, 'x') + ".pnx"));
  std::string shown;
  ASSERT_TRUE(list.GetDisplayName(2, shown));
  EXPECT_EQ(shown, "here.pnx");
  ASSERT_TRUE(list.GetDisplayName(1, shown));
  EXPECT_EQ(shown, "/home/.../houses/smith/plan.pnx");
  ASSERT_TRUE(list.GetDisplayName(0, shown));  // still too long: cut with "..."
  EXPECT_EQ(shown, std::string(32, 'x') + "...");
  ASSERT_TRUE(list.GetDisplayName(5, shown));
  EXPECT_EQ(shown, "");
}

TEST(RecentDocuments, TheFileMenuListsTheEntriesNumberedWithAmpersandsDoubled) {
  hostwin::testing::EnsureTestApplication();
  // The menu texts come from the main resource file.
  const std::string path = std::string(PLANORA_BINARY_DIR) + "/app/Planora.ziv";
  FSSpec spec;
  FSMakeFSSpecFromPath(path.c_str(), &spec);
  const int16_t resources = FSpOpenResFile(&spec, fsRdPerm);
  ASSERT_GT(resources, 0) << path;
  QMainWindow window;
  QMenu* file = window.menuBar()->addMenu(QStringLiteral("&File"));
  file->addAction(QStringLiteral("&New"));
  file->addSeparator();
  file->addAction(QStringLiteral("&Quit"));

  TRecentDocumentList& list = RecentDocuments();
  list.Init();
  QMenu* recent = AddRecentDocumentsMenu(&window);
  ASSERT_NE(recent, nullptr);
  EXPECT_EQ(AddRecentDocumentsMenu(&window), recent);  // once only
  EXPECT_EQ(file->actions().at(1)->menu(), recent);     // before the separator
  EXPECT_EQ(recent->title(), QStringLiteral("Open &Recent"));
  ASSERT_EQ(recent->actions().size(), 1);
  EXPECT_FALSE(recent->actions().at(0)->isEnabled());
  EXPECT_EQ(recent->actions().at(0)->text(), QStringLiteral("(No recent documents)"));

  list.AddFile(File("/d/a.pnx"));
  list.AddFile(File("/d/R&D.pnx"));
  EXPECT_FALSE(list.MenuUpToDate());
  FillRecentDocumentsMenu(recent);
  EXPECT_TRUE(list.MenuUpToDate());
  ASSERT_EQ(recent->actions().size(), 2);
  EXPECT_EQ(recent->actions().at(0)->text(), QStringLiteral("&1 /d/R&&D.pnx"));
  EXPECT_EQ(recent->actions().at(1)->text(), QStringLiteral("&2 /d/a.pnx"));
  list.Release();
  CloseResFile(resources);
}
