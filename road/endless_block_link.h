#pragma once
// EndlessBlockLink: an entry or exit of a road block. Its transform is the
// link's frame; an exit names the first token after it and, at a fork, the
// branch that continues from it. Its lists say which blocks may follow.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/template_ref.h"

class Mark;
struct BlocksBranch;

class EndlessBlockLink : public engine::Component {
  ENGINE_COMPONENT(EndlessBlockLink)
public:
  // Editor data.
  std::vector<engine::TemplateRef> blackList;  // must not follow this exit
  std::vector<engine::TemplateRef> whiteList;  // when not empty, one of these must follow
  engine::Ref<Mark> firstBranchToken;

  // Set at forks; cleared when the block leaves the road.
  BlocksBranch* branch = nullptr;

  // The lists as block ids, resolved by the track when the instance is made.
  std::vector<int> blackListIds;
  std::vector<int> whiteListIds;

  void OnPopFromTrack() { branch = nullptr; }
};
