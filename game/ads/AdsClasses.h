#pragma once

// Registers the components of game/ads/: the ads controller and its units,
// the notification registry and the notification layer, and the asset kind
// of the layer's settings. Safe to call more than once.
void RegisterAdsClasses();
