// The file services: field rules of the data files, the errors that end the
// program when a file is missing or short, and the safe writing of outputs.
#include "platform/Files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "platform/Errors.h"
#include "support/Harness.h"

namespace nv {
namespace {

namespace fs = std::filesystem;

// A fresh folder per test, removed afterwards.
class FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        for (char& c : name) {
            if (c == '/') c = '_';
        }
        root_ = fs::temp_directory_path() / ("nv-files-" + std::to_string(::getpid()) + "-" + name);
        fs::remove_all(root_);
        fs::create_directories(root_ / "a");
        fs::create_directories(root_ / "b");
    }
    void TearDown() override { fs::remove_all(root_); }

    fs::path folder(const char* name) const { return root_ / name; }

    static void put(const fs::path& file, const std::string& bytes) {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    static std::string get(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static std::vector<std::string> entries(const fs::path& dir) {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path root_;
};

// One read: 'N' inputNumber, 'S' inputString, 'L' lineInput.
struct Read {
    char kind;
    std::variant<double, std::string> expected;
};

struct FieldCase {
    const char* label;
    std::string bytes;
    std::vector<Read> reads;
};

void PrintTo(const FieldCase& c, std::ostream* os) {
    *os << c.label;
}

class FileFieldTest : public FilesTest, public ::testing::WithParamInterface<FieldCase> {};

TEST_P(FileFieldTest, ReadsFieldsAsWritten) {
    const FieldCase& c = GetParam();
    put(folder("a") / "DATA", c.bytes);
    FileService files({folder("a")});
    files.openFile('I', 1, "DATA");
    for (std::size_t i = 0; i < c.reads.size(); ++i) {
        const Read& r = c.reads[i];
        SCOPED_TRACE("read " + std::to_string(i + 1));
        if (r.kind == 'N') {
            EXPECT_DOUBLE_EQ(files.inputNumber(1), std::get<double>(r.expected));
        } else if (r.kind == 'S') {
            EXPECT_EQ(files.inputString(1), std::get<std::string>(r.expected));
        } else {
            EXPECT_EQ(files.lineInput(1), std::get<std::string>(r.expected));
        }
    }
    // Whatever is left unread is simply dropped.
    EXPECT_NO_THROW(files.closeAll());
}

using S = std::string;

INSTANTIATE_TEST_SUITE_P(
    Fields, FileFieldTest,
    ::testing::Values(
        FieldCase{"CrLfAndCommas", "1,2\r\n3\r\n", {{'N', 1.0}, {'N', 2.0}, {'N', 3.0}}},
        FieldCase{"BareLineFeeds", "0,1\n1,0\n", {{'N', 0.0}, {'N', 1.0}, {'N', 1.0}, {'N', 0.0}}},
        FieldCase{
            "LeadingBlanksAndTabs", "  7,\t 8\r\n \t-.5", {{'N', 7.0}, {'N', 8.0}, {'N', -0.5}}},
        FieldCase{"EmptyFieldsBetweenCommas",
                  "1,,3,  ,x\r\n",
                  {{'N', 1.0}, {'N', 0.0}, {'N', 3.0}, {'S', S("")}, {'S', S("x")}}},
        FieldCase{"EmptyLinesHoldNoField", "4\r\n\r\n\r\n5\r\n", {{'N', 4.0}, {'N', 5.0}}},
        FieldCase{"QuotedTextHoldsCommas",
                  "\"ALPHA, BETA\",x\r\n\"Q\" junk,NEXT\r\n",
                  {{'S', S("ALPHA, BETA")}, {'S', S("x")}, {'S', S("Q")}, {'S', S("NEXT")}}},
        FieldCase{"UnquotedTextKeepsInnerBlanksDropsTrailing",
                  "  abc def  ,ghi \t\r\n",
                  {{'S', S("abc def")}, {'S', S("ghi")}}},
        FieldCase{"StarRecord",
                  "AALPCMA,1.767793,-.291751,-146,SIRIUS\r\n2GEM,1,2,3,\r\n",
                  {{'S', S("AALPCMA")},
                   {'N', 1.767793},
                   {'N', -0.291751},
                   {'N', -146.0},
                   {'S', S("SIRIUS")},
                   {'S', S("2GEM")}}},
        FieldCase{"ByteOrderMarkSkipped",
                  "\xEF\xBB\xBF"
                  "5,6\r\n",
                  {{'N', 5.0}, {'N', 6.0}}},
        FieldCase{"ByteOrderMarkBeforeALine",
                  "\xEF\xBB\xBF"
                  "TITLE\r\n",
                  {{'L', S("TITLE")}}},
        FieldCase{"LinesKeepBlanksAndCommas",
                  "  first, with comma  \r\nsecond\n\r\n\"quoted\"\rlast",
                  {{'L', S("  first, with comma  ")},
                   {'L', S("second")},
                   {'L', S("")},
                   {'L', S("\"quoted\"")},
                   {'L', S("last")}}},
        FieldCase{
            "UtF8TextPassesThrough", "ALCIÓN,ñandú\r\n", {{'S', S("ALCIÓN")}, {'S', S("ñandú")}}},
        FieldCase{"FieldsThenTheRestOfTheLine",
                  "1.5,hello\r\nrest, of it\r\nmore",
                  {{'N', 1.5}, {'S', S("hello")}, {'L', S("rest, of it")}}}),
    [](const auto& param) { return std::string(param.param.label); });

struct PastEndCase {
    const char* label;
    std::string bytes;
    std::string reads;  // the reads that succeed, then one more of the last kind fails
    std::string message;
};

void PrintTo(const PastEndCase& c, std::ostream* os) {
    *os << c.label;
}

class FilePastEndTest : public FilesTest, public ::testing::WithParamInterface<PastEndCase> {};

TEST_P(FilePastEndTest, NamesFileLineExpectationAndCount) {
    const PastEndCase& c = GetParam();
    put(folder("a") / "SHORT", c.bytes);
    FileService files({folder("a")});
    files.openFile('I', 3, "SHORT");
    auto read = [&files](char kind) {
        if (kind == 'N') {
            files.inputNumber(3);
        } else if (kind == 'S') {
            files.inputString(3);
        } else {
            files.lineInput(3);
        }
    };
    for (std::size_t i = 0; i + 1 < c.reads.size(); ++i) read(c.reads[i]);
    try {
        read(c.reads.back());
        FAIL() << "no error past the end";
    } catch (const ProgramError& error) {
        EXPECT_EQ(error.code, kErrorInputPastEnd);
        // The message names the folder after the file's name.
        std::string expected = c.message;
        const std::string name = "\"SHORT\"";
        expected.insert(expected.find(name) + name.size(), " in folder " + folder("a").string());
        EXPECT_EQ(error.message, expected);
    }
}

INSTANTIATE_TEST_SUITE_P(
    PastEnd, FilePastEndTest,
    ::testing::Values(
        PastEndCase{"Numbers", "1,2\r\n3\r\n", "NNNN",
                    "Error 62: input past end of file \"SHORT\": expected a number at line 3 "
                    "after reading 3 numbers"},
        PastEndCase{"TrailingCommaIsNoField", "1,2,\r\n\r\n", "NNN",
                    "Error 62: input past end of file \"SHORT\": expected a number at line 3 "
                    "after reading 2 numbers"},
        PastEndCase{"OneNumber", "9", "NN",
                    "Error 62: input past end of file \"SHORT\": expected a number at line 1 "
                    "after reading 1 number"},
        PastEndCase{"Lines", "a\r\nb", "LLL",
                    "Error 62: input past end of file \"SHORT\": expected a line at line 2 "
                    "after reading 2 lines"},
        PastEndCase{"EmptyFileText", "", "S",
                    "Error 62: input past end of file \"SHORT\": expected a text at line 1 "
                    "after reading 0 texts"},
        PastEndCase{"Records", "NAME,1\r\nOTHER,2\r\n", "SNSNS",
                    "Error 62: input past end of file \"SHORT\": expected a text at line 3 "
                    "after reading 4 values"}),
    [](const auto& param) { return std::string(param.param.label); });

TEST_F(FilesTest, MissingFileNamesEveryFolderLookedIn) {
    FileService files({folder("a"), folder("b")});
    try {
        files.openFile('I', 1, "ASTBRIL");
        FAIL() << "no error for a missing file";
    } catch (const ProgramError& error) {
        EXPECT_EQ(error.code, kErrorFileNotFound);
        EXPECT_EQ(error.message, "Error 53: file not found \"ASTBRIL\" (looked in: " +
                                     folder("a").string() + ", " + folder("b").string() + ")");
    }
}

// What stands at a data file's name in an earlier folder and is not a file
// is said, not passed over for the file further on: the user put it there.
TEST_F(FilesTest, SomethingElseAtTheNameIsNamedNotSkipped) {
    struct Case {
        const char* what;
        void (*make)(const fs::path& at);
    };
    const Case cases[] = {
        {"a named pipe (FIFO)", [](const fs::path& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); }},
        {"a link to nothing", [](const fs::path& at) { fs::create_symlink(at.parent_path() / "gone", at); }},
        {"a folder", [](const fs::path& at) { fs::create_directory(at); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(folder("a"));
        fs::create_directories(folder("a"));
        put(folder("b") / "LUGARES", "Madrid\tES\t40.4\t-3.7\t3255944\n");
        c.make(folder("a") / "LUGARES");
        FileService files({folder("a"), folder("b")});
        const std::string said = "Error 75: cannot read \"LUGARES\" from " +
                                 (folder("a") / "LUGARES").string() + ": it is " + c.what +
                                 ", not a file";
        try {
            files.openFile('I', 1, "LUGARES");
            ADD_FAILURE() << "read from " << files.locate("LUGARES");
        } catch (const ProgramError& error) {
            EXPECT_EQ(error.code, kErrorPathAccess);
            EXPECT_EQ(error.message, said);
        }
        EXPECT_THROW(files.locate("LUGARES"), ProgramError);
    }
}

TEST_F(FilesTest, InputComesFromTheFirstFolderThatHasTheFile) {
    put(folder("b") / "NOTES", "from b\r\n");
    FileService files({folder("a"), folder("b")});
    EXPECT_EQ(files.locate("NOTES"), folder("b") / "NOTES");
    files.openFile('I', 1, "NOTES");
    EXPECT_EQ(files.lineInput(1), "from b");

    put(folder("a") / "NOTES", "from a\r\n");
    files.openFile('I', 1, "NOTES");  // reopening the number closes the first file
    EXPECT_EQ(files.lineInput(1), "from a");
    files.closeAll();
    EXPECT_THROW(files.lineInput(1), ProgramError);
}

TEST_F(FilesTest, OutputReplacesTheFileInTheFolderItWasReadFrom) {
    put(folder("b") / "ESCL", ".047,.403\r\n");
    std::vector<std::string> events;
    FileService files({folder("a"), folder("b")});
    files.setEventSink([&events](const std::string& e) { events.push_back(e); });

    files.openFile('I', 1, "ESCL");
    EXPECT_DOUBLE_EQ(files.inputNumber(1), 0.047);
    files.closeAll();

    files.openFile('O', 1, "ESCL");
    files.writeNumber(1, 0.043);
    files.writeComma(1);
    files.writeNumber(1, 0.44);
    files.writeLineEnd(1);
    // Until it is closed the old file stands, beside the temporary one.
    EXPECT_EQ(get(folder("b") / "ESCL"), ".047,.403\r\n");
    EXPECT_EQ(entries(folder("b")).size(), 2u);
    files.closeAll();

    EXPECT_EQ(get(folder("b") / "ESCL"), ".043,.44\r\n");
    EXPECT_EQ(entries(folder("b")), std::vector<std::string>{"ESCL"});
    EXPECT_TRUE(entries(folder("a")).empty());
    EXPECT_EQ(events, (std::vector<std::string>{"open I ESCL", "open O ESCL", "write ESCL"}));
}

TEST_F(FilesTest, OutputNeverReadGoesToTheFirstFolder) {
    FileService files({folder("a"), folder("b")});
    files.openFile('O', 3, "NEW");
    files.writeNumber(3, -3);
    files.writeComma(3);
    files.writeNumber(3, 1988);
    files.writeLineEnd(3);
    files.closeAll();
    EXPECT_EQ(get(folder("a") / "NEW"), "-3,1988\r\n");
    EXPECT_TRUE(entries(folder("b")).empty());
}

TEST_F(FilesTest, ReopeningAnOutputNumberCommitsTheFirstFile) {
    FileService files({folder("a")});
    files.openFile('O', 1, "ONE");
    files.writeNumber(1, 1);
    files.openFile('O', 1, "TWO");
    EXPECT_EQ(get(folder("a") / "ONE"), "1");
    files.writeNumber(1, 2);
    files.closeAll();
    EXPECT_EQ(get(folder("a") / "TWO"), "2");
}

TEST_F(FilesTest, AnOutputNotClosedLeavesTheOldFileWhole) {
    put(folder("a") / "ESCL", ".047,.403\r\n");
    {
        FileService files({folder("a")});
        files.openFile('O', 1, "ESCL");
        files.writeNumber(1, 0.0384);
        // The run stops here without closeAll.
    }
    EXPECT_EQ(get(folder("a") / "ESCL"), ".047,.403\r\n");
    EXPECT_EQ(entries(folder("a")), std::vector<std::string>{"ESCL"});
}

TEST_F(FilesTest, AnUnwritableFolderIsReported) {
    // A folder that has gone away, and (where permissions bind: not as root)
    // one that may not be written.
    std::vector<fs::path> folders = {folder("gone")};
    if (::geteuid() != 0) {
        fs::create_directories(folder("locked"));
        fs::permissions(folder("locked"), fs::perms::owner_read | fs::perms::owner_exec);
        folders.push_back(folder("locked"));
    }
    for (const fs::path& unwritable : folders) {
        SCOPED_TRACE(unwritable.string());
        FileService files({unwritable, folder("a")});
        try {
            files.openFile('O', 1, "ESCL");
            ADD_FAILURE() << "no error for a folder that cannot be written";
        } catch (const ProgramError& error) {
            EXPECT_EQ(error.code, kErrorPathAccess);
            EXPECT_EQ(
                error.message.rfind(
                    "Error 75: cannot write \"ESCL\" in folder " + unwritable.string() + ": ", 0),
                0u)
                << error.message;
        }
        EXPECT_TRUE(entries(folder("a")).empty());
    }
    if (fs::exists(folder("locked"))) fs::permissions(folder("locked"), fs::perms::owner_all);
}

TEST_F(FilesTest, ReadingAFileNumberNotOpenForItIsAnError) {
    put(folder("a") / "DATA", "1\r\n");
    FileService files({folder("a")});
    EXPECT_THROW(files.inputNumber(1), ProgramError);
    files.openFile('O', 1, "OUT");
    try {
        files.inputNumber(1);
        FAIL();
    } catch (const ProgramError& error) {
        EXPECT_EQ(error.code, kErrorBadFileNumber);
    }
    files.openFile('I', 3, "DATA");
    EXPECT_THROW(files.writeComma(3), ProgramError);
    EXPECT_THROW(files.openFile('I', 0, "DATA"), ProgramError);
}

// The whole of a file, or its first limit + 1 bytes; a block boundary (16 KiB)
// on either side of the limit, and what cannot be read, with errno saying why.
TEST(ReadWholeFileTest, GivesTheFileOrOneByteMoreThanTheLimit) {
    test::TemporaryFolder temp;
    struct Case {
        std::size_t size, limit, expected;
    };
    for (const Case c : {Case{0, 10, 0}, Case{10, 10, 10}, Case{11, 10, 11}, Case{40000, 10, 11},
                         Case{40000, 16383, 16384}, Case{40000, 16384, 16385},
                         Case{40000, 1u << 20, 40000}}) {
        std::string contents(c.size, '\0');
        for (std::size_t i = 0; i < c.size; ++i) contents[i] = static_cast<char>('a' + i % 23);
        const fs::path file = temp.write("whole", contents);
        std::string data = "left over";
        ASSERT_TRUE(readWholeFile(file, data, c.limit)) << c.size << " " << c.limit;
        EXPECT_EQ(data, contents.substr(0, c.expected)) << c.size << " " << c.limit;
    }
    std::string data = "left over";
    errno = 0;
    EXPECT_FALSE(readWholeFile(temp.path() / "missing", data));
    EXPECT_EQ(errno, ENOENT);
    EXPECT_EQ(data, "");
    errno = 0;
    EXPECT_FALSE(readWholeFile(temp.path(), data));
    EXPECT_EQ(errno, EISDIR);
}

TEST(FilesDefaultFoldersTest, CurrentDirectoryFirstThenTheBuildsDataFolder) {
    const std::vector<fs::path> folders = defaultDataFolders(nullptr);
    ASSERT_GE(folders.size(), 2u);
    EXPECT_TRUE(fs::equivalent(folders.front(), fs::current_path()));
    bool hasData = false;
    for (const fs::path& f : folders) {
        EXPECT_TRUE(fs::is_directory(f)) << f;
        if (fs::equivalent(f, NV_TEST_DATA_DIR)) hasData = true;
    }
    EXPECT_TRUE(hasData);
}

}  // namespace
}  // namespace nv
