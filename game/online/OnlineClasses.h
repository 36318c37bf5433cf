#pragma once

// Registers the components of game/online/: the store version check, the
// connectivity watcher and the debug web request. Safe to call more than once.
void RegisterOnlineClasses();
