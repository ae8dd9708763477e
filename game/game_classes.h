// The game's classes by name: the platform component classes (display, image list,
// timer, sprite engine, input) that its stored form description may name, and the names
// its sprites go by in traces.
#pragma once

// Registers them with the process's class registry (called at start and by tests;
// registering again is harmless).
void RegisterFormComponentClasses();

class TSprite;
// The class name of a sprite of the game's tree, as traces show it: the most derived of
// TMechantSprite, TPlayerSprite, TShootSprite, TImageSprite and TSprite.
const char* SpriteClassName(const TSprite& sprite);
