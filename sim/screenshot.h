// Screenshots of the headless screen, written as BMP files.
#pragma once

#include <string>

class THeadlessDisplaySystem;

// Writes the screen as last presented; throws when there is none or the file cannot be written.
void SaveScreenshot(const THeadlessDisplaySystem& display, const std::string& path);
