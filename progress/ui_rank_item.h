#pragma once
// UIRankItem: one row of the rank-rewards list - the rank, what it brings
// and a picture of the prize, with a connector drawn to the next row.

#include <array>
#include <string>
#include <utility>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class GameObject;
class Image;
class Text;
template <class E>
struct EnumNames;
}  // namespace engine

class UIRankItem : public engine::Component {
  ENGINE_COMPONENT(UIRankItem)
public:
  enum class PrizeType : int { Fuel = 0, Coin = 1, WorldUnlock = 2, CarUnlock = 3 };

  engine::Ref<engine::Text> rankNo;
  engine::Ref<engine::Text> rankPrizeDesc;
  engine::Ref<engine::Image> prizeIcon;
  PrizeType prizeType = PrizeType::Fuel;
  engine::Ref<engine::GameObject> linkObject;

  void SetValues(int rank, const std::string& prizeDesc, PrizeType type, const std::string& sprite);
};

template <>
struct engine::EnumNames<UIRankItem::PrizeType> {
  static constexpr std::array<std::pair<UIRankItem::PrizeType, const char*>, 4> values{{
      {UIRankItem::PrizeType::Fuel, "Fuel"},
      {UIRankItem::PrizeType::Coin, "Coin"},
      {UIRankItem::PrizeType::WorldUnlock, "WorldUnlock"},
      {UIRankItem::PrizeType::CarUnlock, "CarUnlock"},
  }};
};
