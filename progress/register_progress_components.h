#pragma once
// Registers the progress components that scene files name (fuel keeper,
// rank-rewards list and its rows). Call once at start-up and in tests.

void RegisterProgressComponents();
