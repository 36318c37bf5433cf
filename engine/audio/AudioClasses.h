#pragma once

namespace engine {

// Registers the audio component classes and the "clips" asset kind.
void RegisterAudioClasses();

}  // namespace engine
