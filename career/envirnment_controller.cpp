/*
 * Changes the look of a level by three means: putting another material on a renderer, copying
 * properties into a material already in use, and tweening a material's value or colour.
 * EnvirnmentController registers itself with GameManager after a short wait, and
 * changeMaterialWithShader reaches its swap list through that registration. The vehicle colours
 * and the sky are chosen from the day or night index and the colour held in `constant`, so those
 * must be set before the components here start.
 */
#include "career/envirnment_controller.h"

#include "career/game_manager.h"
#include "common/constant.h"
#include "engine/base/log.h"
#include "engine/core/component_decl.h"
#include "engine/core/game_object.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_fields.h"
#include "engine/render/render_settings.h"
#include "engine/tween/tweens.h"
#include "engine/ui/ui_operations.h"

namespace {
// A tween of a material's named float; the material is kept alive by the
// renderers that use it, and the tween ends quietly when it is gone.
void AnimateFloat(const std::shared_ptr<engine::Material>& m, const char* property, float from, float to,
                  float seconds) {
  std::weak_ptr<engine::Material> weak = m;
  // The tween is given no start value, only a getter, so `from` has to be in the material before
  // it begins. `property` is kept as a bare pointer and must outlive the tween, as a string
  // literal does.
  m->SetFloat(property, from);
  engine::Tweens::To(
      [weak, property] {
        auto s = weak.lock();
        return s ? s->GetFloat(property) : 0.0f;
      },
      [weak, property](float v) {
        if (auto s = weak.lock()) s->SetFloat(property, v);
      },
      to, seconds);
}
}  // namespace

// ---- environment ----

void ReplaceMeshMaterial::Declare(engine::FieldSet<ReplaceMeshMaterial, ReplaceMeshMaterial>& f) {
  f.Field("meshofReplaceMaterial", &ReplaceMeshMaterial::meshofReplaceMaterial);
  f.Field("replaceMaterial", &ReplaceMeshMaterial::replaceMaterial);
  f.Field("replacingSpeed", &ReplaceMeshMaterial::replacingSpeed);
}

ENGINE_DEFINE_COMPONENT(EnvirnmentController)
void EnvirnmentController::Declare(engine::ComponentDecl<EnvirnmentController>& d) {
  d.Field("Envirnment", &EnvirnmentController::Envirnment);
  d.Field("replacing", &EnvirnmentController::replacing);
  d.Field("FuelBar", &EnvirnmentController::FuelBar);
  engine::DeclareOperation(d, "ChangeMaterial", &EnvirnmentController::ChangeMaterial);
}

void EnvirnmentController::OnCreate() {
  if (engine::GameObject* e = Envirnment.get()) e->SetActive(true);
}

void EnvirnmentController::OnEnable() { StartRoutine(RegisterSoon()); }

engine::Routine EnvirnmentController::RegisterSoon() {
  // The environment scene arrives added to the level scene; its registry may
  // only just have been made.
  co_await engine::WaitForRealSeconds(0.2f);
  // Swaps asked for through the registry can reach this environment only from here on. With no
  // GameManager after the wait, nothing is registered until the component is enabled again.
  if (GameManager* gm = GameManager::instance()) gm->envirnmentconroller = this;
}

void EnvirnmentController::ChangeMaterial(int index) {
  // An index outside the list is ignored: with three swaps, 0 to 2 work, and -1 or 3 do nothing.
  if (replacing.empty() || index < 0 || index >= static_cast<int>(replacing.size())) return;
  const ReplaceMeshMaterial& r = replacing[static_cast<size_t>(index)];
  if (!r.replaceMaterial) return;
  const bool blend = r.replaceMaterial->shaderName == kBlendShader;
  // The blend is zeroed before the renderer gets the material, so the new look does not show at
  // full strength before the fade.
  if (blend) r.replaceMaterial->SetFloat("_Blend", 0.0f);
  if (engine::MeshRenderer* mesh = r.meshofReplaceMaterial.get()) mesh->SetSharedMaterial(r.replaceMaterial);
  // replacingSpeed is a duration in seconds, so a larger value fades more slowly: the default 5
  // takes `_Blend` from 0 to 1 in five seconds. Other shaders switch at once.
  if (blend) AnimateFloat(r.replaceMaterial, "_Blend", 0.0f, 1.0f, r.replacingSpeed);
}

// ---- the vehicle's colour set ----

void MaterialChanged::Declare(engine::FieldSet<MaterialChanged, MaterialChanged>& f) {
  f.Field("MainMaterials", &MaterialChanged::MainMaterials);
  f.Field("dayreplaceMaterials", &MaterialChanged::dayreplaceMaterials);
  f.Field("nightreplaceMaterials", &MaterialChanged::nightreplaceMaterials);
}

ENGINE_DEFINE_COMPONENT(ChangeMaterialTexture)
void ChangeMaterialTexture::Declare(engine::ComponentDecl<ChangeMaterialTexture>& d) {
  d.Field("changeMaterial", &ChangeMaterialTexture::changeMaterial);
}

void ChangeMaterialTexture::OnEnable() {
  // Any index other than kDayScene counts as night.
  const bool day = constant::additiveSceneDayNightIndex == constant::kDayScene;
  const int colour = constant::selectedtexurecolor;
  for (const MaterialChanged& entry : changeMaterial) {
    const auto& set = day ? entry.dayreplaceMaterials : entry.nightreplaceMaterials;
    // Covers both a colour outside the list and an empty slot within it. Only this entry is
    // skipped; the others are still repainted.
    if (colour < 0 || colour >= static_cast<int>(set.size()) || !set[static_cast<size_t>(colour)]) {
      // A colour the list does not have would read past its end.
      engine::Log::Warning("ChangeMaterialTexture on '" + name() + "': no " + (day ? "day" : "night") +
                           " material for colour " + std::to_string(colour));
      continue;
    }
    for (const auto& m : entry.MainMaterials) {
      // Copying into the existing material repaints whatever shares it without touching a
      // renderer. It also overwrites the main material's own properties, so the chosen set has to
      // hold complete materials.
      if (m) m->CopyPropertiesFrom(*set[static_cast<size_t>(colour)]);
    }
  }
}

// ---- one material onto renderers ----

ENGINE_DEFINE_COMPONENT(changeMaterialWithShader)
void changeMaterialWithShader::Declare(engine::ComponentDecl<changeMaterialWithShader>& d) {
  using C = changeMaterialWithShader;
  d.Field("IndexforEnvirnment", &C::IndexforEnvirnment);
  d.Field("isChangeMaterial", &C::isChangeMaterial);
  d.Field("ischangeHereAlso", &C::ischangeHereAlso);
  d.Field("meshRenderer", &C::meshRenderer);
  d.Field("replaceMaterial", &C::replaceMaterial);
  d.Field("istest", &C::istest);
  d.Field("isModeSelected", &C::isModeSelected);
  d.Field("skinmesh", &C::skinmesh);
}

void changeMaterialWithShader::OnEnable() {
  GameManager* gm = GameManager::instance();
  // This request and the local change below are separate switches, and one component may do both.
  if (isChangeMaterial && gm != nullptr && gm->envirnmentconroller) {
    gm->envirnmentconroller->ChangeMaterial(IndexforEnvirnment);
  }
  if (isModeSelected) {
    if (constant::currentMode == 3 && ischangeHereAlso) StartRoutine(TakeOverSoon());
    // With isModeSelected the renderer list is left alone in every mode; only mode 3 does anything
    // further.
    return;
  }
  if (ischangeHereAlso && !meshRenderer.empty() && replaceMaterial) {
    for (auto& r : meshRenderer) {
      if (engine::MeshRenderer* mesh = r.get()) mesh->SetSharedMaterial(replaceMaterial);
    }
  }
}

engine::Routine changeMaterialWithShader::TakeOverSoon() {
  co_await engine::WaitForRealSeconds(1.5f);
  engine::MeshRenderer* mesh = skinmesh.get();
  // Looked up after the wait, since the mesh may have gone in the meantime. Only the first
  // material slot is taken over.
  if (mesh == nullptr || !replaceMaterial || mesh->sharedMaterials().empty() || !mesh->sharedMaterials()[0]) co_return;
  // The slot keeps its material object and takes on the new properties, so other users of that
  // material change too, unlike the renderer list above, which is given a different material.
  mesh->sharedMaterials()[0]->CopyPropertiesFrom(*replaceMaterial);
}

// ---- colour fade ----

ENGINE_DEFINE_COMPONENT(ColorShaderChange)
void ColorShaderChange::Declare(engine::ComponentDecl<ColorShaderChange>& d) {
  d.Field("colors", &ColorShaderChange::colors);
  d.Field("materialColor", &ColorShaderChange::materialColor);
  d.Field("colorchangeSpeed", &ColorShaderChange::colorchangeSpeed);
}

void ColorShaderChange::OnEnable() {
  for (const auto& m : materialColor) {
    if (!m) continue;
    std::weak_ptr<engine::Material> weak = m;
    // Each material has its own tween, starting from the colour it has now and lasting
    // colorchangeSpeed seconds. White is returned only when the material no longer exists.
    engine::Tweens::To(
        [weak] {
          auto s = weak.lock();
          return s ? s->color : engine::Color::White();
        },
        [weak](engine::Color c) {
          if (auto s = weak.lock()) s->color = c;
        },
        colors, colorchangeSpeed);
  }
}

// ---- sky ----

ENGINE_DEFINE_COMPONENT(Skybox)
void Skybox::Declare(engine::ComponentDecl<Skybox>& d) {
  d.Field("skyboxRotationSpeed", &Skybox::skyboxRotationSpeed);
  d.Field("currentMaterial", &Skybox::currentMaterial);
  d.Field("daySkybox", &Skybox::daySkybox);
  d.Field("nightskybox", &Skybox::nightskybox);
}

void Skybox::OnFirstFrame() {
  const bool day = constant::additiveSceneDayNightIndex == constant::kDayScene;
  // A missing day or night material leaves currentMaterial as it was set up, and if that is empty
  // too the present sky stays.
  if (day && daySkybox) currentMaterial = daySkybox;
  if (!day && nightskybox) currentMaterial = nightskybox;
  if (currentMaterial) engine::RenderSettings::SetSkybox(currentMaterial);
}
