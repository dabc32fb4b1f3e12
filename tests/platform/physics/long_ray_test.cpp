// Long ray casts against convex hull colliders: near misses stay misses and
// hits keep their point and normal whatever the length of the ray.
#include <cmath>
#include <string>
#include <vector>

#include "tests/platform/physics/physics_fixture.h"

namespace physics_test {
namespace {

using namespace engine;

constexpr float kRadius = 0.7f;
const Vector3 kCentre{3, -2, 5};

// A closed sphere of radius `radius` made of `rings` bands of `segments`
// quads (triangles at the poles); every vertex lies on the sphere.
std::shared_ptr<Mesh> MakeSphere(float radius, int rings = 8, int segments = 12) {
    const float pi = 3.14159265358979f;
    std::vector<Vector3> vertices;
    for (int r = 0; r <= rings; ++r) {
        const float theta = pi * static_cast<float>(r) / static_cast<float>(rings);
        for (int s = 0; s < segments; ++s) {
            const float phi = 2 * pi * static_cast<float>(s) / static_cast<float>(segments);
            vertices.push_back(Vector3{std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)} *
                               radius);
        }
    }
    std::vector<int> triangles;
    auto at = [&](int r, int s) { return r * segments + (s % segments); };
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            const int a = at(r, s), b = at(r, s + 1), c = at(r + 1, s + 1), d = at(r + 1, s);
            if (r != 0) triangles.insert(triangles.end(), {a, b, d});
            if (r != rings - 1) triangles.insert(triangles.end(), {b, c, d});
        }
    auto mesh = std::make_shared<Mesh>("Sphere");
    mesh->SetVertices(vertices);
    mesh->SetTriangles(triangles);
    return mesh;
}

enum class Hull { Sphere, Box };
enum class Query { Closest, All, OneCollider };

// The nearest crossing of a ray with a mesh's triangles (the mesh placed at
// kCentre, unrotated): its distance and the triangle's outward normal.
bool MeshCrossing(const Mesh& mesh, Ray ray, float& distance, Vector3& normal) {
    const std::vector<Vector3>& v = mesh.vertices();
    const std::vector<int> indices = mesh.GetAllTriangles();
    bool any = false;
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const Vector3 a = v[static_cast<std::size_t>(indices[i])] + kCentre;
        const Vector3 b = v[static_cast<std::size_t>(indices[i + 1])] + kCentre;
        const Vector3 c = v[static_cast<std::size_t>(indices[i + 2])] + kCentre;
        const Vector3 e1 = b - a, e2 = c - a;
        const Vector3 p = Vector3::Cross(ray.direction, e2);
        const float det = Vector3::Dot(e1, p);
        if (std::fabs(det) < 1e-12f) continue;
        const Vector3 s = ray.origin - a;
        const float u = Vector3::Dot(s, p) / det;
        const Vector3 q = Vector3::Cross(s, e1);
        const float w = Vector3::Dot(ray.direction, q) / det;
        const float t = Vector3::Dot(e2, q) / det;
        if (u < 0 || w < 0 || u + w > 1 || t < 0 || (any && t >= distance)) continue;
        Vector3 n = Vector3::Cross(e1, e2).Normalized();
        if (Vector3::Dot(n, (a + b + c) * (1.0f / 3) - kCentre) < 0) n = n * -1.0f;
        distance = t;
        normal = n;
        any = true;
    }
    return any;
}

class LongRays : public PhysicsTest {
protected:
    // A convex hull collider at kCentre; on a simulated body it becomes a
    // child of the body's compound shape.
    MeshCollider& MakeHull(Hull hull, bool onBody) {
        GameObject& o = Object("Hull", kCentre);
        mesh = hull == Hull::Sphere ? MakeSphere(kRadius) : MakeCube(2 * kRadius);
        if (onBody) {
            Rigidbody& rb = o.AddComponent<Rigidbody>();
            rb.useGravity = false;
        }
        return o.AddComponent<MeshCollider>(mesh, true);
    }

    std::vector<RaycastHit> Cast(Query query, const Collider& target, Ray ray, float length) {
        RaycastHit hit;
        switch (query) {
        case Query::Closest:
            if (Physics::Raycast(engine, ray, hit, length)) return {hit};
            return {};
        case Query::All: return Physics::RaycastAll(engine, ray, length);
        case Query::OneCollider:
            if (world().RaycastCollider(target, ray, hit, length)) return {hit};
            return {};
        }
        return {};
    }

    std::shared_ptr<Mesh> mesh;
};

struct MissCase {
    std::string name;
    Hull hull;
    Vector3 nearest;     // the ray's point nearest the hull, from its centre
    Vector3 direction;
    float before;        // how far along the ray that point is
    float length;
    bool onBody;
};

std::vector<MissCase> MissCases() {
    const float out = kRadius + 0.05f;
    const float diag = kRadius + 0.05f / std::sqrt(2.0f);
    const Vector3 slant = Vector3{1, 1, 1}.Normalized();
    // A point 0.05 outside the sphere, on the plane through the centre that is
    // square to `slant`.
    const Vector3 side = Vector3{1, -1, 0}.Normalized() * out;
    std::vector<MissCase> cases;
    for (bool onBody : {false, true})
        for (float length : {1.0f, 100.0f, 1000.0f}) {
            const std::string l = std::to_string(static_cast<int>(length)) + (onBody ? "OnBody" : "");
            // The nearest point at the middle of the ray, and one unit from its start.
            for (bool middle : {true, false}) {
                if (!middle && length <= 2) continue;
                const float before = middle ? length * 0.5f : 1.0f;
                const std::string b = middle ? "Middle" : "Start";
                auto add = [&](const std::string& name, Hull hull, Vector3 nearest, Vector3 direction) {
                    cases.push_back({name + b + l, hull, nearest, direction, before, length, onBody});
                };
                add("SphereAlongY", Hull::Sphere, {out, 0, 0}, {0, 1, 0});
                add("SphereSlanted", Hull::Sphere, side, slant);
                add("BoxAlongFace", Hull::Box, {out, 0.3f, 0}, {0, 1, 0});
                add("BoxAlongEdge", Hull::Box, {diag, diag, 0}, {0, 0, 1});
                add("BoxAcrossFace", Hull::Box, {0, out, 0}, Vector3{1, 0, 1}.Normalized());
            }
        }
    return cases;
}

void PrintTo(const MissCase& c, std::ostream* os) { *os << c.name; }

class LongRayMisses : public LongRays, public ::testing::WithParamInterface<MissCase> {};

TEST_P(LongRayMisses, RayPassingJustOutsideAConvexHullMisses) {
    const MissCase& c = GetParam();
    MeshCollider& target = MakeHull(c.hull, c.onBody);
    const Ray ray{kCentre + c.nearest - c.direction * c.before, c.direction};
    for (Query query : {Query::Closest, Query::All, Query::OneCollider}) {
        const std::vector<RaycastHit> hits = Cast(query, target, ray, c.length);
        EXPECT_TRUE(hits.empty()) << "query " << static_cast<int>(query) << ": hit at (" << hits.front().point.x
                                  << ", " << hits.front().point.y << ", " << hits.front().point.z << ")";
    }
}

INSTANTIATE_TEST_SUITE_P(ConvexHulls, LongRayMisses, ::testing::ValuesIn(MissCases()),
                         [](const auto& info) { return info.param.name; });

struct HitCase {
    std::string name;
    Hull hull;
    Vector3 aim;        // a point on a face of the hull, from its centre
    Vector3 direction;
    float length;
    bool onBody;
};

std::vector<HitCase> HitCases() {
    std::vector<HitCase> cases;
    for (bool onBody : {false, true})
        for (float length : {1.0f, 100.0f, 1000.0f}) {
            const std::string l = std::to_string(static_cast<int>(length)) + (onBody ? "OnBody" : "");
            auto add = [&](const std::string& name, Hull hull, Vector3 aim, Vector3 direction) {
                cases.push_back({name + l, hull, aim, direction, length, onBody});
            };
            add("BoxStraight", Hull::Box, {-kRadius, 0.2f, -0.3f}, {1, 0, 0});
            add("BoxSlanted", Hull::Box, {0.1f, kRadius, 0.25f}, Vector3{0.3f, -1, 0.2f}.Normalized());
            add("SphereFromAbove", Hull::Sphere, {0.05f, 0.69f, 0.02f}, {0, -1, 0});
            add("SphereSideways", Hull::Sphere, {-0.69f, 0.1f, 0.05f}, Vector3{1, 0.1f, 0.2f}.Normalized());
            add("SphereSlanted", Hull::Sphere, {0.4f, 0.5f, -0.4f}, Vector3{-1, -1, 1}.Normalized());
        }
    return cases;
}

void PrintTo(const HitCase& c, std::ostream* os) { *os << c.name; }

class LongRayHits : public LongRays, public ::testing::WithParamInterface<HitCase> {};

TEST_P(LongRayHits, HitOnAConvexHullKeepsItsPointAndNormal) {
    const HitCase& c = GetParam();
    {
        MeshCollider& target = MakeHull(c.hull, c.onBody);
        // The ray starts outside the hull and reaches it at 80% of its length.
        Ray probe{kCentre + c.aim - c.direction * 2.0f, c.direction};
        float toFace = 0;
        Vector3 normal;
        ASSERT_TRUE(MeshCrossing(*mesh, probe, toFace, normal));
        const Vector3 face = probe.origin + probe.direction * toFace;
        const Ray ray{face - c.direction * (0.8f * c.length), c.direction};
        for (Query query : {Query::Closest, Query::All, Query::OneCollider}) {
            SCOPED_TRACE("query " + std::to_string(static_cast<int>(query)));
            const std::vector<RaycastHit> hits = Cast(query, target, ray, c.length);
            ASSERT_EQ(hits.size(), 1u);
            EXPECT_EQ(hits[0].collider, &target);
            EXPECT_NEAR(hits[0].point.x, face.x, 1e-3f);
            EXPECT_NEAR(hits[0].point.y, face.y, 1e-3f);
            EXPECT_NEAR(hits[0].point.z, face.z, 1e-3f);
            EXPECT_NEAR(hits[0].distance, 0.8f * c.length, 1e-3f);
            EXPECT_GT(Vector3::Dot(hits[0].normal, normal), 0.9999f)
                << "normal (" << hits[0].normal.x << ", " << hits[0].normal.y << ", " << hits[0].normal.z << ")";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(ConvexHulls, LongRayHits, ::testing::ValuesIn(HitCases()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace physics_test
