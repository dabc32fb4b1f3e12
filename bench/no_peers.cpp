// The main build has no peers: CGAL and VTK are built by bench/peers only.
#include "cut_bench_common.h"

namespace cutbench {
void RegisterPeerBenchmarks() {}
std::vector<std::string> PeerMethods() { return {}; }
}  // namespace cutbench
