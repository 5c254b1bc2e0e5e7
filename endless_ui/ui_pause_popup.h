#pragma once
// UIPausePopup: the pause panel of a run (resume, restart, quit). While it
// is up the master clock is paused, so the run, its countdown and the
// display stand still. Escape, P and Backspace resume.

#include "engine/core/component.h"

class UIPausePopup : public engine::Component {
  ENGINE_COMPONENT(UIPausePopup)
public:
  void OnClickResume();
  void OnClickQuit();
  void OnClickRestart();

  void OnEnable() override;
  void OnDisable() override;
  void OnUpdate() override;

private:
  bool pausedClock = false;  // this panel holds one pause of the master clock
};
