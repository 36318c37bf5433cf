#pragma once

namespace engine {

// libcurl's process-wide set-up, done once before the first transfer; false
// when it failed (then nothing can be sent).
bool EnsureCurlGlobalInit();

}  // namespace engine
