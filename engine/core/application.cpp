/*
 * Holds both settings in file-local variables shared by the whole process. The setters only store
 * a value; readers see it on their next call.
 */
#include "engine/core/application.h"

namespace engine {
namespace {
bool runInBackgroundFlag = false;
Platform currentPlatform = Platform::Desktop;
}  // namespace

bool Application::runInBackground() { return runInBackgroundFlag; }
void Application::SetRunInBackground(bool run) { runInBackgroundFlag = run; }

Platform Application::platform() { return currentPlatform; }
void Application::SetPlatform(Platform platform) { currentPlatform = platform; }

}  // namespace engine
