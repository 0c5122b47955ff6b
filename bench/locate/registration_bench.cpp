// Cost of one mapping between photography and world coordinates, as the pick feedback pays it
// on every mouse move.
#include <benchmark/benchmark.h>

#include "locate/registration.h"

namespace {

const lx3d::RegistrationTransform kRegistration =
    lx3d::ComputeTwoPointRegistration({12.5, -40, 3}, {250, 180, 9}, {512345.5, 3412345.25, 40}, {512500, 3412700, 61});
const AcGeVector3d kSceneOrigin(500000, 3400000, 0);

void BM_PhotoToWorld(benchmark::State& state)
{
    AcGePoint3d p(101.25, -33.5, 7.75);
    for (auto _ : state) {
        benchmark::DoNotOptimize(p);
        AcGePoint3d world = lx3d::PhotoToWorld(kRegistration, true, kSceneOrigin, p);
        benchmark::DoNotOptimize(world);
    }
}
BENCHMARK(BM_PhotoToWorld);

void BM_WorldToPhoto(benchmark::State& state)
{
    AcGePoint3d q(512401.25, 3412410.5, 47.75);
    for (auto _ : state) {
        benchmark::DoNotOptimize(q);
        AcGePoint3d photo = lx3d::WorldToPhoto(kRegistration, true, kSceneOrigin, q);
        benchmark::DoNotOptimize(photo);
    }
}
BENCHMARK(BM_WorldToPhoto);

// The precomputed matrix, as a scene graph transform applies it.
void BM_PhotoToWorldMatrixApplied(benchmark::State& state)
{
    const AcGeMatrix3d m = lx3d::PhotoToWorldMatrix(kRegistration, true, kSceneOrigin);
    AcGePoint3d p(101.25, -33.5, 7.75);
    for (auto _ : state) {
        benchmark::DoNotOptimize(p);
        AcGePoint3d world = m * p;
        benchmark::DoNotOptimize(world);
    }
}
BENCHMARK(BM_PhotoToWorldMatrixApplied);

}  // namespace
