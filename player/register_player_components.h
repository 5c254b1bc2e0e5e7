#pragma once
// Registers the player car's component types (and the slow-motion blend
// state its camera's state machine may name) for scene and template files.
// Call once at start-up, and in tests, before loading scenes.

void RegisterPlayerComponents();
