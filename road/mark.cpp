/*
 * Converts between world points and a road token's own l and t coordinates, and builds bounds, a
 * surface mesh and box colliders from that conversion. UpdateMatrices caches the object's
 * matrices, and the conversions read only that cache, so it must run after each move.
 * ComputeBounds, CreateMesh and CreateBoxColliders sample TokenToWorld along the token, except
 * that a straight token's bounds come from the live transform. The two link lists are plain data
 * here; the walk over them is done elsewhere.
 */
#include "road/mark.h"

#include <algorithm>
#include <cmath>

#include "engine/core/component_decl.h"
#include "engine/core/engine.h"
#include "engine/physics/box_collider.h"
#include "engine/render/mesh.h"
#include "framework/messages.h"
#include "math/mathg.h"
#include "math/quaterniong.h"
#include "road/level_object.h"
#include "road/track_branch.h"

ENGINE_DEFINE_COMPONENT(Mark)

void Mark::Declare(engine::ComponentDecl<Mark>& d) {
  // "type" names the component itself in data files.
  d.Field("markType", &Mark::type);
  d.Field("lengthOrRadius", &Mark::lengthOrRadius);
  d.Field("width", &Mark::width);
  d.Field("arcAngle", &Mark::arcAngle);
  d.Field("curveDir", &Mark::curveDir);
  d.Field("prevLinks", &Mark::prevLinks);
  d.Field("nextLinks", &Mark::nextLinks);
  d.Handle<&Mark::OnMove>(msg::OnMove);
  d.Handle<&Mark::OnInit>(msg::OnInit);
}

// Ids count up from 0 in construction order. The token search uses them as its keys for visited
// tokens, so two live tokens must not share one.
Mark::Mark() : uniqueId(uniqueIdCounter++) {}

float Mark::Length() const {
  switch (type) {
    case MarkType::Rect: return lengthOrRadius;
    // A 90 degree arc of radius 20 is 1.5708 * 20, about 31.4 long.
    case MarkType::Curve: return arcAngle * MathG::ToRadians * lengthOrRadius;
  }
  return 0.0f;
}

void Mark::SetLength(float value) {
  // A straight token takes the value as it is. An arc solves for the angle, so radius 20 and
  // length 31.4 give 90 degrees; with radius 0 no angle fits and the token is left unchanged.
  if (type == MarkType::Rect) {
    lengthOrRadius = value;
  } else if (type == MarkType::Curve && lengthOrRadius != 0.0f) {
    arcAngle = value / (lengthOrRadius * MathG::ToRadians);
  }
}

Vector3G Mark::Center() const {
  // With curveDir 1 and radius 20 the centre lies 20 to the left of the start edge's middle, with
  // -1 it lies 20 to the right.
  return matWorld.position() - matWorld.MultiplyVector(Vector3G::right) * (lengthOrRadius * curveDir);
}

void Mark::UpdateMatrices() {
  // Both matrices are replaced together, since TokenToWorld uses one and WorldToToken the other; a
  // stale half would stop them being inverses.
  matWorld = transform().localToWorldMatrix();
  matInvWorld = matWorld.inverseFast();
}

void Mark::TokenToWorld(float l, float t, Vector3G& position, Vector3G& tangent) const {
  switch (type) {
    case MarkType::Rect:
      position = matWorld.MultiplyPoint3x4(Vector3G(width * t * 0.5f, 0.0f, lengthOrRadius * l));
      tangent = matWorld.MultiplyVector(Vector3G::forward);
      return;
    case MarkType::Curve: {
      const Vector3G centre(-curveDir * lengthOrRadius, 0.0f, 0.0f);
      // The offset runs from the arc's centre to the point on the start edge. With radius 20,
      // width 10 and curveDir 1 it is 20 + 5t, so t = 1 is the outer edge; with curveDir -1 it is
      // -20 + 5t, so t = 1 is the inner one. Either way +t stays on the right.
      const Vector3G offset(curveDir * lengthOrRadius + width * t * 0.5f, 0.0f, 0.0f);
      // The minus sign turns an arc with curveDir 1 to the left. For 90 degrees and radius 20, l =
      // 1 lands at local (-20, 0, 20) with the tangent pointing to -x.
      const QuaternionG r = QuaternionG::AngleAxis(-(arcAngle * curveDir * l), Vector3G::up);
      position = matWorld.MultiplyPoint3x4(centre + r * offset);
      tangent = matWorld.MultiplyVector(r * Vector3G::forward);
      return;
    }
  }
  position = Vector3G::zero;
  tangent = Vector3G::zero;
}

void Mark::WorldToToken(const Vector3G& world, float& l, float& t) const {
  switch (type) {
    case MarkType::Rect: {
      const Vector3G p = matInvWorld.MultiplyPoint3x4(world);
      // The inverse of the straight case in TokenToWorld: with width 10, a local x of 2.5 gives t
      // = 0.5. The local height is dropped.
      l = p.z / lengthOrRadius;
      t = 2.0f * p.x / width;
      return;
    }
    case MarkType::Curve: {
      const Vector3G c = Center();
      Vector3G a = matWorld.position() - c;
      Vector3G b = world - c;
      // Heights are removed along world up, so the angle and the radius are measured in the
      // horizontal plane and a point above the road gets the same l and t.
      a = a - Vector3G::up * Vector3G::Dot(a, Vector3G::up);
      b = b - Vector3G::up * Vector3G::Dot(b, Vector3G::up);
      const float nb = b.magnitude();
      // The unsigned angle between a and b; atan2 keeps its precision near 0,
      // where the arc cosine of the dot product loses centimetres.
      const Vector3G cross = Vector3G::Cross(a, b);
      const float theta = std::atan2(cross.magnitude(), Vector3G::Dot(a, b)) * MathG::ToDegrees;
      const float s = cross.y >= 0.0f ? 1.0f : -1.0f;
      l = theta / arcAngle;
      // The angle has no sign, so the cross product supplies it: turning from a to b against the
      // arc's direction means the point lies before the start edge and l is negative. The exact
      // comparison requires curveDir to be 1 or -1.
      if (s == curveDir) l = -l;
      // With radius 20 and width 10, a point 22.5 from the centre gives t = 0.5 for curveDir 1.
      // For -1 the outer side is the left one, so t is -0.5.
      t = curveDir * (nb - lengthOrRadius) * 2.0f / width;
      return;
    }
  }
  l = 0.0f;
  t = 0.0f;
}

BoundsG Mark::ComputeBounds() const {
  // The limits start inverted so that the first point replaces them. y is never grown and stays 0.
  Vector3G lo(1e30f, 0.0f, 1e30f), hi(-1e30f, 0.0f, -1e30f);
  auto grow = [&](const Vector3G& p) {
    lo.x = std::min(lo.x, p.x);
    lo.z = std::min(lo.z, p.z);
    hi.x = std::max(hi.x, p.x);
    hi.z = std::max(hi.z, p.z);
  };
  if (type == MarkType::Rect) {
    const engine::Transform& tr = transform();
    for (float x : {-width * 0.5f, width * 0.5f}) {
      for (float z : {0.0f, lengthOrRadius}) grow(tr.TransformPoint(Vector3G(x, 0.0f, z)));
    }
  } else if (type == MarkType::Curve) {
    // The ends, plus the points where the arc's radius points along a world
    // axis: that is where its bulge reaches furthest.
    float ls[6] = {0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    // Points from the arc's centre to the start edge. Its heading is measured from world +z
    // towards +x, so the four targets 0, 90, 180 and 270 are the world axes.
    const Vector3G radial = matWorld.MultiplyVector(Vector3G::right) * curveDir;
    const float heading0 = std::atan2(radial.x, radial.z) * MathG::ToDegrees;
    for (int q = 0; q < 4; ++q) {
      const float target = 90.0f * static_cast<float>(q);
      // The heading of the radius falls by arcAngle * curveDir * l.
      float turn = curveDir > 0.0f ? heading0 - target : target - heading0;
      // fmod keeps the sign of its input, so a negative turn is moved up into 0 to 360.
      turn = std::fmod(turn, 360.0f);
      if (turn < 0.0f) turn += 360.0f;
      // With curveDir 1, a start heading of 120 and a 60 degree arc, the target 90 gives a turn of
      // 30 and l = 0.5. A turn beyond the arc clamps to 1, which only repeats the end.
      ls[2 + q] = arcAngle > 0.0f ? std::clamp(turn / arcAngle, 0.0f, 1.0f) : 0.0f;
    }
    Vector3G p, tangent;
    for (float l : ls) {
      for (float t : {-1.0f, 1.0f}) {
        TokenToWorld(l, t, p, tangent);
        grow(p);
      }
    }
  } else {
    return BoundsG();
  }
  BoundsG b;
  b.min = lo;
  b.max = hi;
  return b;
}

void Mark::LinkToTrack(TrackBranch* branch, int index) {
  // The branch is kept as a plain pointer and not owned here. An index of -1 makes IsTrackToken
  // false again.
  trackBranch = branch;
  trackBranchIndex = index;
}

void Mark::OnInit() {
  if (auto* lo = GetComponent<LevelObject>()) lo->SetBounds(ComputeBounds());
}

void Mark::CreateMesh(int segments, std::shared_ptr<engine::Mesh>& mesh, bool append) {
  UpdateMatrices();
  if (segments <= 0) return;
  if (!mesh) {
    mesh = std::make_shared<engine::Mesh>(gameObject()->name());
    append = false;
  }
  if (!append) {
    mesh->positions.clear();
    mesh->normals.clear();
    mesh->uvs.clear();
    mesh->colors.clear();
    mesh->indices.clear();
    mesh->subMeshes.clear();
  }
  // Taken after any clearing, so it is 0 for a fresh surface and the old vertex count when
  // appending.
  const uint32_t base = static_cast<uint32_t>(mesh->positions.size());
  const float step = 1.0f / static_cast<float>(segments);
  Vector3G p, tangent;
  for (int i = 0; i <= segments; ++i) {
    const float l = step * static_cast<float>(i);
    TokenToWorld(l, -1.0f, p, tangent);
    mesh->positions.push_back(p);
    TokenToWorld(l, 1.0f, p, tangent);
    mesh->positions.push_back(p);
  }
  // Vertices come in left and right pairs, so quad i starts at base + 2i. Four segments make 10
  // vertices and 24 indices.
  for (int i = 0; i < segments; ++i) {
    const uint32_t a = base + 2u * static_cast<uint32_t>(i);
    for (uint32_t v : {a, a + 3, a + 1, a + 3, a, a + 2}) mesh->indices.push_back(v);
  }
  // Normals and bounds from scratch, as the surface changed.
  if (!mesh->normals.empty() && mesh->normals.size() != mesh->positions.size()) mesh->normals.clear();
  // Attributes the mesh already carried must match the new vertex count; an empty list means the
  // attribute is not used and stays empty.
  if (!mesh->uvs.empty()) mesh->uvs.resize(mesh->positions.size());
  if (!mesh->colors.empty()) mesh->colors.resize(mesh->positions.size(), engine::Color::White());
  mesh->normals.clear();
  mesh->MarkChanged();
}

void Mark::CreateBoxColliders(int segments, float trasversalOffset, float wallsHeight, float depth) {
  if (segments <= 0) return;
  engine::Engine& engine = gameObject()->engine();
  std::vector<engine::BoxCollider*> old;
  gameObject()->GetComponentsInChildren<engine::BoxCollider>(old, true);
  for (engine::BoxCollider* c : old) engine.Destroy(c);

  UpdateMatrices();
  const float step = 1.0f / static_cast<float>(segments);
  // The offset is in t units, that is, half widths: 0.02 on a token 10 wide moves each edge out by
  // 0.1.
  const float tl = -1.0f - trasversalOffset, tr = 1.0f + trasversalOffset;
  auto make = [&](const char* name, const Vector3G& centre, const Vector3G& size, const QuaternionG& rotation) {
    engine::GameObject* child = engine.CreateObject(name, gameObject());
    child->SetLayer(gameObject()->layer());
    // The centre is a world position from TokenToWorld, so it is set as such and not as an offset
    // from the parent.
    child->transform().SetPositionAndRotation(centre, rotation);
    child->AddComponent<engine::BoxCollider>()->SetSize(size);
  };
  Vector3G l0, r0, l1, r1, tangent;
  for (int i = 0; i < segments; ++i) {
    const float a = step * static_cast<float>(i), b = a + step;
    TokenToWorld(a, tl, l0, tangent);
    TokenToWorld(a, tr, r0, tangent);
    TokenToWorld(b, tl, l1, tangent);
    TokenToWorld(b, tr, r1, tangent);
    const Vector3G mid0 = (l0 + r0) * 0.5f, mid1 = (l1 + r1) * 0.5f;
    Vector3G along = mid1 - mid0;
    const float length = along.magnitude();
    // A piece without length has no direction to look along, and dividing by its length would
    // fail.
    if (length <= MathG::Epsilon) continue;
    const QuaternionG rotation = QuaternionG::LookRotation(along / length, Vector3G::up);
    const float across = Vector3G::Distance((l0 + l1) * 0.5f, (r0 + r1) * 0.5f);
    const Vector3G up = Vector3G::up;
    // Lowered by half its thickness, so the top face lies at the road surface.
    make("Ground", (mid0 + mid1) * 0.5f - up * (depth * 0.5f), Vector3G(across, depth, length), rotation);
    // On an arc the outer edge is longer: a 30 degree piece with edges at radius 15 and 25 has
    // chords of about 7.8 and 12.9. Using the longer one for both walls leaves no gap outside;
    // inner walls overlap at the joints.
    const float wallLength = std::max(Vector3G::Distance(l0, l1), Vector3G::Distance(r0, r1));
    make("WallLeft", (l0 + l1) * 0.5f + up * (wallsHeight * 0.5f), Vector3G(depth, wallsHeight, wallLength), rotation);
    make("WallRight", (r0 + r1) * 0.5f + up * (wallsHeight * 0.5f), Vector3G(depth, wallsHeight, wallLength),
         rotation);
  }
}
