// Sequential text files with comma-separated fields, numbered 1 and 3 as the
// program opens them. Input files are looked up in a list of folders (the
// current directory first, then the installed data folder); an output file is
// written into the folder its name was last read from, through a temporary
// file renamed over the old one, so a failure never leaves a damaged file.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace nv {

class FileService {
public:
    explicit FileService(std::vector<std::filesystem::path> searchFolders);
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

    // Where a file of this name would be read from, if anywhere.
    std::filesystem::path locate(const std::string& name) const;
    const std::vector<std::filesystem::path>& searchFolders() const { return folders_; }

private:
    struct Open;
    Open& openNumber(int number, char mode);
    void commit(Open& file);  // writes, syncs and renames an output into place
    void emit(const std::string& what);
    std::string pastEnd(const Open& file, const char* expected) const;
    std::vector<std::filesystem::path> folders_;
    std::map<std::string, std::filesystem::path> readFrom_;  // name -> folder
    std::map<int, std::unique_ptr<Open>> open_;
    std::function<void(const std::string&)> sink_;
};

// The folders a program run looks in for its data: the current directory,
// then the data folder next to the executable (build tree or installation).
std::vector<std::filesystem::path> defaultDataFolders(const char* argv0);

}  // namespace nv
