/*
 * Flashes the two lamps of a light bar in turn by changing their materials. FindLamps takes the
 * materials from the bar and records their full glow, the Flash routine picks which side is lit,
 * and OnUpdate carries out the short fades through Glow. Flash only sets targets in fades_; the
 * colours change frame by frame in OnUpdate.
 */
#include "career/siren_light_controller.h"

#include <algorithm>

#include "engine/core/component_decl.h"
#include "engine/core/game_object.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/core/time.h"

ENGINE_DEFINE_COMPONENT(SirenLightController)
void SirenLightController::Declare(engine::ComponentDecl<SirenLightController>& d) {
  d.Field("delayTime", &SirenLightController::delayTime);
  d.Field("lightBarName", &SirenLightController::lightBarName);
}

namespace {
constexpr const char* kSlider = "_EmissionSlider";
constexpr float kFadeSeconds = 0.1f;

// The lamp's glow at a slider value: its full glow ("_EmissionBaseR/G/B")
// scaled, never quite dark.
void Glow(engine::Material& m, float slider) {
  m.SetFloat(kSlider, slider);
  // Slider 0 gives 0.12 of the full glow, 0.5 gives 0.56 and 1 gives all of it.
  const float k = 0.12f + 0.88f * slider;
  m.emissionColor = engine::Color(m.GetFloat("_EmissionBaseR") * k, m.GetFloat("_EmissionBaseG") * k,
                                  m.GetFloat("_EmissionBaseB") * k);
}
}  // namespace

void SirenLightController::FindLamps() {
  // The glow must be recorded only once. Glow overwrites emissionColor, so reading it again on a
  // later enabling could take a dimmed lamp, say at 0.12, as the full value.
  if (LeftSiren && RightSiren) return;
  engine::GameObject* bar = gameObject()->Find(lightBarName);
  auto* r = bar != nullptr ? bar->GetComponent<engine::MeshRenderer>() : nullptr;
  // The bar needs two materials, the first for the left lamp and the second for the right.
  // Otherwise both stay unset and SetLamps does nothing.
  if (r == nullptr || r->sharedMaterials().size() < 2) return;
  LeftSiren = r->sharedMaterials()[0];
  RightSiren = r->sharedMaterials()[1];
  // The bar's lamps are emissive: they take the lamp shader, keeping their
  // glow as the slider's full value.
  for (const auto& m : {LeftSiren, RightSiren}) {
    m->shaderName = kShader;
    m->SetFloat("_EmissionBaseR", m->emissionColor.r);
    m->SetFloat("_EmissionBaseG", m->emissionColor.g);
    m->SetFloat("_EmissionBaseB", m->emissionColor.b);
  }
}

void SirenLightController::OnEnable() {
  FindLamps();
  StartRoutine(Flash());
}

// The first flash comes after one delay, on the left; a full left and right round takes twice
// delayTime.
engine::Routine SirenLightController::Flash() {
  for (;;) {
    co_await engine::WaitForRealSeconds(delayTime);
    SetLamps(1.0f, 0.0f);
    co_await engine::WaitForRealSeconds(delayTime);
    SetLamps(0.0f, 1.0f);
  }
}

void SirenLightController::Fade(Fading& fade, const std::shared_ptr<engine::Material>& m, float to) {
  if (!m) return;
  fade.lamp = m;
  // Starts from the present slider value, so a fade cut short at 0.4 goes on from 0.4 without a
  // jump.
  fade.from = m->GetFloat(kSlider);
  fade.to = to;
  fade.elapsed = 0.0f;
  fade.active = true;
}

void SirenLightController::OnUpdate() {
  // Unscaled time matches the real-time waits in Flash, so both keep the same pace whatever the
  // game speed.
  const float dt = engine::Time::unscaledDeltaTime();
  for (Fading& f : fades_) {
    if (!f.active || !f.lamp) continue;
    f.elapsed += dt;
    // After 0.05 s t is 0.5, halfway. A long frame of 0.3 s is held to 1, so the lamp lands
    // exactly on its target and the fade ends.
    const float t = std::min(f.elapsed / kFadeSeconds, 1.0f);
    Glow(*f.lamp, f.from + (f.to - f.from) * t);
    f.active = t < 1.0f;
  }
}

void SirenLightController::SetLamps(float left, float right) {
  if (!LeftSiren || !RightSiren || LeftSiren->shaderName != kShader || RightSiren->shaderName != kShader) return;
  Fade(fades_[0], LeftSiren, left);
  // The backlight follows the left lamp; Fade skips it when there is none.
  Fade(fades_[1], backlight, left);
  Fade(fades_[2], RightSiren, right);
}
