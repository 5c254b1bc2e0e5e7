#pragma once
// EndlessBlock: a prebuilt piece of endless road - an entry link, one or
// more exit links (several make a fork), its road tokens, and alternative
// layers of roadside objects of which one is shown per placement, chosen by
// difficulty (a layer named "...Relax..." serves the calm stretches).
// Instances are cached by the track and recycled; none is destroyed during a
// run.

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "road/block_records.h"

class EndlessBlockLink;
class Mark;
class TrackBranch;
class TrackBranchPool;
namespace engine {
template <class E>
struct EnumNames;
template <class T, class Erased>
class FieldSet;
}  // namespace engine

class EndlessBlock : public engine::Component {
  ENGINE_COMPONENT(EndlessBlock)
public:
  enum class Frequency : int { Lowest = 0, Low = 1, Medium = 2, High = 3, Highest = 4 };
  enum class CacheSize : int { Small = 0, Medium = 1, Big = 2 };

  struct Layer {
    std::string name = "Layer";
    float perc = 0.0f;  // nothing reads it
    int diffMin = 1;
    int diffMax = 100;

    bool IsRelax() const { return name.find("Relax") != std::string::npos; }
    static void Declare(engine::FieldSet<Layer, Layer>& f);
  };

  // Editor data. links[0] is the entry, links[1..n] the exits.
  std::vector<engine::Ref<EndlessBlockLink>> links;
  engine::Ref<Mark> firstToken;
  Frequency frequency = Frequency::Lowest;
  CacheSize cacheSize = CacheSize::Small;
  bool excludeFromRelax = false;
  std::vector<Layer> layers;

  // Run state.
  bool used = false;
  int id = -1;
  bool toDelete = false;
  int activeLayer = -1;
  std::vector<float> endTrackPositions;  // per exit

  const std::vector<Layer>& Layers() const { return layers; }
  int ExitCount() const { return links.empty() ? 0 : static_cast<int>(links.size()) - 1; }
  bool IsFork() const { return links.size() >= 3; }
  EndlessBlockLink* Exit(int exitIndex) const;

  float GetEndTrackPosition(int exitIndex) const;
  // The largest exit position, at least 0.
  float GetMaxEndTrackPosition() const;
  int GetDifficultyMin() const;
  int GetDifficultyMax() const;
  bool IsDifficultyInRange(int layerIndex, int difficulty) const;
  bool IsDifficultyInRange(int difficulty) const;

  // Adds the block's tokens to `branch` from its first token on; a forking
  // token ends the branch and starts one new branch per next link, taken
  // from `pool` and appended to `newBranches`. Then records the exits' track
  // positions.
  void AddToBranch(TrackBranch* branch, TrackBranchPool& pool, std::vector<TrackBranch*>& newBranches);
  void FillBranch(Mark* start, TrackBranch* branch, TrackBranchPool& pool, std::vector<TrackBranch*>& newBranches);

  // This instance's node in the chain.
  BlockNode& Node();

  void OnCreate() override;
  void OnMove() { toDelete = false; }

private:
  std::unique_ptr<BlockNode> node_;
};

template <>
struct engine::EnumNames<EndlessBlock::Frequency> {
  using F = EndlessBlock::Frequency;
  static constexpr std::array<std::pair<F, const char*>, 5> values{
      {{F::Lowest, "Lowest"}, {F::Low, "Low"}, {F::Medium, "Medium"}, {F::High, "High"}, {F::Highest, "Highest"}}};
};

template <>
struct engine::EnumNames<EndlessBlock::CacheSize> {
  using C = EndlessBlock::CacheSize;
  static constexpr std::array<std::pair<C, const char*>, 3> values{
      {{C::Small, "Small"}, {C::Medium, "Medium"}, {C::Big, "Big"}}};
};
