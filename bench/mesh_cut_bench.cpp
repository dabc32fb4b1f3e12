// Benchmark of one stone cut: our slicer against the floor loop (and, in the
// peers' build, against CGAL and VTK), plus the convex collider rebuild of
// the kept piece. Prints Google Benchmark's rows and then a table of times
// and ratios.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "cut_bench_common.h"
#include "cutting/hull_points.h"
#include "cutting/mesh_slicer.h"

#ifdef MESH_CUT_WITH_BULLET
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <LinearMath/btConvexHullComputer.h>
#endif

namespace cutbench {

using engine::Plane;
using engine::Vector3;

namespace {

void RegisterCut(const Size& size, PlaneKind kind) {
    Configure(benchmark::RegisterBenchmark(Name("ours", size, kind).c_str(), [size, kind](benchmark::State& state) {
        const engine::Mesh& stone = Stone(size.triangles);
        const Plane plane = PlaneFor(stone, kind);
        const cutting::MeshView view = cutting::MeshView::Of(stone);
        // One slicer for the whole run, as in the game: its buffers are reused.
        static cutting::MeshSlicer slicer;
        for (auto _ : state) {
            benchmark::DoNotOptimize(slicer.Slice(view, plane));
            benchmark::ClobberMemory();
        }
        state.counters["triangles"] = static_cast<double>(stone.indexCount() / 3);
        state.counters["left"] = static_cast<double>(slicer.left().triangleCount());
        state.counters["right"] = static_cast<double>(slicer.right().triangleCount());
    }));

    Configure(benchmark::RegisterBenchmark(Name("ours_fresh", size, kind).c_str(), [size, kind](benchmark::State& state) {
        const engine::Mesh& stone = Stone(size.triangles);
        const Plane plane = PlaneFor(stone, kind);
        const cutting::MeshView view = cutting::MeshView::Of(stone);
        for (auto _ : state) {
            cutting::MeshSlicer fresh;  // new buffers on every cut
            benchmark::DoNotOptimize(fresh.Slice(view, plane));
            benchmark::ClobberMemory();
        }
    }));

    Configure(benchmark::RegisterBenchmark(Name("floor", size, kind).c_str(), [size, kind](benchmark::State& state) {
        const engine::Mesh& stone = Stone(size.triangles);
        const Plane plane = PlaneFor(stone, kind);
        const cutting::MeshView view = cutting::MeshView::Of(stone);
        static FloorLoop floor;
        for (auto _ : state) {
            floor.Run(view, plane);
            benchmark::DoNotOptimize(floor.written());
            benchmark::ClobberMemory();
        }
    }));
}

// Vertices of the piece the stone keeps after a cut through the middle (the
// larger one by bounding-box diagonal).
std::vector<Vector3> KeptPiece(int triangles) {
    const engine::Mesh& stone = Stone(triangles);
    cutting::MeshSlicer slicer;
    slicer.Slice(cutting::MeshView::Of(stone), PlaneFor(stone, PlaneKind::Middle));
    const float left = slicer.left().ComputeBounds().size().Magnitude();
    const float right = slicer.right().ComputeBounds().size().Magnitude();
    const cutting::MeshPiece& kept = left > right ? slicer.left() : slicer.right();
    return {kept.vertices.begin(), kept.vertices.end()};
}

#ifdef MESH_CUT_WITH_BULLET
void RegisterCollider(const Size& size) {
    Configure(benchmark::RegisterBenchmark(Name("collider_distinct", size, PlaneKind::Middle).c_str(),
                                 [size](benchmark::State& state) {
        const std::vector<Vector3> piece = KeptPiece(size.triangles);
        cutting::HullPointCollector collector;
        cutting::PodBuffer<Vector3> points;
        for (auto _ : state) {
            collector.Collect(piece, points);
            btConvexHullShape shape(&points.data()->x, static_cast<int>(points.size()), sizeof(Vector3));
            benchmark::DoNotOptimize(shape.getNumPoints());
        }
        state.counters["corners"] = static_cast<double>(piece.size());
        state.counters["points"] = static_cast<double>(points.size());
    }));

    Configure(benchmark::RegisterBenchmark(Name("collider_bullet_hull", size, PlaneKind::Middle).c_str(),
                                 [size](benchmark::State& state) {
        const std::vector<Vector3> piece = KeptPiece(size.triangles);
        int hullVertices = 0;
        for (auto _ : state) {
            btConvexHullComputer hull;
            hull.compute(&piece.data()->x, sizeof(Vector3), static_cast<int>(piece.size()), 0, 0);
            btConvexHullShape shape(&hull.vertices[0].x(), hull.vertices.size(), sizeof(btVector3));
            hullVertices = shape.getNumPoints();
            benchmark::DoNotOptimize(hullVertices);
        }
        state.counters["hull_points"] = hullVertices;
    }));
}
#endif

}  // namespace

void RegisterOwnBenchmarks() {
    for (const Size& size : kSizes) {
        for (PlaneKind kind : kPlanes) RegisterCut(size, kind);
#ifdef MESH_CUT_WITH_BULLET
        RegisterCollider(size);
#endif
    }
}

}  // namespace cutbench

int main(int argc, char** argv) {
    // Repetitions of all benchmarks are interleaved in random order, so a
    // slow spell of the machine does not fall on one benchmark only; the
    // table then takes each benchmark's fastest repetition.
    std::vector<char*> args(argv, argv + argc);
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    bool given = false;
    for (char* a : args) given |= std::string(a).rfind("--benchmark_enable_random_interleaving", 0) == 0;
    if (!given) args.insert(args.begin() + 1, interleave.data());
    argc = static_cast<int>(args.size());
    argv = args.data();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    cutbench::RegisterOwnBenchmarks();
    cutbench::RegisterPeerBenchmarks();
    cutbench::SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
