/*
 * Keeps the one current link in a function-local static, making a default TrafficLink whenever it
 * is read while empty.
 */
#include "traffic/traffic_link.h"

namespace {
std::unique_ptr<TrafficLink>& Slot() {
  static std::unique_ptr<TrafficLink> link;
  return link;
}
}  // namespace

TrafficLink& TrafficLink::Current() {
  std::unique_ptr<TrafficLink>& slot = Slot();
  if (!slot) slot = std::make_unique<TrafficLink>();
  return *slot;
}

void TrafficLink::Override(std::unique_ptr<TrafficLink> link) { Slot() = std::move(link); }
