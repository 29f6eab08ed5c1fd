/*
 * Tests file access against a real scratch folder. They lay out files and links with relative
 * paths, provoke refusals, and then look at what is left on disk as well as at the error text.
 */
#include "platform/os/file_system.h"
#include "platform/os/folder.h"
#include "tests/support/sandbox.h"

namespace tarnwick::test {
namespace {

using Files = Sandboxed;

TEST_F(Files, AFolderHandleLetsNothingOut) {
    put("outside/secret", "x");
    put("inside/sub/file", "y");
    fs::create_directory_symlink("../outside", "inside/door");
    fs::create_symlink("../outside/new", "inside/dangling");
    const auto folder = must(Folder::open("inside"));

    EXPECT_EQ(verdict(folder.openFile("sub/file", O_RDONLY)), "ok");
    // In turn: a parent step, one after a descent, a linked folder, a link whose missing target
    // O_CREAT would create, and an absolute path.
    for (const auto& way :
         {"../outside/new"s, "sub/../../outside/new"s, "door/new"s, "dangling"s, fullPath("outside/new")}) {
        EXPECT_FALSE(folder.openFile(way, O_WRONLY | O_CREAT)) << way;
        EXPECT_FALSE(folder.makeFolder(way)) << way;
    }
    EXPECT_FALSE(folder.status("door/secret"));
    EXPECT_FALSE(folder.subfolder("door"));
    EXPECT_FALSE(folder.subfolder("door/"));
    EXPECT_THAT(namesIn("outside"), ElementsAre("secret"));
}

TEST_F(Files, ErrorsNameOperationPathAndCause) {
    put("a", "x");
    EXPECT_EQ(verdict(readFile("a.txt")), "open a.txt: no such file or directory");
    EXPECT_EQ(verdict(linkFile("a", "home")), "link a home: file already exists");
    // The s suffix keeps the zero byte. Cut off there, the name would be "a", which exists, and
    // the read would succeed.
    EXPECT_EQ(verdict(readFile("a\0b"s)), R"(open "a\x00b": invalid argument)");
}

TEST_F(Files, AFailedReplacementLeavesTheOldFileAndNoOther) {
    put("folder/file", "old");
    // The new text has 19 bytes, so writing fails after the replacement has begun.
    const FileSizeLimit limit(10);
    EXPECT_THAT(verdict(replaceFile("folder/file", ".new-", "more than ten bytes")),
                EndsWith("file too large"));
    EXPECT_THAT(namesIn("folder"), ElementsAre("file"));
    EXPECT_TRUE(holds("folder/file", "old"));
}

} // namespace
} // namespace tarnwick::test
