/*
 * Registers the two tunable fields of a blob shadow and holds one process-wide root test, null
 * until SetRootTest is called.
 */
#include "engine/render/blob_shadow.h"

#include "engine/core/component_decl.h"

namespace engine {

ENGINE_DEFINE_COMPONENT(BlobShadow)
void BlobShadow::Declare(ComponentDecl<BlobShadow>& d) {
  d.Field("strength", &BlobShadow::strength);
  d.Field("spread", &BlobShadow::spread);
}

namespace {
BlobShadow::RootTest gRootTest = nullptr;
}

void BlobShadow::SetRootTest(RootTest test) { gRootTest = test; }
BlobShadow::RootTest BlobShadow::rootTest() { return gRootTest; }

}  // namespace engine
