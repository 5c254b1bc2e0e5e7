// Mesh builders: sizes, counts, unit normals, faces pointing outwards,
// ribbons along polylines, combining parts, and the named library.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_library.h"

using engine::Mesh;
using engine::MeshBuilder;

namespace {

// Every triangle's winding normal agrees with its vertex normals, and for a
// closed convex shape centred on `centre` points away from it.
void ExpectConsistentFaces(const Mesh& m, bool convexAroundCentre, const Vector3G& centre = Vector3G(0, 0, 0)) {
  // A failed ASSERT here only leaves this helper and the calling test runs on. Validating first
  // matters because the loop below uses the indices to read positions and normals.
  ASSERT_EQ(m.Validate(), "");
  ASSERT_EQ(m.normals.size(), m.positions.size());
  for (const Vector3G& n : m.normals) EXPECT_NEAR(n.magnitude(), 1.0f, 1e-4f);
  for (size_t i = 0; i < m.indices.size(); i += 3) {
    const Vector3G& a = m.positions[m.indices[i]];
    const Vector3G& b = m.positions[m.indices[i + 1]];
    const Vector3G& c = m.positions[m.indices[i + 2]];
    // Not normalised: its length is twice the triangle's area, so a near-zero length means
    // collapsed corners. After that only the sign of the dot products counts.
    const Vector3G face = Vector3G::Cross(b - a, c - a);
    ASSERT_GT(face.magnitude(), 1e-8f) << "degenerate triangle " << i / 3;
    for (int k = 0; k < 3; ++k) {
      // Each corner's normal need only lie within 90 degrees of the face, so smooth shapes pass
      // with normals that lean away from the flat face.
      EXPECT_GT(Vector3G::Dot(face, m.normals[m.indices[i + k]]), 0.0f) << "triangle " << i / 3 << " winds against its normal";
    }
    if (convexAroundCentre) {
      // On a convex shape the way from the centre to a triangle's middle runs outwards. On a unit
      // box's +x side the middle has x = 0.5 and the face points along +x, so the product is
      // positive. A flat sheet through the centre would give 0 and fail, so planes and quads skip
      // this.
      const Vector3G mid = (a + b + c) / 3.0f;
      EXPECT_GT(Vector3G::Dot(face, mid - centre), 0.0f) << "triangle " << i / 3 << " faces inwards";
    }
  }
}

void ExpectBounds(const Mesh& m, const Vector3G& min, const Vector3G& max, float tol = 1e-4f) {
  EXPECT_NEAR(m.bounds().min.x, min.x, tol);
  EXPECT_NEAR(m.bounds().min.y, min.y, tol);
  EXPECT_NEAR(m.bounds().min.z, min.z, tol);
  EXPECT_NEAR(m.bounds().max.x, max.x, tol);
  EXPECT_NEAR(m.bounds().max.y, max.y, tol);
  EXPECT_NEAR(m.bounds().max.z, max.z, tol);
}

struct ShapeCase {
  std::string name;
  // Called inside the loop, so a failure while building is reported under the shape's name too.
  std::function<Mesh()> make;
  size_t vertices;
  size_t triangles;
  Vector3G min, max;
  // False skips only the outward check; winding is still compared with the normals.
  bool closedConvex;
};

TEST(MeshBuilderTest, PrimitivesHaveTheirSizesCountsAndOutwardFaces) {
  // A box has 6 sides of 4 vertices, unshared so that each side keeps its own flat normal. The
  // 12-sided cylinder has 4 vertices a side and two caps of 12 rim points plus a centre: 24 side
  // and 24 cap triangles make 12 * 4. The 4x3 plane shares its grid points: 5 * 4 = 20 vertices, 4
  // * 3 * 2 = 24 triangles. The 10-sided cone has no corner on the z axis, so it reaches only 0.5
  // * sin(72°) = 0.4755 there.
  const std::vector<ShapeCase> cases = {
      {"box", [] { return MeshBuilder::Box(); }, 24, 12, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
      {"box 2x3x4", [] { return MeshBuilder::Box({2, 3, 4}); }, 24, 12, {-1, -1.5f, -2}, {1, 1.5f, 2}, true},
      {"cylinder", [] { return MeshBuilder::Cylinder(); }, 12 * 4 + 2 * 13, 12 * 4, {-0.5f, -1, -0.5f},
       {0.5f, 1, 0.5f}, true},
      {"smooth cylinder", [] { return MeshBuilder::Cylinder(1, 1, 8, true); }, 8 * 4 + 2 * 9, 8 * 4,
       {-1, -0.5f, -1}, {1, 0.5f, 1}, false},
      {"cone", [] { return MeshBuilder::Cone(0.5f, 1, 10); }, 10 * 3 + 11, 20, {-0.5f, -0.5f, -0.4755f},
       {0.5f, 0.5f, 0.4755f}, true},
      {"plane", [] { return MeshBuilder::Plane(); }, 4, 2, {-5, 0, -5}, {5, 0, 5}, false},
      {"plane 4x3", [] { return MeshBuilder::Plane(8, 6, 4, 3); }, 20, 24, {-4, 0, -3}, {4, 0, 3}, false},
      {"quad", [] { return MeshBuilder::Quad(2, 1); }, 4, 2, {-1, -0.5f, 0}, {1, 0.5f, 0}, false},
  };
  for (const ShapeCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Mesh m = c.make();
    EXPECT_EQ(m.vertexCount(), c.vertices);
    EXPECT_EQ(m.triangleCount(), c.triangles);
    ExpectBounds(m, c.min, c.max, 1e-3f);
    ExpectConsistentFaces(m, c.closedConvex);
    EXPECT_EQ(m.uvs.size(), m.positions.size());
    EXPECT_EQ(m.colors.size(), m.positions.size());
  }
}

TEST(MeshBuilderTest, SphereIsALowPolyIcosphereOfTheRightRadius) {
  for (int subdivisions : {0, 1, 2}) {
    SCOPED_TRACE(subdivisions);
    const Mesh m = MeshBuilder::Sphere(0.5f, subdivisions);
    // Each subdivision splits a triangle into four: 20, 80, then 320 faces.
    const size_t faces = 20u << (2 * subdivisions);
    EXPECT_EQ(m.triangleCount(), faces);
    // Points added by a subdivision must be pushed out to the radius; plain edge midpoints would
    // lie inside it.
    for (const Vector3G& p : m.positions) EXPECT_NEAR(p.magnitude(), 0.5f, 1e-4f);
    ExpectConsistentFaces(m, true);
  }
}

TEST(MeshBuilderTest, FacingOfPlaneAndQuad) {
  const Mesh plane = MeshBuilder::Plane();
  for (const Vector3G& n : plane.normals) EXPECT_EQ(n, Vector3G(0, 1, 0));
  const Mesh quad = MeshBuilder::Quad();
  // An unrotated quad is seen from its -z side, by an eye looking along +z.
  for (const Vector3G& n : quad.normals) EXPECT_EQ(n, Vector3G(0, 0, -1));
}

TEST(MeshBuilderTest, HeightFieldFollowsTheHeightAndColours) {
  // The slope passes through the origin, so both colours must occur. Its highest corner is 0.1 * 5
  // + 0.2 * 5 = 1.5, and its normal's y is 1 / sqrt(1.05), about 0.976. The 5 by 5 cells give 50
  // triangles.
  const Mesh m = MeshBuilder::HeightField(
      10, 10, 5, 5, [](float x, float z) { return 0.1f * x + 0.2f * z; },
      [](float, float, float y) { return y > 0 ? engine::Color::Red() : engine::Color::Blue(); });
  EXPECT_EQ(m.triangleCount(), 50u);
  for (const Vector3G& p : m.positions) EXPECT_NEAR(p.y, 0.1f * p.x + 0.2f * p.z, 1e-5f);
  ExpectBounds(m, {-5, -1.5f, -5}, {5, 1.5f, 5});
  ExpectConsistentFaces(m, false);
  for (const Vector3G& n : m.normals) EXPECT_GT(n.y, 0.9f);  // a gentle slope faces up
  bool red = false, blue = false;
  for (const auto& c : m.colors) {
    red = red || c == engine::Color::Red();
    blue = blue || c == engine::Color::Blue();
  }
  EXPECT_TRUE(red && blue);
}

TEST(MeshBuilderTest, StripIsARibbonWithUvAlongItsLength) {
  const Mesh m = MeshBuilder::Strip({{0, 0, 0}, {0, 0, 5}, {0, 0, 10}}, 2.0f, 2.5f);
  // Each point gives a left and a right vertex, and each stretch between points two triangles.
  EXPECT_EQ(m.vertexCount(), 6u);
  EXPECT_EQ(m.triangleCount(), 4u);
  ExpectBounds(m, {-1, 0, 0}, {1, 0, 10});
  ExpectConsistentFaces(m, false);
  for (const Vector3G& n : m.normals) EXPECT_NEAR(n.y, 1.0f, 1e-5f);
  // Left edge u = 0 (x < 0 when heading +z), v = distance / uvLength.
  EXPECT_LT(m.positions[0].x, 0);
  EXPECT_EQ(m.uvs[0].x, 0.0f);
  EXPECT_EQ(m.uvs[1].x, 1.0f);
  // Vertex 4 is the left one of the third point, 10 m along: 10 / 2.5 = 4.
  EXPECT_NEAR(m.uvs[4].y, 4.0f, 1e-5f);
}

TEST(MeshBuilderTest, StripKeepsItsWidthAroundACorner) {
  // A right-angle turn: the mitred corner vertices lie w/2 from both legs.
  const Mesh m = MeshBuilder::Strip({{0, 0, 0}, {0, 0, 10}, {10, 0, 10}}, 2.0f);
  // The second pair belongs to the corner at (0, 0, 10). To be 1 m from both legs it must sit
  // sqrt(2) from the corner; at only 1 m along the diagonal it would be about 0.71 from each leg
  // and the ribbon would narrow.
  const Vector3G left = m.positions[2], right = m.positions[3];
  EXPECT_NEAR(std::abs(left.x), 1.0f, 1e-4f);
  EXPECT_NEAR(std::abs(left.z - 10.0f), 1.0f, 1e-4f);
  EXPECT_NEAR(std::abs(right.x), 1.0f, 1e-4f);
  EXPECT_NEAR(std::abs(right.z - 10.0f), 1.0f, 1e-4f);
  ExpectConsistentFaces(m, false);
}

TEST(MeshBuilderTest, StripOfTooFewPointsIsEmpty) {
  EXPECT_EQ(MeshBuilder::Strip({}, 1).vertexCount(), 0u);
  EXPECT_EQ(MeshBuilder::Strip({{1, 2, 3}}, 1).vertexCount(), 0u);
  // Two equal points count as one, which leaves no direction to build along.
  EXPECT_EQ(MeshBuilder::Strip({{1, 2, 3}, {1, 2, 3}}, 1).vertexCount(), 0u);
  // Repeated points are dropped, not turned into degenerate triangles.
  const Mesh m = MeshBuilder::Strip({{0, 0, 0}, {0, 0, 0}, {0, 0, 4}}, 1);
  EXPECT_EQ(m.triangleCount(), 2u);
}

TEST(MeshBuilderTest, CombinedPartsAreMovedTintedAndSplitIntoSubMeshes) {
  MeshBuilder b;
  // Scaled to 2 m long and centred on x = 5. The cylinder's last argument puts it in sub-mesh 1;
  // the box goes to sub-mesh 0 by default.
  b.Add(MeshBuilder::Box(), Vector3G(5, 0, 0), QuaternionG::identity, Vector3G(2, 1, 1), engine::Color::Red());
  b.Add(MeshBuilder::Cylinder(0.5f, 2, 8), Vector3G(0, 3, 0), QuaternionG::Euler(0, 0, 90), Vector3G::one,
        engine::Color::White(), 1);
  const Mesh m = b.Build("car");
  EXPECT_EQ(m.name, "car");
  EXPECT_EQ(m.vertexCount(), 24u + 8 * 4 + 2 * 9);
  ASSERT_EQ(m.subMeshCount(), 2);
  // The box's 12 triangles take 36 indices, so the second sub-mesh starts at 36.
  EXPECT_EQ(m.subMesh(0).indexCount, 36u);
  EXPECT_EQ(m.subMesh(1).indexStart, 36u);
  // The box spans x 4..6; the cylinder lies along x at height 3.
  ExpectBounds(m, {-1, -0.5f, -0.5f}, {6, 3.5f, 0.5f}, 1e-3f);
  // Vertices keep the order in which parts were added, so the first 24 are the box's.
  for (size_t i = 0; i < 24; ++i) EXPECT_EQ(m.colors[i], engine::Color::Red());
  ExpectConsistentFaces(m, false);
}

// A lamp's glow comes along with its part and only with it; a mesh of
// parts that do not glow has none at all.
TEST(MeshBuilderTest, GlowComesAlongWithItsPartOnly) {
  Mesh lamp = MeshBuilder::Box();
  lamp.glow.assign(lamp.vertexCount(), 1.0f);
  MeshBuilder b;
  b.Add(MeshBuilder::Box(), Vector3G(0, 0, 0), QuaternionG::identity, Vector3G::one);
  b.Add(lamp, Vector3G(2, 0, 0), QuaternionG::identity, Vector3G::one, engine::Color::Red());
  // The lamp sits between two plain boxes, so its glow must land on vertices 24 to 47, with zeros
  // filled in both before and after it.
  b.Add(MeshBuilder::Box(), Vector3G(4, 0, 0), QuaternionG::identity, Vector3G::one);
  const Mesh m = b.Build();
  EXPECT_EQ(m.Validate(), "");
  ASSERT_EQ(m.glow.size(), m.vertexCount());
  for (size_t i = 0; i < m.vertexCount(); ++i) EXPECT_EQ(m.glow[i], i >= 24 && i < 48 ? 1.0f : 0.0f) << i;
  MeshBuilder plain;
  plain.Add(MeshBuilder::Box(), Vector3G(0, 0, 0), QuaternionG::identity, Vector3G::one);
  EXPECT_TRUE(plain.Build().glow.empty());
  b.Clear();
  b.Add(MeshBuilder::Box(), Vector3G(0, 0, 0), QuaternionG::identity, Vector3G::one);
  EXPECT_TRUE(b.Build().glow.empty()) << "cleared with the rest";
  MeshBuilder first;  // a glowing part first
  first.Add(lamp, Vector3G(0, 0, 0), QuaternionG::identity, Vector3G::one);
  // A plain part added after a glowing one must be padded with zeros, or the glow list would be
  // shorter than the vertex list.
  first.Add(MeshBuilder::Box(), Vector3G(2, 0, 0), QuaternionG::identity, Vector3G::one);
  const Mesh f = first.Build();
  ASSERT_EQ(f.glow.size(), f.vertexCount());
  EXPECT_EQ(f.glow.front(), 1.0f);
  EXPECT_EQ(f.glow.back(), 0.0f);
}

TEST(MeshBuilderTest, MirroredPartsStillFaceOutwards) {
  MeshBuilder b;
  // One negative scale mirrors the part and turns its winding round, so the triangles' corner
  // order has to be reversed to match.
  b.Add(MeshBuilder::Box(), Vector3G(0, 0, 0), QuaternionG::Euler(0, 30, 0), Vector3G(-1, 2, 1));
  ExpectConsistentFaces(b.Build(), true);
  MeshBuilder s;
  // Two negative scales cancel out (-2 * 1 * -1 = 2), so here the winding must be left alone.
  // Reversing on any negative axis would turn this sphere inside out.
  s.Add(MeshBuilder::Sphere(), Vector3G(0, 0, 0), QuaternionG::identity, Vector3G(-2, 1, -1));
  ExpectConsistentFaces(s.Build(), true);
}

TEST(MeshTest, ValidateNamesTheProblem) {
  Mesh m = MeshBuilder::Box();
  // A box has 24 vertices, so 99 is out of range. Three indices are added to keep whole triangles,
  // leaving the bad index as the only fault.
  m.indices.push_back(99);
  m.indices.push_back(0);
  m.indices.push_back(1);
  EXPECT_NE(m.Validate().find("out of range"), std::string::npos);
  m = MeshBuilder::Box();
  m.uvs.pop_back();
  EXPECT_NE(m.Validate().find("uvs"), std::string::npos);
  m = MeshBuilder::Box();
  // Starts inside the box's 36 indices but ends at 30 + 12 = 42.
  m.subMeshes = {{30, 12}};
  EXPECT_NE(m.Validate().find("sub-mesh"), std::string::npos);
  m = MeshBuilder::Box();
  // Glow may be empty, but otherwise needs one value for each vertex.
  m.glow.assign(3, 1.0f);
  EXPECT_NE(m.Validate().find("glow"), std::string::npos);
}

TEST(MeshTest, MarkChangedFillsMissingNormalsAndRecomputesBounds) {
  Mesh m;
  // No triangle uses the fourth point, yet it must still get a normal entry and widen the bounds
  // to (5, 2, 1).
  m.positions = {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {5, 2, 1}};
  m.indices = {0, 1, 2};
  const uint64_t before = m.version();
  m.MarkChanged();
  EXPECT_GT(m.version(), before);
  ASSERT_EQ(m.normals.size(), 4u);
  EXPECT_NEAR(m.normals[0].y, 1.0f, 1e-6f);  // cross((0,0,1), (1,0,0)) is +y
  ExpectBounds(m, {0, 0, 0}, {5, 2, 1});
}

TEST(MeshLibraryTest, BuiltInsByNameWithoutRegardToCase) {
  auto box = engine::MeshLibrary::Get("box");
  ASSERT_TRUE(box);
  // Compares pointers: both spellings must give the same shared mesh, not an equal copy.
  EXPECT_EQ(engine::MeshLibrary::Get("Box"), box);
  EXPECT_EQ(box->triangleCount(), 12u);
  for (const char* name : {"cube", "cylinder", "cone", "sphere", "plane", "quad"}) {
    EXPECT_TRUE(engine::MeshLibrary::Get(name)) << name;
  }
  // An unknown name gives a null pointer, so callers can test the result.
  EXPECT_FALSE(engine::MeshLibrary::Get("teapot"));
  EXPECT_EQ(engine::MeshLibrary::NameOf(box.get()), "box");
}

TEST(MeshLibraryTest, GameMeshesJoinTheLibrary) {
  auto car = std::make_shared<Mesh>(MeshBuilder::Box({2, 1, 4}));
  // Names are kept in lower case, so NameOf gives back "testcar", not the spelling passed in.
  // Nothing here takes the mesh out again, so the name should stay unlike any built-in.
  engine::MeshLibrary::Add("TestCar", car);
  EXPECT_EQ(engine::MeshLibrary::Get("testcar"), car);
  EXPECT_EQ(engine::MeshLibrary::NameOf(car.get()), "testcar");
}

}  // namespace
