/*
 * Makes a scratch copy of the book for a test: a new temporary folder holding the leaf folder,
 * filled with whichever of the book's parts exist; destruction deletes the temporary folder again.
 */
#include "book_copy.h"

#include <random>
#include <stdexcept>

namespace fs = std::filesystem;

namespace cbtest {

BookCopy::BookCopy(const std::string& leaf) {
    // A new folder of a random name (create_directory says whether it was new).
    std::random_device random;
    // The loop stops once a folder is new, and throws after 100 names that already exist.
    for (int attempt = 0; root_.empty(); ++attempt) {
        if (attempt == 100) throw std::runtime_error("cannot make a temporary folder");
        const fs::path candidate =
            fs::temp_directory_path() / ("colouring-test-" + std::to_string(random()));
        if (fs::create_directory(candidate)) root_ = candidate;
    }
    dir_ = root_ / leaf;
    fs::create_directories(dir_);
    const fs::path book = CB_BOOK_DIR;
    // Parts the book lacks are skipped, not errors.
    for (const char* part : {"PICTURE", "SOUND", "MUSIC", "MY_PICTURE"})
        if (fs::exists(book / part))
            fs::copy(book / part, dir_ / part, fs::copy_options::recursive);
    if (fs::exists(book / "COLORS.EXE")) fs::copy_file(book / "COLORS.EXE", dir_ / "COLORS.EXE");
}

BookCopy::~BookCopy() {
    std::error_code ignored;
    // Removes root_, not only dir_, and ignores errors so the destructor cannot throw.
    fs::remove_all(root_, ignored);
}

}  // namespace cbtest
