// Locating the asset folder, mapping requested paths into it and reading its files.
#include "engine/assets/asset_path.hpp"

#include <cerrno>
#include <cstring>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace {

// What a failed open or read says, in the words a player reading the log would use.
std::string describe_errno(int error) {
    switch (error) {
        case ENOENT:
        // ENOTDIR arises when a folder part of the path is really a file, as in "a.png/b" with
        // a.png a file, so nothing can exist there either.
        case ENOTDIR:
            return "file not found";
        case ELOOP:
            return "too many levels of symbolic links";
        case ENAMETOOLONG:
            return "file name too long";
        case EACCES:
            return "permission denied";
        default:
            return std::string("cannot open file: ") + std::strerror(error);
    }
}

// Owns one descriptor and closes it on every return path. Copying is deleted because two owners
// would close the same number twice. A negative value from a failed open is accepted and never
// closed.
class FileDescriptor {
  public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (fd_ >= 0) {
            close(fd_);
        }
    }
    int get() const { return fd_; }

  private:
    int fd_ = -1;
};

}  // namespace

std::filesystem::path executable_folder() {
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    // A failed link read, for example where /proc is not mounted, falls through to the working
    // folder instead of throwing.
    if (!error && exe.has_parent_path()) {
        return exe.parent_path();
    }
    return std::filesystem::current_path(error);
}

std::filesystem::path resolve_asset_root(const std::string& file_path) {
    const std::filesystem::path configured(file_path);
    if (configured.is_absolute()) {
        return configured.lexically_normal();
    }
    return (executable_folder() / configured).lexically_normal();
}

AssetPathCheck check_asset_path(std::string_view requested) {
    if (requested.empty()) {
        return {std::nullopt, "invalid path: it is empty"};
    }
    // open() takes a C string, so a path with an embedded NUL would be cut short there and name a
    // different file from the one checked.
    if (requested.find('\0') != std::string_view::npos) {
        return {std::nullopt, "invalid path: it holds a NUL character"};
    }
    const std::filesystem::path path(requested);
    if (path.is_absolute() || path.has_root_name() || path.has_root_directory()) {
        return {std::nullopt, "path is outside the asset folder"};
    }
    // Runs on the path as requested, because normalising would fold "a/../b.png" into "b.png" and
    // hide the component. Such a path is refused even though it would stay inside the folder.
    for (const std::filesystem::path& part : path) {
        if (part == "..") {
            return {std::nullopt, "path is outside the asset folder"};
        }
    }
    const std::filesystem::path normal = path.lexically_normal();
    if (normal.empty() || normal == ".") {
        return {std::nullopt, "not a file: the path names the asset folder itself"};
    }
    // Normalising keeps a trailing separator, and "images/." becomes "images/", so both spellings
    // of a folder end up here.
    if (!normal.has_filename()) {
        return {std::nullopt, "not a file: the path ends with a separator"};
    }
    return {normal.generic_string(), {}};
}

std::optional<std::string> normalize_asset_path(std::string_view requested) {
    return check_asset_path(requested).normal;
}

namespace detail {

std::optional<std::vector<std::uint8_t>> read_file(const std::filesystem::path& path,
                                                   std::string& error) {
    // Not blocking: opening a named pipe would otherwise wait for a writer.
    const FileDescriptor file(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (file.get() < 0) {
        error = describe_errno(errno);
        return std::nullopt;
    }
    struct stat status {};
    // Queries the open descriptor rather than the path, so the type and size belong to the very
    // file read below, even if the path is replaced meanwhile.
    if (fstat(file.get(), &status) != 0) {
        error = describe_errno(errno);
        return std::nullopt;
    }
    // Opening a folder or a pipe read-only can succeed, so they are turned away here.
    if (!S_ISREG(status.st_mode)) {
        error = "not a regular file";
        return std::nullopt;
    }
    const auto size = static_cast<std::uintmax_t>(status.st_size);
    if (size > max_asset_file_bytes) {
        error = "file too large: " + std::to_string(size) + " bytes, more than the " +
                std::to_string(max_asset_file_bytes) + " an asset may have";
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    std::size_t done = 0;
    // One read may return less than asked: for 10 bytes, a read of 6 leaves done at 6 and the next
    // asks for 4. An empty file skips the loop and gives an empty vector, not a failure. Bytes
    // appended after the size was taken are not read.
    while (done < bytes.size()) {
        const ssize_t got = read(file.get(), bytes.data() + done, bytes.size() - done);
        // A signal interrupted the read before any data arrived, so the same range is asked for
        // again.
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            error = std::string("cannot read file: ") + std::strerror(errno);
            return std::nullopt;
        }
        if (got == 0) {
            // The file shrank while it was read.
            bytes.resize(done);
            break;
        }
        done += static_cast<std::size_t>(got);
    }
    return bytes;
}

}  // namespace detail

}  // namespace engine
