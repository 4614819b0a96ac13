#pragma once
// File and directory operations that report failure by their result instead of throwing. Each failure
// writes one warning line ("[Files] ..."), unless the caller passes an `error` text to receive the
// reason instead (then nothing is logged, so the caller can write its own line). Safe from any thread;
// two simultaneous atomic writes of the same path are not supported.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Orvel
{

class Files
{
public:
    enum class EntryKind
    {
        FILES,
        DIRECTORIES,
        ALL,
    };

    enum class WriteMode
    {
        /// Write beside the target, flush it to the disk, then rename it over the target (and flush the
        /// folder), so readers and crashes see either the old or the new whole file.
        ATOMIC,
        /// Truncate the target and write into it.
        DIRECT,
    };

    /// Suffix of the temporary file an atomic write makes beside its target.
    static constexpr const char* TEMP_SUFFIX = ".tmp";

    // Queries (never log)
    static bool Exists(const std::string& path);
    static bool IsFile(const std::string& path);
    static bool IsDirectory(const std::string& path);
    /// Size in bytes of a regular file; -1 when it is not one.
    static std::int64_t Size(const std::string& path);
    /// Full paths of the entries of a directory in the order the file system lists them; empty (and a
    /// failure reported) when it is not a readable directory.
    static std::vector<std::string> List(const std::string& directory, EntryKind kind = EntryKind::ALL,
                                         std::string* error = nullptr);

    // Reading
    /// The whole file; none on failure.
    static std::optional<std::vector<std::uint8_t>> ReadBytes(const std::string& path,
                                                              std::string* error = nullptr);
    /// The whole file as text (bytes unchanged); none on failure.
    static std::optional<std::string> ReadText(const std::string& path, std::string* error = nullptr);

    // Writing (the target's folder is created when missing)
    /// Replaces the file's content; false on failure (an atomic write then leaves the old file intact).
    static bool WriteBytes(const std::string& path, std::span<const std::uint8_t> data,
                           WriteMode mode = WriteMode::ATOMIC, std::string* error = nullptr);
    static bool WriteText(const std::string& path, std::string_view text, WriteMode mode = WriteMode::ATOMIC,
                          std::string* error = nullptr);
    /// Appends to the file, creating it when missing; false on failure.
    static bool AppendText(const std::string& path, std::string_view text, std::string* error = nullptr);

    // Directories and moves
    /// Creates the directory and its parents; true when it exists afterwards.
    static bool CreateDirectory(const std::string& path, std::string* error = nullptr);
    /// Copies one file over any existing target; false on failure.
    static bool Copy(const std::string& from, const std::string& to, std::string* error = nullptr);
    /// Moves a file or directory (replacing a target file; a non-empty target directory fails). Works
    /// across file systems by copying and then deleting the source. False on failure.
    static bool Move(const std::string& from, const std::string& to, std::string* error = nullptr);
    /// Deletes a file; true when no file is there afterwards (a missing file is no failure). A directory
    /// at the path is a failure.
    static bool DeleteFile(const std::string& path, std::string* error = nullptr);
    /// Deletes a directory (with everything in it when `recursive`); true when none is there afterwards.
    /// A non-empty directory without `recursive`, or a file at the path, is a failure.
    static bool DeleteDirectory(const std::string& path, bool recursive, std::string* error = nullptr);
};

} // namespace Orvel
