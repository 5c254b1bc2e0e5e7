/*
 * Adds CityBuilder to the engine's component registry through one call.
 */
#include "career/city/register_city_components.h"

#include "career/city/city_builder.h"
#include "engine/core/component_type.h"

void RegisterCityComponents() { engine::ComponentRegistry::Register<CityBuilder>(); }
