#pragma once
// Registers the run framework's component types that scene files name.
// Call once at start-up (and in tests) before loading scenes.

void RegisterFrameworkComponents();
