// LD_PRELOAD=liblx3d_pick_call_counter.so qvz3d-viewer ...: counts what the plug-in asks of the
// host while it follows the mouse: mouse picks (one per move message during a drag, plus the
// clicks) and rubber-line redraws (CreatePolyLine), and prints both when the program ends.
// rubber_line_rate.sh drives the viewer with a real stream of pointer moves and reads them.
#include <dlfcn.h>

#include <atomic>
#include <cstdio>

#include "qvz3d/drawing_utils.h"
#include "qvz3d/mouse_pick.h"

namespace {

std::atomic<long> picks{0};
std::atomic<long> redraws{0};

struct Report {
  ~Report() { std::fprintf(stderr, "pick-call-counter: picks %ld redraws %ld\n", picks.load(), redraws.load()); }
} report;

// The host library's own definition of the function whose address is given, found past this
// module: the symbol is looked up by this module's own name for it, so no name is spelled here.
template <class Function>
Function next(Function self) {
  Dl_info info{};
  if (!dladdr(reinterpret_cast<void*>(self), &info) || !info.dli_sname) return nullptr;
  return reinterpret_cast<Function>(dlsym(RTLD_NEXT, info.dli_sname));
}

}  // namespace

bool CZ3DLibUitils::CreatePolyLine(const QVZ3D::HostString& name, const QV3DViewAPI::AcGePoint3d* points,
                                   int count, QV3DViewAPI::DataColor color, double width, bool flag) {
  using Draw = bool (*)(const QVZ3D::HostString&, const QV3DViewAPI::AcGePoint3d*, int,
                        QV3DViewAPI::DataColor, double, bool);
  static const Draw host = next(static_cast<Draw>(&CZ3DLibUitils::CreatePolyLine));
  ++redraws;
  return host && host(name, points, count, color, width, flag);
}

bool QVZ3D::APP::GetMouseSelectedModel(CSlectResult& result, HostStringArray& texts) {
  static const auto host = next(&QVZ3D::APP::GetMouseSelectedModel);
  ++picks;
  return host && host(result, texts);
}
