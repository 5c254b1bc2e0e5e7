#pragma once
// Registers the city's component types (CityBuilder) so scene files can name
// them. Call once at start-up, and in tests, before loading the day or night
// scene.

void RegisterCityComponents();
