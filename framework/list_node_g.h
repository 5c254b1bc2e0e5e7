#pragma once
// ListNodeG<T>: base of components that sit in an intrusive ListG<T> (the
// spawner's live traffic vehicles and bonuses). T is the derived component.
// The links are weak handles: a node that was destroyed reads as none, so a
// list can never reach freed storage through them. Nodes link and unlink
// themselves (typically on enable and disable; destroying an enabled
// component runs its disable hook first).

#include "engine/core/component.h"
#include "engine/core/object.h"

template <class T>
class ListNodeG : public engine::Component {
public:
  engine::Ref<T> previous;
  engine::Ref<T> next;
};
