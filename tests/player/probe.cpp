// The test probe's handlers: every message the player's components send to
// the run, the camera, the level and the car itself.

#include "player_fixture.h"

// Registers Probe as an engine component and ties the messages of the player car to member
// handlers. Declare gives the engine one entry per message, naming the handler as a template
// argument, so the pairing is fixed when the code is compiled. A message that gets no entry here
// is not bound by Declare, even if Probe has a method of the same name.
ENGINE_DEFINE_COMPONENT(Probe)

void Probe::Declare(engine::ComponentDecl<Probe>& d) {
  // The one pair whose names differ: OnLaneChanged ends in LaneChanged, so a search for the
  // message's name won't lead to the method.
  d.Handle<&Probe::LaneChanged>(msg::OnLaneChanged);
  d.Handle<&Probe::PlayerIsDead>(msg::PlayerIsDead);
  d.Handle<&Probe::OnNitroEnd>(msg::OnNitroEnd);
  d.Handle<&Probe::BackToDefaultCar>(msg::BackToDefaultCar);
  d.Handle<&Probe::EndExtendGameplay>(msg::EndExtendGameplay);
  d.Handle<&Probe::ActivateNitro>(msg::ActivateNitro);
  d.Handle<&Probe::StopShakeCamera>(msg::StopShakeCamera);
  d.Handle<&Probe::OnNitroCameraEvent>(msg::OnNitroCameraEvent);
  d.Handle<&Probe::PlayPlayerSound>(msg::PlayPlayerSound);
  d.Handle<&Probe::OnPlayerWithShieldCollison>(msg::OnPlayerWithShieldCollison);
  d.Handle<&Probe::GoToOffgame>(msg::GoToOffgame);
  d.Handle<&Probe::OnBlockChanged>(msg::OnBlockChanged);
  d.Handle<&Probe::OnBranchChanged>(msg::OnBranchChanged);
  d.Handle<&Probe::OnLeftInputDown>(msg::OnLeftInputDown);
  d.Handle<&Probe::OnLeftInputUp>(msg::OnLeftInputUp);
  d.Handle<&Probe::OnRightInputDown>(msg::OnRightInputDown);
  d.Handle<&Probe::OnRightInputUp>(msg::OnRightInputUp);
  d.Handle<&Probe::ActivateHorn>(msg::ActivateHorn);
  d.Handle<&Probe::ActivateDipper>(msg::ActivateDipper);
  d.Handle<&Probe::ActivateNitroFx>(msg::ActivateNitroFx);
  d.Handle<&Probe::ActivateShieldFx>(msg::ActivateShieldFx);
  d.Handle<&Probe::ActivateDraftFx>(msg::ActivateDraftFx);
  d.Handle<&Probe::OnStartRunning>(msg::OnStartRunning);
  d.Handle<&Probe::OnEndRunning>(msg::OnEndRunning);
  d.Handle<&Probe::OnChangeLaneDipper>(msg::OnChangeLaneDipper);
}
