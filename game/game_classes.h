// The platform component classes (display, image list, timer, sprite engine, input)
// that the game's stored form description may name.
#pragma once

// Registers them with the process's class registry (called at start and by tests;
// registering again is harmless).
void RegisterFormComponentClasses();
