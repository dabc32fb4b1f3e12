// Math conventions (left-handed, +y up, +z forward, Euler z-x-y) and
// transform hierarchy maths.
#include <gtest/gtest.h>

#include "tests/platform/core/probe.h"

using namespace engine;

namespace {

::testing::AssertionResult Near(Vector3 a, Vector3 b, float tol = 1e-4f) {
    // The tolerance bounds the straight distance between the two points, not each component. The
    // success test comes first, so a NaN coordinate makes the comparison false and ends in the
    // failure message.
    if (Vector3::Distance(a, b) <= tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", " << b.y
                                         << ", " << b.z << ")";
}

::testing::AssertionResult SameRotation(Quaternion a, Quaternion b, float degrees = 0.05f) {
    // Rotations are compared by the angle left between them in degrees, because different Euler
    // triples can name the same rotation.
    float angle = Quaternion::Angle(a, b);
    if (angle <= degrees) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "rotations differ by " << angle << " degrees";
}

// One row of the rotation table: turning input by Euler(euler), in degrees, must give expected.
struct EulerCase {
    Vector3 euler;
    Vector3 input;
    Vector3 expected;
};

}  // namespace

// Rows with one angle fix the direction of each axis, and rows with two angles fix the order. For
// {90, 90, 0}, x first takes forward to down and y leaves it there. With y first, forward would
// become right, and the x turn would leave it at right.
TEST(MathConventions, EulerRotatesLeftHanded) {
    const EulerCase cases[] = {
        {{0, 90, 0}, Vector3::forward(), Vector3::right()},
        {{0, -90, 0}, Vector3::forward(), Vector3::left()},
        {{90, 0, 0}, Vector3::forward(), Vector3::down()},
        {{-90, 0, 0}, Vector3::forward(), Vector3::up()},
        {{0, 0, 90}, Vector3::right(), Vector3::up()},
        {{0, 180, 0}, Vector3::forward(), Vector3::back()},
        // z first, then x, then y.
        {{90, 90, 0}, Vector3::forward(), Vector3::down()},
        {{0, 90, 90}, Vector3::up(), Vector3::forward()},
        {{90, 0, 90}, Vector3::right(), Vector3::forward()},
        {{90, 0, 0}, Vector3::up(), Vector3::forward()},
    };
    for (const auto& c : cases) {
        // The trace puts the row's angles into the failure message, since Near prints just the two
        // vectors.
        SCOPED_TRACE(::testing::Message() << "Euler(" << c.euler.x << ", " << c.euler.y << ", " << c.euler.z << ")");
        EXPECT_TRUE(Near(Quaternion::Euler(c.euler) * c.input, c.expected));
    }
}

// The x values stay clear of the range from 90 to 270, where a different triple can describe the
// same rotation. Outside that range each angle must come back as itself, up to a full turn.
TEST(MathConventions, EulerAnglesRoundTrip) {
    const float values[] = {0, 15, 45, 89, 135, 180, 200, 271, 359};
    for (float x : {0.0f, 10.0f, 45.0f, 80.0f, 280.0f, 300.0f, 355.0f})
        for (float y : values)
            for (float z : values) {
                SCOPED_TRACE(::testing::Message() << x << ", " << y << ", " << z);
                Vector3 back = Quaternion::Euler(x, y, z).EulerAngles();
                for (float a : {back.x, back.y, back.z}) {
                    EXPECT_GE(a, 0.0f);
                    EXPECT_LT(a, 360.0f);
                }
                // Folds the difference into -180 to 180, so 359.99 against 0 counts as -0.01:
                // 359.99 + 900 = 1259.99, modulo 360 is 179.99, less 180 is -0.01. The added 720
                // keeps the operand positive, because fmod takes the sign of its first argument.
                EXPECT_NEAR(std::fmod(back.x - x + 720.0f + 180.0f, 360.0f) - 180.0f, 0.0f, 0.05f);
                EXPECT_NEAR(std::fmod(back.y - y + 720.0f + 180.0f, 360.0f) - 180.0f, 0.0f, 0.05f);
                EXPECT_NEAR(std::fmod(back.z - z + 720.0f + 180.0f, 360.0f) - 180.0f, 0.0f, 0.05f);
            }
    // Angles outside the canonical range and at gimbal lock come back as an
    // equal rotation.
    for (Vector3 e : {Vector3{120, 30, 10}, Vector3{90, 40, 0}, Vector3{270, 10, 0}, Vector3{-30, -45, -60}}) {
        Quaternion q = Quaternion::Euler(e);
        Vector3 back = q.EulerAngles();
        EXPECT_TRUE(SameRotation(Quaternion::Euler(back), q)) << e.x << ", " << e.y << ", " << e.z;
        for (float a : {back.x, back.y, back.z}) {
            EXPECT_GE(a, 0.0f);
            EXPECT_LT(a, 360.0f);
        }
    }
}

TEST(MathConventions, LookFromToSlerpAngle) {
    // The directions include the exact opposite of forward, one that isn't of unit length, and
    // straight up and down, where an upright roll is undefined. The checks look just at where
    // forward lands, which holds whatever roll is chosen.
    for (Vector3 dir : {Vector3{1, 0, 0}, Vector3{0, 0, -1}, Vector3{1, 2, 3}, Vector3{0, 1, 0}, Vector3{0, -1, 0}}) {
        SCOPED_TRACE(::testing::Message() << dir.x << ", " << dir.y << ", " << dir.z);
        Quaternion look = Quaternion::LookRotation(dir);
        EXPECT_TRUE(Near(look * Vector3::forward(), dir.Normalized()));
        Quaternion fromTo = Quaternion::FromToRotation(Vector3::forward(), dir);
        EXPECT_TRUE(Near(fromTo * Vector3::forward(), dir.Normalized()));
    }
    // Between opposite vectors any perpendicular axis gives a valid half turn, so the test checks
    // the turned vector and not the rotation.
    EXPECT_TRUE(Near(Quaternion::FromToRotation({1, 0, 0}, {-1, 0, 0}) * Vector3{1, 0, 0}, {-1, 0, 0}));
    Quaternion look = Quaternion::LookRotation({1, 0, 0});
    EXPECT_TRUE(Near(look * Vector3::up(), Vector3::up())) << "up stays up when possible";
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation({1, 0, 0}), Quaternion::Euler(0, 90, 0)));

    Quaternion a = Quaternion::identity(), b = Quaternion::Euler(0, 90, 0);
    EXPECT_NEAR(Quaternion::Angle(a, b), 90.0f, 0.01f);
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 2.0f), b)) << "t is clamped";
    // The short way round, even with the far sign of the same rotation.
    Quaternion negB{-b.x, -b.y, -b.z, -b.w};
    // Negating all four components leaves the rotation the same but makes the dot product with the
    // identity negative. Without a sign flip the interpolation would take the 270 degree way and
    // reach -135 degrees at the middle instead of 45.
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, negB, 0.5f), Quaternion::Euler(0, 45, 0)));
}

TEST(MathConventions, MatrixTrsInverseAndProjection) {
    Vector3 t{1, 2, 3}, s{2, 3, 4};
    Quaternion r = Quaternion::Euler(30, 60, 10);
    Matrix4x4 m = Matrix4x4::TRS(t, r, s);
    Vector3 p{0.5f, -1, 2};
    // The scale comes first, giving (1, -3, 8), then the rotation, then the translation.
    EXPECT_TRUE(Near(m.MultiplyPoint3x4(p), t + r * Vector3::Scale(s, p)));
    // The last row of a TRS matrix is 0, 0, 0, 1, so the division by w that MultiplyPoint makes
    // changes nothing here. The projections below do depend on it.
    EXPECT_TRUE(Near(m.MultiplyPoint(p), m.MultiplyPoint3x4(p)));
    EXPECT_TRUE(Near(m.MultiplyVector(p), r * Vector3::Scale(s, p)));
    Matrix4x4 id = m.Inverse() * m;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) EXPECT_NEAR(id.m[c][row], c == row ? 1.0f : 0.0f, 1e-5f);
    EXPECT_TRUE(Near(m.Inverse().MultiplyPoint3x4(m.MultiplyPoint3x4(p)), p));
    Matrix4x4 tt = m.Transposed();
    // The diagonal is the same in both matrices, so an element off it is needed to show the swap.
    EXPECT_EQ(tt.m[1][2], m.m[2][1]);

    // A y scale of 0 flattens space, so the determinant is 0 and no inverse exists. The result
    // must be a plain zero, not the infinity or NaN a division would bring.
    Matrix4x4 singular = Matrix4x4::TRS({}, {}, {1, 0, 1});
    EXPECT_EQ(singular.Inverse().m[0][0], 0.0f) << "a singular matrix inverts to zero";

    Matrix4x4 proj = Matrix4x4::Perspective(60, 1.5f, 0.5f, 100);
    // The camera looks along -z in projection space: the near plane at -0.5 lands on depth -1 and
    // the far plane at -100 on 1.
    EXPECT_NEAR(proj.MultiplyPoint({0, 0, -0.5f}).z, -1.0f, 1e-5f);
    EXPECT_NEAR(proj.MultiplyPoint({0, 0, -100}).z, 1.0f, 1e-4f);
    // The 60 degrees are the full vertical angle, so at depth 10 the view reaches tan(30) * 10,
    // about 5.77, up. The aspect of 1.5 makes it about 8.66 to the side.
    float top = std::tan(30.0f * Deg2Rad) * 10.0f;
    EXPECT_NEAR(proj.MultiplyPoint({0, top, -10}).y, 1.0f, 1e-5f);
    EXPECT_NEAR(proj.MultiplyPoint({top * 1.5f, 0, -10}).x, 1.0f, 1e-5f);
    Matrix4x4 ortho = Matrix4x4::Ortho(-2, 2, -1, 1, 0.1f, 10);
    EXPECT_TRUE(Near(ortho.MultiplyPoint({2, 1, -10}), {1, 1, 1}));
    EXPECT_TRUE(Near(ortho.MultiplyPoint({-2, -1, -0.1f}), {-1, -1, -1}));
}

TEST(TransformMaths, WorldAndLocalThroughAHierarchy) {
    Engine e;
    GameObject& parent = e.CreateObject("parent");
    Transform& pt = parent.transform();
    pt.localPosition = {1, 2, 3};
    pt.localRotation = Quaternion::Euler(0, 90, 0);
    pt.localScale = {2, 2, 2};
    GameObject& child = e.CreateObject("child", &pt);
    Transform& ct = child.transform();
    ct.localPosition = {1, 0, 0};
    ct.localRotation = Quaternion::Euler(90, 0, 0);

    // The local (1, 0, 0) is scaled to (2, 0, 0), the 90 degree y turn takes it to (0, 0, -2), and
    // adding (1, 2, 3) gives (1, 2, 1).
    EXPECT_TRUE(Near(ct.position(), {1, 2, 1})) << "scale, then rotation, then translation";
    EXPECT_TRUE(Near(pt.TransformPoint({1, 0, 0}), ct.position()));
    EXPECT_TRUE(Near(pt.InverseTransformPoint(ct.position()), {1, 0, 0}));
    EXPECT_TRUE(Near(ct.localToWorldMatrix().MultiplyPoint3x4({0, 0, 1}), ct.TransformPoint({0, 0, 1})));
    EXPECT_TRUE(Near(ct.worldToLocalMatrix().MultiplyPoint3x4(ct.TransformPoint({3, 4, 5})), {3, 4, 5}));
    // The child's own x turn takes forward to down, and the parent's y turn leaves down where it
    // is.
    EXPECT_TRUE(Near(ct.forward(), Vector3::down()));
    EXPECT_TRUE(Near(pt.forward(), Vector3::right()));
    EXPECT_TRUE(Near(pt.right(), Vector3::back()));
    EXPECT_TRUE(Near(ct.lossyScale(), {2, 2, 2}));
    EXPECT_TRUE(Near(pt.TransformDirection({0, 0, 1}), Vector3::right())) << "directions ignore scale";
    // Unlike a direction, a vector takes the parent's scale: (0, 0, 1) becomes (0, 0, 2) and then
    // turns to (2, 0, 0). Neither takes the translation.
    EXPECT_TRUE(Near(pt.TransformVector({0, 0, 1}), {2, 0, 0}));
    EXPECT_TRUE(Near(pt.InverseTransformVector({2, 0, 0}), {0, 0, 1}));
    EXPECT_TRUE(Near(pt.InverseTransformDirection(Vector3::right()), Vector3::forward()));

    // The setters take world values although the child still hangs under a moved, turned and
    // scaled parent, so they have to convert to local values. Reading the world value back checks
    // both directions.
    ct.SetPosition({5, 5, 5});
    EXPECT_TRUE(Near(ct.position(), {5, 5, 5}));
    ct.SetRotation(Quaternion::Euler(0, 0, 45));
    EXPECT_TRUE(SameRotation(ct.rotation(), Quaternion::Euler(0, 0, 45)));
    ct.SetEulerAngles({10, 20, 30});
    // The distance here is between angles in degrees, hence the looser tolerance.
    EXPECT_TRUE(Near(ct.eulerAngles(), {10, 20, 30}, 1e-2f));
    ct.SetLocalEulerAngles({0, 45, 0});
    EXPECT_TRUE(Near(ct.localEulerAngles(), {0, 45, 0}, 1e-3f));
}

TEST(TransformMaths, RotateTranslateLookAt) {
    Engine e;
    Transform& t = e.CreateObject("t").transform();
    t.Rotate({0, 90, 0});
    EXPECT_TRUE(Near(t.forward(), Vector3::right()));
    // With Space::World the turn would go round the world x axis, along which forward already
    // points, and nothing would move.
    t.Rotate({90, 0, 0}, Space::Self);  // about its own right axis (world back)
    EXPECT_TRUE(Near(t.forward(), Vector3::down()));
    t.SetRotation({});
    t.Rotate(Vector3::up(), 90, Space::World);
    EXPECT_TRUE(Near(t.forward(), Vector3::right()));
    // The transform faces world right after the turn, so 2 along its own z is 2 along world x.
    t.Translate({0, 0, 2});
    EXPECT_TRUE(Near(t.position(), {2, 0, 0})) << "Self moves along its own axes";
    t.Translate({0, 0, 2}, Space::World);
    EXPECT_TRUE(Near(t.position(), {2, 0, 2}));

    t.SetPositionAndRotation({0, 0, -10}, {});
    t.LookAt(Vector3{10, 0, -10});
    EXPECT_TRUE(Near(t.forward(), Vector3::right()));
    EXPECT_TRUE(Near(t.up(), Vector3::up()));
    t.SetPosition({1, 0, 0});
    t.SetRotation({});
    // Both the place and the facing turn about the pivot: (1, 0, 0) goes to (0, 0, -1), and
    // forward becomes right.
    t.RotateAround({0, 0, 0}, Vector3::up(), 90);
    EXPECT_TRUE(Near(t.position(), {0, 0, -1}));
    EXPECT_TRUE(Near(t.forward(), Vector3::right()));
}

TEST(TransformHierarchy, SetParentKeepsWorldOrLocalValues) {
    Engine e;
    Transform& a = e.CreateObject("a").transform();
    a.localPosition = {10, 0, 0};
    a.localRotation = Quaternion::Euler(0, 90, 0);
    a.localScale = {2, 2, 2};
    Transform& c = e.CreateObject("c").transform();
    c.localPosition = {1, 1, 1};

    // By default the world values are kept, so the local position, rotation and scale are
    // rewritten to cancel those of the new parent.
    c.SetParent(&a);
    EXPECT_EQ(c.parent(), &a);
    EXPECT_TRUE(Near(c.position(), {1, 1, 1}));
    EXPECT_TRUE(SameRotation(c.rotation(), {}));
    EXPECT_TRUE(Near(c.lossyScale(), {1, 1, 1}));
    c.SetParent(nullptr);
    EXPECT_EQ(c.parent(), nullptr);
    EXPECT_TRUE(Near(c.localPosition, {1, 1, 1}));

    // With false the local values stay and the world place jumps: (1, 1, 1) is doubled, turned to
    // (2, 2, -2) and moved by (10, 0, 0) to (12, 2, -2).
    c.SetParent(&a, false);
    EXPECT_TRUE(Near(c.localPosition, {1, 1, 1}));
    EXPECT_TRUE(Near(c.position(), a.TransformPoint({1, 1, 1})));

    // Clearing first makes sure the error found below comes from this call. Since c is under a at
    // this point, the request would close a loop; it is refused and a keeps its null parent.
    Logger::ClearRecords();
    a.SetParent(&c);
    EXPECT_EQ(a.parent(), nullptr) << "a transform cannot go under its own child";
    EXPECT_TRUE(Logger::Contains(LogLevel::Error, "cannot be placed under itself"));
}

TEST(TransformHierarchy, SiblingsFindAndRoot) {
    Engine e;
    Transform& root = e.CreateObject("root").transform();
    Transform& x = e.CreateObject("x", &root).transform();
    Transform& y = e.CreateObject("y", &root).transform();
    Transform& z = e.CreateObject("z", &root).transform();
    Transform& deep = e.CreateObject("deep", &y).transform();
    deep.gameObject().SetActive(false);

    EXPECT_EQ(root.childCount(), 3);
    EXPECT_EQ(z.GetSiblingIndex(), 2);
    // The order goes from x, y, z to z, x, y: the moved child is taken out and the others close up
    // behind it.
    z.SetSiblingIndex(0);
    EXPECT_EQ(&root.GetChild(0), &z);
    EXPECT_EQ(&root.GetChild(1), &x);
    x.SetAsFirstSibling();
    y.SetAsFirstSibling();
    EXPECT_EQ(&root.GetChild(0), &y);
    y.SetAsLastSibling();
    EXPECT_EQ(&root.GetChild(2), &y);
    // An index past the end is clamped to the last place, turning x, z, y into x, y, z.
    z.SetSiblingIndex(99);
    EXPECT_EQ(&root.GetChild(2), &z);

    EXPECT_EQ(root.Find("y"), &y);
    EXPECT_EQ(root.Find("y/deep"), &deep) << "inactive children are found by path";
    EXPECT_EQ(root.Find("deep"), nullptr) << "only direct children by name";
    EXPECT_EQ(root.Find("y/nothing"), nullptr);
    EXPECT_EQ(&deep.root(), &root);
    EXPECT_TRUE(deep.IsChildOf(root));
    EXPECT_FALSE(root.IsChildOf(deep));

    EXPECT_EQ(e.Find("root/y"), &y.gameObject());
    EXPECT_EQ(e.Find("root/y/deep"), nullptr) << "engine searches skip inactive objects";
    // A bare name is found at any depth by the engine, while Transform::Find looks among direct
    // children.
    EXPECT_EQ(e.Find("z"), &z.gameObject());
    y.gameObject().tag = "Key";
    EXPECT_EQ(e.FindWithTag("Key"), &y.gameObject());
    // The three are root, x and z: y now carries another tag and deep is inactive.
    EXPECT_EQ(e.FindGameObjectsWithTag("Untagged").size(), 3u);
}

TEST(TransformHierarchy, ReparentingUnderInactiveParentDisables) {
    testutil::CallLog log;
    Engine e;
    GameObject& hidden = e.CreateObject("hidden");
    hidden.SetActive(false);
    GameObject& mover = e.CreateObject("mover");
    mover.AddComponent<testutil::Probe>(&log);
    // Take empties the log, so the callbacks from setting up the objects don't mix with those of
    // the reparenting.
    log.Take();
    // The mover's own active flag isn't touched. Its probe is switched off because an ancestor is
    // inactive, and switched on again once it is a root.
    mover.transform().SetParent(&hidden.transform());
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"p:OnDisable"}));
    mover.transform().SetParent(nullptr);
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"p:OnEnable"}));
}

TEST(Lookups, ComponentsInChildrenAndParents) {
    Engine e;
    GameObject& root = e.CreateObject("root");
    GameObject& a = e.CreateObject("a", &root.transform());
    GameObject& b = e.CreateObject("b", &a.transform());
    testutil::Probe& pa = a.AddComponent<testutil::Probe>();
    testutil::Probe& pb = b.AddComponent<testutil::Probe>();
    testutil::Probe& pb2 = b.AddComponent<testutil::Probe>();
    EXPECT_EQ(root.GetComponentInChildren<testutil::Probe>(), &pa);
    EXPECT_EQ(b.GetComponents<testutil::Probe>(), (std::vector<testutil::Probe*>{&pb, &pb2}));
    // The upward search starts at the object itself, so b finds its own first probe before the one
    // on a.
    EXPECT_EQ(b.GetComponentInParent<testutil::Probe>(), &pb);
    EXPECT_EQ(pb.GetComponentInParent<Transform>(), &b.transform());
    // This makes b inactive too, so the plain searches find nothing, while those passing true
    // still see all three probes.
    a.SetActive(false);
    EXPECT_EQ(root.GetComponentInChildren<testutil::Probe>(), nullptr);
    EXPECT_EQ(root.GetComponentsInChildren<testutil::Probe>(true).size(), 3u);
    EXPECT_EQ(e.FindObjectsOfType<testutil::Probe>().size(), 0u);
    EXPECT_EQ(e.FindObjectsOfType<testutil::Probe>(true).size(), 3u);
    EXPECT_NE(root.GetComponent<Component>(), nullptr) << "the Transform is a component";
}
