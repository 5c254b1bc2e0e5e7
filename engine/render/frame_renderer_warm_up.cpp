// The renderer's warm-up (see FrameRenderer::WarmUpStep): each shader in
// each state a scene draws with, drawn once into one pixel of a frame that
// has nothing 3D, so a scene's first frame finds them compiled.

#include "engine/render/frame_renderer.h"

#include "engine/render/gl.h"
#include "engine/render/mesh.h"
#include "engine/render/texture.h"

namespace engine {

namespace {

// What to draw at each step, the menu's needs first: its lamps' glows, its
// lit city and its sky; then what levels add.
enum class WarmUp { Glow, Surface, Sky, Picture, Shadows, Particles, Blended, Additive, Done };

struct WarmUpEntry {
  WarmUp what;
  int litVariant;  // surfaces: -1 unlit, n lit with the n-th point light count
  bool textured;
};

constexpr WarmUpEntry kWarmUpSteps[] = {
    {WarmUp::Glow, 0, false},      {WarmUp::Surface, 0, false},  {WarmUp::Surface, 1, false},
    {WarmUp::Surface, 2, false},   {WarmUp::Surface, 3, false},  {WarmUp::Sky, 0, false},
    {WarmUp::Picture, 0, false},   {WarmUp::Surface, -1, false}, {WarmUp::Shadows, 0, false},
    {WarmUp::Surface, 0, true},    {WarmUp::Surface, 1, true},   {WarmUp::Surface, -1, true},
    {WarmUp::Particles, 0, false}, {WarmUp::Blended, 0, false},  {WarmUp::Blended, -1, false},
    {WarmUp::Blended, -1, true},   {WarmUp::Additive, -1, false}, {WarmUp::Done, 0, false}};

}  // namespace

void FrameRenderer::WarmUpStep(int width, int height) {
  const WarmUpEntry step = kWarmUpSteps[warmUpStep_];
  if (step.what == WarmUp::Done) return;
  ++warmUpStep_;
  if (!warmUpMesh_) {
    // One triangle over the whole view when drawn with identity matrices,
    // facing the eye (clockwise on screen).
    warmUpMesh_ = std::make_unique<Mesh>("warm-up");
    warmUpMesh_->positions = {Vector3G(-1, -1, 0.5f), Vector3G(-1, 3, 0.5f), Vector3G(3, -1, 0.5f)};
    warmUpMesh_->normals = {Vector3G(0, 0, -1), Vector3G(0, 0, -1), Vector3G(0, 0, -1)};
    warmUpMesh_->indices = {0, 1, 2};
    warmUpMesh_->MarkChanged();
  }
  // The scene's target and states (RenderCamera), in a corner pixel.
  const bool picture = sceneScale_ < 0.999f && width > 0 && height > 0 && BindScenePicture(width, height);
  if (!picture) glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, 1, 1);
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  SetOpaquePassState();
  switch (step.what) {
    case WarmUp::Glow:
    case WarmUp::Particles:
      glEnable(GL_BLEND);
      glDepthMask(GL_FALSE);
      particles_.WarmUp(step.what == WarmUp::Glow);
      break;
    case WarmUp::Surface: WarmUpSurface(ProgramIndex(step.litVariant, step.textured), false, false); break;
    case WarmUp::Sky: sky_.WarmUp(); break;
    case WarmUp::Picture:
      // Stretched onto the screen as ShowScenePicture does (two screen
      // pixels for one, so the stretching path is the one taken).
      if (picture) {
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, 1, 1, 0, 0, 2, 2, GL_COLOR_BUFFER_BIT, GL_LINEAR);
      }
      break;
    case WarmUp::Shadows: shadows_.WarmUp(); break;
    case WarmUp::Blended: WarmUpSurface(ProgramIndex(step.litVariant, step.textured), true, false); break;
    case WarmUp::Additive: WarmUpSurface(ProgramIndex(step.litVariant, step.textured), true, true); break;
    case WarmUp::Done: break;
  }
  // The screen's pixels back to a plain black, cleared depth, whatever the
  // frame's cameras clear afterwards (the picture is cleared before use).
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glEnable(GL_SCISSOR_TEST);
  glScissor(0, 0, 2, 2);
  glDepthMask(GL_TRUE);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glEnable(GL_CULL_FACE);
  glBindVertexArray(0);
  glUseProgram(0);
  gl::CheckErrors("renderer warm-up");
}

// The triangle with a surface program (ProgramIndex) as DrawList draws a
// material: opaque, or blended with depth writes off; a textured one reads
// the plain white texture.
void FrameRenderer::WarmUpSurface(int program, bool blend, bool additive) {
  if (!SurfacesReady() || !warmUpMesh_->Bind()) return;
  const ShaderProgram& p = programs_[program];
  const SurfaceUniforms& u = uniforms_[program];
  const Matrix4x4 identity = Matrix4x4::Identity();
  const float normalMatrix[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  p.Use();
  glUniformMatrix4fv(u.viewProj, 1, GL_FALSE, identity.data());
  glUniformMatrix4fv(u.model, 1, GL_FALSE, identity.data());
  glUniformMatrix3fv(u.normalMatrix, 1, GL_FALSE, normalMatrix);
  glUniform4f(u.color, 1, 1, 1, 1);
  glUniform3f(u.emission, 0, 0, 0);
  glUniform4f(u.mainTexST, 1, 1, 0, 0);
  glUniform4f(u.fog, 0, 0, 0, 0);
  glUniform3f(u.cameraPos, 0, 0, -1);
  if (white_) white_->Bind(0);
  if (ProgramLit(program)) {
    glUniform3f(u.sunDir, 0, 1, 0);
    glUniform3f(u.sunColor, 1, 1, 1);
    glUniform3f(u.ambientSky, 0.5f, 0.5f, 0.5f);
    glUniform3f(u.ambientGround, 0.5f, 0.5f, 0.5f);
    glUniform1f(u.ground, 0);
    const int slots = ProgramPointSlots(program);
    if (slots > 0) {
      float zero[32] = {}, black[32] = {};
      for (int k = 0; k < slots; ++k) black[k * 4 + 3] = -2.0f;  // black point lights, as DrawList pads
      glUniform4fv(u.lightPos, slots, zero);
      glUniform4fv(u.lightColor, slots, black);
      glUniform4fv(u.lightDir, slots, zero);
    }
  }
  if (blend) {
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glBlendFunc(GL_SRC_ALPHA, additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
  }
  glDrawElements(GL_TRIANGLES, 3, GL_UNSIGNED_INT, nullptr);
}

}  // namespace engine
