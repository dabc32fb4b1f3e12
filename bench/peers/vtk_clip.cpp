// VTK peer: vtkClipClosedSurface, once per side of the plane, timed with the
// conversion from the flat per-corner arrays (welding, points, triangles,
// normals and texture coordinates as point data) and back (per-corner
// positions, normals, texture coordinates; polygons split into fans).
// Two paths: with point data passed through the clip, and positions only.
#include <vtkCellArray.h>
#include <vtkCellArrayIterator.h>
#include <vtkClipClosedSurface.h>
#include <vtkFloatArray.h>
#include <vtkIdTypeArray.h>
#include <vtkNew.h>
#include <vtkPlane.h>
#include <vtkPlaneCollection.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>

#include "cut_bench_common.h"
#include "weld.h"

namespace cutbench {

namespace {

using engine::Vector2;
using engine::Vector3;

vtkSmartPointer<vtkPolyData> ToPolyData(const engine::Mesh& stone, const Welded& w, bool pointData) {
    auto poly = vtkSmartPointer<vtkPolyData>::New();
    vtkNew<vtkPoints> points;
    points->SetDataTypeToFloat();
    points->SetNumberOfPoints(static_cast<vtkIdType>(w.positions.size()));
    float* p = static_cast<float*>(points->GetVoidPointer(0));
    for (const Vector3& v : w.positions) *p++ = v.x, *p++ = v.y, *p++ = v.z;
    poly->SetPoints(points);

    const vtkIdType triangles = static_cast<vtkIdType>(w.cornerVertex.size() / 3);
    vtkNew<vtkIdTypeArray> offsets, connectivity;
    offsets->SetNumberOfValues(triangles + 1);
    connectivity->SetNumberOfValues(triangles * 3);
    for (vtkIdType t = 0; t <= triangles; ++t) offsets->SetValue(t, 3 * t);
    for (vtkIdType c = 0; c < triangles * 3; ++c) connectivity->SetValue(c, w.cornerVertex[static_cast<std::size_t>(c)]);
    vtkNew<vtkCellArray> polys;
    polys->SetData(offsets, connectivity);
    poly->SetPolys(polys);

    if (pointData) {
        // Attributes of each welded vertex from one of its corners.
        std::vector<int> all = stone.GetAllTriangles();
        vtkNew<vtkFloatArray> normals, uvs;
        normals->SetNumberOfComponents(3);
        normals->SetNumberOfTuples(static_cast<vtkIdType>(w.positions.size()));
        uvs->SetNumberOfComponents(2);
        uvs->SetNumberOfTuples(static_cast<vtkIdType>(w.positions.size()));
        float* n = normals->GetPointer(0);
        float* u = uvs->GetPointer(0);
        for (std::size_t v = 0; v < w.positions.size(); ++v) {
            const auto i = static_cast<std::size_t>(all[w.firstCorner[v]]);
            const Vector3 nn = stone.normals()[i];
            const Vector2 uu = stone.uv()[i];
            *n++ = nn.x, *n++ = nn.y, *n++ = nn.z;
            *u++ = uu.x, *u++ = uu.y;
        }
        poly->GetPointData()->SetNormals(normals);
        poly->GetPointData()->SetTCoords(uvs);
    }
    return poly;
}

void ToFlat(vtkPolyData* poly, FlatPiece& out) {
    out.Clear();
    vtkPoints* points = poly->GetPoints();
    if (!points) return;
    vtkDataArray* normals = poly->GetPointData()->GetNormals();
    vtkDataArray* uvs = poly->GetPointData()->GetTCoords();
    auto point = [&](vtkIdType id) {
        double p[3];
        points->GetPoint(id, p);
        return Vector3{static_cast<float>(p[0]), static_cast<float>(p[1]), static_cast<float>(p[2])};
    };
    auto it = vtk::TakeSmartPointer(poly->GetPolys()->NewIterator());
    for (it->GoToFirstCell(); !it->IsDoneWithTraversal(); it->GoToNextCell()) {
        vtkIdType n;
        const vtkIdType* ids;
        it->GetCurrentCell(n, ids);
        const Vector3 a = point(ids[0]);
        for (vtkIdType i = 1; i + 1 < n; ++i) {
            const vtkIdType tri[3] = {ids[0], ids[i], ids[i + 1]};
            const Vector3 b = point(ids[i]), c = point(ids[i + 1]);
            const Vector3 face = Vector3::Cross(b - a, c - a).Normalized();
            for (vtkIdType id : tri) {
                out.vertices.push_back(point(id));
                if (normals) {
                    double q[3];
                    normals->GetTuple(id, q);
                    out.normals.push_back({static_cast<float>(q[0]), static_cast<float>(q[1]), static_cast<float>(q[2])});
                } else {
                    out.normals.push_back(face);
                }
                if (uvs) {
                    double q[2];
                    uvs->GetTuple(id, q);
                    out.uvs.push_back({static_cast<float>(q[0]), static_cast<float>(q[1])});
                } else {
                    out.uvs.push_back({});
                }
            }
        }
    }
}

vtkSmartPointer<vtkPlaneCollection> PlaneCollection(const engine::Plane& plane, float sign) {
    // A point on the plane and its normal.
    const Vector3 n = plane.normal * sign;
    const Vector3 origin = plane.normal * -plane.distance;
    vtkNew<vtkPlane> p;
    p->SetOrigin(origin.x, origin.y, origin.z);
    p->SetNormal(n.x, n.y, n.z);
    auto planes = vtkSmartPointer<vtkPlaneCollection>::New();
    planes->AddItem(p);
    return planes;
}

void VtkClip(benchmark::State& state, const Size& size, PlaneKind kind, bool pointData) {
    const engine::Mesh& stone = Stone(size.triangles);
    const engine::Plane plane = PlaneFor(stone, kind);
    std::vector<Vector3> corners;
    CornerPositions(stone, corners);
    Welded welded;
    FlatPiece out[2];
    const auto sides = std::array{PlaneCollection(plane, 1.0f), PlaneCollection(plane, -1.0f)};
    for (auto _ : state) {
        Weld(corners, welded);
        vtkSmartPointer<vtkPolyData> input = ToPolyData(stone, welded, pointData);
        for (int s = 0; s < 2; ++s) {
            vtkNew<vtkClipClosedSurface> clip;
            clip->SetInputData(input);
            clip->SetClippingPlanes(sides[static_cast<std::size_t>(s)]);
            clip->SetGenerateFaces(1);
            clip->SetPassPointData(pointData ? 1 : 0);
            clip->Update();
            ToFlat(clip->GetOutput(), out[s]);
        }
        benchmark::DoNotOptimize(out[0].vertices.data());
        benchmark::DoNotOptimize(out[1].vertices.data());
    }
    state.counters["left"] = static_cast<double>(out[0].vertices.size() / 3);
    state.counters["right"] = static_cast<double>(out[1].vertices.size() / 3);
}

}  // namespace

void RegisterVtk() {
    for (const Size& size : kSizes) {
        for (PlaneKind kind : kPlanes) {
            Configure(benchmark::RegisterBenchmark(Name("vtk_clip", size, kind).c_str(), [size, kind](benchmark::State& s) {
                VtkClip(s, size, kind, true);
            }));
            Configure(benchmark::RegisterBenchmark(Name("vtk_clip_positions", size, kind).c_str(),
                                                   [size, kind](benchmark::State& s) { VtkClip(s, size, kind, false); }));
        }
    }
}

}  // namespace cutbench
