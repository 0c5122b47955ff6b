// Writing a large project: n data sets and 10 n city models; the cost must grow linearly.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <lx3d/paths.h>

#include "project/project_writer.h"

namespace {

/** n data sets (points set when positioned) and 10 n city models in a scratch folder. */
class LargeProject {
public:
    LargeProject(int datasets, bool positioned)
    {
        const int cityModels = 10 * datasets;
        std::string pattern = (std::filesystem::temp_directory_path() / "lx3d-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        root_ = pattern;
        folder_ = lx3d::ToWindowsPath(root_.string()).path;
        for (int i = 0; i < cityModels; ++i)
            entries_.push_back({i % 3 != 0, folder_ + "\\models\\block" + std::to_string(i) + ".z3dx"});
        for (int i = 0; i < datasets; ++i) {
            std::filesystem::create_directories(root_ / "oblique" / std::to_string(i));
            lx3d::ObliqueDataset d;
            d.path = folder_ + "\\oblique\\" + std::to_string(i);
            d.photoPoint1 = {12.5, -40, 3};
            d.photoPoint2 = {250, 180, 9};
            d.modelPoint1 = {512345.5 + i, 3412345.25, 40};
            d.modelPoint2 = {512500.0 + i, 3412700, 61};
            d.pointsSet = positioned;
            datasets_.push_back(d);
        }
    }
    ~LargeProject() { std::filesystem::remove_all(root_); }

    lx3d::ProjectWriteResult write() const
    {
        return lx3d::WriteProjectFiles(folder_ + "\\city.proj", entries_, folder_ + "\\terrain", datasets_);
    }

private:
    std::filesystem::path root_;
    std::string folder_;
    std::vector<lx3d::UrbisIndexEntry> entries_;
    std::vector<lx3d::ObliqueDataset> datasets_;
};

// Every data set positioned: n + 1 files, each replaced atomically (and synced).
void BM_WriteProjectFiles(benchmark::State& state)
{
    const int datasets = static_cast<int>(state.range(0));
    const LargeProject project(datasets, true);
    for (auto _ : state) {
        const lx3d::ProjectWriteResult result = project.write();
        if (!result.ok())
            state.SkipWithError(result.failures.front().message().c_str());
    }
    state.SetComplexityN(datasets);
    state.counters["files"] = datasets + 1;
}
BENCHMARK(BM_WriteProjectFiles)
    ->Arg(125)->Arg(250)->Arg(500)->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Complexity(benchmark::oN);

// No data set positioned: the project file alone, the text work of the writer.
void BM_WriteProjectFileOnly(benchmark::State& state)
{
    const int datasets = static_cast<int>(state.range(0));
    const LargeProject project(datasets, false);
    for (auto _ : state) {
        const lx3d::ProjectWriteResult result = project.write();
        if (!result.ok())
            state.SkipWithError(result.failures.front().message().c_str());
    }
    state.SetComplexityN(datasets);
}
BENCHMARK(BM_WriteProjectFileOnly)
    ->Arg(125)->Arg(250)->Arg(500)->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Complexity(benchmark::oN);

}  // namespace
