/*
 * Runs the truck showroom: it shows one truck at a time with its price, stat bars and owned or
 * locked look, handles buying, and lets the player turn the camera by dragging. Onoffallcharcters
 * is the shared step: opening the showroom, both arrows and a completed purchase go through it,
 * and it switches on the chosen truck and panel and sends the camera pivot over. Switching a panel
 * on runs unlockchar::OnEnable, which stores the choice in constant and picks the look from the
 * saved ownership value. GarageScroller works separately, from mouse input alone.
 */
#include "menu/charcter_selection.h"

#include <algorithm>

#include "common/constant.h"
#include "common/sound_manager.h"
#include "engine/base/log.h"
#include "engine/core/component_decl.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/vehicle/vehicle_controller.h"
#include "menu/show_coins.h"
#include "engine/ui/ui_operations.h"

namespace {
void SetActive(const engine::Ref<engine::GameObject>& o, bool on) {
  if (engine::GameObject* g = o.get()) g->SetActive(on);
}
// Gives null for a negative or too large n, so callers treat a short list as a missing entry. The
// pointer goes into the list itself and holds only while the list is not resized.
template <class T>
const T* At(const std::vector<T>& list, int n) {
  return n >= 0 && n < static_cast<int>(list.size()) ? &list[static_cast<size_t>(n)] : nullptr;
}
}  // namespace

// ---- stat bars and the owned / locked looks ----

void Specifiation::Declare(engine::FieldSet<Specifiation, Specifiation>& f) {
  f.Field("fillbar", &Specifiation::fillbar);
  f.Field("fillbarValue", &Specifiation::fillbarValue);
}

ENGINE_DEFINE_COMPONENT(unlockchar)
void unlockchar::Declare(engine::ComponentDecl<unlockchar>& d) {
  d.Field("ColorID", &unlockchar::ColorID);
  d.Field("charID", &unlockchar::charID);
  d.Field("unlockpanel", &unlockchar::unlockpanel);
  d.Field("lockedpanel", &unlockchar::lockedpanel);
  d.Field("specifation", &unlockchar::specifation);
}

// Runs whenever the panel is switched on, so showing a truck is what selects it, and its bars fill
// again from empty.
void unlockchar::OnEnable() {
  constant::selectedtexurecolor = ColorID;
  // Also for a truck not owned yet: the Play button is on the owned look only.
  constant::CarcurrentPlayer = charID;
  for (const Specifiation& s : specifation) {
    engine::Image* bar = s.fillbar.get();
    if (bar == nullptr) continue;
    bar->SetFillAmount(0.0f);
    // The tween callbacks hold a Ref and test it on each call, so a bar destroyed in mid-tween is
    // skipped rather than reached through a dangling pointer. The target is clamped: a
    // fillbarValue of 1.4 fills to 1.
    engine::Ref<engine::Image> b(bar);
    engine::Tweens::To(
        bar, [b] { return b ? b->fillAmount() : 0.0f; },
        [b](float v) {
          if (b) b->SetFillAmount(v);
        },
        std::clamp(s.fillbarValue, 0.0f, 1.0f), 0.8f)
        .SetUpdate(true);
  }
  Refresh();
}

// Only the saved value 1, which BuybtnPressed writes under the truck's index, counts as owned. The
// two panels get opposite states.
void unlockchar::Refresh() {
  const bool owned = constant::getSavedInt(constant::unlockCharcter, charID) == 1;
  SetActive(unlockpanel, owned);
  SetActive(lockedpanel, !owned);
}

// ---- the showroom ----

ENGINE_DEFINE_COMPONENT(charcterSelection)
void charcterSelection::Declare(engine::ComponentDecl<charcterSelection>& d) {
  using C = charcterSelection;
  d.Field("players", &C::players);
  d.Field("propertiesPanel", &C::propertiesPanel);
  d.Field("prices", &C::prices);
  d.Field("pricetxt", &C::pricetxt);
  d.Field("currectchar", &C::currectchar);
  d.Field("notEnoughcoinsPanel", &C::notEnoughcoinsPanel);
  d.Field("hightvalueforeffect", &C::hightvalueforeffect);
  d.Field("playerCameraPosition", &C::playerCameraPosition);
  d.Field("cameraspeed", &C::cameraspeed);
  d.Field("Camerapos", &C::Camerapos);
  d.Field("truckIcon", &C::truckIcon);
  d.Field("levelselection", &C::levelselection);
  d.Field("endlessmodeLoading", &C::endlessmodeLoading);
  d.Field("showroomCamera", &C::showroomCamera);
  engine::DeclareOperation(d, "nextArrowPressed", &charcterSelection::nextArrowPressed);
  engine::DeclareOperation(d, "PreArrowPressed", &charcterSelection::PreArrowPressed);
  engine::DeclareOperation(d, "BuybtnPressed", &charcterSelection::BuybtnPressed);
  engine::DeclareOperation(d, "backnotEnghcoins", &charcterSelection::backnotEnghcoins);
  engine::DeclareOperation(d, "changePlayerPosition", &charcterSelection::changePlayerPosition);
  engine::DeclareOperation(d, "Onoffallcharcters", &charcterSelection::Onoffallcharcters);
}

void charcterSelection::OnCreate() {
  // Buying marks "unlockCharcter" + the truck's position, and the owned look
  // reads "unlockCharcter" + its charID: the two must agree, or coins would
  // be spent on a truck that stays locked.
  for (int n = 1; n < static_cast<int>(propertiesPanel.size()); ++n) {
    engine::GameObject* panel = propertiesPanel[static_cast<size_t>(n)].get();
    auto* u = panel != nullptr ? panel->GetComponent<unlockchar>() : nullptr;
    if (u == nullptr) continue;
    if (u->charID != n) {
      engine::Log::Error("charcterSelection: the properties of truck " + std::to_string(n) + " say charID " +
                         std::to_string(u->charID) + "; using " + std::to_string(n));
      u->charID = n;
    }
  }
}

// A free body is non-kinematic, so physics moves it. An index without a truck, or a truck without
// one of the components, is skipped.
void charcterSelection::SetBody(int n, bool free) {
  const engine::Ref<engine::GameObject>* p = At(players, n);
  engine::GameObject* truck = p != nullptr ? p->get() : nullptr;
  if (truck == nullptr) return;
  if (auto* rb = truck->GetComponent<engine::Rigidbody>()) rb->SetIsKinematic(!free);
  // A showroom truck stands; it is not driven by the menu's keys.
  if (auto* v = truck->GetComponent<engine::VehicleController>()) v->inputFromActions = false;
}

void charcterSelection::OnEnable() {
  for (const auto& p : players) SetActive(p, false);
  SetActive(notEnoughcoinsPanel, false);
  SetActive(truckIcon, false);
  SetActive(levelselection, false);
  SetActive(endlessmodeLoading, false);
  SetActive(showroomCamera, true);
  // Every visit starts at the first truck, whatever was chosen before.
  currectchar = 1;
  Onoffallcharcters(1);
  for (int n = 0; n < count(); ++n) SetBody(n, true);  // settle on the floor
}

void charcterSelection::OnDisable() { SetActive(showroomCamera, false); }

// Everything goes off before the chosen pair goes on, so a repeated index still starts from a
// clean state. Each list is checked separately: a missing price shows as 0, and a missing camera
// point leaves the camera where it is.
void charcterSelection::Onoffallcharcters(int charno) {
  for (const auto& p : players) SetActive(p, false);
  for (const auto& p : propertiesPanel) SetActive(p, false);
  if (const auto* truck = At(players, charno)) {
    SetActive(*truck, true);
    SetBody(charno, true);
  }
  if (const auto* panel = At(propertiesPanel, charno)) SetActive(*panel, true);
  if (engine::Text* t = pricetxt.get()) {
    const int* price = At(prices, charno);
    t->SetText(std::to_string(price != nullptr ? *price : 0));
  }
  if (At(playerCameraPosition, charno) != nullptr) changePlayerPosition(charno);
}

void charcterSelection::nextArrowPressed() {
  soundManager::ClickIfPresent();
  if (count() < 2) return;
  currectchar += 1;
  // With count() at 4 the arrow goes 1, 2, 3 and back to 1, passing over index 0.
  if (currectchar >= count()) currectchar = 1;
  Onoffallcharcters(currectchar);
}

void charcterSelection::PreArrowPressed() {
  soundManager::ClickIfPresent();
  if (count() < 2) return;
  const bool wasFirst = currectchar == 1;
  currectchar -= 1;
  // With count() at 4, 1 goes to 3 and 3 goes to 2. The test for a negative value covers a
  // currectchar that was 0.
  if (wasFirst || currectchar < 0) currectchar = count() - 1;
  Onoffallcharcters(currectchar);
}

void charcterSelection::BuybtnPressed() {
  soundManager::ClickIfPresent();
  const int balance = constant::getSavedInt(constant::coins);
  const int* price = At(prices, currectchar);
  if (price == nullptr) {
    engine::Log::Error("charcterSelection: truck " + std::to_string(currectchar) + " has no price");
    return;
  }
  // A balance equal to the price is enough: 500 against 500 leaves 0. Both early returns come
  // before the first write, so a refused purchase changes neither the coins nor the ownership.
  if (balance < *price) {
    SetActive(notEnoughcoinsPanel, true);
    return;
  }
  constant::setSavedInt(constant::coins, balance - *price);
  constant::setSavedInt(constant::unlockCharcter, 1, currectchar);
  if (ShowCoins* coins = gameObject()->engine().FindObjectOfType<ShowCoins>()) coins->showCoins();
  // Shown again, so its panel takes the owned look.
  if (const auto* panel = At(propertiesPanel, currectchar)) SetActive(*panel, false);
  Onoffallcharcters(currectchar);
}

void charcterSelection::backnotEnghcoins() {
  soundManager::ClickIfPresent();
  SetActive(notEnoughcoinsPanel, false);
}

void charcterSelection::changePlayerPosition(int number) {
  engine::GameObject* pivot = Camerapos.get();
  const auto* point = At(playerCameraPosition, number);
  if (pivot == nullptr || point == nullptr || !*point) return;
  const engine::Transform& to = (*point)->transform();
  // Stops a move left over from an earlier arrow press, which would otherwise pull the pivot
  // towards the old point at the same time. The new tweens take the point's local position and
  // angles as they are, so point and pivot need matching parent frames.
  engine::Tweens::Kill(pivot);
  engine::Tweens::LocalMove(pivot->transform(), to.localPosition(), cameraspeed).SetUpdate(true);
  engine::Tweens::LocalRotate(pivot->transform(), to.localEulerAngles(), cameraspeed).SetUpdate(true);
}

// ---- orbiting the showroom camera ----

ENGINE_DEFINE_COMPONENT(GarageScroller)
void GarageScroller::Declare(engine::ComponentDecl<GarageScroller>& d) {
  using G = GarageScroller;
  d.Field("cameraRotateSpeed", &G::cameraRotateSpeed);
  d.Field("canvasGroup", &G::canvasGroup);
  d.Field("targetCamera", &G::targetCamera);
  d.Field("yMinLimit", &G::yMinLimit);
  d.Field("yMaxLimit", &G::yMaxLimit);
}

// Brings the angle back by one turn at most, then limits it: -370 becomes -10 before clamping. An
// angle of 350 is not read as -10, so limits of 5 and 60 turn it into 60. std::clamp needs min to
// be no greater than max.
float GarageScroller::ClampAngle(float angle, float min, float max) {
  if (angle < -360.0f) angle += 360.0f;
  if (angle > 360.0f) angle -= 360.0f;
  return std::clamp(angle, min, max);
}

void GarageScroller::OnEnable() {
  engine::GameObject* cam = targetCamera.get();
  if (cam == nullptr) return;
  rotVector = cam->transform().localEulerAngles();
  cam->transform().SetLocalRotation(QuaternionG::Euler(yMinLimit, rotVector.y, rotVector.z));
  // Read again so that Step continues from the tilt just set, not from the one the camera had
  // before.
  rotVector = cam->transform().localEulerAngles();
}

void GarageScroller::FadeUi(float to) {
  engine::CanvasGroup* g = canvasGroup.get();
  if (g == nullptr) return;
  engine::Ref<engine::CanvasGroup> group(g);
  engine::Tweens::To(
      g, [group] { return group ? group->alpha() : 1.0f; },
      [group](float a) {
        if (group) group->SetAlpha(a);
      },
      to, 0.5f)
      .SetUpdate(true);
}

void GarageScroller::Zoom(float fov) {
  engine::GameObject* cam = targetCamera.get();
  auto* c = cam != nullptr ? cam->GetComponentInChildren<engine::Camera>(true) : nullptr;
  if (c == nullptr) return;
  // A quick click asks for 55 and then 60; without this, both tweens would write fieldOfView at
  // once.
  engine::Tweens::Kill(c);
  engine::Ref<engine::Camera> camera(c);
  engine::Tweens::To(
      c, [camera] { return camera ? camera->fieldOfView : 60.0f; },
      [camera](float v) {
        if (camera) camera->fieldOfView = v;
      },
      fov, 0.5f)
      .SetUpdate(true);
}

void GarageScroller::OnUpdate() {
  const bool down = engine::Input::GetMouseButtonDown(0);
  const bool up = engine::Input::GetMouseButtonUp(0);
  // Unscaled time lets dragging go on while the time scale is 0.
  Step(down, up, engine::Input::GetMouseButton(0), engine::Input::GetAxisRaw("Mouse X"),
       engine::Input::GetAxisRaw("Mouse Y"), engine::Time::unscaledDeltaTime());
}

void GarageScroller::Step(bool pressedNow, bool releasedNow, bool held, float dragX, float dragY, float dt) {
  engine::GameObject* cam = targetCamera.get();
  if (pressedNow || releasedNow) {
    timeSpent = 0.0f;
    isUIFadeSet = false;
    FadeUi(1.0f);
    if (cam != nullptr) {
      // During a drag rotVector.x may run past the limits, since only the value given to the
      // camera is clamped. Reading the camera again drops that excess: with a limit of 60 and
      // rotVector.x at 75, the next drag starts from 60.
      rotVector = cam->transform().localEulerAngles();
      engine::Tweens::Kill(cam);
    }
    Zoom(pressedNow ? 55.0f : 60.0f);
  }
  if (!held || cam == nullptr) return;
  timeSpent += dt;
  // This is the share of the gap to the target speed closed in one call; the upper bound of 1
  // keeps a long frame from overshooting. With cameraRotateSpeed 10 and dragX 1 the target is 3,
  // so from 0 a dt of 0.02 gives x = 0.06. A dragX of 5 counts as 2.
  const float k = std::clamp(dt, 0.0f, 1.0f);
  x += k * (cameraRotateSpeed * std::clamp(dragX, -2.0f, 2.0f) * 0.3f - x);
  y += k * (cameraRotateSpeed * std::clamp(dragY, -2.0f, 2.0f) * 0.3f - y);
  rotVector.y += x;
  rotVector.x += y;
  cam->transform().SetLocalRotation(QuaternionG::Euler(ClampAngle(rotVector.x, yMinLimit, yMaxLimit), rotVector.y, rotVector.z));
  // Only a hold longer than half a second hides the UI, so a short click leaves it visible. The
  // flag starts the fade once per hold; without it a new tween would start on every further frame.
  if (timeSpent > 0.5f && !isUIFadeSet) {
    isUIFadeSet = true;
    FadeUi(0.0f);
  }
}
