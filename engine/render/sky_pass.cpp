/*
 * Draws the sky with three programs: an opaque gradient dome, then stars and a sun billboard added
 * over it. Init has to succeed before anything is drawn, as it builds the programs, looks up their
 * uniforms and uploads the geometry. Draw gathers colours and angles into a Look while WarmUp
 * fills one with plain values; both pass it to DrawLook, which makes the GL calls. A skybox
 * material overrides the environment settings property by property, so it may define just some of
 * them.
 */
#include "engine/render/sky_pass.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/render/gl.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/render_settings.h"
#include "engine/render/shader_sources.h"

namespace engine {
namespace {

constexpr float kDegToRad = 3.14159265f / 180.0f;

void SetColor3(int location, const Color& c, float k = 1.0f) {
  if (location >= 0) glUniform3f(location, c.r * k, c.g * k, c.b * k);
}

}  // namespace

// GL names are valid only in the context that made them, and a new context may give the same
// numbers to other objects. So nothing is deleted unless the generation stored by Init is still
// current; 0 means Init never got that far.
SkyPass::~SkyPass() {
  if (generation_ != 0 && generation_ == gl::ContextGeneration()) {
    glDeleteVertexArrays(1, &domeVao_);
    glDeleteVertexArrays(1, &starVao_);
    glDeleteVertexArrays(1, &emptyVao_);
    glDeleteBuffers(1, &domeVbo_);
    glDeleteBuffers(1, &domeIbo_);
    glDeleteBuffers(1, &starVbo_);
  }
}

// Stops at the first program that fails, leaving generation_ at 0 and its log in error.
bool SkyPass::Init(std::string* error) {
  if (!sky_.Build("sky", shaders::kSkyVertex, shaders::kSkyFragment, "", error)) return false;
  if (!sun_.Build("sun", shaders::kSunVertex, shaders::kSunFragment, "", error)) return false;
  if (!stars_.Build("stars", shaders::kStarVertex, shaders::kStarFragment, "", error)) return false;
  skyViewRotProj_ = sky_.Uniform("uViewRotProj");
  skyZenith_ = sky_.Uniform("uZenith");
  skyHorizon_ = sky_.Uniform("uHorizon");
  skyGround_ = sky_.Uniform("uGround");
  skySunDir_ = sky_.Uniform("uSunDir");
  skySunColor_ = sky_.Uniform("uSunColor");
  sunViewRotProj_ = sun_.Uniform("uViewRotProj");
  sunDir_ = sun_.Uniform("uSunDir");
  sunSize_ = sun_.Uniform("uSize");
  sunColor_ = sun_.Uniform("uSunColor");
  sunDisc_ = sun_.Uniform("uDisc");
  starViewRotProj_ = stars_.Uniform("uViewRotProj");
  starRotation_ = stars_.Uniform("uSkyRotation");
  starStars_ = stars_.Uniform("uStars");
  generation_ = gl::ContextGeneration();
  // The core profile draws nothing without a bound vertex array, so the sun, which has no
  // attributes, gets an empty one.
  glGenVertexArrays(1, &emptyVao_);
  BuildGeometry();
  return true;
}

Color SkyPass::HorizonColor() {
  const std::shared_ptr<Material>& m = RenderSettings::skybox();
  if (m && m->HasProperty("_HorizonColor")) return m->GetColor("_HorizonColor");
  return RenderSettings::current().skyHorizonColor;
}

// Fills the two vertex arrays DrawLook binds. The dome has 15 rings of 33 points; the last point
// of a ring repeats the first, so the quad at k can use k + 1 without wrapping round.
void SkyPass::BuildGeometry() {
  // Dome rings, denser near the horizon where the gradient changes fastest.
  const float elevations[] = {-90, -30, -12, -5, -1.5f, 0, 2, 5, 9, 15, 24, 36, 52, 70, 90};
  const int segments = 32;
  std::vector<float> vertices;
  std::vector<uint32_t> indices;
  const int rings = static_cast<int>(std::size(elevations));
  for (int r = 0; r < rings; ++r) {
    const float e = elevations[r] * kDegToRad;
    for (int k = 0; k <= segments; ++k) {
      const float a = 2.0f * 3.14159265f * static_cast<float>(k) / segments;
      vertices.insert(vertices.end(), {std::cos(e) * std::cos(a), std::sin(e), std::cos(e) * std::sin(a)});
    }
  }
  for (int r = 0; r + 1 < rings; ++r) {
    for (int k = 0; k < segments; ++k) {
      // a and b are neighbours on one ring, c and d those above them: the first quad is 0, 1, 33,
      // 34.
      const uint32_t a = r * (segments + 1) + k, b = a + 1, c = a + segments + 1, d = c + 1;
      indices.insert(indices.end(), {a, c, b, b, c, d});
    }
  }
  domeIndexCount_ = static_cast<int>(indices.size());
  glGenVertexArrays(1, &domeVao_);
  glGenBuffers(1, &domeVbo_);
  glGenBuffers(1, &domeIbo_);
  glBindVertexArray(domeVao_);
  glBindBuffer(GL_ARRAY_BUFFER, domeVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(),
               GL_STATIC_DRAW);
  // The vertex array records this binding, so it must happen while domeVao_ is bound; DrawLook
  // then needs only the array.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, domeIbo_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
               GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 3 * sizeof(float), nullptr);

  // Stars: fixed points over the upper sky, from a fixed hash so every run
  // shows the same sky.
  std::vector<float> stars;
  uint32_t h = 0x2545F491u;
  // A xorshift generator: the seed must not be 0, or every result would be 0. The top 24 bits
  // become a float from 0 up to but not including 1.
  auto next = [&h] {
    h ^= h << 13;
    h ^= h >> 17;
    h ^= h << 5;
    return static_cast<float>(h >> 8) / 16777216.0f;
  };
  for (int i = 0; i < 900; ++i) {
    // An even spread of heights with an even spread of angles covers the half sphere evenly, and r
    // keeps each direction at unit length. Squaring b favours dim stars: 0.5 gives about 0.51. The
    // order of the next() calls is part of the fixed pattern.
    const float y = next();
    const float a = next() * 6.2831853f;
    const float r = std::sqrt(std::max(0.0f, 1.0f - y * y));
    const float b = next();
    stars.insert(stars.end(), {r * std::cos(a), y, r * std::sin(a), 0.35f + 0.65f * b * b});
  }
  starCount_ = 900;
  glGenVertexArrays(1, &starVao_);
  glGenBuffers(1, &starVbo_);
  glBindVertexArray(starVao_);
  glBindBuffer(GL_ARRAY_BUFFER, starVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(stars.size() * sizeof(float)), stars.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);
  glBindVertexArray(0);
}

// With no sun the Look keeps its defaults, black and hidden, so the dome gets no halo either.
void SkyPass::Draw(const Matrix4x4& view, const Matrix4x4& proj, const Light* sun) {
  const EnvironmentSettings& env = RenderSettings::current();
  const std::shared_ptr<Material>& m = RenderSettings::skybox();
  auto color = [&](const char* property, const Color& fallback) {
    return m && m->HasProperty(property) ? m->GetColor(property) : fallback;
  };
  // The sky turns with the camera but never moves with it.
  Matrix4x4 viewRot = view;
  viewRot(0, 3) = viewRot(1, 3) = viewRot(2, 3) = 0;
  Look look;
  look.viewRotProj = proj * viewRot;
  look.zenith = color("_TopColor", env.skyZenithColor);
  look.horizon = color("_HorizonColor", env.skyHorizonColor);
  look.ground = color("_BottomColor", env.skyGroundColor);
  look.rotation = (m && m->HasProperty("_Rotation") ? m->GetFloat("_Rotation") : env.skyRotation) * kDegToRad;
  look.stars = env.starIntensity;
  look.sunSize = env.sunSize;
  if (sun != nullptr) {
    // The light shines along its forward axis, so the sun stands the opposite way.
    look.toSun = -sun->transform().forward();
    look.sunColor = sun->color;
    // Intensity above 1 is capped to keep the added disc from washing out; with stars out it gains
    // a fifth, so 0.3 becomes 0.36.
    look.sunK = std::min(sun->intensity, 1.0f) * (env.starIntensity > 0 ? 1.2f : 1.0f);
    // Drawn until about 11.5 degrees below the horizon, so the wide glow does not vanish as the
    // disc sets.
    look.showSun = look.toSun.y > -0.2f;
  }
  DrawLook(look);
}

// Stars and showSun are switched on because DrawLook skips those two programs otherwise.
void SkyPass::WarmUp() {
  Look look;  // identity view: the dome's front and the sun straight ahead
  look.toSun = Vector3G(0, 0, 1);
  look.stars = 1.0f;
  look.showSun = true;
  DrawLook(look);
}

// The dome goes first because it overwrites colour, while stars and sun add to it. Culling is off
// since the camera sits inside the dome, and depth writes are off so the sky leaves the depth
// buffer alone. The state set at the end is fixed, not what the caller had before.
void SkyPass::DrawLook(const Look& look) {
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  sky_.Use();
  glUniformMatrix4fv(skyViewRotProj_, 1, GL_FALSE, look.viewRotProj.data());
  SetColor3(skyZenith_, look.zenith);
  SetColor3(skyHorizon_, look.horizon);
  SetColor3(skyGround_, look.ground);
  glUniform3f(skySunDir_, look.toSun.x, look.toSun.y, look.toSun.z);
  SetColor3(skySunColor_, look.sunColor, look.sunK);
  glBindVertexArray(domeVao_);
  glDrawElements(GL_TRIANGLES, domeIndexCount_, GL_UNSIGNED_INT, nullptr);

  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE);
  if (look.stars > 0) {
    const float c = std::cos(look.rotation), s = std::sin(look.rotation);
    // Stored by columns, a turn about the y axis: star heights stay the same, and so does their
    // fade at the horizon.
    const float rot[9] = {c, 0, -s, 0, 1, 0, s, 0, c};
    stars_.Use();
    glUniformMatrix4fv(starViewRotProj_, 1, GL_FALSE, look.viewRotProj.data());
    glUniformMatrix3fv(starRotation_, 1, GL_FALSE, rot);
    glUniform1f(starStars_, look.stars);
    glEnable(GL_PROGRAM_POINT_SIZE);
    glBindVertexArray(starVao_);
    glDrawArrays(GL_POINTS, 0, starCount_);
    glDisable(GL_PROGRAM_POINT_SIZE);
  }
  if (look.showSun) {
    // The billboard spans the glow; the disc is sunSize degrees across it.
    const float size = std::tan(std::clamp(look.sunSize, 0.05f, 30.0f) * 4.0f * kDegToRad);
    sun_.Use();
    glUniformMatrix4fv(sunViewRotProj_, 1, GL_FALSE, look.viewRotProj.data());
    glUniform3f(sunDir_, look.toSun.x, look.toSun.y, look.toSun.z);
    glUniform1f(sunSize_, size);
    // With sunSize at 2.5 the half-width is the tangent of 10 degrees, about 0.176; the disc fills
    // the inner quarter and the glow the rest.
    glUniform1f(sunDisc_, 0.25f);
    SetColor3(sunColor_, look.sunColor, look.sunK);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  }
  glDisable(GL_BLEND);
  glEnable(GL_CULL_FACE);
  glDepthMask(GL_TRUE);
}

}  // namespace engine
