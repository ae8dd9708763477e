// The component classes the game's stored form description may name.
#pragma once

// Registers them with the process's class registry (called at start and by tests;
// registering again is harmless).
void RegisterGameClasses();
