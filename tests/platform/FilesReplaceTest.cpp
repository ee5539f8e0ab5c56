// Putting a written file in place: a replaced file keeps its mode, a new
// file never lands on anything already at its name (a dangling link least
// of all), and a file read from a data folder is written back where it
// survives, decided when it was read.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Files.h"
#include "support/Harness.h"

namespace nv::test {
namespace {

namespace fs = std::filesystem;


TEST(ReplaceFile, KeepsTheModeOfTheFileItReplaces) {
    // The read-only mode 0400 is in the list because replacing by rename needs write permission on
    // the folder, not on the old file. The new file must still end up read-only.
    for (const fs::perms mode : {fs::perms(0600), fs::perms(0640), fs::perms(0644),
                                 fs::perms(0400), fs::perms(0755)}) {
        TemporaryFolder folder;
        const fs::path file = folder.write("f", "old");
        // Set explicitly, since the mode of a newly created file depends on the process's mask.
        fs::permissions(file, mode);
        ASSERT_EQ(replaceFile(file, "new"), 0);
        EXPECT_EQ(fileBytes(file), "new");
        EXPECT_EQ(fs::status(file).permissions(), mode) << static_cast<int>(mode);
    }
    // A new file: the usual permissions under the process's mask.
    TemporaryFolder folder;
    // The mask belongs to the whole process, so it is set to a known value for this one call and
    // then put back. With 022, the usual 0666 becomes 0644.
    const mode_t mask = ::umask(022);
    ASSERT_EQ(replaceFile(folder.path() / "new", "x"), 0);
    ::umask(mask);
    EXPECT_EQ(fs::status(folder.path() / "new").permissions(), fs::perms(0644));
}

TEST(ReplaceFile, ALinkAtTheNameIsReplacedAndItsTargetKeepsItsMode) {
    TemporaryFolder folder;
    const fs::path victim = folder.write("victim", "keep me");
    fs::permissions(victim, fs::perms(0600));
    fs::create_symlink(victim, folder.path() / "f");
    // The link itself is the entry that gets replaced. Opening the name for writing would instead
    // have followed it and put the new bytes into the victim.
    ASSERT_EQ(replaceFile(folder.path() / "f", "new"), 0);
    EXPECT_FALSE(fs::is_symlink(folder.path() / "f"));
    EXPECT_EQ(fileBytes(folder.path() / "f"), "new");
    EXPECT_EQ(fileBytes(victim), "keep me");
}

TEST(CreateNewFile, NothingAlreadyAtTheNameIsReplacedOrFollowed) {
    // Four things that can occupy a name. The dangling link is the subtle one: a plain existence
    // test follows it and reports that nothing is there.
    enum class Planted { File, DanglingLink, LinkToAFile, Folder };
    for (const Planted planted :
         {Planted::File, Planted::DanglingLink, Planted::LinkToAFile, Planted::Folder}) {
        TemporaryFolder folder;
        const fs::path name = folder.path() / "shot.png";
        const fs::path victim = folder.path() / "victim";
        switch (planted) {
            case Planted::File: folder.write("shot.png", "mine"); break;
            // The victim does not exist in this case, so a write that followed the link would
            // create it. Its absence is checked afterwards.
            case Planted::DanglingLink: fs::create_symlink(victim, name); break;
            case Planted::LinkToAFile:
                folder.write("victim", "mine");
                fs::create_symlink(victim, name);
                break;
            case Planted::Folder: fs::create_directory(name); break;
        }
        // Taken after planting and compared after the refused call, so a leftover temporary file
        // shows up under whatever name it has.
        const std::vector<std::string> before = sortedNames(folder.path());
        // The result is an errno value, with 0 for success. What occupies the name makes no
        // difference: a folder gives EEXIST just as a file does.
        EXPECT_EQ(createNewFile(name, "picture"), EEXIST) << static_cast<int>(planted);
        EXPECT_EQ(sortedNames(folder.path()), before) << "a temporary file was left";
        if (planted == Planted::DanglingLink) {
            EXPECT_FALSE(fs::exists(victim));
        } else if (planted == Planted::LinkToAFile) {
            EXPECT_EQ(fileBytes(victim), "mine");
        } else if (planted == Planted::File) {
            EXPECT_EQ(fileBytes(name), "mine");
        }
    }
    TemporaryFolder folder;
    ASSERT_EQ(createNewFile(folder.path() / "shot.png", "picture"), 0);
    EXPECT_EQ(fileBytes(folder.path() / "shot.png"), "picture");
    EXPECT_EQ(sortedNames(folder.path()), std::vector<std::string>{"shot.png"});
}

TEST(CreateNewFile, ANumberedNameStepsOverWhatIsTaken) {
    TemporaryFolder folder;
    const fs::path victim = folder.path() / "victim";
    // The first name a dangling link, the second a file.
    fs::create_symlink(victim, folder.path() / "noctivisora-1.png");
    folder.write("noctivisora-1-2.png", "older");
    fs::path written;
    // The number goes before the extension and starts at 2: noctivisora-1.png is taken by the
    // link, noctivisora-1-2.png by the file, so noctivisora-1-3.png is used. The name chosen comes
    // back through the last argument.
    ASSERT_EQ(createNumberedFile(folder.path(), "noctivisora-1.png", "picture", written), 0);
    EXPECT_EQ(written, folder.path() / "noctivisora-1-3.png");
    EXPECT_EQ(fileBytes(written), "picture");
    EXPECT_FALSE(fs::exists(victim));
    EXPECT_EQ(fileBytes(folder.path() / "noctivisora-1-2.png"), "older");
    // A folder that cannot take a file says why.
    EXPECT_EQ(createNumberedFile(folder.path() / "missing", "a.png", "x", written), ENOENT);
}

TEST(OutputFolderRecorded, AGoneCurrentDirectoryNeverSendsAFileToTheData) {
    TemporaryFolder root;
    const fs::path data = root.path() / "data";
    const fs::path user = root.path() / "user";
    fs::create_directories(data);
    std::ofstream(data / "ESCL", std::ios::binary) << ".047,.403\r\n";
    // The current directory could not be found: its place is empty.
    FileService files({fs::path(), data}, user);
    // The read finds the only copy in the data folder. The empty first place must not make that
    // folder count as the current one, or the write below would go back into it.
    files.openFile('I', 1, "ESCL");
    files.closeAll();
    files.openFile('O', 1, "ESCL");
    files.writeNumber(1, 0.043);
    files.writeLineEnd(1);
    files.closeAll();
    // The user's folder did not exist before, so the write has also created it.
    EXPECT_EQ(fileBytes(user / "ESCL"), ".043\r\n");
    EXPECT_EQ(fileBytes(data / "ESCL"), ".047,.403\r\n");
}

TEST(OutputFolderRecorded, TheFolderIsFixedWhenTheFileIsRead) {
    TemporaryFolder root;
    const fs::path here = root.path() / "here";
    const fs::path user = root.path() / "user";
    fs::create_directories(here);
    std::ofstream(here / "ESCL", std::ios::binary) << ".047,.403\r\n";
    fs::permissions(here / "ESCL", fs::perms(0600));
    const fs::path before = fs::current_path();
    // Makes the relative folder "here" resolve during the read. The old directory is kept in a
    // variable so that it can be restored.
    fs::current_path(root.path());
    {
        // Read through a relative folder; then the current directory moves.
        FileService files({fs::path("here")}, user);
        files.openFile('I', 1, "ESCL");
        files.closeAll();
        fs::current_path(before);
        // The folder was given as a relative path but is remembered as an absolute one. Resolved
        // again at this point, "here" would name a different place, and the write would miss the
        // file that was read.
        EXPECT_EQ(files.outputFolder("ESCL"), here);
        files.openFile('O', 1, "ESCL");
        files.writeNumber(1, 0.0384);
        files.writeLineEnd(1);
        files.closeAll();
    }
    fs::current_path(before);
    EXPECT_EQ(fileBytes(here / "ESCL"), ".0384\r\n");
    // The write replaces the existing file and so carries its mode over. A fresh file under a
    // common mask would be readable by others.
    EXPECT_EQ(fs::status(here / "ESCL").permissions(), fs::perms(0600));
    EXPECT_FALSE(fs::exists(user / "ESCL"));
}

TEST(OutputFolderRecorded, ADeletedCurrentDirectoryLeavesAnEmptyPlace) {
    TemporaryFolder root;
    const fs::path gone = root.path() / "gone";
    fs::create_directories(gone);
    const fs::path before = fs::current_path();
    fs::current_path(gone);
    // The process is still inside the folder when it is removed, which leaves it with a current
    // directory that can no longer be named.
    fs::remove(gone);
    const std::vector<fs::path> folders = defaultDataFolders("noctivisora");
    // Restored before the checks, because a failing ASSERT leaves the function at once and later
    // tests need a valid current directory.
    fs::current_path(before);
    // front() on an empty vector is undefined, so the list is checked first.
    ASSERT_FALSE(folders.empty());
    // The unknown directory keeps its place as an empty path instead of being dropped. Without it
    // the first data folder would move to the front, where the current folder belongs.
    EXPECT_TRUE(folders.front().empty());
}

TEST(OutputFolderRecorded, ALinkPlantedAtEsclIsNotFollowed) {
    TemporaryFolder root;
    const fs::path user = root.path() / "user";
    fs::create_directories(user);
    const fs::path victim = root.write("victim", "keep me");
    fs::create_symlink(victim, user / "ESCL");
    // The listed folder does not exist and nothing is read beforehand, so the write goes to the
    // user's folder, straight onto the planted link.
    FileService files({root.path() / "elsewhere"}, user);
    files.openFile('O', 1, "ESCL");
    files.writeNumber(1, 0.043);
    files.writeLineEnd(1);
    files.closeAll();
    // The name now holds a regular file with the new bytes, and the link's target is unchanged.
    EXPECT_FALSE(fs::is_symlink(user / "ESCL"));
    EXPECT_EQ(fileBytes(user / "ESCL"), ".043\r\n");
    EXPECT_EQ(fileBytes(victim), "keep me");
}

}  // namespace
}  // namespace nv::test
