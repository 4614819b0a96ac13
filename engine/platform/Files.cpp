/*
 * Reads, writes, lists, copies, moves and deletes files through POSIX calls and std::filesystem.
 * Failures end in Fail, which hands the message to the caller's error string or, without one, logs
 * it as a warning. Writes first make the parent folder, then go either through a temporary file
 * that is renamed over the target, or straight into the target. Text calls are thin layers over
 * the byte ones.
 */
#include "engine/platform/Files.h"

#include "engine/core/Log.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace Orvel
{
namespace
{
constexpr const char* LOG_TAG = "[Files] ";

// Returns false every time, so a caller can report and leave in one statement. A caller that
// passes an error string takes over the reporting: nothing is logged then.
bool Fail(std::string* error, const std::string& message)
{
    if (error != nullptr)
        *error = message;
    else
        LogWarning(LOG_TAG + message);
    return false;
}

std::string ErrnoText(int code)
{
    return std::strerror(code);
}

bool CreateParentOf(const std::string& path, std::string* error)
{
    const fs::path parent = fs::path(path).parent_path();
    // A bare name such as "save.txt" has no parent part and goes into the working directory, so
    // there is nothing to create.
    if (parent.empty())
        return true;
    std::error_code ec;
    fs::create_directories(parent, ec);
    // An error is ignored when the folder is there after all, for instance because another process
    // made it meanwhile.
    if (ec && !fs::is_directory(parent))
        return Fail(error, "Failed to create directory [" + parent.string() + "]: " + ec.message());
    return true;
}

// One write call may take fewer bytes than asked, so the loop continues from where it stopped. A
// call interrupted by a signal is repeated; on other errors errno is left for the caller to read.
// Empty data succeeds without a call.
bool WriteAll(int fd, std::span<const std::uint8_t> data)
{
    std::size_t written = 0;
    while (written < data.size())
    {
        const ssize_t n = ::write(fd, data.data() + written, data.size() - written);
        if (n < 0)
        {
            if (errno == EINTR)
                continue;
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    return true;
}

// Flushes a folder's entry list, so a rename inside it survives a power loss.
bool SyncDirectory(const std::string& dir)
{
    const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0 || errno == EINVAL; // some file systems cannot sync folders
    ::close(fd);
    return ok;
}

// Readers of the path see either the old content or the new, never a part. The order matters: the
// data is flushed before the rename, or a power loss could leave the new name on an incomplete
// file, and the folder is flushed last so the rename itself lasts. The temporary file lies beside
// the target because rename cannot cross file systems.
bool WriteAtomic(const std::string& path, std::span<const std::uint8_t> data, std::string* error)
{
    const std::string temp = path + Files::TEMP_SUFFIX;
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return Fail(error, "Failed to write file [" + path + "]: " + ErrnoText(errno));
    if (!WriteAll(fd, data) || ::fsync(fd) != 0)
    {
        // Saved first, because close and unlink may overwrite errno before the message is built.
        const int code = errno;
        ::close(fd);
        ::unlink(temp.c_str());
        return Fail(error, "Failed to write file [" + path + "]: " + ErrnoText(code));
    }
    if (::close(fd) != 0)
    {
        const int code = errno;
        ::unlink(temp.c_str());
        return Fail(error, "Failed to write file [" + path + "]: " + ErrnoText(code));
    }
    if (::rename(temp.c_str(), path.c_str()) != 0)
    {
        const int code = errno;
        ::unlink(temp.c_str());
        return Fail(error, "Failed to replace file [" + path + "]: " + ErrnoText(code));
    }
    // The new content is already in place here; false means that the rename may not survive a
    // power loss.
    if (!SyncDirectory(fs::path(path).parent_path().string()))
        return Fail(error, "Failed to flush the folder of [" + path + "]: " + ErrnoText(errno));
    return true;
}

// The caller's flags choose between replacing (O_TRUNC) and adding to the end (O_APPEND). The
// target changes in place, so a failure midway leaves it partly written.
bool WriteDirect(const std::string& path, std::span<const std::uint8_t> data, int flags, std::string* error)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | flags, 0644);
    if (fd < 0)
        return Fail(error, "Failed to write file [" + path + "]: " + ErrnoText(errno));
    const bool ok = WriteAll(fd, data);
    const int code = errno;
    // close stands first in the test so that the descriptor is released even after a failed write;
    // the message then uses the write's error, not the one from close.
    if (::close(fd) != 0 || !ok)
        return Fail(error, "Failed to write file [" + path + "]: " + ErrnoText(ok ? errno : code));
    return true;
}

std::span<const std::uint8_t> AsBytes(std::string_view text)
{
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}
} // namespace

bool Files::Exists(const std::string& path)
{
    std::error_code ec;
    // The error_code overload does not throw; a path that cannot be examined counts as not
    // existing.
    return !path.empty() && fs::exists(path, ec);
}

bool Files::IsFile(const std::string& path)
{
    std::error_code ec;
    return !path.empty() && fs::is_regular_file(path, ec);
}

bool Files::IsDirectory(const std::string& path)
{
    std::error_code ec;
    return !path.empty() && fs::is_directory(path, ec);
}

// Gives -1 for anything that is not a regular file, so an empty file (0) can be told from a
// missing one.
std::int64_t Files::Size(const std::string& path)
{
    std::error_code ec;
    if (!fs::is_regular_file(path, ec))
        return -1;
    const auto size = fs::file_size(path, ec);
    return ec ? -1 : static_cast<std::int64_t>(size);
}

// Entries come in whatever order the file system gives them, each prefixed with the directory as
// passed. A failure returns an empty list, which the message alone tells from an empty directory.
std::vector<std::string> Files::List(const std::string& directory, EntryKind kind, std::string* error)
{
    std::vector<std::string> entries;
    std::error_code ec;
    fs::directory_iterator it(directory, ec);
    if (ec)
    {
        Fail(error, "Failed to list directory [" + directory + "]: " + ec.message());
        return entries;
    }
    // A failing increment turns the iterator into the end iterator, so the loop stops and the
    // error is found after it.
    for (; it != fs::directory_iterator(); it.increment(ec))
    {
        std::error_code typeEc;
        const bool isDir = it->is_directory(typeEc);
        // For a kind other than ALL, an entry passes when being a directory matches having asked
        // for DIRECTORIES; asking for the other kind therefore gives everything that is not a
        // directory.
        if (kind == EntryKind::ALL || (kind == EntryKind::DIRECTORIES) == isDir)
            entries.push_back(it->path().string());
    }
    if (ec)
    {
        Fail(error, "Failed to list directory [" + directory + "]: " + ec.message());
        entries.clear();
    }
    return entries;
}

std::optional<std::vector<std::uint8_t>> Files::ReadBytes(const std::string& path, std::string* error)
{
    // Opening a directory read-only succeeds on Linux and only the read fails, so it is refused up
    // front with a clearer message.
    if (IsDirectory(path))
    {
        Fail(error, "Failed to read file [" + path + "]: it is a directory");
        return std::nullopt;
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
    {
        Fail(error, "Failed to read file [" + path + "]: " + ErrnoText(errno));
        return std::nullopt;
    }
    std::vector<std::uint8_t> data;
    struct stat info
    {
    };
    // The size is just a hint to save reallocations. Files under /proc report 0 yet have content,
    // and a file may grow meanwhile, so the loop reads until read returns 0.
    if (::fstat(fd, &info) == 0 && info.st_size > 0)
        data.reserve(static_cast<std::size_t>(info.st_size));
    std::uint8_t buffer[64 * 1024];
    for (;;)
    {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0)
            break;
        if (n < 0)
        {
            if (errno == EINTR)
                continue;
            const int code = errno;
            ::close(fd);
            Fail(error, "Failed to read file [" + path + "]: " + ErrnoText(code));
            return std::nullopt;
        }
        data.insert(data.end(), buffer, buffer + n);
    }
    ::close(fd);
    return data;
}

std::optional<std::string> Files::ReadText(const std::string& path, std::string* error)
{
    auto bytes = ReadBytes(path, error);
    if (!bytes)
        return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

bool Files::WriteBytes(const std::string& path, std::span<const std::uint8_t> data, WriteMode mode,
                       std::string* error)
{
    if (path.empty())
        return Fail(error, "Failed to write file: empty path");
    if (IsDirectory(path))
        return Fail(error, "Failed to write file [" + path + "]: it is a directory");
    if (!CreateParentOf(path, error))
        return false;
    return mode == WriteMode::ATOMIC ? WriteAtomic(path, data, error)
                                     : WriteDirect(path, data, O_TRUNC, error);
}

bool Files::WriteText(const std::string& path, std::string_view text, WriteMode mode, std::string* error)
{
    return WriteBytes(path, AsBytes(text), mode, error);
}

bool Files::AppendText(const std::string& path, std::string_view text, std::string* error)
{
    if (path.empty())
        return Fail(error, "Failed to append to file: empty path");
    if (!CreateParentOf(path, error))
        return false;
    // Appending writes straight into the file and creates it if missing; existing content stays.
    return WriteDirect(path, AsBytes(text), O_APPEND, error);
}

bool Files::CreateDirectory(const std::string& path, std::string* error)
{
    if (path.empty())
        return Fail(error, "Failed to create directory: empty path");
    std::error_code ec;
    fs::create_directories(path, ec);
    // Judged by the result, not by ec: a directory that already exists is a success, while a file
    // of that name is not.
    if (!fs::is_directory(path))
        return Fail(error, "Failed to create directory [" + path +
                               "]: " + (ec ? ec.message() : std::string("a file is in the way")));
    return true;
}

bool Files::Copy(const std::string& from, const std::string& to, std::string* error)
{
    if (!IsFile(from))
        return Fail(error, "Failed to copy [" + from + "]: no such file");
    if (!CreateParentOf(to, error))
        return false;
    std::error_code ec;
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
    if (ec)
        return Fail(error, "Failed to copy [" + from + "] to [" + to + "]: " + ec.message());
    return true;
}

bool Files::Move(const std::string& from, const std::string& to, std::string* error)
{
    std::error_code ec;
    // symlink_status looks at the link itself, so a link whose target is gone can still be moved.
    if (from.empty() || !fs::exists(fs::symlink_status(from, ec)))
        return Fail(error, "Failed to move [" + from + "]: no such file or directory");
    if (!CreateParentOf(to, error))
        return false;
    // Within one file system this is a single step, and it replaces an existing target file.
    fs::rename(from, to, ec);
    if (!ec)
        return true;
    if (ec != std::errc::cross_device_link)
        return Fail(error, "Failed to move [" + from + "] to [" + to + "]: " + ec.message());
    // Another file system: copy, then remove the source only once the copy is complete.
    std::error_code copyEc;
    // Copying into an existing folder would merge the two, and the cleanup after a failed copy
    // would then delete what was there before; hence the refusal.
    if (fs::exists(to, copyEc))
        return Fail(error, "Failed to move [" + from + "] to [" + to +
                               "]: the target exists on another file system");
    fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::copy_symlinks, copyEc);
    if (copyEc)
    {
        std::error_code cleanup;
        fs::remove_all(to, cleanup);
        return Fail(error, "Failed to move [" + from + "] to [" + to + "]: " + copyEc.message());
    }
    fs::remove_all(from, copyEc);
    // The copy is complete at this point, so false here means that the target is usable but some
    // of the source remains.
    if (copyEc)
        return Fail(error, "Moved [" + from + "] to [" + to +
                               "] but could not remove the source: " + copyEc.message());
    return true;
}

bool Files::DeleteFile(const std::string& path, std::string* error)
{
    std::error_code ec;
    const auto status = fs::symlink_status(path, ec);
    // Nothing to delete counts as success, so deleting twice is harmless.
    if (path.empty() || !fs::exists(status))
        return true;
    // The status is that of the link itself, so a link to a directory passes here and just the
    // link is removed.
    if (fs::is_directory(status))
        return Fail(error, "Failed to delete file [" + path + "]: it is a directory");
    fs::remove(path, ec);
    if (ec)
        return Fail(error, "Failed to delete file [" + path + "]: " + ec.message());
    return true;
}

bool Files::DeleteDirectory(const std::string& path, bool recursive, std::string* error)
{
    std::error_code ec;
    const auto status = fs::symlink_status(path, ec);
    if (path.empty() || !fs::exists(status))
        return true;
    // A link to a directory is refused as well, because its own status is that of a link.
    if (!fs::is_directory(status))
        return Fail(error, "Failed to delete directory [" + path + "]: it is not a directory");
    // Without recursive, remove fails on a directory that still has entries, and its content
    // stays.
    if (recursive)
        fs::remove_all(path, ec);
    else
        fs::remove(path, ec);
    if (ec)
        return Fail(error, "Failed to delete directory [" + path + "]: " + ec.message());
    return true;
}

} // namespace Orvel
