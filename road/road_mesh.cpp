/*
 * Paints a block's tokens into one vertex-coloured mesh, shows it on a child object and, when
 * asked, adds box colliders. BuildMesh turns each token into bands: strips between two t values at
 * a fixed height, placed by TokenToWorld and moved into the block's frame. That frame lets blocks
 * with the same meshKey share one cached mesh wherever they stand. OnCreate drives all of this,
 * and the colliders are made for each block even when its mesh comes from the cache.
 */
#include "road/road_mesh.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "engine/core/component_decl.h"
#include "engine/core/engine.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/material.h"
#include "road/mark.h"

ENGINE_DEFINE_COMPONENT(RoadMesh)

void RoadMesh::Declare(engine::ComponentDecl<RoadMesh>& d) {
  d.Field("meshKey", &RoadMesh::meshKey);
  d.Field("laneCount", &RoadMesh::laneCount);
  d.Field("twoWay", &RoadMesh::twoWay);
  d.Field("laneSpacing", &RoadMesh::laneSpacing);
  d.Field("segmentLength", &RoadMesh::segmentLength);
  d.Field("vergeWidth", &RoadMesh::vergeWidth);
  d.Field("fieldWidth", &RoadMesh::fieldWidth);
  d.Field("asphaltColor", &RoadMesh::asphaltColor);
  d.Field("lineColor", &RoadMesh::lineColor);
  d.Field("centreLineColor", &RoadMesh::centreLineColor);
  d.Field("kerbColor", &RoadMesh::kerbColor);
  d.Field("vergeColor", &RoadMesh::vergeColor);
  d.Field("fieldColor", &RoadMesh::fieldColor);
  d.Field("colliders", &RoadMesh::colliders);
  d.Field("colliderSegmentLength", &RoadMesh::colliderSegmentLength);
  d.Field("wallsHeight", &RoadMesh::wallsHeight);
}

namespace {

// Heights of the layers, so overlapping pieces (the two roads leaving a
// fork) stack instead of flickering.
constexpr float kFieldY = -0.10f;
constexpr float kVergeY = -0.05f;
constexpr float kAsphaltY = 0.0f;
constexpr float kKerbY = 0.01f;
constexpr float kLineY = 0.02f;
constexpr float kLineWidth = 0.22f;
constexpr float kDashOn = 3.0f;
constexpr float kDashOff = 6.0f;

// Holds references only, so the mesh and the matrix must outlive it.
struct Painter {
  engine::Mesh& mesh;
  const Matrix4x4G& toBlock;  // world to the block's frame

  Vector3G At(const Mark& token, float l, float t, float y) const {
    Vector3G p, tangent;
    token.TokenToWorld(l, t, p, tangent);
    p = toBlock.MultiplyPoint3x4(p);
    // The height is added after the move into the block's frame, so layers stack along the block's
    // up axis even if a token is tilted.
    p.y += y;
    return p;
  }

  // A band across [t0, t1] (token units) from l0 to l1 in `steps` pieces.
  void Band(const Mark& token, float t0, float t1, float l0, float l1, int steps, float y, const engine::Color& c) {
    steps = std::max(1, steps);
    // Many bands go into one mesh, so indices start from the vertices already there. Two steps add
    // 6 vertices and 12 indices. t0 must be the left side, or the triangles would face down.
    const uint32_t base = static_cast<uint32_t>(mesh.positions.size());
    for (int i = 0; i <= steps; ++i) {
      const float l = l0 + (l1 - l0) * static_cast<float>(i) / static_cast<float>(steps);
      mesh.positions.push_back(At(token, l, t0, y));
      mesh.positions.push_back(At(token, l, t1, y));
      for (int k = 0; k < 2; ++k) {
        mesh.normals.push_back(Vector3G::up);
        mesh.colors.push_back(c);
        mesh.uvs.push_back({static_cast<float>(k), l});
      }
    }
    for (int i = 0; i < steps; ++i) {
      const uint32_t a = base + 2u * static_cast<uint32_t>(i);
      // Left at l, right at l + dl: both triangles face up.
      mesh.indices.insert(mesh.indices.end(), {a, a + 3, a + 1, a + 3, a, a + 2});
    }
  }
};

// True when any previous token has more than one next link, that is, when this token is one of
// several ways out. Empty links are skipped.
bool LeavesFork(const Mark& token) {
  for (const auto& prev : token.prevLinks) {
    if (prev && prev->nextLinks.size() > 1) return true;
  }
  return false;
}

// The first block with a key decides the mesh: later ones reuse it whatever their own lane or
// colour settings are. The map holds shared ownership, so cached meshes last until the program
// ends.
std::map<std::string, std::shared_ptr<engine::Mesh>>& MeshCache() {
  static std::map<std::string, std::shared_ptr<engine::Mesh>> cache;
  return cache;
}

// One material serves every road surface; the differences in colour are carried by the vertices.
std::shared_ptr<engine::Material>& SurfaceMaterial() {
  static std::shared_ptr<engine::Material> material = [] {
    auto m = std::make_shared<engine::Material>("Standard", engine::Color::White());
    m->name = "RoadSurface";
    return m;
  }();
  return material;
}

}  // namespace

std::shared_ptr<engine::Mesh> RoadMesh::BuildMesh() const {
  auto mesh = std::make_shared<engine::Mesh>(meshKey.empty() ? gameObject()->name() : meshKey);
  std::vector<Mark*> tokens;
  gameObject()->GetComponentsInChildren<Mark>(tokens, true);
  const Matrix4x4G toBlock = transform().worldToLocalMatrix();
  Painter paint{*mesh, toBlock};

  const int lanes = std::max(1, laneCount);
  // Without a set spacing it depends on the lane count: 4 lanes give 13.125 / 3 = 4.375, and a
  // single lane gives 3.5, which also avoids dividing by zero.
  const float spacing = laneSpacing > 0.0f ? laneSpacing : (lanes > 1 ? 8.75f * 1.5f / static_cast<float>(lanes - 1) : 3.5f);
  for (Mark* token : tokens) {
    // Painting reads the cached matrices, which may be older than the token's present place.
    token->UpdateMatrices();
    const float half = token->width * 0.5f;
    if (half <= 0.0f) continue;
    const float length = token->Length();
    const bool curved = token->type == Mark::MarkType::Curve;
    // A straight token needs one piece. An arc 31.4 long with segmentLength 4 gets 8, and the
    // lower limits keep at least two pieces and prevent a division by zero.
    const int steps = curved ? std::max(2, static_cast<int>(std::ceil(length / std::max(0.5f, segmentLength)))) : 1;
    // Turns a distance from the centreline into t: on a token 10 wide, 2.5 becomes 0.5. Values
    // beyond 1 or -1 lie outside the asphalt.
    auto tOf = [half](float metres) { return metres / half; };

    // Ground, then asphalt and kerbs.
    const float markedHalf = std::min(half - 0.3f, spacing * static_cast<float>(lanes) * 0.5f);
    paint.Band(*token, tOf(-half - vergeWidth - fieldWidth), tOf(-half - vergeWidth), 0, 1, steps, kFieldY, fieldColor);
    paint.Band(*token, tOf(half + vergeWidth), tOf(half + vergeWidth + fieldWidth), 0, 1, steps, kFieldY, fieldColor);
    paint.Band(*token, tOf(-half - vergeWidth), tOf(-half), 0, 1, steps, kVergeY, vergeColor);
    paint.Band(*token, tOf(half), tOf(half + vergeWidth), 0, 1, steps, kVergeY, vergeColor);
    // Where a road leaves a fork it still overlaps the other road: its inner
    // kerb, edge line and lane lines would cross that road, so the two roads
    // share one widening carriageway until they part.
    const bool diverging = LeavesFork(*token);
    // Inner means the side facing the other road. An arc with curveDir above 0 bends left, so the
    // other road is on its right. A straight token has no inner side and keeps both kerbs and edge
    // lines.
    const bool innerIsRight = token->type == Mark::MarkType::Curve && token->curveDir > 0.0f;
    const bool innerIsLeft = token->type == Mark::MarkType::Curve && token->curveDir < 0.0f;
    paint.Band(*token, -1.0f, 1.0f, 0, 1, steps, kAsphaltY, asphaltColor);
    if (!(diverging && innerIsLeft)) paint.Band(*token, -1.0f, tOf(-half + 0.35f), 0, 1, steps, kKerbY, kerbColor);
    if (!(diverging && innerIsRight)) paint.Band(*token, tOf(half - 0.35f), 1.0f, 0, 1, steps, kKerbY, kerbColor);

    // Edge lines.
    const float w = kLineWidth * 0.5f;
    if (!(diverging && innerIsLeft)) {
      paint.Band(*token, tOf(-markedHalf - w), tOf(-markedHalf + w), 0, 1, steps, kLineY, lineColor);
    }
    if (!(diverging && innerIsRight)) {
      paint.Band(*token, tOf(markedHalf - w), tOf(markedHalf + w), 0, 1, steps, kLineY, lineColor);
    }
    // Skips the lane lines for every token leaving a fork, straight ones included.
    if (diverging) continue;

    // Lane lines: dashed, except the centre of a two-way road, which is a
    // double yellow line.
    for (int k = 1; k < lanes; ++k) {
      const float x = -markedHalf + spacing * static_cast<float>(k);
      // Only an even lane count has a line in the middle: with 4 lanes it is k = 2. A two-way road
      // with 3 lanes gets dashes throughout.
      if (twoWay && lanes % 2 == 0 && k == lanes / 2) {
        // Each stripe is 0.22 wide and centred 0.18 from the middle, which leaves a gap of 0.14
        // between them.
        for (float side : {-0.18f, 0.18f}) {
          paint.Band(*token, tOf(x + side - w), tOf(x + side + w), 0, 1, steps, kLineY, centreLineColor);
        }
        continue;
      }
      if (length <= 0.0f) continue;
      // Dashes repeat every 9. A token 20 long gets 1.5 to 4.5, 10.5 to 13.5 and a cut one from
      // 19.5 to 20. At a length of 18 the 4.5 left over and the next token's 1.5 make one full gap
      // of 6.
      for (float s = 1.5f; s < length; s += kDashOn + kDashOff) {
        const float e = std::min(length, s + kDashOn);
        const int dashSteps = curved ? 2 : 1;
        paint.Band(*token, tOf(x - w), tOf(x + w), s / length, e / length, dashSteps, kLineY, lineColor);
      }
    }
  }
  mesh->MarkChanged();
  return mesh;
}

void RoadMesh::OnCreate() {
  if (!meshKey.empty()) {
    // Looking up a new key inserts an empty entry, which the next line fills through the same
    // reference.
    auto& cached = MeshCache()[meshKey];
    if (!cached) cached = BuildMesh();
    mesh_ = cached;
  } else {
    mesh_ = BuildMesh();
  }
  engine::GameObject* surface = gameObject()->engine().CreateObject("RoadSurface", gameObject());
  surface->SetLayer(gameObject()->layer());
  auto* renderer = surface->AddComponent<engine::MeshRenderer>();
  renderer->SetMesh(mesh_);
  renderer->SetSharedMaterial(SurfaceMaterial());

  if (!colliders) return;
  std::vector<Mark*> tokens;
  gameObject()->GetComponentsInChildren<Mark>(tokens, true);
  for (Mark* token : tokens) {
    // A token 50 long with colliderSegmentLength 10 gets 5 pieces; a very short one still gets 1.
    const int segments =
        std::max(1, static_cast<int>(std::ceil(token->Length() / std::max(1.0f, colliderSegmentLength))));
    // Behind a fork the roads still overlap, so a wall of full height would stand across the other
    // road; there it is only 0.15 high.
    token->CreateBoxColliders(segments, 0.02f, LeavesFork(*token) ? 0.15f : wallsHeight, 0.5f);
  }
}
