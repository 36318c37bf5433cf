#pragma once

namespace engine {

// Registers the audio component classes (sources, the listener) and the "clips" asset kind.
void RegisterAudioClasses();

}  // namespace engine
