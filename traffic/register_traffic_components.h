#pragma once
// Registers the traffic, bonus and effect component types that scene and
// template files name. Call once at start-up and in tests.

void RegisterTrafficComponents();
