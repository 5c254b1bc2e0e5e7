/*
 * Routes the career screens' sound requests to the shared soundManager, looked up afresh on each
 * call, so without one every request is a silent no-op.
 */
#include "career/career_sounds.h"

#include "common/sound_manager.h"

void CareerSounds::Click() {
  if (soundManager* s = soundManager::instance()) s->Click();
}

void CareerSounds::Play(Clip clip) {
  soundManager* s = soundManager::instance();
  if (s == nullptr) return;
  // There is no default case: a Clip value added to the enum without a line here falls through and
  // plays nothing. Click is the one clip that goes through the manager's own Click() instead of
  // PlayClip().
  switch (clip) {
    case Clip::click: s->Click(); return;
    case Clip::destinationReached: s->PlayClip(s->destinationReached); return;
    case Clip::goodJob: s->PlayClip(s->goodJob); return;
    case Clip::trafficViolation: s->PlayClip(s->trafficViolation); return;
    case Clip::rightTurn: s->PlayClip(s->rightTurn); return;
    case Clip::leftTurn: s->PlayClip(s->leftTurn); return;
    case Clip::bushorn: s->PlayClip(s->bushorn); return;
    case Clip::trafichorn: s->PlayClip(s->trafichorn); return;
    case Clip::busreverse: s->PlayClip(s->busreverse); return;
    case Clip::enginstart: s->PlayClip(s->enginstart); return;
    case Clip::checkpoints: s->PlayClip(s->checkpoints); return;
    case Clip::typing: s->PlayClip(s->typing); return;
    case Clip::opendoor: s->PlayClip(s->opendoor); return;
  }
}

void CareerSounds::Siren(bool on) {
  if (soundManager* s = soundManager::instance()) s->PlayStopSirenLoop(on);
}
