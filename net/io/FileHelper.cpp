/*
 * Wraps the engine's file calls with path checks, creation of missing target folders and log
 * lines, and reports results as plain booleans. Moving or copying a folder first compares
 * normalised paths, so a tree is not put inside itself. Replacing a folder is done in stages, by
 * renaming the old target, moving the new one in and then deleting the old, so each stage can be
 * undone or reported. Moves and copies of many entries carry on after a single failure and return
 * the combined result.
 */
#include "net/io/FileHelper.h"

#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "engine/platform/LocalUrl.h"
#include "engine/platform/Paths.h"

#include <filesystem>
#include <random>
#include <sstream>
#include <system_error>

namespace
{
std::string ParentOf(const std::string& path)
{
    return std::filesystem::path(path).parent_path().string();
}

std::string NameOf(const std::string& path)
{
    return std::filesystem::path(path).filename().string();
}

bool EnsureParent(const std::string& path)
{
    // An empty parent means a bare file name, which lives in the current folder, so there is
    // nothing to create.
    const std::string parent = ParentOf(path);
    return parent.empty() || Orvel::Files::CreateDirectory(parent);
}

// The absolute, normalised form of a path (symbolic links followed where they exist).
std::filesystem::path Normalised(const std::string& path)
{
    std::error_code ec;
    std::filesystem::path result = std::filesystem::weakly_canonical(std::filesystem::absolute(path, ec), ec);
    // When the file system cannot resolve the path, only its text is tidied, so a comparison is
    // still possible.
    return ec ? std::filesystem::path(path).lexically_normal() : result;
}

// True when inner is the folder outer or lies inside it.
bool IsInside(const std::string& inner, const std::string& outer)
{
    const std::filesystem::path a = Normalised(inner);
    const std::filesystem::path b = Normalised(outer);
    // Compares whole path steps, not characters: "/a/bc" is not inside "/a/b", though its text
    // starts the same. Outer used up without a difference means inner is equal to it or below it.
    auto mismatch = std::mismatch(b.begin(), b.end(), a.begin(), a.end());
    return mismatch.first == b.end();
}

// A name beside path that nothing uses yet.
std::string AsideName(const std::string& path)
{
    std::random_device device;
    // Gives up after 16 taken names and returns an empty text, which the caller must treat as
    // failure.
    for (int attempt = 0; attempt < 16; ++attempt)
    {
        std::ostringstream name;
        // The suffix is added to the full path, so the new name stays in the same parent folder:
        // "/d/x" with the number 255 becomes "/d/x.old-ff".
        name << path << ".old-" << std::hex << device();
        if (!Orvel::Files::Exists(name.str()))
            return name.str();
    }
    return {};
}

void ForEachEntry(const std::string& dirPath, Orvel::Files::EntryKind kind,
                  const FileHelper::DPathAction& action, const FileHelper::DPathMatch& match)
{
    if (!action || !Orvel::Files::IsDirectory(dirPath))
        return;
    for (const std::string& entry : Orvel::Files::List(dirPath, kind))
        if (!match || match(entry))
            action(entry);
}

// Splits at "\n" and drops one "\r" before it. A final line break adds no empty line: "a\r\nb\n"
// gives "a" and "b", while "a\n\n" gives "a" and "". An empty text gives no lines.
std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size())
    {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(std::move(line));
        // Without a further "\n", end is the text's size, so start passes it and the loop ends.
        start = end + 1;
    }
    return lines;
}
} // namespace

std::string FileHelper::AddLocalFileUrlScheme(const std::string& absolutePath)
{
    return Orvel::LocalUrl::FromPath(absolutePath);
}

bool FileHelper::IsSafePathPart(const std::string& part)
{
    if (part.empty() || part.front() == '/' || part.find('\\') != std::string::npos ||
        part.find('\0') != std::string::npos)
        return false;
    std::size_t start = 0;
    // The <= lets a trailing slash be seen: for "a/" the last round starts at 2, finds an empty
    // step and refuses. For "a/b" the rounds start at 0 and 2, and 4 ends the loop.
    while (start <= part.size())
    {
        std::size_t end = part.find('/', start);
        if (end == std::string::npos)
            end = part.size();
        const std::string step = part.substr(start, end - start);
        if (step.empty() || step == "." || step == "..")
            return false;
        start = end + 1;
    }
    return true;
}

std::string FileHelper::CombinePaths(const std::vector<std::string>& paths)
{
    std::string result;
    for (std::size_t i = 0; i < paths.size(); ++i)
    {
        const std::string& part = paths[i];
        const bool first = i == 0;
        // Empty later parts skip the check, which would refuse them, and go on to the join.
        if (!first && !part.empty() && !IsSafePathPart(part))
        {
            Orvel::LogWarning(std::string(LOG_TAG) + "CombinePaths: refused the part \"" + part +
                              "\" (absolute or leaving the folder)");
            return {};
        }
        // The first part may be absolute or hold ".." steps, so a NUL is the one thing refused in
        // it.
        if (first && part.find('\0') != std::string::npos)
        {
            Orvel::LogWarning(std::string(LOG_TAG) + "CombinePaths: refused a part holding a NUL");
            return {};
        }
        result = first ? part : Orvel::Paths::Join(result, part);
    }
    return result;
}

bool FileHelper::WriteTextFile(const std::string& filePath, const std::string& fileData)
{
    const std::string directory = ParentOf(filePath);
    // A failure here is only logged; the write below decides the result.
    if (!directory.empty() && !Orvel::Files::CreateDirectory(directory, nullptr))
        Orvel::LogWarning(std::string(LOG_TAG) + "Failed to create directory: " + directory);
    std::string error;
    if (!Orvel::Files::WriteText(filePath, fileData, Orvel::Files::WriteMode::ATOMIC, &error))
    {
        Orvel::LogWarning(std::string(LOG_TAG) + "Failed to write file:" + filePath + " (" + error + ")");
        return false;
    }
    return true;
}

bool FileHelper::ForEachLine(const std::string& filePath, const DLineAction& lineAction,
                             const std::string& saveFilePath)
{
    std::string error;
    std::optional<std::string> text = Orvel::Files::ReadText(filePath, &error);
    if (!text)
    {
        Orvel::LogError(std::string(LOG_TAG) + "Failed to read file: " + filePath + " (" + error + ")");
        return false;
    }
    std::vector<std::string> lines = SplitLines(*text);
    if (lineAction)
    {
        int index = 0;
        // The size is read again each round because the action may insert or remove lines.
        while (index >= 0 && static_cast<std::size_t>(index) < lines.size())
        {
            const int handled = lineAction(lines, index);
            if (handled < 0)
                break; // "stop here": moving on by 0 would call the action on the same line for ever
            index += handled + 1;
        }
    }
    // Without a target the action's edits are dropped. A walk stopped early still gets here, so
    // its lines are saved when a target is given.
    if (saveFilePath.empty())
        return true;
    std::string joined;
    // Line ends are unified: "a\r\nb" is written back as "a\nb\n".
    for (const std::string& line : lines)
        joined += line + "\n";
    return WriteTextFile(saveFilePath, joined);
}

void FileHelper::ForEachFileInDirectory(const std::string& dirPath, const DPathAction& action,
                                        const DPathMatch& match)
{
    ForEachEntry(dirPath, Orvel::Files::EntryKind::FILES, action, match);
}

void FileHelper::ForEachSubDirectory(const std::string& dirPath, const DPathAction& action,
                                     const DPathMatch& match)
{
    ForEachEntry(dirPath, Orvel::Files::EntryKind::DIRECTORIES, action, match);
}

bool FileHelper::SafeDeleteFile(const std::string& filePath)
{
    return Orvel::Files::DeleteFile(filePath);
}

bool FileHelper::SafeDeleteDirectory(const std::string& dir, bool recursive)
{
    return Orvel::Files::DeleteDirectory(dir, recursive);
}

bool FileHelper::SafeCopyFile(const std::string& fromFile, const std::string& toFile)
{
    return EnsureParent(toFile) && Orvel::Files::Copy(fromFile, toFile);
}

bool FileHelper::SafeMoveFile(const std::string& fromFile, const std::string& toFile)
{
    // Tested before the parent is made, so a missing source does not leave a new empty folder
    // behind.
    if (!Orvel::Files::IsFile(fromFile))
    {
        Orvel::LogWarning(std::string(LOG_TAG) + "SafeMoveFile: no file at " + fromFile);
        return false;
    }
    return EnsureParent(toFile) && Orvel::Files::Move(fromFile, toFile);
}

bool FileHelper::SafeMoveDirectory(const std::string& fromDir, const std::string& toDir)
{
    if (!Orvel::Files::IsDirectory(fromDir))
    {
        Orvel::LogWarning(std::string(LOG_TAG) + "SafeMoveDirectory: no folder at " + fromDir);
        return false;
    }
    // Must come before the inside test, which also holds for equal paths and would turn this
    // harmless case into a refusal.
    if (Normalised(fromDir) == Normalised(toDir))
        return true;
    if (IsInside(toDir, fromDir))
    {
        Orvel::LogWarning(std::string(LOG_TAG) + "SafeMoveDirectory: refused to move " + fromDir +
                          " into itself (" + toDir + ")");
        return false;
    }
    if (!EnsureParent(toDir))
        return false;
    // Stays empty when there was no old target; the later steps use that to tell whether anything
    // must be put back or deleted.
    std::string aside;
    if (Orvel::Files::Exists(toDir))
    {
        aside = AsideName(toDir);
        // The source has not been touched yet, so giving up here needs no undoing.
        if (aside.empty() || !Orvel::Files::Move(toDir, aside))
        {
            Orvel::LogWarning(std::string(LOG_TAG) + "SafeMoveDirectory: could not set the old " + toDir +
                              " aside");
            return false;
        }
    }
    if (!Orvel::Files::Move(fromDir, toDir))
    {
        // Puts the old target back under its name; if that fails too, the log line tells where it
        // can be found.
        if (!aside.empty() && !Orvel::Files::Move(aside, toDir))
            Orvel::LogError(std::string(LOG_TAG) + "SafeMoveDirectory: the old target is kept at " + aside);
        return false;
    }
    if (!aside.empty())
    {
        // Whatever stood at the target was set aside, so it may be a file as well as a folder.
        const bool removed = Orvel::Files::IsDirectory(aside) ? Orvel::Files::DeleteDirectory(aside, true)
                                                              : Orvel::Files::DeleteFile(aside);
        // Leftovers do not change the result, because the move itself is complete.
        if (!removed)
            Orvel::LogWarning(std::string(LOG_TAG) +
                              "SafeMoveDirectory: moved, but the old target is left at " + aside);
    }
    return true;
}

bool FileHelper::SafeMoveDirectoryContents(const std::string& sourceDirName, const std::string& destDirName)
{
    if (!Orvel::Files::IsDirectory(sourceDirName))
        return false;
    // Also true for the same folder, so moving a folder's contents onto itself returns false.
    if (IsInside(destDirName, sourceDirName))
    {
        Orvel::LogWarning(std::string(LOG_TAG) + "SafeMoveDirectoryContents: refused to move " +
                          sourceDirName + " into itself (" + destDirName + ")");
        return false;
    }
    if (!Orvel::Files::CreateDirectory(destDirName))
        return false;
    bool ok = true;
    // &= does not short-circuit, so the remaining entries are still moved after a failure.
    for (const std::string& file : Orvel::Files::List(sourceDirName, Orvel::Files::EntryKind::FILES))
        ok &= SafeMoveFile(file, Orvel::Paths::Join(destDirName, NameOf(file)));
    // A subfolder already present in the destination under the same name is replaced as a whole,
    // not merged.
    for (const std::string& dir : Orvel::Files::List(sourceDirName, Orvel::Files::EntryKind::DIRECTORIES))
        ok &= SafeMoveDirectory(dir, Orvel::Paths::Join(destDirName, NameOf(dir)));
    return ok;
}

bool FileHelper::DirectoryCopy(const std::string& sourceDirName, const std::string& destDirName,
                               bool copySubDirs, const DCopyFilter& filter)
{
    if (!Orvel::Files::IsDirectory(sourceDirName))
        return false;
    if (IsInside(destDirName, sourceDirName))
    {
        Orvel::LogWarning(std::string(LOG_TAG) + "DirectoryCopy: refused to copy " + sourceDirName +
                          " into itself (" + destDirName + ")");
        return false;
    }
    // The inside test is made once here; the recursion goes down both trees by the same names and
    // does not repeat it.
    return CopyTree(sourceDirName, destDirName, copySubDirs, filter);
}

bool FileHelper::CopyTree(const std::string& source, const std::string& dest, bool copySubDirs,
                          const DCopyFilter& filter)
{
    if (!Orvel::Files::CreateDirectory(dest))
        return false;
    bool ok = true;
    for (const std::string& file : Orvel::Files::List(source, Orvel::Files::EntryKind::FILES))
    {
        std::string targetName = NameOf(file);
        // A file the filter skips does not count as a failure.
        if (filter && !filter(file, targetName))
            continue;
        // Checked after the filter, which may have rewritten the name. The extra "/" test is
        // needed because "sub/x" passes as a path part but is not a plain file name.
        if (!IsSafePathPart(targetName) || targetName.find('/') != std::string::npos)
        {
            Orvel::LogWarning(std::string(LOG_TAG) + "DirectoryCopy: refused the target name \"" +
                              targetName + "\" for " + file);
            ok = false;
            continue;
        }
        ok &= Orvel::Files::Copy(file, Orvel::Paths::Join(dest, targetName));
    }
    // Subfolders keep their names and are not shown to the filter; only their files are.
    if (copySubDirs)
        for (const std::string& dir : Orvel::Files::List(source, Orvel::Files::EntryKind::DIRECTORIES))
            ok &= CopyTree(dir, Orvel::Paths::Join(dest, NameOf(dir)), true, filter);
    return ok;
}
