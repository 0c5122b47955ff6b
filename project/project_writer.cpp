/*
 * Turns the wizard's lists into the text of a project file and of the init.ini files beside the
 * data sets, and writes them to disk. WriteProjectFiles drives it: it first checks the paths, then
 * writes the init.ini files, then builds and writes the project lines. Building lines is kept
 * apart from writing, so the line functions touch no disk. Failures are gathered in the result
 * instead of ending the run, except for a refused path, which stops it at the start.
 */
#include "project/project_writer.h"

#include <lx3d/cp936.h>
#include <lx3d/paths.h>
#include <windows.h>

#include <lx3d/text_file.h>

#include <cerrno>

#include "locate/number_text.h"

namespace lx3d {

namespace {

std::string PointText(const AcGePoint3d& p)
{
    // No space follows the commas: the point 1.5, 2, 0 becomes "1.500,2.000,0.000".
    return FormatFixed(p.x, 3) + "," + FormatFixed(p.y, 3) + "," + FormatFixed(p.z, 3);
}

/** The first path of the project that BreaksLine, if any. */
const std::string* FindBrokenPath(const std::string& projectFilePath, const std::vector<UrbisIndexEntry>& entries,
                                  const std::string& terrainPath, const std::vector<ObliqueDataset>& datasets)
{
    // The order of the tests decides which path is reported when several are broken. The result
    // points into the arguments, so it may be used only while they live.
    if (HoldsLineBreak(projectFilePath))
        return &projectFilePath;
    for (const UrbisIndexEntry& entry : entries)
        if (HoldsLineBreak(entry.path))
            return &entry.path;
    if (HoldsLineBreak(terrainPath))
        return &terrainPath;
    for (const ObliqueDataset& dataset : datasets)
        if (HoldsLineBreak(dataset.path))
            return &dataset.path;
    return nullptr;
}

/** The failure of a replaced file: the file layer's own English reason, and the Chinese one of
 *  its Win32 code (a name that is missing when a file is created means a missing folder). */
FileFailure ToFailure(const std::string& path, const FileResult& result)
{
    FileFailure failure = Win32Failure(path, result.error == ENOENT ? ERROR_PATH_NOT_FOUND : Win32ErrorFromErrno(result.error));
    failure.reason = result.reason;
    return failure;
}

}  // namespace

std::string ProjectFolderOf(const std::string& projectFilePath)
{
    // In CP936 the second byte of a character can equal the backslash byte 0x5C, so a plain byte
    // search could cut a path in the middle of a character.
    const std::size_t last = FindLastBackslash(projectFilePath);
    return last == std::string::npos ? std::string() : projectFilePath.substr(0, last + 1);
}

// Relies on projectFolder ending in its backslash, as ProjectFolderOf returns it: "D:\a\" shortens
// "D:\a\b.z3dx" to "b.z3dx" but leaves "D:\ab\c.z3dx" whole. Without that backslash the second
// path would match too.
std::string MakeProjectRelative(const std::string& projectFolder, const std::string& path)
{
    // The project folder itself (a drive's root, as the shell gives it) would be written as no
    // path at all: it stays absolute.
    if (!projectFolder.empty() && path.starts_with(projectFolder) && path.size() > projectFolder.size())
        return path.substr(projectFolder.size());
    return path;
}

std::vector<std::string> ProjectFileLines(const std::string& projectFilePath,
                                          const std::vector<UrbisIndexEntry>& entries,
                                          const std::string& terrainPath,
                                          const std::vector<ObliqueDataset>& datasets)
{
    const std::string folder = ProjectFolderOf(projectFilePath);
    std::vector<std::string> lines;
    // One line for each entry and each data set, plus the LOD line: three entries and two data
    // sets give six.
    lines.reserve(entries.size() + datasets.size() + 1);
    std::vector<std::string> notIndexed;
    // Shared by both loops, so the second group continues the count. With A and C indexed and B
    // not, listed as A, B, C, the lines are "A,1" and "C,2", and after the LOD and OSGBLOD lines
    // "NoIndex=(B,3)".
    int entryNumber = 0;
    for (const UrbisIndexEntry& entry : entries) {
        std::string relative = MakeProjectRelative(folder, entry.path);
        if (entry.indexed)
            lines.push_back(relative + "," + std::to_string(++entryNumber));
        else
            notIndexed.push_back(std::move(relative));
    }
    // Written even without a terrain folder; an empty path then gives just "LOD=".
    lines.push_back("LOD=" + MakeProjectRelative(folder, terrainPath));
    for (const ObliqueDataset& dataset : datasets)
        lines.push_back("OSGBLOD=" + MakeProjectRelative(folder, dataset.path));
    for (const std::string& relative : notIndexed)
        lines.push_back("NoIndex=(" + relative + "," + std::to_string(++entryNumber) + ")");
    return lines;
}

std::vector<std::string> DatasetIniLines(const ObliqueDataset& dataset)
{
    // Reads the points without looking at pointsSet; WriteProjectFiles makes that test before
    // calling.
    return {
        "[LODTerrain]",
        "OSG_Position1=" + PointText(dataset.photoPoint1),
        "OSG_Position2=" + PointText(dataset.photoPoint2),
        "Ogre_Position1=" + PointText(dataset.modelPoint1),
        "Ogre_Position2=" + PointText(dataset.modelPoint2),
    };
}

ProjectWriteResult WriteProjectFiles(const std::string& projectFilePath,
                                     const std::vector<UrbisIndexEntry>& entries,
                                     const std::string& terrainPath,
                                     const std::vector<ObliqueDataset>& datasets)
{
    ProjectWriteResult result;
    // Must come before the first write, so that a refusal leaves the disk as it was. Each path
    // becomes part of one text line, and a line break inside it would split that line in two.
    if (const std::string* broken = FindBrokenPath(projectFilePath, entries, terrainPath, datasets)) {
        // 路径中含有换行符或空字符，未写入任何文件
        result.failures.push_back({*broken, "the path holds a line break or NUL character; nothing was written",
                                   "\xC2\xB7\xBE\xB6\xD6\xD0\xBA\xAC\xD3\xD0\xBB\xBB\xD0\xD0\xB7\xFB\xBB\xF2\xBF\xD5\xD7\xD6\xB7\xFB\xA3\xAC\xCE\xB4\xD0\xB4\xC8\xEB\xC8\xCE\xBA\xCE\xCE\xC4\xBC\xFE"});
        return result;
    }
    for (const ObliqueDataset& dataset : datasets) {
        if (!dataset.pointsSet)
            continue;
        const std::string ini = dataset.path + "\\init.ini";
        if (const FileResult written = WriteTextLines(ini, DatasetIniLines(dataset)); !written)
            result.failures.push_back(ToFailure(ini, written));
    }
    const std::vector<std::string> lines = ProjectFileLines(projectFilePath, entries, terrainPath, datasets);
    if (const FileResult written = WriteTextLines(projectFilePath, lines); !written)
        result.failures.push_back(ToFailure(projectFilePath, written));
    return result;
}

}  // namespace lx3d
