#pragma once
// What the viewer benchmarks share: the one QApplication, a shown viewer window of the size
// the figures are taken at, and the median / 99th percentile counters.
#include "host/viewer/viewer_host.h"

#include <QApplication>
#include <QTest>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace qvz3d::viewer::bench {

inline QApplication& application() {
  static int argc = 1;
  static char name[] = "viewer-bench";
  static char* argv[] = {name, nullptr};
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

inline std::unique_ptr<ViewerHost> shownHost() {
  application();
  auto host = std::make_unique<ViewerHost>();
  host->window().resize(1024, 768);
  host->window().show();
  (void)QTest::qWaitForWindowExposed(&host->window());
  host->view().renderFrame();
  return host;
}

inline void report(benchmark::State& state, std::vector<double> samples, const char* unit) {
  if (samples.empty()) return;
  std::sort(samples.begin(), samples.end());
  state.counters[std::string("median_") + unit] = samples[samples.size() / 2];
  state.counters[std::string("p99_") + unit] = samples[std::min(samples.size() - 1, samples.size() * 99 / 100)];
}

}  // namespace qvz3d::viewer::bench
