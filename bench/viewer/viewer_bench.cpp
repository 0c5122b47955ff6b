// Viewer figures under Xvfb with Mesa's software renderer: pick latency (median, 99th
// percentile) on the sample and on a million triangles with k-d trees; frame time of the
// viewer's embedded view next to a plain osgViewer window on the same tile set; time from
// adding the sample's data set layer to the first frame with every tile in view loaded.
#include "bench/viewer/viewer_bench_support.h"
#include "host/viewer/finest_level_kd_trees.h"
#include "host/viewer/tileset_loader.h"
#include "host/viewer/viewer_host.h"
#include "samples/sample_scene.h"

#include <QApplication>
#include <QTest>
#include <benchmark/benchmark.h>
#include <osg/Geode>
#include <osg/Geometry>
#include <osgDB/DatabasePager>
#include <osgDB/WriteFile>
#include <osgViewer/Viewer>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using qvz3d::viewer::ViewerHost;
using qvz3d::viewer::bench::application;
using qvz3d::viewer::bench::report;
using qvz3d::viewer::bench::shownHost;

const fs::path& sampleDir() {
  static const fs::path dir = [] {
    const fs::path d = fs::temp_directory_path() / ("lx3d-viewer-bench-" + std::to_string(::getpid()));
    std::string error;
    lx3d::sample::writeSampleScene(lx3d::sample::describeSampleScene(), d.string(), error);
    return d;
  }();
  return dir;
}

// A grid of 256 geometries, about a million triangles in all, written once as .osgb.
const fs::path& millionTriangles() {
  static const fs::path file = [] {
    const fs::path f = sampleDir() / "million.osgb";
    osg::ref_ptr<osg::Geode> geode = new osg::Geode;
    const int cells = 16, quads = 44;  // 256 geometries of 44*44*2 triangles = 991,232
    for (int gx = 0; gx < cells; ++gx)
      for (int gy = 0; gy < cells; ++gy) {
        osg::ref_ptr<osg::Vec3Array> v = new osg::Vec3Array;
        for (int i = 0; i < quads; ++i)
          for (int j = 0; j < quads; ++j) {
            auto p = [&](int a, int b) {
              const float x = gx * 20.0f + a * 20.0f / quads, y = gy * 20.0f + b * 20.0f / quads;
              return osg::Vec3(x, y, 2.0f * std::sin(x * 0.05f) * std::cos(y * 0.05f));
            };
            for (auto [a, b] : {std::pair{i, j}, {i + 1, j}, {i + 1, j + 1}, {i, j}, {i + 1, j + 1}, {i, j + 1}})
              v->push_back(p(a, b));
          }
        osg::ref_ptr<osg::Geometry> g = new osg::Geometry;
        g->setVertexArray(v);
        g->addPrimitiveSet(new osg::DrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(v->size())));
        geode->addDrawable(g);
      }
    osgDB::writeNodeFile(*geode, f.string());
    return f;
  }();
  return file;
}

// Picks through pixels spread over the view, so that ray lengths and hit cells vary.
void pickLatency(benchmark::State& state, ViewerHost& host) {
  std::vector<double> samples;
  const QSize size = host.view().size();
  int k = 0;
  for (auto _ : state) {
    const QPointF at((k * 37) % size.width(), (k * 53) % size.height());
    ++k;
    const auto start = Clock::now();
    benchmark::DoNotOptimize(host.view().pick(at, qvz3d::viewer::PickDepth::Finest));
    samples.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
  }
  report(state, samples, "us");
}

void BM_PickSample(benchmark::State& state) {
  auto host = shownHost();
  std::string error;
  host->scene().setOrigin({500000, 3000000, 0});
  host->addModelLayer("city", (sampleDir() / lx3d::sample::kCityModelFile).string(), error);
  host->view().renderFrame();
  pickLatency(state, *host);
  host->shutdown();
}
BENCHMARK(BM_PickSample)->Unit(benchmark::kMicrosecond)->Iterations(5000);

void BM_PickMillionTriangles(benchmark::State& state) {
  auto host = shownHost();
  std::string error;
  host->addModelLayer("mesh", millionTriangles().string(), error);
  host->view().renderFrame();
  pickLatency(state, *host);
  host->shutdown();
}
BENCHMARK(BM_PickMillionTriangles)->Unit(benchmark::kMicrosecond)->Iterations(5000);

// One whole repaint of the viewer's window with the sample's tile set paged in.
void BM_FrameViewer(benchmark::State& state) {
  auto host = shownHost();
  std::string error;
  host->addTileSetLayer("data", (sampleDir() / lx3d::sample::kDataFolder).string(), error);
  host->view().waitForPaging();
  std::vector<double> samples, paints;
  for (auto _ : state) {
    const auto start = Clock::now();
    host->view().renderFrame();
    samples.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    paints.push_back(host->view().lastPaintMs());
  }
  report(state, samples, "ms");
  std::sort(paints.begin(), paints.end());
  state.counters["median_paintGL_ms"] = paints[paints.size() / 2];
  state.counters["view_px"] = host->view().width() * host->view().height();
  host->shutdown();
}
BENCHMARK(BM_FrameViewer)->Unit(benchmark::kMillisecond)->Iterations(200);

// The same tile set and camera in a plain osgViewer window of the same size.
void BM_FramePlainOsgViewer(benchmark::State& state) {
  qvz3d::viewer::buildKdTreesOnLoad();
  qvz3d::viewer::TileSetLoad load = qvz3d::viewer::loadTileSet((sampleDir() / lx3d::sample::kDataFolder).string());
  osg::ref_ptr<osgViewer::Viewer> viewer = new osgViewer::Viewer;
  viewer->setThreadingModel(osgViewer::Viewer::SingleThreaded);
  // The size of the viewer's 3D view in its 1024x768 window.
  viewer->setUpViewInWindow(0, 0, 1024, 721);
  viewer->setSceneData(load.root);
  viewer->realize();
  // The viewer's fitBox pose for this data set.
  const osg::BoundingSphere bound = load.root->getBound();
  osg::Vec3d from(-0.45, -0.75, 0.6);
  from.normalize();
  viewer->getCamera()->setViewMatrixAsLookAt(osg::Vec3d(bound.center()) + from * (bound.radius() * 2.2),
                                              bound.center(), osg::Vec3d(0, 0, 1));
  for (int idle = 0, k = 0; idle < 3 && k < 2000; ++k) {
    viewer->frame();
    idle = viewer->getDatabasePager()->getRequestsInProgress() ? 0 : idle + 1;
  }
  std::vector<double> samples;
  for (auto _ : state) {
    const auto start = Clock::now();
    viewer->frame();
    samples.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  report(state, samples, "ms");
  viewer->getDatabasePager()->cancel();
}
BENCHMARK(BM_FramePlainOsgViewer)->Unit(benchmark::kMillisecond)->Iterations(200);

// From AddLayer of the sample's data set to the first frame with all tiles in view loaded.
void BM_AddLayerToCompleteFrame(benchmark::State& state) {
  auto host = shownHost();
  std::vector<double> samples;
  for (auto _ : state) {
    std::string error;
    if (qvz3d::viewer::Layer* old = host->scene().findLayer("data")) host->removeLayer(old, error);
    osgDB::Registry::instance()->clearObjectCache();
    const auto start = Clock::now();
    host->addTileSetLayer("data", (sampleDir() / lx3d::sample::kDataFolder).string(), error);
    host->view().waitForPaging();
    samples.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  report(state, samples, "ms");
  host->shutdown();
}
BENCHMARK(BM_AddLayerToCompleteFrame)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

int main(int argc, char** argv) {
  application();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ec;
  fs::remove_all(sampleDir(), ec);
  return 0;
}
