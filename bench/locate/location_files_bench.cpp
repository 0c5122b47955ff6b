// Reading a data set's positioning, as every load of the data set does, and writing it as Apply does.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <lx3d/paths.h>

#include "locate/location_files.h"
#include "locate/location_loader.h"

namespace {

/** A data-set folder holding a typical init.ini, removed at the end. */
class TypicalDataSet {
public:
    TypicalDataSet()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "lx3d-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        native_ = pattern;
        std::ofstream(native_ / "init.ini", std::ios::binary)
            << "[LODTerrain]\r\nLocationType=0\r\nOSG_Position1=12.500000,-40.000000,3.000000\r\n"
               "Ogre_Position1=512345.500000,3412345.250000,40.000000\r\n"
               "OSG_Position2=250.000000,180.000000,9.000000\r\n"
               "Ogre_Position2=512500.000000,3412700.000000,61.000000\r\n";
        folder_ = lx3d::ToWindowsPath(native_.string()).path;
    }
    ~TypicalDataSet() { std::filesystem::remove_all(native_); }
    const std::string& folder() const { return folder_; }

private:
    std::filesystem::path native_;
    std::string folder_;
};

void BM_ReadLocationIni(benchmark::State& state)
{
    const TypicalDataSet dataSet;
    const std::string ini = dataSet.folder() + "\\init.ini";
    for (auto _ : state) {
        lx3d::LocationRecord record;
        lx3d::ReadLocationIni(ini, record);
        benchmark::DoNotOptimize(record);
    }
}
BENCHMARK(BM_ReadLocationIni)->Unit(benchmark::kMicrosecond);

// Apply's write: the whole section in one replacement of the file (one fsync).
void BM_WriteLocationIni(benchmark::State& state)
{
    const TypicalDataSet dataSet;
    lx3d::LocationRecord record{lx3d::kTwoPointMethod, {12.5, -40, 3}, {512345.5, 3412345.25, 40}, {250, 180, 9},
                                {512500, 3412700, 61}};
    for (auto _ : state) {
        record.photoPoint1.x += 1;  // other values each time, so that the file really changes
        if (!lx3d::WriteLocationIni(dataSet.folder(), record))
            state.SkipWithError("write failed");
    }
}
BENCHMARK(BM_WriteLocationIni)->Unit(benchmark::kMicrosecond);

// The whole load a viewer does to place the data set: look-up, read, registration.
void BM_LoadDataSetPlacement(benchmark::State& state)
{
    const TypicalDataSet dataSet;
    for (auto _ : state) {
        lx3d::DataSetPlacement placement = lx3d::LoadDataSetPlacement(dataSet.folder());
        benchmark::DoNotOptimize(placement);
    }
}
BENCHMARK(BM_LoadDataSetPlacement)->Unit(benchmark::kMicrosecond);

}  // namespace
