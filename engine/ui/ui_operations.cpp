/*
 * Holds the process-wide table of operations that widget events call by type and method name. Add
 * fills it and Find searches it linearly, comparing both names exactly. There is no locking, so
 * calls must not overlap across threads if one of them adds.
 */
#include "engine/ui/ui_operations.h"

#include <memory>
#include <vector>

namespace engine {

namespace {
// Entries never move once made, so Find can hand out pointers.
std::vector<std::unique_ptr<UiOperations::Operation>>& Table() {
  // Created on first use, so registrations made during static initialisation find it ready.
  static std::vector<std::unique_ptr<UiOperations::Operation>> table;
  return table;
}
}  // namespace

const char* UiArgKindName(UiArgKind kind) {
  switch (kind) {
    case UiArgKind::None: return "no argument";
    case UiArgKind::Bool: return "bool";
    case UiArgKind::Int: return "int";
    case UiArgKind::Float: return "float";
    case UiArgKind::String: return "string";
    case UiArgKind::Object: return "object";
  }
  return "?";
}

// A replacement is assigned into the existing entry, so a pointer obtained from Find stays valid
// but then shows the new operation.
void UiOperations::Add(Operation op) {
  for (auto& existing : Table()) {
    if (existing->typeName == op.typeName && existing->method == op.method) {
      *existing = std::move(op);
      return;
    }
  }
  Table().push_back(std::make_unique<Operation>(std::move(op)));
}

const UiOperations::Operation* UiOperations::Find(std::string_view typeName, std::string_view method) {
  for (const auto& op : Table()) {
    if (op->typeName == typeName && op->method == method) return op.get();
  }
  return nullptr;
}

}  // namespace engine
