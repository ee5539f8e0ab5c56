// Sequential text files: fields separated by commas or line ends, read from
// the first folder of the search list that holds the file, written through a
// temporary file that replaces the old one only once it is complete.
#include "platform/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <system_error>
#include <utility>

#include "platform/DataDigests.h"
#include "platform/Errors.h"
#include "platform/Sha256.h"
#include "screen/Numbers.h"

namespace nv {

namespace fs = std::filesystem;

struct FileService::Open {
    char mode = 'I';
    std::string name;
    fs::path path;  // input: the file read; output: the file to replace

    // input
    std::string data;
    std::size_t pos = 0;
    int line = 1;
    fs::path folder;  // where it was read from; empty when served from memory
    FileService::Field last;
    int numbersRead = 0;
    int textsRead = 0;
    int linesRead = 0;

    // output: written to a temporary file, renamed over path when committed
    FileReplacement replacement;
    std::string pending;

    Open() = default;
    Open(const Open&) = delete;
    Open& operator=(const Open&) = delete;
    ~Open() {
        // An output that was never committed leaves no trace.
        abandonReplacement(replacement);
    }
};

namespace {

constexpr int kHighestFileNumber = 255;

std::string inQuotes(const std::string& s) {
    return "\"" + s + "\"";
}

std::string plural(int n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

[[noreturn]] void fail(int code, const std::string& what) {
    throw ProgramError{code, "Error " + std::to_string(code) + ": " + what};
}

bool sameFolder(const fs::path& a, const fs::path& b) {
    std::error_code ec;
    return a == b || fs::equivalent(a, b, ec);
}

bool isLineEnd(char c) {
    return c == '\r' || c == '\n';
}

}  // namespace

// Plain stdio rather than file streams, which would bring the whole of the
// library's locale machinery into the browser build.
bool readWholeFile(const fs::path& path, std::string& data, std::size_t limit) {
    data.clear();
    std::FILE* in = std::fopen(path.c_str(), "rb");
    if (in == nullptr) return false;
    char block[1 << 14];
    std::size_t got = 0;
    while (data.size() <= limit &&
           (got = std::fread(block, 1, std::min(sizeof block, limit + 1 - data.size()), in)) > 0) {
        data.append(block, got);
    }
    const bool failed = std::ferror(in) != 0;
    const int error = errno;
    std::fclose(in);
    errno = error;
    return !failed;
}

FileService::FileService(std::vector<std::filesystem::path> searchFolders,
                         std::optional<std::filesystem::path> userFolder)
    : folders_(std::move(searchFolders)), userFolder_(std::move(userFolder)) {}

std::vector<std::filesystem::path> FileService::searchOrder() const {
    std::vector<fs::path> order;
    if (!folders_.empty() && !folders_.front().empty()) order.push_back(folders_.front());
    if (userFolder_) order.push_back(*userFolder_);
    for (std::size_t i = 1; i < folders_.size(); ++i) order.push_back(folders_[i]);
    return order;
}

bool FileService::isDataFolder(const fs::path& folder) const {
    if (folders_.size() < 2) return false;
    if (sameFolder(folder, folders_.front())) return false;
    if (userFolder_ && sameFolder(folder, *userFolder_)) return false;
    for (std::size_t i = 1; i < folders_.size(); ++i) {
        if (sameFolder(folder, folders_[i])) return true;
    }
    return false;
}

void FileService::checkShipped(const std::string& name, const fs::path& folder,
                               const std::string& data) const {
    const std::string_view expected = installedDigest(name);
    if (expected.empty()) return;
    if (auto it = acceptedInData_.find(name); it != acceptedInData_.end()) {
        for (const std::string& accepted : it->second) {
            if (data == accepted) return;
        }
    }
    const std::string found = sha256Hex(data);
    if (found == expected) return;
    fail(kErrorBadData,
         "damaged data file " + inQuotes(name) + " in folder " + printableText(folder.string()) +
             ": it is not the file this build installed (SHA-256 " + found.substr(0, 16) +
             "..., expected " + std::string(expected.substr(0, 16)) + "...)");
}

void FileService::checkReadElsewhere(const std::string& name, const fs::path& path,
                                     const std::string& data) const {
    const fs::path folder = path.parent_path();
    if (isDataFolder(folder)) checkShipped(name, folder, data);
}

void FileService::acceptInDataFolders(const std::string& name, std::vector<std::string> contents) {
    acceptedInData_[name] = std::move(contents);
}

FileService::Source FileService::sourceOf(int number) {
    const Open& file = openNumber(number, 'I');
    return {file.name, file.folder};
}

void FileService::provideFile(const std::string& name, std::string contents) {
    provided_[name] = std::move(contents);
}

std::filesystem::path FileService::outputFolder(const std::string& name) const {
    auto it = readFrom_.find(name);
    if (it != readFrom_.end()) return it->second;
    if (userFolder_) return *userFolder_;
    // An empty first folder stands for a current directory that could not be
    // found (it was deleted): a name then resolves against it and fails.
    return folders_.empty() ? fs::path(".") : folders_.front();
}

std::filesystem::path FileService::writeBackFolder(const std::filesystem::path& read) const {
    // Decided when the file is read, as an absolute folder, so a current
    // directory changed or deleted later cannot send the file elsewhere.
    std::error_code ec;
    fs::path folder = fs::absolute(read, ec);
    if (ec) folder = read;
    const bool current = !folders_.empty() && !folders_.front().empty() &&
                         sameFolder(read, folders_.front());
    if (current || (userFolder_ && sameFolder(read, *userFolder_))) return folder;
    // Read from a data folder, which a rebuild or an upgrade replaces.
    return userFolder_ ? *userFolder_ : folder;
}

FileService::~FileService() = default;

void FileService::setEventSink(std::function<void(const std::string&)> sink) {
    sink_ = std::move(sink);
}

namespace {

// What stands at a name that cannot be read as a file, in a report's words.
const char* notAFile(const fs::path& path) {
    std::error_code ec;
    const fs::file_status seen = fs::symlink_status(path, ec);
    if (ec || !fs::exists(seen)) return nullptr;
    const fs::file_status target = fs::status(path, ec);
    if (fs::is_symlink(seen) && (ec || !fs::exists(target))) return "a link to nothing";
    switch (target.type()) {
        case fs::file_type::regular: return nullptr;
        case fs::file_type::directory: return "a folder";
        case fs::file_type::fifo: return "a named pipe (FIFO)";
        case fs::file_type::socket: return "a socket";
        case fs::file_type::block:
        case fs::file_type::character: return "a device";
        default: return "not a file";
    }
}

}  // namespace

std::filesystem::path FileService::locate(const std::string& name) const {
    for (const fs::path& folder : searchOrder()) {
        std::error_code ec;
        fs::path candidate = folder / name;
        if (fs::is_regular_file(candidate, ec)) return candidate;
        // Something else at the name was put there for the program to read
        // (a pipe, a link whose file has gone): said, never passed over for a
        // file of the same name further on.
        if (const char* what = notAFile(candidate)) {
            fail(kErrorPathAccess, "cannot read " + inQuotes(name) + " from " +
                                       candidate.string() + ": it is " + what + ", not a file");
        }
    }
    return {};
}

void FileService::openFile(char mode, int number, const std::string& name) {
    if (number < 1 || number > kHighestFileNumber) {
        fail(kErrorBadFileNumber,
             "bad file number " + std::to_string(number) + " for " + inQuotes(name));
    }
    if (open_.count(number) != 0) {
        // Reopening a number closes what it held first.
        std::unique_ptr<Open> previous = std::move(open_[number]);
        open_.erase(number);
        if (previous->mode == 'O') {
            commit(*previous);
        }
    }

    auto file = std::make_unique<Open>();
    file->mode = mode;
    file->name = name;
    if (mode == 'I' && provided_.count(name) != 0) {
        file->data = provided_[name];
        emit("open I " + name);
    } else if (mode == 'I') {
        fs::path path = locate(name);
        if (path.empty()) {
            std::string where;
            for (const fs::path& folder : searchOrder()) {
                where += (where.empty() ? "" : ", ") + folder.string();
            }
            fail(kErrorFileNotFound, "file not found " + inQuotes(name) + " (looked in: " +
                                         (where.empty() ? "no folder" : where) + ")");
        }
        std::string data;
        if (!readWholeFile(path, data)) {
            fail(kErrorPathAccess, "cannot read " + inQuotes(name) + " from " + path.string());
        }
        const fs::path folder = path.parent_path();
        readFrom_[name] = writeBackFolder(folder);
        emit("open I " + name);
        // A data folder of the build or the installation holds what shipped.
        if (isDataFolder(folder)) checkShipped(name, folder, data);
        // A byte-order mark is not part of the text. The files have no end
        // mark: a 0x1A byte is a byte like any other, which no field can hold.
        if (data.compare(0, 3, "\xEF\xBB\xBF") == 0) data.erase(0, 3);
        file->data = std::move(data);
        file->path = path;
        file->folder = folder;
    } else if (mode == 'O') {
        const fs::path folder = outputFolder(name);
        file->path = folder / name;
        std::error_code ec;
        if (userFolder_ && sameFolder(folder, *userFolder_)) fs::create_directories(folder, ec);
        const int error = beginReplacement(file->path, file->replacement);
        if (error != 0) {
            fail(kErrorPathAccess, "cannot write " + inQuotes(name) + " in folder " +
                                       folder.string() + ": " +
                                       std::strerror(ec ? ec.value() : error));
        }
        emit("open O " + name);
    } else {
        fail(kErrorBadFileNumber,
             std::string("bad file mode '") + mode + "' for " + inQuotes(name));
    }
    open_[number] = std::move(file);
}

void FileService::closeAll() {
    std::map<int, std::unique_ptr<Open>> closing = std::move(open_);
    open_.clear();
    std::optional<ProgramError> firstError;
    for (auto& [number, file] : closing) {
        if (file->mode != 'O') continue;
        try {
            commit(*file);
        } catch (const ProgramError& error) {
            if (!firstError) firstError = error;
        }
    }
    if (firstError) throw *firstError;
}

void FileService::commit(Open& file) {
    const int error = finishReplacement(file.replacement, file.pending);
    if (error != 0) {
        fail(kErrorPathAccess, "cannot write " + inQuotes(file.name) + " in folder " +
                                   file.path.parent_path().string() + ": " + std::strerror(error));
    }
    emit("write " + file.name);
}

int beginReplacement(const fs::path& target, FileReplacement& out) {
    out.target = target;
    // The name is built by appending: GCC 12's inlined `"." + std::string&&`
    // (an insert at the front) trips its own overlap analysis at -O2.
    std::string hidden = ".";
    hidden += target.filename().string();
    hidden += ".XXXXXX";
    std::string pattern = (target.parent_path() / hidden).string();
    out.fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (out.fd < 0) return errno;
    out.temp = pattern;
    // mkostemp makes the file private. A file being replaced keeps its own
    // permissions (a link at the name is replaced, not followed, so its
    // target's do not count); a new one gets the usual permissions, never
    // fewer than the owner's reading and writing (the browser's file system
    // reports a mask of 0777).
    struct stat old {};
    mode_t mode = 0;
    if (::lstat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
        mode = old.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = (0666 & ~mask) | 0600;
    }
    (void)::fchmod(out.fd, mode);
    return 0;
}

namespace {

int writeAll(int fd, const std::string& data) {
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

// A written file's data on the disk before it takes the name. In the browser
// the page saves its storage once a file is written (the write event), and an
// fsync there would save the whole storage again, waiting for it, on every
// file.
int syncFile(int fd) {
#ifdef __EMSCRIPTEN__
    (void)fd;
    return 0;
#else
    return ::fsync(fd);
#endif
}

void syncFolder(const fs::path& folder) {
#ifdef __EMSCRIPTEN__
    (void)folder;
#else
    // Best effort: some file systems cannot sync a folder, and the file is in place.
    const int dir = ::open(folder.empty() ? "." : folder.c_str(),
                           O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        (void)::fsync(dir);
        ::close(dir);
    }
#endif
}

// Puts temp at target unless something is there, in one step.
int linkIntoPlace(const fs::path& temp, const fs::path& target) {
    if (::link(temp.c_str(), target.c_str()) == 0) return 0;
    const int error = errno;
#if defined(__linux__) && !defined(__EMSCRIPTEN__) && defined(RENAME_NOREPLACE)
    // A file system without hard links may still rename without replacing.
    if (error == EPERM || error == ENOTSUP || error == ENOSYS || error == EOPNOTSUPP) {
        if (::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) {
            return 0;
        }
        return errno;
    }
#endif
    return error;
}

// The temporary file's data written, synced when asked, and the file closed.
int fillTemporary(FileReplacement& replacement, const std::string& data, Sync sync) {
    int error = writeAll(replacement.fd, data);
    if (error == 0 && sync == Sync::Now && syncFile(replacement.fd) != 0) error = errno;
    if (::close(replacement.fd) != 0 && error == 0) error = errno;
    replacement.fd = -1;
    return error;
}

// The filled temporary file renamed over its target; gone on a failure.
int renameIntoPlace(FileReplacement& replacement) {
    std::error_code ec;
    fs::rename(replacement.temp, replacement.target, ec);
    if (!ec) return 0;
    const int error = ec.value();
    fs::remove(replacement.temp, ec);
    return error;
}

void removeTemporary(FileReplacement& replacement) {
    std::error_code ec;
    if (!replacement.temp.empty()) fs::remove(replacement.temp, ec);
}

// How an output reaches its name.
enum class Way { StandardOutput, Through, Replace };

// /dev/fd/N, /proc/self/fd/N or /proc/PID/fd/N: an open file of the process.
bool isDescriptorPath(const std::string& path) {
    for (const char* prefix : {"/dev/fd/", "/proc/self/fd/"}) {
        if (path.rfind(prefix, 0) == 0) return true;
    }
    if (path.rfind("/proc/", 0) != 0) return false;
    const std::size_t digits = path.find_first_not_of("0123456789", 6);
    return digits > 6 && path.compare(digits, 4, "/fd/") == 0;
}

// Whether the name, or a link in the chain of links from it, is one of the
// process's open files (/dev/stdout is a link to /proc/self/fd/1).
bool reachesDescriptor(const std::string& name) {
    fs::path path = name;
    for (int hop = 0; hop < 16; ++hop) {
        if (isDescriptorPath(path.string())) return true;
        std::error_code ec;
        fs::path next = fs::read_symlink(path, ec);
        if (ec) return false;
        path = (next.is_relative() ? path.parent_path() / next : next).lexically_normal();
    }
    return false;
}

// A character device, a FIFO or a socket at the name, or reached through a
// link from it, and whatever a link to one of the process's open files
// reaches (/dev/stdout), is written through; any other link, dangling or not,
// and a regular file are replaced, never followed. A block device or a folder
// is refused (0 or the errno value).
int wayFor(const std::string& name, Way& way) {
    if (name == "-") {
        way = Way::StandardOutput;
        return 0;
    }
    way = Way::Replace;
    struct stat at {};
    if (::lstat(name.c_str(), &at) != 0) return 0;  // nothing there (or not reachable yet)
    const bool link = S_ISLNK(at.st_mode);
    if (link && ::stat(name.c_str(), &at) != 0) return 0;  // dangling
    if (S_ISDIR(at.st_mode)) return EISDIR;
    if (S_ISBLK(at.st_mode)) return ENOTSUP;
    if (S_ISCHR(at.st_mode) || S_ISFIFO(at.st_mode) || S_ISSOCK(at.st_mode) ||
        (link && reachesDescriptor(name))) {
        way = Way::Through;
    }
    return 0;
}

int writeThrough(const std::string& name, const std::string& data) {
    // A regular file reached through an open file's link (standard output
    // sent to a file) is added to, as the shell's >> asks; after > it is empty.
    struct stat at {};
    const int append = ::stat(name.c_str(), &at) == 0 && S_ISREG(at.st_mode) ? O_APPEND : 0;
    const int fd = ::open(name.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | append);
    if (fd < 0) return errno;
    int error = writeAll(fd, data);
    if (::close(fd) != 0 && error == 0) error = errno;
    return error;
}

int writeStandardOutput(const std::string& data,
                        const std::function<bool(const std::string&)>& standardOutput) {
    if (!standardOutput) return writeAll(STDOUT_FILENO, data);
    errno = 0;
    if (standardOutput(data)) return 0;
    return errno != 0 ? errno : EIO;
}

}  // namespace

int replaceFile(const fs::path& target, const std::string& data, Sync sync) {
    FileReplacement replacement;
    const int error = beginReplacement(target, replacement);
    return error != 0 ? error : finishReplacement(replacement, data, sync);
}

int createNewFile(const fs::path& target, const std::string& data) {
    FileReplacement temp;
    int error = beginReplacement(target, temp);
    if (error != 0) return error;
    error = fillTemporary(temp, data, Sync::Now);
    if (error == 0) error = linkIntoPlace(temp.temp, target);
    removeTemporary(temp);  // after a link the data stays under target
    if (error == 0) syncFolder(target.parent_path());
    return error;
}

int createNumberedFile(const fs::path& folder, const std::string& name, const std::string& data,
                       fs::path& written) {
    const std::size_t dot = name.rfind('.');
    const std::size_t cut = dot == std::string::npos || dot == 0 ? name.size() : dot;
    int error = EEXIST;
    for (int n = 1; n < 100 && error == EEXIST; ++n) {
        std::string numbered = name;
        if (n > 1) {
            std::string suffix = "-";  // appended: GCC 12 misreads "-" + text as overlapping
            suffix += std::to_string(n);
            numbered.insert(cut, suffix);
        }
        written = folder / numbered;
        error = createNewFile(written, data);
    }
    return error;
}

int finishReplacement(FileReplacement& replacement, const std::string& data, Sync sync) {
    int error = fillTemporary(replacement, data, sync);
    if (error == 0) error = renameIntoPlace(replacement);
    if (error != 0) {
        removeTemporary(replacement);
        return error;
    }
    // The rename itself is made durable by syncing the folder.
    if (sync == Sync::Now) syncFolder(replacement.target.parent_path());
    return 0;
}

void abandonReplacement(FileReplacement& replacement) {
    if (replacement.fd < 0) return;
    ::close(replacement.fd);
    replacement.fd = -1;
    removeTemporary(replacement);
}

int syncFileSystem(int fd) {
#ifdef __EMSCRIPTEN__
    (void)fd;
    return 0;
#elif defined(__linux__)
    return ::syncfs(fd) == 0 ? 0 : errno;
#else
    return ::fsync(fd) == 0 ? 0 : errno;
#endif
}

std::string OutputFailure::message() const {
    return "cannot write " + (name == "-" ? std::string("standard output") : name) + ": " +
           (why != nullptr ? why : std::strerror(error));
}

OutputFailure writeOutputs(const std::vector<OutputFile>& outputs,
                           const std::function<bool(const std::string&)>& standardOutput) {
    std::vector<Way> ways(outputs.size(), Way::Replace);
    std::vector<FileReplacement> temps(outputs.size());
    OutputFailure failure;
    auto failed = [&](std::size_t i, int error, bool keptOld) {
        failure = {outputs[i].name, error, keptOld};
        for (FileReplacement& t : temps) {
            if (t.fd >= 0) ::close(t.fd);
            t.fd = -1;
            removeTemporary(t);
        }
        return failure;
    };
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        if (const int error = wayFor(outputs[i].name, ways[i]); error != 0) {
            failed(i, error, false);
            if (error == ENOTSUP) failure.why = "it is a block device, which is never written over";
            return failure;
        }
    }
    // Every replacement ready beside its target before anything is put in place.
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        if (ways[i] != Way::Replace) continue;
        int error = beginReplacement(outputs[i].name, temps[i]);
        if (error == 0) error = fillTemporary(temps[i], outputs[i].bytes, Sync::Now);
        if (error != 0) return failed(i, error, true);
    }
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        int error = 0;
        if (ways[i] == Way::StandardOutput) {
            error = writeStandardOutput(outputs[i].bytes, standardOutput);
        } else if (ways[i] == Way::Through) {
            error = writeThrough(outputs[i].name, outputs[i].bytes);
        }
        if (error != 0) return failed(i, error, false);
    }
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        if (ways[i] != Way::Replace) continue;
        if (const int error = renameIntoPlace(temps[i]); error != 0) return failed(i, error, true);
        temps[i].temp.clear();
    }
    std::vector<fs::path> synced;
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        if (ways[i] != Way::Replace) continue;
        const fs::path folder = temps[i].target.parent_path();
        if (std::find(synced.begin(), synced.end(), folder) != synced.end()) continue;
        synced.push_back(folder);
        syncFolder(folder);
    }
    return failure;
}

void FileService::emit(const std::string& what) {
    if (sink_) sink_(what);
}

FileService::Open& FileService::openNumber(int number, char mode) {
    auto it = open_.find(number);
    if (it == open_.end() || it->second->mode != mode) {
        fail(kErrorBadFileNumber, "file number " + std::to_string(number) + " is not open for " +
                                      (mode == 'I' ? "reading" : "writing"));
    }
    return *it->second;
}

namespace {

void skipLineEnd(std::string_view data, std::size_t& pos, int& line) {
    if (pos < data.size() && data[pos] == '\r') {
        ++pos;
        if (pos < data.size() && data[pos] == '\n') ++pos;
        ++line;
    } else if (pos < data.size() && data[pos] == '\n') {
        ++pos;
        ++line;
    }
}

// Moves past the blanks, tabs and empty lines before a field; false at the end.
bool skipToField(std::string_view data, std::size_t& pos, int& line) {
    while (pos < data.size()) {
        char c = data[pos];
        if (c == ' ' || c == '\t') {
            ++pos;
        } else if (isLineEnd(c)) {
            skipLineEnd(data, pos, line);
        } else {
            return true;
        }
    }
    return false;
}

// Moves past the comma or line end that ends the current field.
void skipFieldEnd(std::string_view data, std::size_t& pos, int& line) {
    while (pos < data.size() && data[pos] != ',' && !isLineEnd(data[pos])) ++pos;
    if (pos < data.size() && data[pos] == ',') {
        ++pos;
    } else {
        skipLineEnd(data, pos, line);
    }
}

}  // namespace

std::string FileService::pastEnd(const Open& file, const char* expected) const {
    // Counts what was read so far, in the words of what the file holds.
    const int fields = file.numbersRead + file.textsRead;
    const std::string what = expected;
    std::string count;
    if (file.linesRead > 0) {
        count = plural(file.linesRead, "line", "lines");
        if (fields > 0) count = plural(fields, "value", "values") + " and " + count;
    } else if (fields == 0) {
        count = what == "a number" ? "0 numbers" : what == "a text" ? "0 texts" : "0 lines";
    } else if (file.textsRead == 0) {
        count = plural(file.numbersRead, "number", "numbers");
    } else if (file.numbersRead == 0) {
        count = plural(file.textsRead, "text", "texts");
    } else {
        count = plural(fields, "value", "values");
    }
    const std::string folder =
        file.folder.empty() ? "" : " in folder " + printableText(file.folder.string());
    return "input past end of file " + inQuotes(file.name) + folder + ": expected " + what +
           " at line " + std::to_string(file.line) + " after reading " + count;
}

double FileService::inputNumber(int number) {
    Open& file = openNumber(number, 'I');
    std::string_view data = file.data;
    if (!skipToField(data, file.pos, file.line)) {
        fail(kErrorInputPastEnd, pastEnd(file, "a number"));
    }
    std::size_t start = file.pos;
    std::size_t end = start;
    while (end < data.size() && data[end] != ',' && !isLineEnd(data[end])) ++end;
    std::string_view text = data.substr(start, end - start);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    file.last = Field{};
    file.last.text = std::string(text);
    file.last.line = file.line;
    file.last.endsFile = end == data.size();
    double value = textToNumber(text);
    file.pos = end;
    file.last.byComma = end < data.size() && data[end] == ',';
    skipFieldEnd(data, file.pos, file.line);
    ++file.numbersRead;
    return value;
}

std::string FileService::inputString(int number) {
    Open& file = openNumber(number, 'I');
    std::string_view data = file.data;
    if (!skipToField(data, file.pos, file.line)) {
        fail(kErrorInputPastEnd, pastEnd(file, "a text"));
    }
    std::string value;
    Field field;
    field.line = file.line;
    if (data[file.pos] == '"') {
        // A quoted text may hold commas; it ends at the closing quote (or the line's end).
        std::size_t start = file.pos + 1;
        std::size_t end = start;
        while (end < data.size() && data[end] != '"' && !isLineEnd(data[end])) ++end;
        value = std::string(data.substr(start, end - start));
        field.quoted = true;
        field.closed = end < data.size() && data[end] == '"';
        file.pos = field.closed ? end + 1 : end;
        // Anything but blanks before the comma or line end that follows.
        std::size_t after = file.pos;
        while (after < data.size() && data[after] != ',' && !isLineEnd(data[after])) ++after;
        std::string_view rest = data.substr(file.pos, after - file.pos);
        while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t'))
            rest.remove_prefix(1);
        while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t')) rest.remove_suffix(1);
        field.afterQuote = std::string(rest);
        field.endsFile = after == data.size();
    } else {
        std::size_t start = file.pos;
        std::size_t end = start;
        while (end < data.size() && data[end] != ',' && !isLineEnd(data[end])) ++end;
        std::size_t last = end;
        while (last > start && (data[last - 1] == ' ' || data[last - 1] == '\t')) --last;
        value = std::string(data.substr(start, last - start));
        file.pos = end;
        field.endsFile = end == data.size();
    }
    {
        std::size_t after = file.pos;
        while (after < data.size() && data[after] != ',' && !isLineEnd(data[after])) ++after;
        field.byComma = after < data.size() && data[after] == ',';
    }
    skipFieldEnd(data, file.pos, file.line);
    ++file.textsRead;
    field.text = value;
    file.last = std::move(field);
    return value;
}

std::string FileService::lineInput(int number) {
    Open& file = openNumber(number, 'I');
    std::string_view data = file.data;
    if (file.pos >= data.size()) {
        fail(kErrorInputPastEnd, pastEnd(file, "a line"));
    }
    std::size_t end = file.pos;
    while (end < data.size() && !isLineEnd(data[end])) ++end;
    std::string value(data.substr(file.pos, end - file.pos));
    file.last = Field{};
    file.last.text = value;
    file.last.line = file.line;
    file.last.endsFile = end == data.size();
    file.pos = end;
    skipLineEnd(data, file.pos, file.line);
    ++file.linesRead;
    return value;
}

FileService::Field FileService::lastField(int number) {
    return openNumber(number, 'I').last;
}

void FileService::writeNumber(int number, double v) {
    openNumber(number, 'O').pending += formatNumberBare(v);
}

void FileService::writeComma(int number) {
    openNumber(number, 'O').pending += ',';
}

void FileService::writeLineEnd(int number) {
    openNumber(number, 'O').pending += "\r\n";
}

std::vector<std::filesystem::path> defaultDataFolders(const char* argv0) {
    std::vector<fs::path> folders;
    auto add = [&folders](const fs::path& candidate) {
        std::error_code ec;
        if (!fs::is_directory(candidate, ec)) return;
        fs::path folder = fs::weakly_canonical(candidate, ec);
        if (ec) folder = candidate;
        for (const fs::path& known : folders) {
            if (!known.empty() && fs::equivalent(known, folder, ec)) return;
        }
        folders.push_back(folder);
    };

    std::error_code ec;
    const fs::path current = fs::current_path(ec);
    if (ec || !fs::is_directory(current, ec)) {
        // The current directory is gone: keep its place empty, so that the
        // first data folder is not taken for it.
        folders.emplace_back();
    } else {
        add(current);
    }

    fs::path executable = fs::read_symlink("/proc/self/exe", ec);
    if ((ec || executable.empty()) && argv0 != nullptr &&
        std::string_view(argv0).find('/') != std::string_view::npos) {
        executable = fs::absolute(argv0, ec);
    }
    if (!executable.empty()) {
        fs::path dir = executable.parent_path();
        add(dir / "data");
        add(dir / ".." / "data");
        add(dir / ".." / "share" / "noctivisora" / "data");
    }
    return folders;
}

std::optional<std::filesystem::path> userConfigFolder() {
    // Relative values are ignored, as the base directory rules ask.
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config != nullptr && config[0] == '/') return fs::path(config) / "noctivisora";
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') return fs::path(home) / ".config" / "noctivisora";
    return std::nullopt;
}

}  // namespace nv
