#pragma once
// An on/off switch: a tap flips isOn and fires onValueChanged(isOn); the
// check graphic is shown only while on.

#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine {

class Toggle : public Selectable {
  ENGINE_COMPONENT(Toggle)
public:
  UiEvent<bool> onValueChanged;

  void OnEnable() override;
  void OnUpdate() override;

  bool isOn() const { return isOn_; }
  // Fires onValueChanged when the value changes.
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);
  Graphic* graphic() const { return graphic_.get(); }
  void SetGraphic(Graphic* g) {
    graphic_ = g;
    ShowGraphic();
  }

protected:
  void OnUiPointerClick(const UiPointerEvent& e) override;

private:
  void ShowGraphic();

  bool isOn_ = true;
  Ref<Graphic> graphic_;
};

}  // namespace engine
