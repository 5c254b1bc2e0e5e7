#include "road/stage_link.h"

namespace {
std::unique_ptr<StageLink>& Slot() {
  static std::unique_ptr<StageLink> link;
  return link;
}
}  // namespace

StageLink& StageLink::Current() {
  std::unique_ptr<StageLink>& slot = Slot();
  if (!slot) slot = std::make_unique<StageLink>();
  return *slot;
}

void StageLink::Override(std::unique_ptr<StageLink> link) { Slot() = std::move(link); }
