#pragma once
// Registers the road's component types that scene and template files name.
// Call once at start-up (and in tests) before loading scenes or templates.

void RegisterRoadComponents();
