#pragma once
// The day and night dressing of a level:
//   EnvirnmentController      on the environment scene: the `Envirnment`
//                             object a win hides, the material swaps it can
//                             make (ChangeMaterial), the fuel bar that
//                             filling animations use; registers with the
//                             level's registry once the level scene is there
//   ReplaceMeshMaterial       one swap: a renderer, its new material, and
//                             how long a blend shader takes to fade it in
//   ChangeMaterialTexture     repaints shared materials in the chosen
//                             vehicle's colour set, by day or by night
//   changeMaterialWithShader  asks the environment for a swap, or puts a
//                             material on renderers (a skinned mesh's in mode 3)
//   ColorShaderChange         fades materials to a colour
//   Skybox                    the day or night sky material

#include <memory>
#include <string>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class GameObject;
class Material;
class MeshRenderer;
template <class T, class Erased>
class FieldSet;
}  // namespace engine

struct ReplaceMeshMaterial {
  engine::Ref<engine::MeshRenderer> meshofReplaceMaterial;
  std::shared_ptr<engine::Material> replaceMaterial;
  float replacingSpeed = 5.0f;

  static void Declare(engine::FieldSet<ReplaceMeshMaterial, ReplaceMeshMaterial>& f);
};

class EnvirnmentController : public engine::Component {
  ENGINE_COMPONENT(EnvirnmentController)
public:
  static constexpr const char* kBlendShader = "Custom/Vesk/BlendShader(Emission)";

  engine::Ref<engine::GameObject> Envirnment;
  std::vector<ReplaceMeshMaterial> replacing;
  engine::Ref<engine::GameObject> FuelBar;

  void OnCreate() override;
  void OnEnable() override;
  void ChangeMaterial(int index);

private:
  engine::Routine RegisterSoon();
};

struct MaterialChanged {
  std::vector<std::shared_ptr<engine::Material>> MainMaterials, dayreplaceMaterials, nightreplaceMaterials;

  static void Declare(engine::FieldSet<MaterialChanged, MaterialChanged>& f);
};

class ChangeMaterialTexture : public engine::Component {
  ENGINE_COMPONENT(ChangeMaterialTexture)
public:
  std::vector<MaterialChanged> changeMaterial;
  void OnEnable() override;
};

class changeMaterialWithShader : public engine::Component {
  ENGINE_COMPONENT(changeMaterialWithShader)
public:
  int IndexforEnvirnment = 0;
  bool isChangeMaterial = false;
  bool ischangeHereAlso = false;
  std::vector<engine::Ref<engine::MeshRenderer>> meshRenderer;
  std::shared_ptr<engine::Material> replaceMaterial;
  bool istest = false;
  bool isModeSelected = false;
  engine::Ref<engine::MeshRenderer> skinmesh;

  void OnEnable() override;

private:
  engine::Routine TakeOverSoon();
};

class ColorShaderChange : public engine::Component {
  ENGINE_COMPONENT(ColorShaderChange)
public:
  engine::Color colors = engine::Color::White();
  std::vector<std::shared_ptr<engine::Material>> materialColor;
  float colorchangeSpeed = 5.0f;
  void OnEnable() override;
};

class Skybox : public engine::Component {
  ENGINE_COMPONENT(Skybox)
public:
  float skyboxRotationSpeed = 0.0f;
  std::shared_ptr<engine::Material> currentMaterial, daySkybox, nightskybox;
  void OnFirstFrame() override;
};
