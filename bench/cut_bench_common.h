// Shared pieces of the mesh-cut benchmarks: the stones, the two planes, the
// floor loop, and a reporter that prints a table of times and ratios at the
// end of the run.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "cutting/mesh_slicer.h"
#include "cutting/pod_buffer.h"
#include "platform/math.h"
#include "platform/mesh.h"

namespace cutbench {

struct Size {
    const char* label;  // "1k", "10k", ...
    int triangles;
};
inline constexpr Size kSizes[] = {{"1k", 1000}, {"10k", 10000}, {"100k", 100000}, {"1M", 1000000}};

enum class PlaneKind { Middle, SmallCap };
inline const char* Label(PlaneKind k) { return k == PlaneKind::Middle ? "middle" : "cap"; }
inline constexpr PlaneKind kPlanes[] = {PlaneKind::Middle, PlaneKind::SmallCap};

// A closed irregular stone of about `triangles` triangles, three vertices per
// triangle, two submeshes; made once per size and kept for the run.
const engine::Mesh& Stone(int triangles);
// Through the stone's centre, or cutting off a small cap (a few per cent of
// the triangles) on the normal's side.
engine::Plane PlaneFor(const engine::Mesh& stone, PlaneKind kind);

// The least any cut must do: read every corner once (position, normal,
// texture coordinate) and write it to one of two outputs, chosen by the side
// of the triangle's first corner. Output buffers are reused.
class FloorLoop {
public:
    void Run(const cutting::MeshView& mesh, const engine::Plane& plane);
    std::size_t written() const { return out_[0].v.size() + out_[1].v.size(); }

private:
    struct Out {
        cutting::PodBuffer<engine::Vector3> v, n;
        cutting::PodBuffer<engine::Vector2> uv;
    };
    Out out_[2];
};

// Flat per-corner output of a peer, for conversions back.
struct FlatPiece {
    std::vector<engine::Vector3> vertices, normals;
    std::vector<engine::Vector2> uvs;
    void Clear() {
        vertices.clear();
        normals.clear();
        uvs.clear();
    }
};

// Benchmark names are "<method>/<size>/<plane>"; the reporter groups rows by
// size and plane.
std::string Name(const std::string& method, const Size& size, PlaneKind plane);

// Console output as usual, then the table.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    bool ReportContext(const Context& context) override;
    void ReportRuns(const std::vector<Run>& runs) override;
    void Finalize() override;

private:
    std::map<std::string, double> seconds_;  // per iteration, by benchmark name
};

// Repetitions of each benchmark and the "min" statistic the table reads.
benchmark::internal::Benchmark* Configure(benchmark::internal::Benchmark* b);

// Registers our cut, the floor and the collider rebuild (when built with Bullet).
void RegisterOwnBenchmarks();
// Defined by the peers' build: CGAL and VTK paths.
void RegisterPeerBenchmarks();
// Method names of the peers, for the table ("cgal_clip", "vtk_clip", ...).
std::vector<std::string> PeerMethods();

}  // namespace cutbench
