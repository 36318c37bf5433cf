#pragma once

// Registers the components of game/story/: objectives, the path drawer and
// the end of play. Safe to call more than once.
void RegisterStoryClasses();
