// Windows' names in the platform's paths: drives and servers' shares as roots, backslashes,
// folders whose names have letters outside the system's code page (the UTF-16 calls), and
// pictures written and read in binary mode.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/errors.h"
#include "platform/paths.h"
#include "platform/paths_system.h"
#include "platform/picture_codec.h"

namespace fs = std::filesystem;

namespace cb {
namespace {

std::string utf8(const fs::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

TEST(WindowsPaths, DrivesSharesAndTheCurrentDrivesRootAreRoots) {
    const struct {
        const char* path;
        size_t root;
    } cases[] = {
        {"C:/book", 3},
        {"c:\\book", 3},
        {"C:book", 2},
        {"//srv/share/book", 12},
        {"\\\\srv\\share", 11},
        {"/book", 1},
        {"\\book", 1},
        {"book/PICTURE", 0},
        {"", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(files::rootLength(c.path), c.root) << c.path;
    EXPECT_EQ(resolvePath("C:\\"), "C:/");
    EXPECT_EQ(resolvePath("c:\\windows\\.\\SYSTEM32\\"), "c:/windows/SYSTEM32");
    EXPECT_GT(fileLength("C:\\WINDOWS\\SYSTEM32\\KERNEL32.DLL"), 0u);
}

// A parent's folder with accents and letters of another script, as a user's name has them.
class ForeignFolder : public testing::Test {
  protected:
    void SetUp() override {
        root = fs::temp_directory_path() / fs::path(u8"colouring-Čudo-ünd-家");
        fs::remove_all(root);
        fs::create_directories(root / "MY_PICTURE");
        folder = utf8(root);
    }
    void TearDown() override {
        std::error_code ignored;
        fs::current_path(fs::temp_directory_path(), ignored);
        fs::remove_all(root, ignored);
    }
    fs::path root;
    std::string folder;
};

TEST_F(ForeignFolder, FilesAreFoundMeasuredAndReadWholeInBinary) {
    // Carriage returns, a lone line feed and Ctrl+Z: a text-mode read changes or stops at each.
    const std::string bytes = std::string("\r\n\x1a\n\r\0end", 9);
    std::ofstream(root / "MY_PICTURE" / "RAW.BIN", std::ios::binary) << bytes;
    const std::string asked = folder + "\\my_picture\\raw.bin";
    EXPECT_EQ(fileLength(asked), bytes.size());
    const std::vector<uint8_t> read = readWholeFile(resolvePath(asked), 100);
    EXPECT_EQ(std::string(read.begin(), read.end()), bytes);
    EXPECT_THROW(readWholeFile(resolvePath(asked), bytes.size() - 1), PlatformError);
    EXPECT_THROW(fileLength(folder + "\\MY_PICTURE\\MISSING.GIF"), PlatformError);
    EXPECT_THROW(fileLength(folder + "\\MY_PICTURE"), PlatformError);  // a folder
    ASSERT_TRUE(changeCurrentDirectory(resolvePath(folder + "\\MY_PICTURE")));
    EXPECT_EQ(fs::current_path(), root / "MY_PICTURE");
}

// A GIF (up to 256 colours) and a bitmap (more) written into the folder come back pixel for
// pixel; a line feed among the pixels would be the first to go in text mode.
TEST_F(ForeignFolder, PicturesAreWrittenAndReadBackExactly) {
    for (const int colours : {10, 300}) {
        Image image(40, 30);
        for (size_t i = 0; i < image.pixels.size(); ++i)
            image.pixels[i] = 0xFF000000u | uint32_t(i % colours) * 0x0A0D0Du % 0x1000000u;
        const std::string path = resolvePath(folder + "\\MY_PICTURE\\01.GIF");
        writeLosslessPicture(image, path);
        const Image back = decodePictureFile(path);
        ASSERT_EQ(back.width, image.width);
        ASSERT_EQ(back.height, image.height);
        EXPECT_EQ(back.pixels, image.pixels) << colours << " colours";
    }
}

TEST(WindowsPaths, TheProgramsFolderHoldsTheProgram) {
    const std::string folder = executableDirectory();
    EXPECT_GT(fileLength(folder + "\\UNIT_TESTS.EXE"), 0u) << folder;
}

TEST(WindowsPaths, TheUsersFolderIsBesideTheProgramWhenWritableElseInLocalAppData) {
    const struct {
        bool writable;
        const char* localAppData;
        std::string expected;
    } cases[] = {
        {true, "C:\\Users\\ann\\AppData\\Local", "C:\\Book\\"},
        {false, "C:\\Users\\ann\\AppData\\Local",
         "C:\\Users\\ann\\AppData\\Local\\colouring-book\\"},
        {false, "D:\\Local\\", "D:\\Local\\colouring-book\\"},
        {false, nullptr, "C:\\Book\\"},  // nowhere else to go
        {false, "", "C:\\Book\\"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(userFolderOnWindows("C:\\Book\\", c.writable, c.localAppData), c.expected)
            << c.writable << " " << (c.localAppData ? c.localAppData : "-");
    const std::string temp = utf8(fs::temp_directory_path());
    EXPECT_EQ(userFolder(temp), temp);  // writable: the folder itself
}

}  // namespace
}  // namespace cb
