#pragma once
// The minimap on screen: an Image widget that shows the render texture of
// the MinimapCamera the game registered (Show, called when a player
// registers), cut round or to a rounded square, with a border and a soft
// shadow. Until a camera is shown, or headless where there is no texture,
// it is a plain disc of `emptyColor`.
//
// The game hides the map by setting this object's scale to 0 and shows it
// with scale 1: at scale 0 nothing is drawn, no touch stops on it, and the
// camera it shows stops drawing (see MinimapCamera) until it is shown again.

#include <array>
#include <utility>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {

template <class E>
struct EnumNames;

class Image;
class MinimapCamera;

enum class MinimapShape { Round, RoundedSquare };

class MinimapView : public Component {
  ENGINE_COMPONENT(MinimapView)
public:
  MinimapShape shape = MinimapShape::Round;
  float cornerRadius = 28.0f;  // canvas units, for RoundedSquare
  float borderWidth = 6.0f;
  Color borderColor{0.97f, 0.97f, 0.95f, 1.0f};
  Color emptyColor{0.20f, 0.27f, 0.22f, 0.9f};

  // The camera to show (null: none). The view keeps a handle, so a
  // destroyed camera simply shows the empty disc.
  void Show(MinimapCamera* camera);
  MinimapCamera* shownCamera() const { return camera_.get(); }
  // False at scale 0 (here or above), fully transparent, or inactive.
  bool isVisible() const;

  void OnCreate() override;
  void OnUpdate() override;

private:
  void Apply();

  Ref<MinimapCamera> camera_;
  Ref<Image> image_;
};

}  // namespace engine

template <>
struct engine::EnumNames<engine::MinimapShape> {
  static constexpr std::array<std::pair<engine::MinimapShape, const char*>, 2> values{
      {{engine::MinimapShape::Round, "Round"}, {engine::MinimapShape::RoundedSquare, "RoundedSquare"}}};
};
