#pragma once
// EndlessTrack: the endless highway of the current world. It lives on the
// world object ("THISISWORLD" + id) next to the stage controller, reads the
// world's road parameters and ambients (visual themes, each with its own
// block set and optional start and end blocks) from the configuration when
// it is created, caches every block instance up front, and runs the block
// chain between "OnStartGame" and "OnGameover". An ambient change (from the
// stage controller) inserts the old ambient's end block and the new one's
// start block before the new ambient's blocks.
//
// Who talks to it: the run controller starts and ends runs and destroys the
// road at world changes; the stage controller changes ambients; the player
// walks the branches it builds.

#include <vector>

#include "engine/core/object.h"
#include "engine/core/template_ref.h"
#include "framework/message_args.h"
#include "framework/track_setup.h"
#include "road/block_chain_machine.h"

namespace engine {
template <class T, class Erased>
class FieldSet;
}

class EndlessTrack : public BlockChainMachine<Singleton<EndlessTrack>> {
  ENGINE_COMPONENT(EndlessTrack)
public:
  using TrackID = ::TrackID;
  using TrackData = EndlessTrackData;

  struct MinMaxIndexes {
    int minIndex = 0;
    int maxIndex = -1;
  };
  struct BlockData {
    TrackID ambient = TrackID::WORLD1_A;
    int lightmapserializedObjectffset = 0;  // added to the instances' light-map indices
  };

  std::vector<TrackData> worldBlockList;
  TrackID worldBlockID = TrackID::WORLD1_A;  // as an index into worldBlockList
  std::vector<StageConfiguration> stageConfiguration;
  std::vector<BlockData> blocksData;
  engine::Ref<engine::GameObject> firstblock;  // pending start block of the new ambient
  engine::Ref<engine::GameObject> lastblock;   // end block of the ambient being left
  std::vector<engine::Ref<engine::GameObject>> firstAmbientBlocksCache;
  std::vector<engine::Ref<engine::GameObject>> lastAmbientBlocksCache;
  std::vector<BlockData> firstAmbientBlocksData;
  std::vector<BlockData> lastAmbientBlocksData;
  bool ambientJustChanged = false;
  bool spawnFirstAmbientBlock = false;
  std::vector<MinMaxIndexes> ambientsBlockListIndexes;

  int AmbientIndex() const { return static_cast<int>(worldBlockID); }
  // An ambient id as an index into this world's ambients: ids of every
  // world reduce to 0..3, and an index the world lacks falls to its last
  // ambient.
  TrackID ReduceAmbient(TrackID id) const;

  // ---- messages ----
  void OnStartGame();
  void OnGameover();
  void ChangeAmbient(TrackID next);

  // Destroys every cached instance (world change).
  void DestroyAllFromScene();

  // ---- steps ----
  engine::GameObject* GetFreeBlock(int id, bool flag) override;
  engine::GameObject* GetBranchStartBlock(int id) override { return GetAmbientFirstBlock(id, true); }
  bool IsInCurrentAmbient(int id) const override;
  engine::GameObject* GetAmbientFirstBlock(int id, bool startGame);
  engine::GameObject* GetAmbientLastBlock();
  engine::GameObject* CreateInstanceForCache(const engine::TemplateRef& templ, const BlockData& data);

  void OnCreate() override;
  void OnUpdate() override;

private:
  void ReadWorldSetup();
  void FillCache();
  engine::GameObject* TakeCachedInstance(int id);
  void MarkUsedAndShow(engine::GameObject* instance, bool show);
  float MasterTime() const;
};
