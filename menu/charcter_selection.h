#pragma once
// The vehicle showroom on the menu's vehicle panel (`CharcterPanel`):
//   charcterSelection  one truck on display at a time, arrows to browse, the
//                      price, buying with career coins ("Coins"; owned trucks
//                      are "unlockCharcter" + n = 1), the not-enough-coins
//                      panel; the truck shown is constant.CarcurrentPlayer.
//                      It always opens at truck 1.
//   unlockchar         on each truck's properties panel: its colour set and
//                      index, the owned / locked looks, the stat
//                      bars that fill when it is shown.
//   GarageScroller     dragging orbits the showroom camera; a long drag fades
//                      the panel's buttons out until the finger lifts.
// Lists are indexed by truck number (element 0 is not used).

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "math/vector3g.h"

namespace engine {
class CanvasGroup;
class GameObject;
class Image;
class Text;
template <class T, class Erased>
class FieldSet;
}  // namespace engine

struct Specifiation {
  engine::Ref<engine::Image> fillbar;
  float fillbarValue = 0.5f;

  static void Declare(engine::FieldSet<Specifiation, Specifiation>& f);
};

class unlockchar : public engine::Component {
  ENGINE_COMPONENT(unlockchar)
public:
  int ColorID = 0;
  int charID = 1;
  engine::Ref<engine::GameObject> unlockpanel, lockedpanel;
  std::vector<Specifiation> specifation;

  void OnEnable() override;
  void Refresh();
};

class charcterSelection : public engine::Component {
  ENGINE_COMPONENT(charcterSelection)
public:
  // The showroom trucks (each with its physics body), by number.
  std::vector<engine::Ref<engine::GameObject>> players;
  std::vector<engine::Ref<engine::GameObject>> propertiesPanel;
  std::vector<int> prices;
  engine::Ref<engine::Text> pricetxt;
  int currectchar = 1;
  engine::Ref<engine::GameObject> notEnoughcoinsPanel;
  float hightvalueforeffect = 0.1f;
  std::vector<engine::Ref<engine::GameObject>> playerCameraPosition;
  float cameraspeed = 2.0f;
  engine::Ref<engine::GameObject> Camerapos;
  engine::Ref<engine::GameObject> truckIcon, levelselection, endlessmodeLoading;
  // Ours: the showroom's camera, on while the panel is open (the menu's own
  // camera shows the street behind the other panels).
  engine::Ref<engine::GameObject> showroomCamera;

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

  void nextArrowPressed();
  void PreArrowPressed();
  void BuybtnPressed();
  void backnotEnghcoins();
  void changePlayerPosition(int number);
  void Onoffallcharcters(int charno);

  int count() const { return static_cast<int>(players.size()); }

private:
  void SetBody(int n, bool free);
};

class GarageScroller : public engine::Component {
  ENGINE_COMPONENT(GarageScroller)
public:
  float x = 0.0f, y = 0.0f;
  float cameraRotateSpeed = 10.0f;
  float timeSpent = 0.0f;
  bool isUIFadeSet = false;
  engine::Ref<engine::CanvasGroup> canvasGroup;
  engine::Ref<engine::GameObject> targetCamera;
  float yMinLimit = -20.0f;
  Vector3G rotVector;
  float yMaxLimit = 80.0f;

  static float ClampAngle(float angle, float min, float max);

  void OnEnable() override;
  void OnUpdate() override;
  // One frame of the orbit with the pointer's state and drag (tests; the
  // update reads them from the input).
  void Step(bool pressedNow, bool releasedNow, bool held, float dragX, float dragY, float dt);

private:
  void FadeUi(float to);
  void Zoom(float fov);
};
