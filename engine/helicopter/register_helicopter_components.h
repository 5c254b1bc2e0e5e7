#pragma once
// Registers the helicopter component types (HelicopterController,
// HeliFollowCamera, HeliCheckpoint, HeliCourse) and the
// engine types their templates name (physics, render and audio), so scene
// files and the Heli_* templates can be loaded. Call once before loading.

namespace engine {

void RegisterHelicopterComponents();

}  // namespace engine
