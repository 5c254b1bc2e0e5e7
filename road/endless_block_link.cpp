/*
 * Registers a link's editor data and clears its fork branch on OnPopFromTrack, so that a recycled
 * block does not carry a branch over from its earlier placement.
 */
#include "road/endless_block_link.h"

#include "engine/core/component_decl.h"
#include "framework/messages.h"
#include "road/mark.h"

ENGINE_DEFINE_COMPONENT(EndlessBlockLink)

void EndlessBlockLink::Declare(engine::ComponentDecl<EndlessBlockLink>& d) {
  d.Field("blackList", &EndlessBlockLink::blackList);
  d.Field("whiteList", &EndlessBlockLink::whiteList);
  d.Field("firstBranchToken", &EndlessBlockLink::firstBranchToken);
  d.Handle<&EndlessBlockLink::OnPopFromTrack>(msg::OnPopFromTrack);
}
