#pragma once
// Registers the endless run's component types that scene files name (the
// progress components included). Call once at start-up and in tests.

void RegisterRunComponents();
