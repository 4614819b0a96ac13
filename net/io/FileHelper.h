#pragma once
// File and directory operations that report failure by their result (each failure writes one warning
// line), and the local-file URL scheme used for downloads and scene bundles. Paths are plain texts;
// the parts of a path that come from outside data are checked with IsSafePathPart before they are joined.

#include <functional>
#include <string>
#include <vector>

class FileHelper
{
public:
    static constexpr const char* LOG_TAG = "[FileHelper] ";

    using DPathAction = std::function<void(const std::string& path)>;
    using DPathMatch = std::function<bool(const std::string& path)>;
    /// Looks at lines[index] (and may look ahead, edit, insert or remove lines); returns how many lines
    /// after it were handled too, so the walk moves on by the result + 1. A negative result stops it.
    using DLineAction = std::function<int(std::vector<std::string>& lines, int index)>;
    /// Asked before each file is copied; false skips it. It may change the target's file name (a plain
    /// name: one with a folder or ".." is refused and the file skipped).
    using DCopyFilter = std::function<bool(const std::string& sourceFile, std::string& targetFileName)>;

    /* URLS AND PATHS */

    /// "file:///" for an empty path; "file://" + the path when it starts with "/"; "file:///" + the path
    /// otherwise.
    static std::string AddLocalFileUrlScheme(const std::string& absolutePath);
    /// Joins the parts with "/". The first part may be absolute; a later part that is absolute or
    /// contains a ".." step is refused (an empty text and one warning line).
    static std::string CombinePaths(const std::vector<std::string>& paths);
    /// True for a relative path whose steps are neither empty nor "." nor "..", without a backslash or a
    /// NUL: safe to join below a folder.
    static bool IsSafePathPart(const std::string& part);

    /* READING AND WRITING */

    /// Writes the text, creating the file's folder first; false on failure.
    static bool WriteTextFile(const std::string& filePath, const std::string& fileData);
    /// Calls lineAction over the file's lines (see DLineAction), then writes the lines to saveFilePath
    /// when one is given. False when the file cannot be read ("Failed to read file: " + path) or the
    /// result cannot be written.
    static bool ForEachLine(const std::string& filePath, const DLineAction& lineAction,
                            const std::string& saveFilePath = {});

    /* WALKING FOLDERS */

    /// Calls action for every file (or every direct subfolder) of an existing folder that `match`
    /// accepts (all when it is none), in the order the file system lists them.
    static void ForEachFileInDirectory(const std::string& dirPath, const DPathAction& action,
                                       const DPathMatch& match = {});
    static void ForEachSubDirectory(const std::string& dirPath, const DPathAction& action,
                                    const DPathMatch& match = {});

    /* SAFE OPERATIONS (true on success, false on any failure) */

    static bool SafeDeleteFile(const std::string& filePath);
    static bool SafeDeleteDirectory(const std::string& dir, bool recursive);
    /// Copy and move create the target's folder first and replace a target file.
    static bool SafeCopyFile(const std::string& fromFile, const std::string& toFile);
    static bool SafeMoveFile(const std::string& fromFile, const std::string& toFile);
    /// Moves a folder to toDir, replacing whatever is there. The old target is first renamed aside and
    /// deleted only once the move has succeeded; after a failed move it is put back, so nothing is lost.
    static bool SafeMoveDirectory(const std::string& fromDir, const std::string& toDir);
    /// Moves every file, then every subfolder, of an existing folder into destDirName (created when
    /// needed). False when any move failed (the others are still made).
    static bool SafeMoveDirectoryContents(const std::string& sourceDirName, const std::string& destDirName);
    /// Copies the files of an existing folder into destDirName (created when needed), overwriting, and
    /// with copySubDirs its subfolders recursively. A target inside the source is refused (the copy would
    /// never end). False when anything failed or was refused.
    static bool DirectoryCopy(const std::string& sourceDirName, const std::string& destDirName,
                              bool copySubDirs, const DCopyFilter& filter = {});

private:
    static bool CopyTree(const std::string& source, const std::string& dest, bool copySubDirs,
                         const DCopyFilter& filter);
};
