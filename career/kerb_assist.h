#pragma once
// KerbAssist: the truck's handling keeps it off the kerbs of the street it
// drives along. Each physics step it works out where the truck's front
// corners will be a moment ahead; when one would cross the kerb line at the
// shallow angle of a drift (not the steep one of a turn into a side street or
// a driveway), it steers away from the kerb through the VehicleController's
// steer assist, more the farther the corner would cross.
//
// The driver keeps the last word: steering toward the kerb takes the assist
// back in proportion (full lock toward it, none), so a truck can always be
// put into a lot or a bay on purpose. Nothing is done in a junction, on the
// pavement already, at walking pace, backwards, or while the body is frozen.
//
// The streets are the city's grid (CityLayout); the truck's width and nose
// are its box collider's.

#include <memory>
#include <string>

#include "engine/core/component.h"

class CityLayout;

class KerbAssist : public engine::Component {
  ENGINE_COMPONENT(KerbAssist)
public:
  std::string cityFile = "city/city.json";
  float lookAhead = 1.0f;    // seconds ahead the corners are watched
  float margin = 0.25f;      // metres kept between a front corner and the kerb
  float strength = 0.5f;     // assist steer per metre the corner would cross
  float maxAssist = 0.6f;    // the most it steers (of full lock)
  float maxAngle = 30.0f;    // degrees off the street's line it still corrects
  float minSpeed = 8.0f;     // km/h

  void OnFixedStep() override;
  void OnDisable() override;

  // The assist it asked for at the last step (+ right).
  float assist() const { return assist_; }

  // The steer (+ right) that keeps a truck off the kerb, from where it is on
  // the street: `lateral` its middle's distance right of the street's centre
  // line, `angle` degrees its heading turns right of the street's direction,
  // `speed` m/s forward, `halfWidth` and `nose` (middle to front bumper) in
  // metres, `driver` its driver's steer. Zero when no kerb is near.
  float AssistFor(float lateral, float angle, float speed, float halfWidth, float nose, float driver,
                  float roadHalfWidth) const;

private:
  const CityLayout* city();
  std::shared_ptr<const CityLayout> city_;
  bool cityFailed_ = false;
  float assist_ = 0.0f;
};
