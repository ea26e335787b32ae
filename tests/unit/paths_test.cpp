#include "platform/paths.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/errors.h"

namespace fs = std::filesystem;

namespace cb {
namespace {

class Paths : public testing::Test {
  protected:
    void SetUp() override {
        folderListings().clear();
        root = fs::temp_directory_path() / ("cb-paths-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "Book" / "picture");
        std::ofstream(root / "Book" / "picture" / "01.gif") << "12345";
        // Two names that differ only in case: the exact one wins, else the first sorted.
        std::ofstream(root / "Book" / "picture" / "Both.jpg") << "1";
        std::ofstream(root / "Book" / "picture" / "both.JPG") << "22";
    }
    void TearDown() override { fs::remove_all(root); }
    fs::path root;
};

TEST_F(Paths, ResolvesEachComponentWithoutRegardToCase) {
    const std::string upper = upperCase(root.string()) + "\\BOOK\\PICTURE\\01.GIF";
    EXPECT_EQ(resolvePath(upper), (root / "Book/picture/01.gif").string());
    EXPECT_EQ(fileLength(upper), 5u);
    EXPECT_EQ(fileLength(root.string() + "/Book/picture/both.JPG"), 2u);
    EXPECT_EQ(fileLength(root.string() + "/Book/picture/BOTH.JPG"), 1u);  // "Both.jpg" sorts first
}

TEST_F(Paths, MissingFilesAreErrors) {
    EXPECT_THROW(fileLength(root.string() + "\\BOOK\\PICTURE\\02.GIF"), PlatformError);
    EXPECT_THROW(fileLength(root.string() + "\\BOOK\\PICTURE"), PlatformError);  // a folder
    EXPECT_EQ(resolvePath(root.string() + "/BOOK/NOWHERE/x"), (root / "Book/NOWHERE/x").string());
}

// The listings kept stay few however many folders are looked into: the one used longest ago
// goes, one used again stays.
TEST_F(Paths, KeepsTheListingsOfTheFoldersUsedLast) {
    constexpr size_t kMax = FolderListings::kMaxFolders;
    std::vector<fs::path> folders;
    // Each folder is listed because its file is asked for in the wrong case.
    auto lookInto = [&](size_t i) {
        EXPECT_EQ(resolvePath((folders[i] / "A.GIF").string()), (folders[i] / "a.gif").string());
    };
    for (size_t i = 0; i <= kMax; ++i) {
        folders.push_back(root / ("f" + std::to_string(i)));
        fs::create_directories(folders.back());
        std::ofstream(folders.back() / "a.gif") << "1";
    }
    for (size_t i = 0; i < kMax; ++i) lookInto(i);
    lookInto(0);
    lookInto(kMax);
    const FolderListings& listings = folderListings();
    EXPECT_EQ(listings.size(), kMax);
    EXPECT_TRUE(listings.holds(folders[0].string()));
    EXPECT_FALSE(listings.holds(folders[1].string()));
    EXPECT_TRUE(listings.holds(folders[kMax].string()));
}

// A folder that changed within one tick of its modification time looks unchanged; a reset
// makes it read again.
TEST_F(Paths, AResetReadsTheFoldersAgain) {
    const fs::path pictures = root / "Book" / "picture";
    const std::string asked = (pictures / "02.GIF").string();
    EXPECT_EQ(resolvePath(asked), asked);  // missing, so the folder was listed
    const fs::file_time_type before = fs::last_write_time(pictures);
    std::ofstream(pictures / "02.gif") << "1";
    fs::last_write_time(pictures, before);
    EXPECT_EQ(resolvePath(asked), asked);
    folderListings().clear();
    EXPECT_EQ(folderListings().size(), 0u);
    EXPECT_EQ(resolvePath(asked), (pictures / "02.gif").string());
}

TEST(UserFolder, TheProgramsFolderWhenWritableElseTheUsersCache) {
    struct Case {
        bool writable;
        const char* xdgCache;
        const char* home;
        std::string expected;
    };
    const Case cases[] = {
        {true, "/home/ann/.c", "/home/ann", "/opt/book\\"},  // a build tree: beside the program
        {false, "/home/ann/.c", "/home/ann", "/home/ann/.c/colouring-book/"},
        {false, nullptr, "/home/ann", "/home/ann/.cache/colouring-book/"},
        {false, "relative", "/home/ann", "/home/ann/.cache/colouring-book/"},
        {false, nullptr, nullptr, "/opt/book\\"},  // nowhere else to go
    };
    for (const Case& c : cases)
        EXPECT_EQ(userFolder("/opt/book\\", c.writable, c.xdgCache, c.home), c.expected)
            << c.writable << " " << (c.xdgCache ? c.xdgCache : "-");
}

}  // namespace
}  // namespace cb
