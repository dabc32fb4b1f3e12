// CGAL peer: Polygon_mesh_processing::clip with clip_volume(true) on a
// Surface_mesh, once per side of the plane, timed with the conversion from
// the flat per-corner arrays (welding, building the mesh) and back (per-corner
// positions and face normals of every output triangle).
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_processing/clip.h>
#include <CGAL/Surface_mesh.h>

#include "cut_bench_common.h"
#include "weld.h"

namespace cutbench {

namespace {

using K = CGAL::Exact_predicates_inexact_constructions_kernel;
using SurfaceMesh = CGAL::Surface_mesh<K::Point_3>;
namespace PMP = CGAL::Polygon_mesh_processing;
using engine::Vector3;

void ToSurfaceMesh(const Welded& w, SurfaceMesh& sm) {
    sm.clear();
    sm.reserve(static_cast<SurfaceMesh::size_type>(w.positions.size()),
               static_cast<SurfaceMesh::size_type>(w.cornerVertex.size() * 3 / 2),
               static_cast<SurfaceMesh::size_type>(w.cornerVertex.size() / 3));
    for (const Vector3& p : w.positions) sm.add_vertex(K::Point_3(p.x, p.y, p.z));
    for (std::size_t c = 0; c + 2 < w.cornerVertex.size(); c += 3) {
        sm.add_face(SurfaceMesh::Vertex_index(w.cornerVertex[c]), SurfaceMesh::Vertex_index(w.cornerVertex[c + 1]),
                    SurfaceMesh::Vertex_index(w.cornerVertex[c + 2]));
    }
}

void ToFlat(const SurfaceMesh& sm, FlatPiece& out) {
    out.Clear();
    for (auto f : sm.faces()) {
        Vector3 poly[64];
        int n = 0;
        for (auto v : CGAL::vertices_around_face(sm.halfedge(f), sm)) {
            const auto& p = sm.point(v);
            if (n < 64) poly[n++] = Vector3{static_cast<float>(p.x()), static_cast<float>(p.y()), static_cast<float>(p.z())};
        }
        for (int i = 1; i + 1 < n; ++i) {
            const Vector3 normal = Vector3::Cross(poly[i] - poly[0], poly[i + 1] - poly[0]).Normalized();
            for (const Vector3& q : {poly[0], poly[i], poly[i + 1]}) {
                out.vertices.push_back(q);
                out.normals.push_back(normal);
                out.uvs.push_back({});
            }
        }
    }
}

void CgalClip(benchmark::State& state, const Size& size, PlaneKind kind) {
    const engine::Mesh& stone = Stone(size.triangles);
    const engine::Plane plane = PlaneFor(stone, kind);
    std::vector<Vector3> corners;
    CornerPositions(stone, corners);
    Welded welded;
    SurfaceMesh source, negative, positive;
    FlatPiece out[2];
    // Our "left" (positive side) is CGAL's negative side of the flipped plane.
    const K::Plane_3 keepRight(plane.normal.x, plane.normal.y, plane.normal.z, plane.distance);
    const K::Plane_3 keepLeft(-plane.normal.x, -plane.normal.y, -plane.normal.z, -plane.distance);
    for (auto _ : state) {
        Weld(corners, welded);
        ToSurfaceMesh(welded, source);
        negative = source;
        positive = source;
        PMP::clip(negative, keepRight, CGAL::parameters::clip_volume(true));
        PMP::clip(positive, keepLeft, CGAL::parameters::clip_volume(true));
        ToFlat(positive, out[0]);
        ToFlat(negative, out[1]);
        benchmark::DoNotOptimize(out[0].vertices.data());
        benchmark::DoNotOptimize(out[1].vertices.data());
    }
    state.counters["left"] = static_cast<double>(out[0].vertices.size() / 3);
    state.counters["right"] = static_cast<double>(out[1].vertices.size() / 3);
}

}  // namespace

void RegisterCgal() {
    for (const Size& size : kSizes) {
        for (PlaneKind kind : kPlanes) {
            Configure(benchmark::RegisterBenchmark(Name("cgal_clip", size, kind).c_str(),
                                                   [size, kind](benchmark::State& s) { CgalClip(s, size, kind); }));
        }
    }
}

}  // namespace cutbench
