// Registration of the peers for the benchmark's table.
#include "cut_bench_common.h"

namespace cutbench {

void RegisterCgal();
void RegisterVtk();

void RegisterPeerBenchmarks() {
    RegisterCgal();
    RegisterVtk();
}

std::vector<std::string> PeerMethods() { return {"cgal_clip", "vtk_clip", "vtk_clip_positions"}; }

}  // namespace cutbench
