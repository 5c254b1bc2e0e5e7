/*
 * Gives senders and receivers a shared vocabulary of typed message constants, so that neither has
 * to include the other. Each constant pairs the string used for matching with the type of its
 * payload: nothing, a plain value, an enumeration, a record from message_args.h or a raw pointer.
 * The constants are immutable and keep no record of what was sent, so any order between related
 * messages, such as a Down before its Up, rests with the senders.
 */
#pragma once
// The named messages that couple the endless mode's components, one constant
// per name with the type of the argument it carries. Names are used exactly
// as the scenes and senders spell them, misspellings included
// ("DectivatePolice", "PalyerHasCollided", ...), since receivers are matched
// by name.
//
// A receiver's handler takes the argument or nothing; one that takes nothing
// still receives the message when it is sent with an argument
// ("OnCheckpointEnter" reaches both kinds). "ActivatePolice" and
// "OnCheckpointEnter" are also sent without their argument.

#include "engine/core/message.h"
#include "framework/message_args.h"
#include "math/vector3g.h"

namespace engine {
// A declaration is enough because the message carries only a pointer; a handler that looks inside
// the collider must include its definition.
class Collider;
}
// Declared outside namespace msg on purpose of scope: inside it, the name would introduce a
// different type, msg::MileStone.
class MileStone;

namespace msg {

// `inline` makes each constant one object shared by the whole program; a plain const at namespace
// scope would give every source file its own copy. The string, not the identifier, is the matching
// key, so the two are kept identical and must change together with the scenes.
inline const engine::Message<bool> ActivateBlink{"ActivateBlink"};
inline const engine::Message<int> ActivateBlockRoad{"ActivateBlockRoad"};
inline const engine::Message<> ActivateDipper{"ActivateDipper"};
inline const engine::Message<bool> ActivateDraftFx{"ActivateDraftFx"};
inline const engine::Message<bool> ActivateDraftParticles{"ActivateDraftParticles"};
inline const engine::Message<> ActivateHorn{"ActivateHorn"};
inline const engine::Message<bool> ActivateMagnetFx{"ActivateMagnetFx"};
inline const engine::Message<int> ActivateNextPoliceCar{"ActivateNextPoliceCar"};
inline const engine::Message<> ActivateNitro{"ActivateNitro"};
inline const engine::Message<bool> ActivateNitroFx{"ActivateNitroFx"};
// The record's type and enterStyle are plain ints that the receiver converts back. A default
// EnemyData has enterStyle 0, which is FromBehind, and quantity 0, so a sender has to fill in the
// quantity.
inline const engine::Message<EnemyData> ActivatePolice{"ActivatePolice"};
inline const engine::Message<bool> ActivateShadow{"ActivateShadow"};
inline const engine::Message<bool> ActivateShieldFx{"ActivateShieldFx"};
inline const engine::Message<int> AvoidLaneForRoadWork{"AvoidLaneForRoadWork"};
inline const engine::Message<> BackToDefaultCar{"BackToDefaultCar"};
// TrackID values run four to a world: WORLD2_B is 5, and 5 / 4 = 1 with remainder 1 gives the
// second world's second ambient.
inline const engine::Message<TrackID> ChangeAmbient{"ChangeAmbient"};
inline const engine::Message<> ChangeLaneForRoadWorks{"ChangeLaneForRoadWorks"};
inline const engine::Message<> DectivatePolice{"DectivatePolice"};
inline const engine::Message<> EndExtendGameplay{"EndExtendGameplay"};
inline const engine::Message<> FlyPlayer{"FlyPlayer"};
inline const engine::Message<> GoToOffgame{"GoToOffgame"};
inline const engine::Message<> HitBarrier{"HitBarrier"};
inline const engine::Message<bool> Initialize{"Initialize"};
inline const engine::Message<int> InitializeDistance{"InitializeDistance"};
inline const engine::Message<> LoadPlayerIntoTruck{"LoadPlayerIntoTruck"};
inline const engine::Message<> NoFirstFrame{"NoFirstFrame"};
inline const engine::Message<> ObjectOnMoveBefore{"ObjectOnMoveBefore"};
inline const engine::Message<> ObjectOnMoveAfter{"ObjectOnMoveAfter"};
inline const engine::Message<> OnBlockChanged{"OnBlockChanged"};
inline const engine::Message<BonusData> OnBonusCollected{"OnBonusCollected"};
inline const engine::Message<> OnBranchChanged{"OnBranchChanged"};
inline const engine::Message<> OnChangeLaneDipper{"OnChangeLaneDipper"};
inline const engine::Message<> OnChangeLaneEnd{"OnChangeLaneEnd"};
inline const engine::Message<int> OnChangeLanePolice{"OnChangeLanePolice"};
inline const engine::Message<> OnChangePlayerCar{"OnChangePlayerCar"};
inline const engine::Message<> OnChangePlayerEffect{"OnChangePlayerEffect"};
inline const engine::Message<> OnChangeVehicleSpawnData{"OnChangeVehicleSpawnData"};
inline const engine::Message<> OnCheckpointEnded{"OnCheckpointEnded"};
// The payload is a raw pointer, which does not turn null when the milestone is destroyed, unlike
// the weak Ref inside EffectSpawnParameters. Handlers must also cope with the form sent without
// it.
inline const engine::Message<MileStone*> OnCheckpointEnter{"OnCheckpointEnter"};
inline const engine::Message<MileStone*> OnCheckpointExit{"OnCheckpointExit"};
inline const engine::Message<bool> OnActivateLights{"OnActivateLights"};
inline const engine::Message<bool> OnCollisionProtectionActivation{"OnCollisionProtectionActivation"};
inline const engine::Message<> OnDead{"OnDead"};
// TrafficGeneric is -1, so the value cannot index an array without a check; the specific models
// run from 0 to 11.
inline const engine::Message<OpponentId> OnDestroyspecificCar{"OnDestroyspecificCar"};
inline const engine::Message<> OnEndPoliceCar{"OnEndPoliceCar"};
inline const engine::Message<> OnEndRunning{"OnEndRunning"};
inline const engine::Message<BoosterType> OnEquipBooster{"OnEquipBooster"};
inline const engine::Message<> OnFinalCameraEvent{"OnFinalCameraEvent"};
inline const engine::Message<> OnGameover{"OnGameover"};
inline const engine::Message<> OnInit{"OnInit"};
inline const engine::Message<> OnInitGameplayTime{"OnInitGameplayTime"};
inline const engine::Message<int> OnLaneChanged{"OnLaneChanged"};
inline const engine::Message<> OnLateralcollision{"OnLateralcollision"};
// Side and press or release are both in the name and there is no payload, so a receiver that needs
// to know whether a side is held must remember it between Down and Up.
inline const engine::Message<> OnLeftInputDown{"OnLeftInputDown"};
inline const engine::Message<> OnLeftInputUp{"OnLeftInputUp"};
inline const engine::Message<> OnRightInputDown{"OnRightInputDown"};
inline const engine::Message<> OnRightInputUp{"OnRightInputUp"};
inline const engine::Message<> OnMove{"OnMove"};
inline const engine::Message<bool> OnNitroActive{"OnNitroActive"};
inline const engine::Message<bool> OnNitroCameraEvent{"OnNitroCameraEvent"};
inline const engine::Message<> OnNitroEnd{"OnNitroEnd"};
inline const engine::Message<float> OnNitroUpdate{"OnNitroUpdate"};
inline const engine::Message<> OnOpponentDestroyed{"OnOpponentDestroyed"};
inline const engine::Message<> OnPause{"OnPause"};
inline const engine::Message<> OnResume{"OnResume"};
inline const engine::Message<> OnPauseChangeLaneUpdate{"OnPauseChangeLaneUpdate"};
// The spelling "Collison" is part of the key; correcting it here alone would cut off receivers
// that use the old string.
inline const engine::Message<engine::Collider*> OnPlayerWithShieldCollison{"OnPlayerWithShieldCollison"};
inline const engine::Message<> OnPoliceDestroyed{"OnPoliceDestroyed"};
inline const engine::Message<> OnPopFromTrack{"OnPopFromTrack"};
inline const engine::Message<> OnPostInit{"OnPostInit"};
inline const engine::Message<int> OnReachCombo{"OnReachCombo"};
inline const engine::Message<> OnReset{"OnReset"};
inline const engine::Message<> OnResetCameraEvent{"OnResetCameraEvent"};
inline const engine::Message<> OnSlideshowEvent{"OnSlideshowEvent"};
inline const engine::Message<> OnResetVehicle{"OnResetVehicle"};
inline const engine::Message<bool> OnShieldActive{"OnShieldActive"};
inline const engine::Message<> OnStartGame{"OnStartGame"};
inline const engine::Message<> OnStartPlayerRun{"OnStartPlayerRun"};
inline const engine::Message<> OnStartRunning{"OnStartRunning"};
inline const engine::Message<> OnTimeEnded{"OnTimeEnded"};
inline const engine::Message<> OnTimeOutEnded{"OnTimeOutEnded"};
inline const engine::Message<bool> OnUpdateGameplayTime{"OnUpdateGameplayTime"};
inline const engine::Message<> PalyerHasCollided{"PalyerHasCollided"};
inline const engine::Message<> PlayDebris{"PlayDebris"};
// A body put somewhere new: its anti-tunnelling ray starts from there.
inline const engine::Message<Vector3G> OnBallRespawn{"OnBallRespawn"};
// PlayerSoundsType is a scoped enumeration, so a bare 2 does not convert to it; the sender has to
// write PlayerSoundsType::Horn.
inline const engine::Message<PlayerSoundsType> PlayPlayerSound{"PlayPlayerSound"};
inline const engine::Message<> PlayerIsDead{"PlayerIsDead"};
inline const engine::Message<> PlayerIsResurrected{"PlayerIsResurrected"};
inline const engine::Message<> RaceStarted{"RaceStarted"};
inline const engine::Message<> ReactivatePlayer{"ReactivatePlayer"};
// Carries the kind of event but no amount. The combo kinds are consecutive, ReachCombo at 16 up to
// ReachCombo7 at 22, so tier 3 is 16 + 2 = 18; a value inserted among them would break such
// arithmetic.
inline const engine::Message<MissionType> RegisterMissionEvent{"RegisterMissionEvent"};
inline const engine::Message<> ResetBadAss{"ResetBadAss"};
inline const engine::Message<int> ResetBonus{"ResetBonus"};
inline const engine::Message<bool> RestartEnemiesManager{"RestartEnemiesManager"};
inline const engine::Message<float> RestoreDistancesForSpecialCar{"RestoreDistancesForSpecialCar"};
inline const engine::Message<float> SaveDistancesForSpecialCar{"SaveDistancesForSpecialCar"};
inline const engine::Message<> RestoreMaxSpeed{"RestoreMaxSpeed"};
inline const engine::Message<> ShiftPlayerForward{"ShiftPlayerForward"};
// The record's three-argument constructor sets node, offset and parenting but leaves spawnPoint at
// its default, so a sender that wants a point must call SetSpawnPoint. The node is held weakly and
// reads null once destroyed.
inline const engine::Message<EffectSpawnParameters> Spawn{"Spawn"};
// Carries a bare position, with no node, offset or parenting choice as in Spawn.
inline const engine::Message<Vector3G> SpawnInPoint{"SpawnInPoint"};
inline const engine::Message<SpawnObstacleData> SpawnSingleObstacle{"SpawnSingleObstacle"};
// A smoothTime of 0 makes the noise jump to its target at once. A default ShakeData has zero
// duration and zero noise, so senders fill in the values.
inline const engine::Message<ShakeData> StartShakeCamera{"StartShakeCamera"};
inline const engine::Message<> StopShakeCamera{"StopShakeCamera"};

// Configured in the scenes' state machines; the argument is the clock time.
inline const engine::Message<float> OnFollowCharaEnter{"OnFollowCharaEnter"};
// Since the state machines name this message in scene data, the compiler cannot notice a mismatch;
// a changed string has to be changed in the scenes as well.
inline const engine::Message<float> OnFollowCharaExec{"OnFollowCharaExec"};
inline const engine::Message<float> OnFollowCharaExit{"OnFollowCharaExit"};
// Enter, Exec and Exit share the float payload, so one handler signature fits all three.
inline const engine::Message<float> OnInterpolateStateEnter{"OnInterpolateStateEnter"};
inline const engine::Message<float> OnInterpolateStateExec{"OnInterpolateStateExec"};
inline const engine::Message<float> OnInterpolateStateExit{"OnInterpolateStateExit"};

}  // namespace msg
