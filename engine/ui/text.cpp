/*
 * Binds the label's fields by name on top of those of Graphic, and offers SetText as an operation.
 * Writing a field directly skips no work, since the setters in this class only store their values.
 */
#include "engine/ui/text.h"

#include "engine/core/component_decl.h"
#include "engine/ui/ui_operations.h"

namespace engine {

ENGINE_DEFINE_COMPONENT(Text)

void Text::Declare(ComponentDecl<Text>& d) {
  d.Inherit<Graphic>();
  d.Field("text", &Text::text_);
  d.Field("fontSize", &Text::fontSize_);
  d.Field("alignment", &Text::alignment_);
  d.Field("bold", &Text::bold_);
  d.Field("wrap", &Text::wrap_);
  d.Field("lineSpacing", &Text::lineSpacing_);
  d.Field("outline", &Text::outline_);
  d.Field("outlineColor", &Text::outlineColor_);
  d.Field("outlineWidth", &Text::outlineWidth_);
  d.Field("shadow", &Text::shadow_);
  d.Field("shadowColor", &Text::shadowColor_);
  d.Field("shadowOffset", &Text::shadowOffset_);
  DeclareOperation(d, "SetText", &Text::SetText);
}

}  // namespace engine
