#pragma once
// The career screens' sounds go through the menu's sound manager when one is
// registered, and are skipped when none is (a level started on its own).

#include <string_view>

class CareerSounds {
public:
  enum class Clip {
    click, destinationReached, goodJob, trafficViolation, rightTurn, leftTurn, bushorn, trafichorn,
    busreverse, enginstart, checkpoints, typing, opendoor
  };
  static void Click();
  static void Play(Clip clip);
  static void Siren(bool on);
};
