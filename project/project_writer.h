#pragma once

#include <string>
#include <vector>

#include "locate/file_failure.h"
#include "project/project_entries.h"

namespace lx3d {

/** What WriteProjectFiles did not manage. */
struct ProjectWriteResult {
    /** Files that could not be written, in the order they were tried; or the one path that was
     *  refused before anything was written. */
    std::vector<FileFailure> failures;
    bool ok() const { return failures.empty(); }
};

/** The folder part of a project file path, up to and including its last '\'; empty when it
 *  has none. */
std::string ProjectFolderOf(const std::string& projectFilePath);

/** path without its leading projectFolder (bytewise, letter case counts); path itself when it
 *  does not lie inside projectFolder, is projectFolder itself or projectFolder is empty. */
std::string MakeProjectRelative(const std::string& projectFolder, const std::string& path);

/** The lines of the project file, in order: indexed city models ("path,n"), "LOD=terrain",
 *  "OSGBLOD=dataset" per data set, then "NoIndex=(path,n)"; paths relative to the project
 *  folder where they lie inside it, n counting from 1 over both city-model groups. */
std::vector<std::string> ProjectFileLines(const std::string& projectFilePath,
                                          const std::vector<UrbisIndexEntry>& entries,
                                          const std::string& terrainPath,
                                          const std::vector<ObliqueDataset>& datasets);

/** The five lines of the init.ini the project writes for a data set (three decimals). */
std::vector<std::string> DatasetIniLines(const ObliqueDataset& dataset);

/** Writes the project: first the init.ini of every data set whose points were set, in list
 *  order (other data-set folders are left untouched), then the project file, each file
 *  replaced whole (CP936, CRLF). A file that fails is reported and the others are still
 *  written. A path holding a carriage return, line feed or NUL is refused and nothing is
 *  written. */
ProjectWriteResult WriteProjectFiles(const std::string& projectFilePath,
                                     const std::vector<UrbisIndexEntry>& entries,
                                     const std::string& terrainPath,
                                     const std::vector<ObliqueDataset>& datasets);

}  // namespace lx3d
