// Sequential text files with comma-separated fields, numbered 1 and 3 as the
// program opens them. Input files are looked up in a list of folders: the
// current directory first, then the user's own folder, then the data folders
// of the build or the installation. An output file is written back where its
// name was read when that is the current directory or the user's folder, and
// otherwise into the user's folder (a rebuild or an upgrade replaces the data
// folders). It goes through an exclusively created temporary file renamed
// over the old one, so a failure never leaves a damaged or half-written file.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nv {

class FileService {
public:
    // searchFolders: the current directory first (an empty path when it is
    // not known), then the data folders.
    // userFolder: the user's own folder, searched after the current directory
    // and created when a file is first written there.
    explicit FileService(std::vector<std::filesystem::path> searchFolders,
                         std::optional<std::filesystem::path> userFolder = {});
    ~FileService();
    FileService(const FileService&) = delete;
    FileService& operator=(const FileService&) = delete;

    // Receives "open I NAME" and "open O NAME" for every file opened and
    // "write NAME" when an output file has been put in place.
    void setEventSink(std::function<void(const std::string&)> sink);

    // mode "I" (read) or "O" (create or empty, then write). Throws
    // ProgramError when the file cannot be found or created.
    void openFile(char mode, int number, const std::string& name);
    void closeAll();

    // The next field: fields end at a comma or a line end, leading blanks are
    // skipped, a string field may be quoted (and then hold commas). Reading
    // past the end throws ProgramError naming the file, the line, what was
    // expected and how many values were read.
    double inputNumber(int number);
    std::string inputString(int number);
    // The rest of the current line without its end (CR LF or LF).
    std::string lineInput(int number);

    void writeNumber(int number, double v);  // ".043"
    void writeComma(int number);
    void writeLineEnd(int number);           // CR LF

    // The text of the field (or line) last read from an input file (blanks
    // around it trimmed, quotes removed), the line it stood on and how it
    // ended, for the checks of the loaders.
    struct Field {
        std::string text;
        int line = 0;
        bool quoted = false;     // it began with a double quote
        bool closed = true;      // a quoted field: its closing quote was there
        std::string afterQuote;  // what stood between the closing quote and the field's end
        bool endsFile = false;   // the data ended inside it, with no comma or line end after it
        bool byComma = false;    // a comma ended it (another field follows on its line)
    };
    Field lastField(int number);

    // Where the file open as this number came from: its name and folder
    // (empty for a file served from memory).
    struct Source {
        std::string name;
        std::filesystem::path folder;
    };
    Source sourceOf(int number);

    // A data folder's copy of a shipped file must be the file the build
    // installed; a file of this name may also hold exactly one of these texts
    // there (what the program itself writes when it has nowhere else to).
    void acceptInDataFolders(const std::string& name, std::vector<std::string> contents);

    // For a file read outside the service (path as locate gave it): ends the
    // program with the damaged-file report when it comes from a data folder
    // and is not the file the build installed there.
    void checkReadElsewhere(const std::string& name, const std::filesystem::path& path,
                            const std::string& data) const;

    // Where a file of this name would be read from, if anywhere. Throws
    // ProgramError when the first thing at the name, in the order the folders
    // are searched, is not a file (a folder, a FIFO, a link to nothing).
    std::filesystem::path locate(const std::string& name) const;
    const std::vector<std::filesystem::path>& searchFolders() const { return folders_; }
    const std::optional<std::filesystem::path>& userFolder() const { return userFolder_; }
    // The folder a new output file of this name would be written into.
    std::filesystem::path outputFolder(const std::string& name) const;

    // Serves a file of this name from memory, before any folder is looked at
    // (the fuzzers feed the loaders this way).
    void provideFile(const std::string& name, std::string contents);

private:
    struct Open;
    Open& openNumber(int number, char mode);
    void commit(Open& file);  // writes, syncs and renames an output into place
    void emit(const std::string& what);
    std::string pastEnd(const Open& file, const char* expected) const;
    std::vector<std::filesystem::path> searchOrder() const;
    bool isDataFolder(const std::filesystem::path& folder) const;
    void checkShipped(const std::string& name, const std::filesystem::path& folder,
                      const std::string& data) const;
    std::map<std::string, std::vector<std::string>> acceptedInData_;
    std::filesystem::path writeBackFolder(const std::filesystem::path& read) const;
    std::vector<std::filesystem::path> folders_;
    std::optional<std::filesystem::path> userFolder_;
    std::map<std::string, std::filesystem::path> readFrom_;  // name -> folder to write it back to
    std::map<std::string, std::string> provided_;
    std::map<int, std::unique_ptr<Open>> open_;
    std::function<void(const std::string&)> sink_;
};

// A file replaced safely: written into an exclusively created temporary file
// with an unpredictable name beside the target (a planted file or link can be
// neither overwritten nor followed), synced, and renamed over the target, so
// the old file stays whole on any failure.
struct FileReplacement {
    std::filesystem::path target;
    std::filesystem::path temp;
    int fd = -1;
};

// When a replaced file reaches the disk: synced with its folder before the
// call returns, or left to one syncFileSystem at the end of a run that writes
// many throwaway files (the replay's snapshots).
enum class Sync { Now, Later };

// Creates the temporary file for target, with the permissions of the file it
// replaces (the usual ones for a new file). Returns 0, or the errno value of
// the failure.
int beginReplacement(const std::filesystem::path& target, FileReplacement& out);
// Writes data, syncs, closes and renames it into place, then syncs the folder
// (best effort). Returns 0, or the errno value of the first failure, after
// which the temporary file is gone.
int finishReplacement(FileReplacement& replacement, const std::string& data,
                      Sync sync = Sync::Now);
// Closes and removes a temporary file that will not be put in place.
void abandonReplacement(FileReplacement& replacement);

// Flushes everything written on the file system that holds the open file fd
// (the files and the renames of a whole run at once). 0 or the errno value.
int syncFileSystem(int fd);

// An output of a command, written by writeOutputs: "-" is standard output; a
// name where something other than a regular file stands (a character device
// such as /dev/null, a FIFO, a terminal, /dev/stdout) is opened and written
// through; anything else (a regular file, a link, nothing) is replaced safely.
struct OutputFile {
    std::string name;
    std::string bytes;
};

// Why an output could not be written: its name and the errno value.
struct OutputFailure {
    std::string name;
    int error = 0;
    bool keptOld = false;  // a file being replaced: whatever was there is as it was
    const char* why = nullptr;  // said instead of the error's own text
    explicit operator bool() const { return error != 0; }
    // "cannot write NAME: reason" ("standard output" for "-").
    std::string message() const;
};

// Writes outputs that belong together: every replacement's temporary file is
// written and synced first, then what goes through (standard output, devices),
// then the renames, so that any failure before the renames leaves every old
// file as it was and no temporary behind. A block device or a folder at a name
// is refused. standardOutput takes the bytes for "-" and says whether all were
// written (with errno set when not); none given writes file descriptor 1.
OutputFailure writeOutputs(const std::vector<OutputFile>& outputs,
                           const std::function<bool(const std::string&)>& standardOutput = {});

// Reads the whole of a file into data, or its first limit + 1 bytes when it
// is longer (so that a caller can tell "more than limit"). False when it
// cannot be opened or read, with errno telling why.
bool readWholeFile(const std::filesystem::path& path, std::string& data,
                   std::size_t limit = std::string().max_size() - 1);

// The whole replacement in one call: 0, or the errno value of the failure, in
// which case whatever was at target (a file, a link, nothing) is untouched.
int replaceFile(const std::filesystem::path& target, const std::string& data,
                Sync sync = Sync::Now);

// Creates target holding data only if nothing at all is there (a file, a
// folder or a link, dangling or not, is never replaced or followed): the
// data is written and synced beside it first, then linked into place in one
// step. 0, EEXIST when the name is taken, or the errno value of the failure.
int createNewFile(const std::filesystem::path& target, const std::string& data);

// Creates a new file in folder named name, or, when that is taken, name with
// "-2" .. "-99" put before its extension, as createNewFile does. written is
// the file created (or the last name tried). 0 or the errno value.
int createNumberedFile(const std::filesystem::path& folder, const std::string& name,
                       const std::string& data, std::filesystem::path& written);

// The folders a program run looks in for its data: the current directory
// (an empty path when it cannot be found), then the data folder next to the
// executable (build tree or installation).
std::vector<std::filesystem::path> defaultDataFolders(const char* argv0);

// The user's own folder: $XDG_CONFIG_HOME/noctivisora, or
// $HOME/.config/noctivisora when that is not set; none without either.
std::optional<std::filesystem::path> userConfigFolder();

}  // namespace nv
