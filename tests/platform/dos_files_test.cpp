/*
 * Tests DOS file handles against real files in a temporary host tree that is mapped as drive A. A
 * test makes files on the host, works on them with dos_open, the read and write calls and
 * dos_close, then checks the bytes on the host, or goes the other way round. Text mode translates
 * line ends in both directions and binary mode passes bytes through. Failures show as a negative
 * handle, false or a count of 0. Written data may sit in a buffer until dos_close or dos_exit, so
 * the host file is read after that.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "dos_test_tree.h"
#include "platform/dos/dos.h"

namespace {

bool host_is_char_device(const char* path) {
    struct stat status;
    return ::stat(path, &status) == 0 && S_ISCHR(status.st_mode);
}

class DosFiles : public DosTree {
protected:
    void SetUp() override {
        DosTree::SetUp();
        directory("PICS");
        map_a();
    }

    // Collects lines until dos_read_line returns false. The limit of 100 ends the loop should the
    // reader keep returning lines; the cases here stay far below it.
    std::vector<std::string> read_lines(const std::string& name, DosOpenMode mode = DosOpenMode::read_text) {
        std::vector<std::string> lines;
        int handle = dos_open(name, mode);
        EXPECT_GE(handle, 0) << name;
        std::string line;
        while (dos_read_line(handle, line) && lines.size() < 100) lines.push_back(line);
        EXPECT_TRUE(line.empty()) << "nothing is left in the line at the end of the file";
        dos_close(handle);
        return lines;
    }
};

TEST_F(DosFiles, TextModeReadsCrLfAsLineFeedAndLinesInPiecesOf79) {
    // A piece has at most 79 characters, and CR LF counts as one after translation. 78 x's and
    // their line end fit in one piece; with 79 the "\n" comes alone in the next; 100 are cut into
    // 79 and 21 plus "\n".
    const std::string x79(79, 'x'), x21(21, 'x');
    struct Case {
        std::string bytes;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases{
        {"7\r\n12\r\n\r\nlast", {"7\n", "12\n", "\n", "last"}},
        {"a\rb\r\n\n", {"a\rb\n", "\n"}},  // a lone CR stays; a lone LF is a line end
        {std::string(100, 'x') + "\r\n", {x79, x21 + "\n"}},
        {x79 + "\r\nz\r\n", {x79, "\n", "z\n"}},  // the line end is one of the characters
        {std::string(78, 'x') + "\r\n", {std::string(78, 'x') + "\n"}},
        {"", {}},
    };
    for (const Case& c : cases) {
        // Each round overwrites the same file, so read_lines must have closed its handle before
        // the next.
        file("lines.txt", c.bytes);
        EXPECT_EQ(read_lines("LINES.TXT"), c.lines) << c.bytes;
    }
    file("lines.txt", "a\r\nb");
    // In binary mode the CR is kept, but a line still ends after the LF.
    EXPECT_EQ(read_lines("lines.txt", DosOpenMode::read_binary), (std::vector<std::string>{"a\r\n", "b"}));
}

TEST_F(DosFiles, TextModeWritesLineFeedsAsCrLfAndReadsThemBack) {
    int handle = dos_open("SET.RDS", DosOpenMode::write_text);
    ASSERT_GE(handle, 0);
    EXPECT_TRUE(dos_write_string(handle, "0\n15\n"));
    // The length counts the characters given, 2, although 3 bytes reach the file.
    EXPECT_TRUE(dos_write_block(handle, "1\n", 2));
    EXPECT_TRUE(dos_close(handle));
    EXPECT_EQ(read_file(host("SET.RDS")), "0\r\n15\r\n1\r\n");
    EXPECT_EQ(read_lines("set.rds"), (std::vector<std::string>{"0\n", "15\n", "1\n"}));

    handle = dos_open("RAW.B1", DosOpenMode::write_binary);
    EXPECT_TRUE(dos_write_string(handle, "a\nb"));
    EXPECT_TRUE(dos_close(handle));
    EXPECT_EQ(read_file(host("RAW.B1")), "a\nb");
}

TEST_F(DosFiles, ReadBlockGivesFewerBytesAtTheEnd) {
    std::string bytes(1000, '\0');
    // 7 shares no factor with 256, so the low bytes of i * 7 run through all 256 values, CR, LF
    // and zero among them, before they repeat.
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7);
    file("PICS/FOO.B1", bytes);
    int handle = dos_open("pics\\foo.b1", DosOpenMode::read_binary);
    ASSERT_GE(handle, 0);
    std::string block(640, '?');
    EXPECT_EQ(dos_read_block(handle, block.data(), 640), 640u);
    EXPECT_EQ(block, bytes.substr(0, 640));
    // 1000 - 640 = 360 bytes are left. The short count is a success, and the end of the file shows
    // as 0 on the call after it.
    EXPECT_EQ(dos_read_block(handle, block.data(), 640), 360u);
    EXPECT_EQ(block.substr(0, 360), bytes.substr(640)) << "binary: CR and LF bytes pass untouched";
    EXPECT_EQ(dos_read_block(handle, block.data(), 640), 0u);
    EXPECT_TRUE(dos_close(handle));
}

TEST_F(DosFiles, AReadOnlyFileCannotBeWrittenReplacedOrDeleted) {
    file("PICS/RO.B1", "old");
    read_only("PICS/RO.B1");
    file("PICS/NEW.$B1", "new");
    // The open has to fail before the file is emptied; the content is still "old" further down.
    EXPECT_LT(dos_open("PICS\\ro.b1", DosOpenMode::write_binary), 0);
    EXPECT_LT(dos_open("PICS\\RO.B1", DosOpenMode::write_text), 0);
    EXPECT_FALSE(dos_rename("PICS\\NEW.$B1", "PICS\\RO.B1"));
    EXPECT_FALSE(dos_delete("PICS\\RO.B1"));
    EXPECT_EQ(read_file(host("PICS/RO.B1")), "old");
    // A refused rename must leave the source where it was.
    EXPECT_TRUE(host_exists("PICS/NEW.$B1"));
    int handle = dos_open("PICS\\RO.B1", DosOpenMode::read_binary);
    EXPECT_GE(handle, 0) << "reading is allowed";
    dos_close(handle);
}

TEST_F(DosFiles, NamesThatAreNoFileCannotBeOpened) {
    // Directories, a drive's root, a missing file, a missing directory and an empty name are
    // refused; writing doesn't create the missing directory.
    const std::vector<std::pair<const char*, DosOpenMode>> cases{
        {"PICS", DosOpenMode::read_binary},    {"pics", DosOpenMode::write_binary},  {"A:\\", DosOpenMode::read_text},
        {"MISSING", DosOpenMode::read_binary}, {"NO\\DIR", DosOpenMode::write_text}, {"", DosOpenMode::write_binary},
    };
    for (const auto& [name, mode] : cases) EXPECT_LT(dos_open(name, mode), 0) << name;
}

TEST_F(DosFiles, RenameReplacesTheTargetAndCanChangeTheCase) {
    file("PICS/X.B1", "old");
    file("PICS/X.$B1", "new");
    // The target exists, so its host spelling X.B1 is kept and "x.b1" from the call isn't used.
    ASSERT_TRUE(dos_rename("pics\\x.$b1", "PICS\\x.b1"));
    EXPECT_EQ(read_file(host("PICS/X.B1")), "new");
    EXPECT_FALSE(host_exists("PICS/X.$B1"));
    EXPECT_FALSE(host_exists("PICS/x.b1"));

    ASSERT_TRUE(dos_rename("PICS\\X.B1", "PICS\\Pic.b1"));
    // Here a look-up that ignores case finds the source itself as the target. Such a rename must
    // take the new spelling and must not remove the file as one being replaced.
    ASSERT_TRUE(dos_rename("PICS\\pic.B1", "PICS\\PIC.B1"));
    EXPECT_TRUE(host_exists("PICS/PIC.B1"));
    EXPECT_FALSE(host_exists("PICS/Pic.b1"));

    EXPECT_FALSE(dos_rename("PICS\\MISSING", "PICS\\OTHER"));
    EXPECT_FALSE(dos_rename("PICS\\PIC.B1", "PICS")) << "a directory is not replaced";
    directory("B");
    // Drive B is a folder inside drive A's tree, so the host could do this move; the refusal comes
    // from the drive letters alone.
    dos_set_drives("A=" + root + ";B=" + host("B"), root);
    EXPECT_FALSE(dos_rename("A:\\PICS\\PIC.B1", "B:\\PIC.B1")) << "only within one drive";

    EXPECT_TRUE(dos_delete("pics\\pic.b1"));
    EXPECT_FALSE(host_exists("PICS/PIC.B1"));
    EXPECT_FALSE(dos_delete("pics\\pic.b1"));
    EXPECT_FALSE(dos_delete("PICS"));
}

TEST_F(DosFiles, HandlesAreCheckedAndReused) {
    file("IN.TXT", "abc");
    int in = dos_open("IN.TXT", DosOpenMode::read_binary);
    int out = dos_open("OUT.TXT", DosOpenMode::write_binary);
    ASSERT_GE(in, 0);
    ASSERT_GE(out, 0);
    EXPECT_NE(in, out);
    char byte;
    // A handle works in the direction it was opened for: writing to a reader fails, and reading
    // from a writer gives 0 bytes.
    EXPECT_FALSE(dos_write_block(in, "x", 1));
    EXPECT_EQ(dos_read_block(out, &byte, 1), 0u);
    EXPECT_TRUE(dos_close(in));
    EXPECT_FALSE(dos_close(in)) << "closed already";
    EXPECT_EQ(dos_read_block(in, &byte, 1), 0u);
    // Handle numbers are reused, so an old number kept after its close may come to mean another
    // file.
    EXPECT_EQ(dos_open("IN.TXT", DosOpenMode::read_text), in) << "the free slot is taken again";
    EXPECT_FALSE(dos_close(-1));
    EXPECT_FALSE(dos_write_string(99, "x"));
}

TEST_F(DosFiles, CloseReportsDataThatCouldNotBeWritten) {
    // Writes to /dev/full fail with "no space left" on Linux; elsewhere the test is skipped.
    if (!host_is_char_device("/dev/full")) GTEST_SKIP() << "no /dev/full";
    dos_set_drives("A=/dev", "/dev");
    int handle = dos_open("A:\\FULL", DosOpenMode::write_binary);
    ASSERT_GE(handle, 0);
    // The result isn't checked, because ten bytes can wait in a buffer and the failure need not
    // show before the close.
    dos_write_block(handle, "0123456789", 10);
    EXPECT_FALSE(dos_close(handle));

    handle = dos_open("A:\\FULL", DosOpenMode::write_text);
    ASSERT_GE(handle, 0);
    // 1,048,576 line feeds become twice as many bytes in text mode, so part of them has to go to
    // the device during the call itself.
    EXPECT_FALSE(dos_write_string(handle, std::string(1 << 20, '\n'))) << "too much to buffer";
    EXPECT_FALSE(dos_close(handle));
}

// The child's exit hook ends it without the C library's clean-up, so only dos_exit itself
// can have brought the data to the disk.
TEST_F(DosFiles, ExitFlushesWhatWasWritten) {
    // The statement runs in a child process, so the hook and the open handles don't remain in this
    // one; the files it leaves behind are read here afterwards.
    EXPECT_EXIT(
        {
            set_dos_exit_hook([](int code) { std::_Exit(code); });
            int text = dos_open("A:\\PICS\\KEPT.RDS", DosOpenMode::write_text);
            int binary = dos_open("KEPT.B1", DosOpenMode::write_binary);
            dos_write_string(text, "7\n");
            dos_write_block(binary, "\x01\x02", 2);
            dos_exit(3);
        },
        ::testing::ExitedWithCode(3), "");
    // The text file went through the line end translation and the binary one did not, so both
    // kinds of handle are flushed.
    EXPECT_EQ(read_file(host("PICS/KEPT.RDS")), "7\r\n");
    EXPECT_EQ(read_file(host("KEPT.B1")), "\x01\x02");
}

}  // namespace
