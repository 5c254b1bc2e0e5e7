#pragma once
// Bookkeeping while a scene, template or asset file is read: where we are
// (file, object, field) so every complaint names them, and the references
// that can only be resolved once every object of the file exists.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;

class LoadContext {
public:
  explicit LoadContext(std::string file) : file_(std::move(file)) {}

  const std::string& file() const { return file_; }
  void SetObjectPath(std::string path) { objectPath_ = std::move(path); }
  const std::string& objectPath() const { return objectPath_; }

  // "file: object 'A/B': field 'x.y[2]': message"
  void Error(std::string_view message);
  void Warning(std::string_view message);
  int errors() const { return errors_; }
  int warnings() const { return warnings_; }
  std::string Where() const;

  // Field names nest as records and lists are read.
  void PushField(std::string_view name) { fields_.emplace_back(name); }
  void PushIndex(size_t index);
  void PopField() { fields_.pop_back(); }

  struct PendingReference {
    std::string path;
    std::string where;  // for the warning when it does not resolve
    std::function<bool(GameObject* target, std::string& problem)> assign;
  };
  // `assign` is called with the object the path names; it returns false and
  // explains when that object lacks what the field needs.
  void DeferReference(std::string path,
                      std::function<bool(GameObject* target, std::string& problem)> assign);
  std::vector<PendingReference>& pendingReferences() { return pending_; }

private:
  std::string file_;
  std::string objectPath_;
  std::vector<std::string> fields_;
  std::vector<PendingReference> pending_;
  int errors_ = 0;
  int warnings_ = 0;
};

class FieldScope {
public:
  FieldScope(LoadContext& ctx, std::string_view name) : ctx_(ctx) { ctx_.PushField(name); }
  FieldScope(LoadContext& ctx, size_t index) : ctx_(ctx) { ctx_.PushIndex(index); }
  ~FieldScope() { ctx_.PopField(); }
  FieldScope(const FieldScope&) = delete;
  FieldScope& operator=(const FieldScope&) = delete;

private:
  LoadContext& ctx_;
};

// While printing objects: references are written as paths from `root`'s scene.
class SaveContext {
public:
  std::string PathOf(const GameObject* object) const;
};

}  // namespace engine
