// Every test program works in a folder of its own, so that the programs ctest runs side by side
// share no file: not the LOD settings file the plug-in reads and the viewer writes (named from
// the executable's path, so by default one per build), not QSettings, not temporary folders.
// Linked into every test program by lx3d_add_gtest; nothing to call for the usual case.
#pragma once

#include <filesystem>

namespace lx3d::testing {

/** This test program's own folder, made when it starts (under the TMPDIR it was started with)
 *  and removed with everything in it when its tests end. TMPDIR and XDG_CONFIG_HOME point into
 *  it, for this program and the programs it starts. */
const std::filesystem::path& OwnProgramFolder();

/** The host folder of this test program. Before every test GetModuleFileNameA(NULL) names
 *  <it>/bin/<this program's name>, so the LOD settings file is <it>/Data/QVZ3DAppLODTerrain.ini,
 *  this program's alone; every test starts without it. */
std::filesystem::path OwnHostFolder();

/** GetModuleFileNameA(NULL) names the program in OwnHostFolder() again, after a test named
 *  another host folder. */
void UseOwnHostFolder();

/** program (a built executable) as if installed in OwnHostFolder(): a hard link to it (a copy
 *  across file systems) in its bin, beside a lib that is the build's. Started from there, a
 *  viewer keeps its LOD settings in OwnHostFolder()/Data and loads the build's plug-in. Empty
 *  when it cannot be made (the test fails). */
std::filesystem::path OwnCopyOfProgram(const std::filesystem::path& program);

}  // namespace lx3d::testing
